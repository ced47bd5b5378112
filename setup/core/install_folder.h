// The install folder the main dialog proposes, and the rule for folders
// chosen in the folder browsers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace setup {

// The folder proposed from [Root] Name ("%programs%\App", "App" ...).
std::string ProposeFolder(SystemInfo& sys, std::string_view rootName);

// Appends name unless its first occurrence in chosen is at its very end.
std::string AppendNameUnlessPresent(std::string_view chosen, std::string_view name);

// The install folder recorded in an uninstall command: the text before the
// last backslash of the program path (quotes and arguments removed).
std::string FolderOfUninstallString(std::string_view command);

// A folder the installation can go to: a drive and a backslash, or a
// network share ("\\server\share"). Empty and relative texts are not.
bool IsAbsoluteFolder(std::string_view folder);

// The folders of the system and the user's shell folders.
std::vector<std::string> SystemFolders(SystemInfo& sys, Desktop& desktop);
// A drive root, a share, a system folder or a folder holding one: never an
// install folder, never removed and never scheduled for removal.
bool ProtectedFolder(std::string_view folder, const std::vector<std::string>& systemFolders);

// Why the installation cannot go to the folder, as the message to show, or
// nullopt. Without [Root] Name a script names no folder of its own.
std::optional<std::string> InstallFolderRefusal(std::string_view folder, bool hasRootName,
                                                const std::vector<std::string>& systemFolders, bool japanese);

// The uninstall command written for an install folder.
std::string MakeUninstallString(std::string_view rootNamed, bool uninstallWord);

}  // namespace setup
