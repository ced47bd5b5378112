// Every text the installer shows, in Japanese and in English. Which one is
// used is decided per message by the system's OEM code page (932: Japanese).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace setup {

enum class Msg {
  DefaultTitle,
  InstallerPackage,
  FolderToVersionUp,
  Installed,
  Uninstall,
  InstallToTitle,
  StatusCopying,
  StatusSystemSetup,
  StatusCompleted,
  CopyAborted,
  CopyCaption,
  OverwriteHead,
  OverwriteTail,
  OutOfMemory,
  FailureListTitle,
  FailureListContinue,
  ReadmeAgree,
  ReadmeDecline,
  ReadmeEnd,
  RestartAfterCopy,
  RestartAfterDelete,
  ProgramChanged,
  MenuNotMade,
  ExecuteFailed,
  LoadFailuresHead,
  MissingLibrariesHead,
  MissingEntriesHead,
  ScriptMissing,
  ScriptUndecodable,
  FolderNotAbsolute,
  UnknownVariable,
  PathOutside,
  NoInstallRoot,
  FolderProtected,
  ReadmeMissing,
  StatusUnsetup,
  StatusDeleting,
  StatusUninstalled,
  LeftAfterRestartHead,
  NotDeletedHead,
  DeleteCaption,
};

std::string Text(Msg msg, bool japanese);

// Title of the menu-folder browser for the group name.
std::string MenuBrowserTitle(std::string_view menuName, bool japanese);

// English captions of dialog controls (the Japanese ones live in the resources).
struct ControlText {
  int id;
  const char* english;
};
std::span<const ControlText> MainDialogEnglish();
std::span<const ControlText> CopyFailureEnglish();

}  // namespace setup
