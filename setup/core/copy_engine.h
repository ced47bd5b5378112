// Creates the install folders and copies the script's files, writing the
// uninstall log ([MakedDirectory], [CopiedFile]) as it goes.
#pragma once

#include <optional>
#include <unordered_set>
#include <string>
#include <vector>

#include "core/copy_entry.h"
#include "core/platform.h"
#include "core/script.h"

namespace setup {

// Destinations that were there before the installation replaced them; the
// uninstall keeps them.
inline constexpr char kReplacedFile[] = "ReplacedFile";
// The uninstall log's lists, merged between an installation and the next.
inline constexpr const char* kLogSections[] = {"MakedDirectory", "CopiedFile", kReplacedFile, "MadeRegistry"};

// Answers of the copy-failure dialog, in the order of its result codes.
enum class FailureAnswer { Retry = 0, RestartThis = 1, RestartAll = 2, GiveUp = 3, Stop = 4 };

// The engine's questions and windows.
class CopyUi {
 public:
  virtual ~CopyUi() = default;
  // Yes: true.
  virtual bool AskOverwrite(const std::string& text, const std::string& caption,
                            bool defaultNo) = 0;
  virtual FailureAnswer AskFailure(const std::string& destination,
                                   const std::string& errorText) = 0;
  virtual void ShowFailureList(const std::string& title, const std::string& content) = 0;
  virtual void ShowError(const std::string& text, const std::string& caption) = 0;
  virtual void RepaintBackground() = 0;
  // How far the first pass has come; called for every entry.
  virtual void Progress(size_t /*done*/, size_t /*total*/) {}
};

// Creates path with its missing parents, logging each as [MakedDirectory] n,
// n+1 ... (parents first); returns the next free number. A folder that cannot
// be created is not logged.
int MakeDirectoryLogged(Script& script, FileSystem& fs, const std::string& path, int n);

enum class CopyResult { Done, Stopped };

class CopyFileEngine {
 public:
  CopyFileEngine(Script& script, FileSystem& fs, SystemInfo& sys, CopyUi& ui)
      : script_(script), fs_(fs), sys_(sys), ui_(ui) {}

  // sourceFolder: where the package files lie (the current folder).
  CopyResult Run(const std::string& installFolder, const std::string& sourceFolder,
                 bool copyChecked, bool deleteChecked);

  // A file will be replaced at the next system start.
  bool CopiedAtRestart() const { return copiedAtRestart_; }

 private:
  enum State { kDone = 0, kAsk = 1, kFailed = 2 };
  bool CopyOne(const CopyEntry& entry, const std::string& source,
               const std::string& destination, State& state);  // false: stop
  void RestartCopy(const CopyEntry& entry, const std::string& source,
                   const std::string& destination, State& state);
  void GiveUp(const CopyEntry& entry, const std::string& source, const std::string& destination,
              uint32_t error, State& state);
  bool CopyAtRestart(const std::string& source, const std::string& destination);
  void Reserve(const CopyEntry& entry, const std::string& destination);
  void Log(const CopyEntry& entry);
  void DropReservation();
  CopyResult Stop();
  void ReportUnknownVariable(const std::string& text);
  void ReportOutside(const std::string& text);

  Script& script_;
  FileSystem& fs_;
  SystemInfo& sys_;
  CopyUi& ui_;
  std::string errorList_;
  bool reboot_ = false;
  bool question_ = false;
  bool noMoreQuestions_ = false;
  bool copiedAtRestart_ = false;
  int logIndex_ = 0;
  int failures_ = 0;
  int replaced_ = 0;
  std::unordered_set<std::string> ours_;  // destinations earlier runs copied, in small letters
};

// Copies the running installer into the install folder (unless the script
// asks for no uninstall).
void PlaceInstaller(const Script& script, FileSystem& fs, const std::string& selfProgram);

// Places the installer and its script in the install folder after an
// installation. Returns the installed program to start as the restart
// question when a file waits for the next start.
struct FinishResult {
  std::optional<std::string> rebootInstance;
};
FinishResult FinishCopy(Script& script, FileSystem& fs, const std::string& selfProgram,
                        bool copiedAtRestart);

}  // namespace setup
