// Small text and path helpers shared by the installer core. All text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace setup {

// ASCII case folding: the names the script and the installer compare are ASCII.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// The text with ASCII capitals made small: the key under which names that
// compare without case are kept.
std::string FoldCase(std::string_view text);
// Position of the first case-insensitive occurrence of needle, or npos.
size_t FindNoCase(std::string_view text, std::string_view needle);

// Removes blanks, tabs and line-end characters at both ends.
std::string Trim(std::string_view text);

// Joins with one backslash unless first is empty or already ends in one.
std::string JoinPath(std::string_view first, std::string_view second);

// Text after the last backslash (the whole text without one).
std::string FileNameOf(std::string_view path);
// Text before the last backslash ("" without one).
std::string ParentOf(std::string_view path);
// Last component of a folder path, ignoring trailing backslashes; "" for a
// drive root ("C:\\"), which has no name of its own.
std::string LastComponent(std::string_view path);
// Extension including its dot, or "" when the file name has none.
std::string ExtensionOf(std::string_view path);

// UTF-16 bytes to UTF-8; nullopt for an odd byte count or an unpaired surrogate.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian);
std::string Utf8ToUtf16(std::string_view text, bool bigEndian);
bool IsValidUtf8(std::string_view text);

// Cuts to at most max characters (code points) without splitting one.
std::string TruncateChars(std::string_view text, size_t max);

}  // namespace setup
