#include "core/copy_engine.h"

#include <new>
#include <unordered_set>

#include "core/log_merge.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/wininit.h"

namespace setup {

int MakeDirectoryLogged(Script& script, FileSystem& fs, const std::string& path, int n) {
  if (!fs.CreateFolder(path) && !fs.FolderExists(path)) {
    size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return n;
    n = MakeDirectoryLogged(script, fs, path.substr(0, slash), n);
    if (!fs.CreateFolder(path)) return n;
  }
  script.Write("MakedDirectory", std::to_string(n), path);
  return n + 1;
}

namespace {

// Files an earlier run of this installation copied: those of a stopped run
// in the running script, and those of an earlier installation in the
// script of the install folder, less the files those runs found there.
std::unordered_set<std::string> EarlierCopies(const Script& script, FileSystem& fs,
                                              const std::string& installFolder) {
  std::unordered_set<std::string> out;
  auto add = [&](const Script& s) {
    std::unordered_set<std::string> replaced;
    for (const std::string& file : s.ReadList(kReplacedFile)) replaced.insert(FoldCase(file));
    for (const std::string& file : s.ReadList("CopiedFile"))
      if (!replaced.count(FoldCase(file))) out.insert(FoldCase(file));
  };
  add(script);
  const std::string installed = JoinPath(installFolder, "Setup.ini");
  if (fs.FileExists(installed)) add(Script(fs, installed));
  return out;
}

// 2 when either file cannot be read, else -1, 0, +1 as the source is older,
// as old or newer than the destination.
int CompareTimes(FileSystem& fs, const std::string& source, const std::string& destination) {
  // The destination first: on a fresh installation it is missing, and the
  // source need not be opened at all.
  auto d = fs.ReadableWriteTime(destination);
  if (!d) return 2;
  auto s = fs.ReadableWriteTime(source);
  if (!s) return 2;
  return *s < *d ? -1 : (*s == *d ? 0 : 1);
}

}  // namespace

CopyResult CopyFileEngine::Run(const std::string& installFolder, const std::string& sourceFolder,
                               bool copyChecked, bool deleteChecked) {
  const bool japanese = sys_.Japanese();
  script_.Write("Check", "Copy", copyChecked ? "2" : "0");
  script_.Write("Check", "Del", deleteChecked ? "2" : "0");
  script_.Write("Root", "Named", installFolder);

  errorList_ = JoinPath(sourceFolder, "%error.lst");
  int n = MakeDirectoryLogged(script_, fs_, installFolder, 0);
  for (const std::string& entry : script_.ReadList("MakeDirectory", "", 1)) {
    if (StartsWithUnknownVariable(entry)) {
      ReportUnknownVariable(entry);
      continue;
    }
    std::string folder = !entry.empty() && entry[0] == '%'
                             ? ExpandVariables(sys_, entry, installFolder)
                             : JoinPath(installFolder, entry);
    n = MakeDirectoryLogged(script_, fs_, folder, n);
  }
  script_.WriteInt("MakedDirectory", "Count", n);

  reboot_ = script_.ReadInt("CopyFile", "Reboot", 0) != 0;
  question_ = script_.ReadInt("CopyFile", "Question", 0) != 0;
  noMoreQuestions_ = false;

  const std::vector<std::string> entries = script_.ReadList("CopyFile");
  std::vector<State> states;
  try {
    states.assign(entries.size(), kDone);
  } catch (const std::bad_alloc&) {
    ui_.ShowError(Text(Msg::OutOfMemory, japanese), Text(Msg::CopyCaption, japanese));
    return CopyResult::Done;
  }

  auto target = [&](const CopyEntry& e) { return ExpandPath(sys_, e.path, installFolder, false); };
  auto source = [&](const CopyEntry& e) { return JoinPath(sourceFolder, e.path); };
  ours_ = EarlierCopies(script_, fs_, installFolder);

  size_t askLength = 0;
  for (size_t j = 0; j < entries.size(); ++j) {
    ui_.Progress(j, entries.size());
    CopyEntry e = ParseCopyEntry(entries[j]);
    if (e.skip) continue;
    if (StartsWithUnknownVariable(e.path)) {
      ReportUnknownVariable(e.path);
      continue;
    }
    std::string destination = target(e), from = source(e);
    if (!IsWithin(from, sourceFolder) || !IsWithin(destination, PathAnchor(sys_, e.path, installFolder))) {
      ReportOutside(e.path);
      continue;
    }
    int cmp = CompareTimes(fs_, from, destination);
    if (cmp <= 0 && e.keepNewer) continue;
    if (cmp <= 0 && !e.overwriteNewer) {
      states[j] = kAsk;
      askLength += destination.size() + 2;
      continue;
    }
    if (!CopyOne(e, from, destination, states[j])) return Stop();
  }

  if (askLength != 0) {
    std::string text = Text(Msg::OverwriteHead, japanese);
    for (size_t j = 0; j < entries.size(); ++j)
      if (states[j] == kAsk) text += target(ParseCopyEntry(entries[j])) + "\r\n";
    text += Text(Msg::OverwriteTail, japanese);
    bool defaultNo = script_.ReadInt("CopyFile", "DefaultNo", 0) != 0;
    if (ui_.AskOverwrite(text, script_.ReadString("Setup", "Name"), defaultNo)) {
      for (size_t j = 0; j < entries.size(); ++j) {
        if (states[j] != kAsk) continue;
        CopyEntry e = ParseCopyEntry(entries[j]);
        if (!CopyOne(e, source(e), target(e), states[j])) return Stop();
      }
    }
    ui_.RepaintBackground();
  }

  if (failures_ != 0) {
    std::string list = fs_.AnsiToUtf8(fs_.ReadFile(errorList_).value_or(""));
    ui_.ShowFailureList(Text(Msg::FailureListTitle, japanese), list);
    ui_.RepaintBackground();
  }

  DropReservation();
  std::string self = script_.ReadString("CopyFile", "Self");
  if (script_.ReadInt("Check", "Copy", 0) == 2 && !self.empty()) {
    std::string destination = JoinPath(installFolder, FileNameOf(self));
    fs_.CopyOver(self, destination);
    script_.Write("CopiedFile", std::to_string(logIndex_++), destination);
  }
  script_.WriteInt("CopiedFile", "Count", logIndex_ > 0 ? logIndex_ : 1);
  if (replaced_ > 0) script_.WriteInt(kReplacedFile, "Count", replaced_);
  return CopyResult::Done;
}

// The destination is named in the log before it is copied, so a run killed
// at any moment leaves no copied file the log does not name. A copy that
// fails leaves its name to be overwritten by the next one, or dropped.
void CopyFileEngine::Reserve(const CopyEntry& entry, const std::string& destination) {
  if (entry.log) script_.Write("CopiedFile", std::to_string(logIndex_), destination);
}

void CopyFileEngine::Log(const CopyEntry& entry) {
  if (entry.log) ++logIndex_;
}

void CopyFileEngine::DropReservation() { script_.Remove("CopiedFile", std::to_string(logIndex_)); }

CopyResult CopyFileEngine::Stop() {
  DropReservation();
  return CopyResult::Stopped;
}

bool CopyFileEngine::CopyOne(const CopyEntry& entry, const std::string& source,
                             const std::string& destination, State& state) {
  // A file that was there before the installation is noted before it is
  // replaced, so that no uninstall ever deletes it.
  if (entry.log && !ours_.count(FoldCase(destination)) && fs_.FileExists(destination))
    script_.Write(kReplacedFile, std::to_string(replaced_++), destination);
  if (entry.log) ours_.insert(FoldCase(destination));
  Reserve(entry, destination);
  uint32_t error = fs_.CopyOver(source, destination);
  while (error != 0) {
    if (!question_ || noMoreQuestions_) {
      if (reboot_)
        RestartCopy(entry, source, destination, state);
      else
        GiveUp(entry, source, destination, error, state);
      return true;
    }
    switch (ui_.AskFailure(destination, sys_.ErrorText(error))) {
      case FailureAnswer::Retry:
        error = fs_.CopyOver(source, destination);
        break;
      case FailureAnswer::RestartAll:
        reboot_ = noMoreQuestions_ = true;
        [[fallthrough]];
      case FailureAnswer::RestartThis:
        RestartCopy(entry, source, destination, state);
        return true;
      case FailureAnswer::GiveUp:
        GiveUp(entry, source, destination, error, state);
        return true;
      case FailureAnswer::Stop:
        return false;
    }
  }
  state = kDone;
  Log(entry);
  return true;
}

void CopyFileEngine::RestartCopy(const CopyEntry& entry, const std::string& source,
                                 const std::string& destination, State& state) {
  fs_.SetNormalAttributes(destination);
  uint32_t error = fs_.CopyOver(source, destination);
  if (error != 0) {
    if (!CopyAtRestart(source, destination)) {
      // Nothing was scheduled: the file is given up rather than reported as copied.
      GiveUp(entry, source, destination, error, state);
      return;
    }
    copiedAtRestart_ = true;
  }
  state = kDone;
  Log(entry);
}

bool CopyFileEngine::CopyAtRestart(const std::string& source, const std::string& destination) {
  auto temp = fs_.MakeTempFile(ParentOf(destination), "RBT");
  if (!temp) return false;
  // A temporary file without the new content must never replace the destination.
  if (fs_.CopyOver(source, *temp) != 0 || !ScheduleAtRestart(fs_, sys_, *temp, destination)) {
    fs_.RemoveFile(*temp);
    return false;
  }
  return true;
}

void CopyFileEngine::GiveUp(const CopyEntry& entry, const std::string& source,
                            const std::string& destination, uint32_t error, State& state) {
  if (entry.ignoreFailure) {
    state = kDone;
    return;
  }
  ++failures_;
  state = kFailed;
  std::string record = source + "\r\n-->" + destination + "\r\n\r\n" + sys_.ErrorText(error) +
                       "\r\n----------------\r\n";
  fs_.AppendFile(errorList_, fs_.Utf8ToAnsi(record));
}

// A text with ".." that climbs out of the package or out of the folder it
// names could read or replace any file of the system.
void CopyFileEngine::ReportOutside(const std::string& text) {
  ++failures_;
  std::string record = text + "\r\n\r\n" + Text(Msg::PathOutside, sys_.Japanese()) + "\r\n----------------\r\n";
  fs_.AppendFile(errorList_, fs_.Utf8ToAnsi(record));
}

// Taken as written, the path would name a folder "%name%" below whatever
// folder is current, and a later uninstall would look for it elsewhere.
void CopyFileEngine::ReportUnknownVariable(const std::string& text) {
  ++failures_;
  std::string record = text + "\r\n\r\n" + Text(Msg::UnknownVariable, sys_.Japanese()) + "\r\n----------------\r\n";
  fs_.AppendFile(errorList_, fs_.Utf8ToAnsi(record));
}

void PlaceInstaller(const Script& script, FileSystem& fs, const std::string& selfProgram) {
  if (script.ReadInt("Setup", "NoUninstall", 0) != 0) return;
  const std::string program = JoinPath(script.ReadString("Root", "Named"), "Setup.exe");
  // Started from the install folder (a re-setup), it is there already.
  if (!IsWithin(program, selfProgram)) fs.CopyOver(selfProgram, program);
}

FinishResult FinishCopy(Script& script, FileSystem& fs, const std::string& selfProgram,
                        bool copiedAtRestart) {
  FinishResult result;
  const std::string named = script.ReadString("Root", "Named");
  const bool noUninstall = script.ReadInt("Setup", "NoUninstall", 0) != 0;
  const std::string program = JoinPath(named, "Setup.exe");
  PlaceInstaller(script, fs, selfProgram);
  if (copiedAtRestart) result.rebootInstance = program;

  const std::string scriptTarget = JoinPath(named, "Setup.ini");
  if (fs.FileExists(scriptTarget)) {
    Script installed(fs, scriptTarget);
    if (noUninstall) {
      for (const char* section : kLogSections) MergeLogList(script, installed, section);
      return result;
    }
    for (const char* section : kLogSections) MergeLogList(installed, script, section);
  } else if (noUninstall) {
    return result;
  }
  script.Flush();
  // The package keeps its author's script: started again, it installs
  // again instead of opening as the installation and uninstalling itself.
  if (script.SaveAs(scriptTarget) && !IsWithin(script.Path(), scriptTarget)) script.RestoreOriginal();
  return result;
}

}  // namespace setup
