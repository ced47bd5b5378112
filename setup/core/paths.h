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

// The path with "." and ".." components taken out, as the system reads it;
// nullopt when ".." climbs above the drive or share.
std::optional<std::string> ResolveDots(std::string_view path);
// The path is the folder or lies inside it, once both are resolved; names
// compare without case.
bool IsWithin(std::string_view path, std::string_view folder);

// The folder a copy destination stays in: the folder its prefix names
// (%system%, %windows%, the drive form ...), the drive of a verbatim path,
// or base for a plain or %root% text.
std::string PathAnchor(SystemInfo& sys, std::string_view text, std::string_view base);

// The program that opens the file named by text in base; may be "" (callers
// then use the text as written).
std::string FindProgramFor(SystemInfo& sys, std::string_view text, std::string_view base);

}  // namespace setup
