/*
 * Runs the programs and library calls that a script lists for one stage. RunActions splits each
 * line, expands the variables in its target, then opens a program when no entry is named or calls
 * the library otherwise. A program that fails is reported at once, while library failures gather
 * in ActionFailures and are shown after the last line. StartFirstGo is separate: it walks a folder
 * tree and opens one program.
 */
#include "core/actions.h"

#include "core/messages.h"
#include "core/paths.h"
#include "core/text.h"

namespace setup {

namespace {

constexpr size_t kActionLineLimit = 1039;
constexpr size_t kListLimit = 8192;  // a list reaching this length is full

bool IsHide(std::string_view show) { return EqualsNoCase(show, "hide"); }

// True when the program was found (the search ends).
bool FindFirstGo(Desktop& desktop, const std::string& folder, const std::string& word) {
  auto entries = desktop.ListFolder(folder);
  if (!entries) {
    // A folder that cannot be listed does not end the search; the caller goes on with its next
    // entry.
    desktop.ShowMessage("firsterror", "test", Desktop::Icon::None);
    return false;
  }
  for (const FolderEntry& e : *entries) {
    // Skipping names with a leading dot also keeps "." and ".." from sending the recursion round
    // in circles.
    if (e.name.empty() || e.name[0] == '.') continue;
    std::string path = JoinPath(folder, e.name);
    if (e.folder) {
      if (FindFirstGo(desktop, path, word)) return true;
    } else if (EqualsNoCase(e.name, "FirstGo.exe")) {
      // Open's result is not looked at: the first match ends the search whether or not it starts.
      desktop.Open(path, word, folder, WindowState::Normal);
      return true;
    }
  }
  return false;
}

}  // namespace

ActionLine ParseActionLine(std::string_view line) {
  ActionLine out;
  size_t first = line.find(';');
  out.target = std::string(line.substr(0, first));
  if (first == std::string_view::npos) return out;
  std::string_view rest = line.substr(first + 1);
  size_t second = rest.find(';');
  out.entry = std::string(rest.substr(0, second));
  if (second != std::string_view::npos) out.show = std::string(rest.substr(second + 1));
  return out;
}

ProgramCommand SplitProgramCommand(std::string_view target) {
  if (!target.empty() && target[0] == '"') {
    size_t close = target.find('"', 1);
    if (close == std::string_view::npos) return {std::string(target.substr(1)), ""};
    // The character after the closing quote is dropped as the separator. For "a b" /s the quote
    // closes at 4 and the parameters start at 6. The size test keeps substr from throwing when the
    // quote is the last character.
    std::string_view after = close + 2 <= target.size() ? target.substr(close + 2) : std::string_view();
    return {std::string(target.substr(1, close - 1)), std::string(after)};
  }
  size_t blank = target.find(' ');
  if (blank == std::string_view::npos) return {std::string(target), ""};
  return {std::string(target.substr(0, blank)), std::string(target.substr(blank + 1))};
}

// An empty or unknown word gives a normal window.
WindowState ParseShowWord(std::string_view show) {
  if (EqualsNoCase(show, "hide")) return WindowState::Hidden;
  if (EqualsNoCase(show, "min")) return WindowState::Minimised;
  if (EqualsNoCase(show, "max")) return WindowState::Maximised;
  return WindowState::Normal;
}

ActionFailures::ActionFailures(bool japanese) {
  load_.text = Text(Msg::LoadFailuresHead, japanese);
  library_.text = Text(Msg::MissingLibrariesHead, japanese);
  entry_.text = Text(Msg::MissingEntriesHead, japanese);
}

// A line that does not fit is left out whole, yet a shorter one may still follow. The heading
// counts too: with 8000 characters held, 191 more fit and 192 do not.
void ActionFailures::Add(List& list, const std::string& line) {
  // Characters, not bytes: the limit is the size of the box's text buffer.
  if (TruncateChars(list.text + line, kListLimit - 1).size() < list.text.size() + line.size()) return;
  list.text += line;
  list.used = true;
}

void ActionFailures::LoadFailed(const std::string& target) { Add(load_, target + "\n"); }

void ActionFailures::LibraryMissing(const std::string& target, const std::string& remark) {
  Add(library_, target + (remark.empty() ? "" : "\n -> " + remark) + "\n");
}

void ActionFailures::EntryMissing(const std::string& target, const std::string& entry) {
  Add(entry_, target + "\n -> " + entry + "\n");
}

std::vector<std::string> ActionFailures::Reports() const {
  std::vector<std::string> out;
  // The text holds its heading from the start, so only the used flag tells whether a failure was
  // added.
  for (const List* l : {&load_, &library_, &entry_})
    if (l->used) out.push_back(l->text);
  return out;
}

void RunActions(Desktop& desktop, SystemInfo& sys, const Script& script, std::string_view stage) {
  const bool japanese = sys.Japanese();
  std::optional<std::string> rootNamed;
  if (script.Has("Root", "Named")) rootNamed = script.ReadString("Root", "Named");
  ActionFailures failures(japanese);

  for (const std::string& line : script.ReadList("Go2", stage, 0, kActionLineLimit)) {
    ActionLine action = ParseActionLine(line);
    // Expanded after the line is split, so a ";" in a variable's value cannot shift the parts.
    std::string target = ExpandVariables(sys, action.target, rootNamed);
    if (action.entry.empty()) {
      // Split after expansion, so a target whose expanded folder may hold blanks needs quotes in
      // the script.
      ProgramCommand command = SplitProgramCommand(target);
      bool started = desktop.Open(command.program, command.parameters, "", ParseShowWord(action.show));
      // The word "hide" silences the failure message as well as hiding the window.
      if (!started && !IsHide(action.show))
        desktop.ShowMessage(Text(Msg::ExecuteFailed, japanese), command.program, Desktop::Icon::Warning);
      continue;
    }
    // For this entry the library is called with no entry name, and the third part is a remark for
    // the report, so "hide" does not silence it.
    const bool checkOnly = EqualsNoCase(action.entry, "#CheckExist");
    LibraryCall result = desktop.CallLibrary(target, checkOnly ? "" : action.entry);
    if (result == LibraryCall::NotLoaded) {
      if (checkOnly)
        failures.LibraryMissing(target, action.show);
      else if (!IsHide(action.show))
        failures.LoadFailed(target);
    } else if (result == LibraryCall::NoEntry && !IsHide(action.show)) {
      failures.EntryMissing(target, action.entry);
    }
  }
  const std::string caption = script.ReadString("Setup", "Name");
  for (const std::string& report : failures.Reports())
    desktop.ShowMessage(report, caption, Desktop::Icon::Warning);
}

void StartFirstGo(Desktop& desktop, const std::string& folder, const std::string& word) {
  FindFirstGo(desktop, folder, word);
}

}  // namespace setup
