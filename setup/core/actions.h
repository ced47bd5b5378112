// Outside code the script asks for: "FirstGo.exe" when the main dialog opens,
// and the [Go2] lines (programs and library entry points) after an install
// and before an uninstall.
#pragma once

#include <string>
#include <string_view>

#include "core/platform.h"
#include "core/script.h"

namespace setup {

// target;entry;show — the last two optional. The show part runs to the end
// of the line, so a remark may hold ";".
struct ActionLine {
  std::string target;
  std::string entry;
  std::string show;
};
ActionLine ParseActionLine(std::string_view line);

// A program target: a quoted program and what follows its closing quote
// after one separator, or the text before and after the first blank.
// The program comes without quotes.
struct ProgramCommand {
  std::string program;
  std::string parameters;
};
ProgramCommand SplitProgramCommand(std::string_view target);

WindowState ParseShowWord(std::string_view show);

// The three failure lists, each with its heading, at most 8191 characters.
class ActionFailures {
 public:
  explicit ActionFailures(bool japanese);
  void LoadFailed(const std::string& target);
  void LibraryMissing(const std::string& target, const std::string& remark);
  void EntryMissing(const std::string& target, const std::string& entry);
  // The lists that hold a line, in the order they are shown.
  std::vector<std::string> Reports() const;

 private:
  struct List {
    std::string text;
    bool used = false;
  };
  static void Add(List& list, const std::string& line);
  List load_, library_, entry_;
};

// Runs [Go2] Make0 ... or Erase0 ... and shows one box per failure list.
void RunActions(Desktop& desktop, SystemInfo& sys, const Script& script, std::string_view stage);

// Starts the first "FirstGo.exe" found below folder, depth first, with word.
void StartFirstGo(Desktop& desktop, const std::string& folder, const std::string& word);

}  // namespace setup
