// The script's path forms: prefixes that name system folders, the drive form
// "%$E%", variables inside a text, and the program that opens a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace setup {

// A text that names a file or folder, expanded against base. With resolve the
// plain form goes through FindProgramFor.
std::string ExpandPath(SystemInfo& sys, std::string_view text, std::string_view base,
                       bool resolve);

// Replaces %system%, %desktop%, %windows%, %windrive%, %programs%, %root% and
// the drive form anywhere in the text. rootNamed is [Root] Named when recorded.
std::string ExpandVariables(SystemInfo& sys, std::string_view text,
                            const std::optional<std::string>& rootNamed);

// The text begins with a variable ("%name%") that neither routine knows;
// such a path would be taken literally, relative to the current folder.
bool StartsWithUnknownVariable(std::string_view text);

// The program that opens the file named by text in base; may be "" (callers
// then use the text as written).
std::string FindProgramFor(SystemInfo& sys, std::string_view text, std::string_view base);

}  // namespace setup
