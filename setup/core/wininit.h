// Work for the next system start: the system's delayed move, and for systems
// without it the [Rename] section of "WinInit.Ini" in the Windows folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace setup {

// "target=source\r\n"; both are expected in their short forms.
std::string MakeRenameLine(std::string_view target, std::string_view source);

// The file text rewritten with the rename line at the end of its [Rename]
// section (the section is added when missing). Empty lines are dropped.
std::string AddRenameLine(std::string_view winInit, std::string_view renameLine);

// Renames source to target at the next start, or deletes source without a
// target. False when neither the system nor "WinInit.Ini" took it.
bool ScheduleAtRestart(FileSystem& fs, SystemInfo& sys, const std::string& source,
                       const std::optional<std::string>& target);

}  // namespace setup
