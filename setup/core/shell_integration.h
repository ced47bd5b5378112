// What an installation registers with the desktop shell: the program-menu
// group, SendTo entries, the desktop and startup shortcuts and the file
// associations, each with its making and its removing side, and the
// shortcuts started when the installation ends ([LastGo]).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "core/registry.h"
#include "core/script.h"

namespace setup {

// Everything the shell steps touch.
struct ShellContext {
  Script& script;
  FileSystem& fs;
  SystemInfo& sys;
  Desktop& desktop;
  Registry& registry;
};

// [Menu] Named, else the Programs folder joined with [Menu] Name; "" when
// neither can be had.
std::string MenuFolder(const Script& script, const std::optional<std::string>& programs);

// Ctrl+Alt and the key of a Short value: one character, or "\" and a
// decimal key code with its own modifier bits in the high byte.
uint16_t ParseHotKey(std::string_view text);

// The program and the rest of an association command, and the command line
// written with the program expanded.
std::string AssociationCommand(SystemInfo& sys, std::string_view command, const std::string& base);

void MakeMenuEntries(ShellContext& c);
void RemoveMenuEntries(ShellContext& c);
// Deletes the menu shortcuts recorded in another script (an earlier installation).
void RemoveEarlierMenu(ShellContext& c, const Script& earlier);
// When the earlier script's menu group is not the one this script makes,
// deletes its shortcuts and sub-folders and the group when empty.
void RemoveRenamedMenu(ShellContext& c, const Script& earlier);
void MakeSendTo(ShellContext& c);
void RemoveSendTo(ShellContext& c);
// section: "Desktop" or "Startup".
void MakeFolderShortcut(ShellContext& c, const std::string& section);
void RemoveFolderShortcut(ShellContext& c, const std::string& section);
void MakeAssociations(ShellContext& c);
void RemoveAssociations(ShellContext& c);
void StartLastGo(ShellContext& c);

}  // namespace setup
