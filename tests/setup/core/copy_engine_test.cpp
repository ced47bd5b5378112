/*
 * Runs the copy engine and the finishing step against an in-memory file system and checks the
 * files, the script's log and the questions put to the user. A test loads a script with Load,
 * arranges existing or locked files, queues answers in the scripted UI and calls Run. The engine
 * writes its log into the same script, in sections such as MakedDirectory and CopiedFile, and the
 * tests read it back from there. Failed copies are read from the list shown to the user or from
 * the error file in the package folder.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "core/copy_engine.h"
#include "core/fake_platform.h"
#include "core/log_merge.h"

namespace setup::copy_engine_test {
namespace {

using testing::FakeFileSystem;
using testing::FakeSystem;

// Answers the engine's questions in order; any question not expected fails.
class ScriptedUi : public CopyUi {
 public:
  std::deque<bool> overwriteAnswers;
  // The function paired with an answer runs before that answer is returned. It lets a test change
  // the file system while the dialog is open, for example to release a lock just before Retry. A
  // null function changes nothing.
  std::deque<std::pair<FailureAnswer, std::function<void()>>> failureAnswers;
  std::vector<std::string> overwriteTexts, failureDestinations, failureLists;

  // The text is recorded before the queue is checked, so an unexpected question still shows up in
  // overwriteTexts.
  bool AskOverwrite(const std::string& text, const std::string&, bool) override {
    overwriteTexts.push_back(text);
    if (overwriteAnswers.empty()) {
      ADD_FAILURE() << "unexpected overwrite question:\n" << text;
      return false;
    }
    bool a = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return a;
  }
  FailureAnswer AskFailure(const std::string& destination, const std::string&) override {
    failureDestinations.push_back(destination);
    if (failureAnswers.empty()) {
      ADD_FAILURE() << "unexpected failure dialog for " << destination;
      // GiveUp ends the matter for this file, where Retry would bring the same question back.
      return FailureAnswer::GiveUp;
    }
    // The pair is copied out of the queue, because pop_front destroys the element and the function
    // is still needed after it.
    auto [answer, before] = failureAnswers.front();
    failureAnswers.pop_front();
    if (before) before();
    return answer;
  }
  void ShowFailureList(const std::string&, const std::string& content) override {
    failureLists.push_back(content);
  }
  void ShowError(const std::string& text, const std::string&) override {
    ADD_FAILURE() << "unexpected error box " << text;
  }
  void RepaintBackground() override {}
};

class CopyEngineTest : public ::testing::Test {
 protected:
  static constexpr const char* kIni = "C:\\pkg\\Setup.ini";
  static constexpr const char* kTarget = "C:\\Apps\\Kel";

  // The package files all carry time 100, which the tests compare with older and newer
  // destinations. C:\Apps exists but the target folder Kel does not, so a test that needs files
  // there beforehand adds the folder itself.
  void SetUp() override {
    sys.fs = &fs;
    fs.folders = {"C:\\pkg", "C:\\Apps"};
    fs.Put("C:\\pkg\\a.txt", "A", 100);
    fs.Put("C:\\pkg\\b.txt", "B", 100);
    fs.Put("C:\\pkg\\sub\\c.txt", "C", 100);
    fs.folders.insert("C:\\pkg\\sub");
  }

  // Must come before Run, which dereferences the script. The text is also stored under kIni, so a
  // test can compare the file on disk with the script in memory.
  Script& Load(const std::string& ini) {
    fs.Put(kIni, ini);
    script = std::make_unique<Script>(fs, kIni);
    return *script;
  }

  // The engine stays in a member after the run so that a test can still ask it about
  // CopiedAtRestart.
  CopyResult Run(const std::string& folder = kTarget) {
    engine = std::make_unique<CopyFileEngine>(*script, fs, sys, ui);
    return engine->Run(folder, "C:\\pkg", false, false);
  }

  // Reads entries 0, 1, 2 and so on up to the first missing number and ignores Count, so it also
  // works after a stopped run that wrote no Count. Entries behind a gap would not be seen.
  std::vector<std::string> Copied() {
    std::vector<std::string> out;
    for (int i = 0; script->Has("CopiedFile", std::to_string(i)); ++i)
      out.push_back(script->ReadString("CopiedFile", std::to_string(i)));
    return out;
  }
  // A missing error file and an empty one both give an empty string.
  std::string ErrorList() { return fs.ReadFile("C:\\pkg\\%error.lst").value_or(""); }

  FakeFileSystem fs;
  FakeSystem sys;
  ScriptedUi ui;
  std::unique_ptr<Script> script;
  // Declared last and so destroyed first, before the script, file system and UI it was built with.
  std::unique_ptr<CopyFileEngine> engine;
};

// C:\Apps already exists and is not logged, but New and Kel are created and logged, parent before
// child. Together with the two [MakeDirectory] entries that makes numbers 0 to 3 and a Count of 4.
// The third file entry starts with %del% and is not copied at all.
TEST_F(CopyEngineTest, FreshInstallLogsFoldersAndFilesInOrder) {
  Load("[MakeDirectory]\n1=data\n2=%windrive%\\KelData\n[CopyFile]\n0=a.txt\n1=!sub\\c.txt\n"
       "2=%del%b.txt\n");
  ASSERT_EQ(Run("C:\\Apps\\New\\Kel"), CopyResult::Done);
  EXPECT_EQ(script->ReadString("MakedDirectory", "0"), "C:\\Apps\\New");  // missing parent first
  EXPECT_EQ(script->ReadString("MakedDirectory", "1"), "C:\\Apps\\New\\Kel");
  EXPECT_EQ(script->ReadString("MakedDirectory", "2"), "C:\\Apps\\New\\Kel\\data");
  EXPECT_EQ(script->ReadString("MakedDirectory", "3"), "C:\\KelData");
  EXPECT_EQ(script->ReadInt("MakedDirectory", "Count", 0), 4);
  EXPECT_EQ(script->ReadString("Root", "Named"), "C:\\Apps\\New\\Kel");
  EXPECT_EQ(fs.files["C:\\Apps\\New\\Kel\\a.txt"].bytes, "A");
  // The sub-folder is not in [MakeDirectory]: that copy fails and is listed, not logged.
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\New\\Kel\\a.txt"}));
  EXPECT_EQ(script->ReadInt("CopiedFile", "Count", 0), 1);
  EXPECT_FALSE(fs.FileExists("C:\\Apps\\New\\Kel\\b.txt"));
  ASSERT_EQ(ui.failureLists.size(), 1u);
  EXPECT_EQ(ui.failureLists[0],
            "C:\\pkg\\sub\\c.txt\r\n-->C:\\Apps\\New\\Kel\\sub\\c.txt\r\n\r\nerror 3\r\n\r\n"
            "----------------\r\n");
}

// The unknown variable stops only its own entries: the folder "data" and the file a.txt behind
// them are still handled. Number 0 of the folder log is the target itself, so "data" is number 1.
TEST_F(CopyEngineTest, UnknownVariableIsListedNeitherCreatedNorLogged) {
  Load("[MakeDirectory]\n1=%temp%\\work\n2=data\n[CopyFile]\n0=%temp%\\a.txt\n1=a.txt\n2=%TEMP\n");
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_EQ(script->ReadString("MakedDirectory", "1"), "C:\\Apps\\Kel\\data");
  EXPECT_EQ(script->ReadInt("MakedDirectory", "Count", 0), 2);
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\a.txt"}));  // "%TEMP" is a plain name, missing: a failed copy
  // No folder may be created with the variable's name taken literally.
  for (const auto& folder : fs.folders) EXPECT_EQ(folder.find('%'), std::string::npos) << folder;
  for (const auto& [file, _] : fs.files) EXPECT_TRUE(file.find("%temp%") == std::string::npos) << file;
  ASSERT_EQ(ui.failureLists.size(), 1u);
  EXPECT_NE(ui.failureLists[0].find("%temp%\\work\r\n\r\nUnknown variable"), std::string::npos);
  EXPECT_NE(ui.failureLists[0].find("%temp%\\a.txt\r\n\r\nUnknown variable"), std::string::npos);
}

TEST_F(CopyEngineTest, EveryFileIsNamedInTheLogOnDiskBeforeItIsCopied) {
  Load("[CopyFile]\n0=a.txt\n1=missing.txt\n2=b.txt\n3=!sub\\c.txt\n");
  fs.folders.insert("C:\\Apps\\Kel\\sub");
  std::vector<std::string> unnamed;
  // The hook runs inside the fake's CopyOver, before any bytes move. It opens a second Script from
  // the stored file, because the engine's own script could hold a name that has not been written
  // out yet.
  fs.beforeCopy = [&](const std::string& destination) {
    Script onDisk(fs, kIni);
    bool named = false;
    for (int i = 0; onDisk.Has("CopiedFile", std::to_string(i)); ++i)
      named = named || onDisk.ReadString("CopiedFile", std::to_string(i)) == destination;
    // The sub\c.txt entry carries "!", which keeps it out of the log, so its absence is expected.
    if (!named && destination != "C:\\Apps\\Kel\\sub\\c.txt") unnamed.push_back(destination);
  };
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_TRUE(unnamed.empty()) << unnamed.front();
  // The failed copy's name went to the next file; nothing is left behind.
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\a.txt", "C:\\Apps\\Kel\\b.txt"}));
  EXPECT_EQ(script->ReadInt("CopiedFile", "Count", 0), 2);
}

// Count is 1 here although there is no entry 0, so it can't be taken as the number of logged
// files.
TEST_F(CopyEngineTest, CopyingNothingStillMarksTheScriptInstalled) {
  Load("[Setup]\nName=Kel\n");
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_EQ(script->ReadInt("CopiedFile", "Count", 0), 1);
  EXPECT_TRUE(Copied().empty());
}

// The package files have time 100, so a destination with 100 or 200 counts as equal or newer. Both
// names go into one question, and a single No keeps both files. The "&" entry is kept without
// appearing in it.
TEST_F(CopyEngineTest, EqualOrNewerDestinationsAreAskedForOnce) {
  Load("[CopyFile]\n0=a.txt\n1=b.txt\n2=&sub\\c.txt\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.folders.insert("C:\\Apps\\Kel\\sub");
  fs.Put("C:\\Apps\\Kel\\a.txt", "old", 100);  // same time
  fs.Put("C:\\Apps\\Kel\\b.txt", "old", 200);  // newer
  fs.Put("C:\\Apps\\Kel\\sub\\c.txt", "old", 200);  // newer, kept without asking
  ui.overwriteAnswers = {false};
  ASSERT_EQ(Run(), CopyResult::Done);
  ASSERT_EQ(ui.overwriteTexts.size(), 1u);
  EXPECT_EQ(ui.overwriteTexts[0],
            "New file exist...\r\n\r\nC:\\Apps\\Kel\\a.txt\r\nC:\\Apps\\Kel\\b.txt\r\n\r\nOverwrite?");
  EXPECT_TRUE(Copied().empty());
  EXPECT_EQ(fs.files["C:\\Apps\\Kel\\a.txt"].bytes, "old");
  EXPECT_EQ(fs.files["C:\\Apps\\Kel\\sub\\c.txt"].bytes, "old");
}

TEST_F(CopyEngineTest, YesOverwritesAndQuestionMarkNeedsNoQuestion) {
  Load("[CopyFile]\n0=a.txt\n1=?b.txt\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.Put("C:\\Apps\\Kel\\a.txt", "old", 300);
  fs.Put("C:\\Apps\\Kel\\b.txt", "old", 300);
  ui.overwriteAnswers = {true};
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_EQ(ui.overwriteTexts[0].find("b.txt"), std::string::npos);
  // b.txt is logged first because the copy of a.txt waits for the answer, which is asked for after
  // the other entries are done.
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\b.txt", "C:\\Apps\\Kel\\a.txt"}));
  EXPECT_EQ(fs.files["C:\\Apps\\Kel\\a.txt"].bytes, "A");
}

// The locked destination gives no readable time, so there is nothing to compare and no question.
// The copy fails, the new content goes to a temporary file in the destination's folder, and a move
// over a.txt is left for the restart. The log names the final path and not the temporary one.
TEST_F(CopyEngineTest, LockedFileIsCopiedAtRestartWithoutAsking) {
  Load("[CopyFile]\nReboot=1\n0=a.txt\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.Put("C:\\Apps\\Kel\\a.txt", "old", 1);
  fs.locked.insert("C:\\Apps\\Kel\\a.txt");
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_TRUE(engine->CopiedAtRestart());
  ASSERT_EQ(sys.delayedMoves.size(), 1u);
  EXPECT_EQ(sys.delayedMoves[0].first, "C:\\Apps\\Kel\\RBT1.tmp");
  EXPECT_EQ(sys.delayedMoves[0].second, "C:\\Apps\\Kel\\a.txt");
  EXPECT_EQ(fs.files["C:\\Apps\\Kel\\RBT1.tmp"].bytes, "A");
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\a.txt"}));
  EXPECT_EQ(ErrorList(), "");
}

// Restart copying is on, yet a failed read of the source must leave neither a pending move nor a
// temporary file, since that move would put an empty file in place of the destination.
TEST_F(CopyEngineTest, MissingSourceIsNeverScheduledOverTheDestination) {
  Load("[CopyFile]\nReboot=1\n0=gone.txt\n");
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_FALSE(engine->CopiedAtRestart());
  EXPECT_TRUE(sys.delayedMoves.empty());
  EXPECT_FALSE(fs.FileExists("C:\\Apps\\Kel\\RBT1.tmp"));
  EXPECT_TRUE(Copied().empty());
  EXPECT_NE(ErrorList().find("gone.txt"), std::string::npos);
}

TEST_F(CopyEngineTest, RetryAfterReleaseLogsOnce) {
  Load("[CopyFile]\nQuestion=1\n0=a.txt\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.locked.insert("C:\\Apps\\Kel\\a.txt");
  // The first Retry finds the lock still held and leads to a second question; the second one
  // clears the lock before it answers. Two failed attempts and one success must give one log
  // entry.
  ui.failureAnswers = {{FailureAnswer::Retry, nullptr},
                       {FailureAnswer::Retry, [this] { fs.locked.clear(); }}};
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_EQ(ui.failureDestinations.size(), 2u);  // the first retry failed again
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\a.txt"}));
  EXPECT_EQ(ErrorList(), "");
  EXPECT_TRUE(ui.failureLists.empty());
}

// RestartAll covers the file in question and the later ones: b.txt is locked too but raises no
// second dialog. Both files are logged, although their moves are still pending.
TEST_F(CopyEngineTest, AfterAllSendsLaterFailuresToRestartCopy) {
  Load("[CopyFile]\nQuestion=1\n0=a.txt\n1=b.txt\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.locked = {"C:\\Apps\\Kel\\a.txt", "C:\\Apps\\Kel\\b.txt"};
  ui.failureAnswers = {{FailureAnswer::RestartAll, nullptr}};
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_EQ(ui.failureDestinations.size(), 1u);
  EXPECT_EQ(sys.delayedMoves.size(), 2u);
  EXPECT_EQ(Copied().size(), 2u);
}

// The "*" flag does not suppress the question, which is why two answers are queued. It only keeps
// b.txt out of the list after GiveUp.
TEST_F(CopyEngineTest, GiveUpListsTheFileUnlessIgnored) {
  Load("[CopyFile]\nQuestion=1\n0=a.txt\n1=*b.txt\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.locked = {"C:\\Apps\\Kel\\a.txt", "C:\\Apps\\Kel\\b.txt"};
  ui.failureAnswers = {{FailureAnswer::GiveUp, nullptr}, {FailureAnswer::GiveUp, nullptr}};
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_TRUE(Copied().empty());
  EXPECT_NE(ErrorList().find("a.txt"), std::string::npos);
  EXPECT_EQ(ErrorList().find("b.txt"), std::string::npos);
  EXPECT_EQ(ui.failureLists.size(), 1u);
}

// a.txt was copied before the stop and keeps its log entry. Count is written at the end of a
// completed run, so its absence tells a stopped run from a finished one.
TEST_F(CopyEngineTest, StopEndsAtOnceWithoutCount) {
  Load("[CopyFile]\nQuestion=1\n0=a.txt\n1=b.txt\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.locked = {"C:\\Apps\\Kel\\b.txt"};
  ui.failureAnswers = {{FailureAnswer::Stop, nullptr}};
  ASSERT_EQ(Run(), CopyResult::Stopped);
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\a.txt"}));
  EXPECT_FALSE(script->Has("CopiedFile", "Count"));
}

TEST_F(CopyEngineTest, SelfPackageIsLoggedWhateverTheOutcome) {
  Load("[Check]\nCopy=2\n[CopyFile]\nSelf=missing.zip\n");
  engine = std::make_unique<CopyFileEngine>(*script, fs, sys, ui);
  // Called directly because the Run helper passes false for the third argument, and the Self entry
  // is tested with true. The file does not exist in the package, yet its destination is logged.
  ASSERT_EQ(engine->Run(kTarget, "C:\\pkg", true, false), CopyResult::Done);
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\missing.zip"}));
  EXPECT_EQ(script->ReadInt("Check", "Copy", 0), 2);
}

// The earlier log spells a.txt in capitals. Names are compared without regard to case, so it
// merges with the new entry and only old.txt is added: two entries, with the new log first.
TEST_F(CopyEngineTest, FinishPlacesProgramAndScriptAndMergesEarlierLogs) {
  fs.Put("C:\\pkg\\Setup.exe", "EXE");
  Load("[Root]\nNamed=C:\\Apps\\Kel\n[CopiedFile]\n0=C:\\Apps\\Kel\\a.txt\nCount=1\n");
  fs.folders.insert("C:\\Apps\\Kel");
  fs.Put("C:\\Apps\\Kel\\Setup.ini",
         "[CopiedFile]\n0=C:\\APPS\\KEL\\A.TXT\n1=C:\\Apps\\Kel\\old.txt\nCount=2\n");
  FinishResult r = FinishCopy(*script, fs, "C:\\pkg\\Setup.exe", true);
  EXPECT_EQ(r.rebootInstance, "C:\\Apps\\Kel\\Setup.exe");
  EXPECT_EQ(fs.files["C:\\Apps\\Kel\\Setup.exe"].bytes, "EXE");
  Script installed(fs, "C:\\Apps\\Kel\\Setup.ini");
  EXPECT_EQ(installed.ReadInt("CopiedFile", "Count", 0), 2);
  EXPECT_EQ(installed.ReadString("CopiedFile", "1"), "C:\\Apps\\Kel\\old.txt");
  EXPECT_EQ(installed.ReadString("Root", "Named"), "C:\\Apps\\Kel");
  // The package's script is the author's again; what follows stays in memory.
  EXPECT_EQ(fs.files[kIni].bytes, "[Root]\nNamed=C:\\Apps\\Kel\n[CopiedFile]\n0=C:\\Apps\\Kel\\a.txt\nCount=1\n");
  // After FinishCopy the script no longer writes to the package, so even an explicit Flush must
  // leave the file there unchanged.
  script->Write("Setup", "Later", "1");
  script->Flush();
  EXPECT_EQ(fs.files[kIni].bytes.find("Later"), std::string::npos);
}

// Without an installed script nothing is placed in the target. With one, its own log keeps its
// order and the new file is added behind it, so b.txt becomes number 1. The same script is
// finished twice, which works only if the first call leaves its log intact.
TEST_F(CopyEngineTest, FinishWithNoUninstallOnlyMergesIntoAnExistingScript) {
  Load("[Setup]\nNoUninstall=1\n[Root]\nNamed=C:\\Apps\\Kel\n[CopiedFile]\n0=C:\\Apps\\Kel\\b.txt\n"
       "Count=1\n");
  fs.folders.insert("C:\\Apps\\Kel");
  FinishCopy(*script, fs, "C:\\pkg\\Setup.exe", false);
  EXPECT_FALSE(fs.FileExists("C:\\Apps\\Kel\\Setup.ini"));
  EXPECT_FALSE(fs.FileExists("C:\\Apps\\Kel\\Setup.exe"));

  fs.Put("C:\\Apps\\Kel\\Setup.ini", "[CopiedFile]\n0=C:\\Apps\\Kel\\a.txt\nCount=1\n");
  FinishCopy(*script, fs, "C:\\pkg\\Setup.exe", false);
  Script installed(fs, "C:\\Apps\\Kel\\Setup.ini");
  EXPECT_EQ(installed.ReadInt("CopiedFile", "Count", 0), 2);
  EXPECT_EQ(installed.ReadString("CopiedFile", "1"), "C:\\Apps\\Kel\\b.txt");
  EXPECT_FALSE(installed.Has("Setup", "NoUninstall"));  // the author's script stays as it was
}

TEST_F(CopyEngineTest, PathsThatClimbOutAreListedAndNeitherReadNorWritten) {
  fs.Put("C:\\outside.txt", "secret", 100);
  fs.Put("C:\\WINDOWS\\win.ini", "system", 50);
  fs.folders.insert("C:\\WINDOWS");
  // From C:\Apps\Kel, "..\outside.txt" would land in C:\Apps and "..\..\WINDOWS\win.ini" on the
  // system's own file. Starting from %windows% gives no more freedom: one step up is C:\x.txt. The
  // last entry shows that the run goes on after the refusals.
  Load("[CopyFile]\n0=..\\outside.txt\n1=?..\\..\\WINDOWS\\win.ini\n2=%windows%\\..\\x.txt\n"
       "3=a.txt\n");
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_EQ(fs.files["C:\\WINDOWS\\win.ini"].bytes, "system");
  EXPECT_FALSE(fs.FileExists("C:\\Apps\\outside.txt"));
  EXPECT_FALSE(fs.FileExists("C:\\x.txt"));
  EXPECT_EQ(Copied(), (std::vector<std::string>{"C:\\Apps\\Kel\\a.txt"}));
  ASSERT_EQ(ui.failureLists.size(), 1u);
  // The list names each path as the script wrote it, but without flags, so the second one appears
  // without its "?".
  for (const char* text : {"..\\outside.txt\r\n", "..\\..\\WINDOWS\\win.ini\r\n", "%windows%\\..\\x.txt\r\n"})
    EXPECT_NE(ui.failureLists[0].find(std::string(text) + "\r\nThe path leads outside"), std::string::npos) << text;
}

TEST_F(CopyEngineTest, AFileThatWasThereBeforeIsNotedAsReplaced) {
  fs.folders.insert("C:\\WINDOWS");
  fs.Put("C:\\WINDOWS\\kel.ini", "theirs", 50);
  fs.folders.insert("C:\\Apps\\Kel");
  fs.Put("C:\\Apps\\Kel\\a.txt", "earlier", 50);  // an earlier installation's file
  fs.Put("C:\\Apps\\Kel\\Setup.ini", "[CopiedFile]\r\n0=C:\\Apps\\Kel\\a.txt\r\nCount=1\r\n");
  // The source is looked up under the variable's literal name inside the package; only the
  // destination has it expanded.
  fs.Put("C:\\pkg\\%windows%\\kel.ini", "ours", 100);
  Load("[CopyFile]\n0=a.txt\n1=%windows%\\kel.ini\n2=b.txt\n");
  ASSERT_EQ(Run(), CopyResult::Done);
  EXPECT_EQ(fs.files["C:\\WINDOWS\\kel.ini"].bytes, "ours");
  EXPECT_EQ(script->ReadString(kReplacedFile, "0"), "C:\\WINDOWS\\kel.ini");
  EXPECT_EQ(script->ReadInt(kReplacedFile, "Count", 0), 1);
  EXPECT_FALSE(script->Has(kReplacedFile, "1"));
}

}  // namespace
}  // namespace setup::copy_engine_test
