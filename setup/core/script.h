// The installer's script and log file: a profile file in the system code
// page (or as its byte-order mark says). Every write goes to the file at
// once, so a log written while copying survives an interrupted run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/profile.h"

namespace setup {

inline constexpr size_t kStringLimit = 259;

// The option values of [Check].
enum class OptionState { NotOffered = 0, Unchecked = 1, Checked = 2, Applied = 3 };

// Page numbers of the readme: the four words or a decimal number.
// The id a page word names ("install", "versionup", "uninstall", "none"),
// compared whole or, for button targets, by its beginning.
std::optional<int> PageWord(std::string_view text, bool byBeginning = false);
int ParsePageId(std::string_view text);
inline constexpr int kPageInstall = -1;
inline constexpr int kPageVersionUp = -2;
inline constexpr int kPageUninstall = -3;
inline constexpr int kPageNone = -4;

// Leading decimal number (optionally negative) of the text, or nullopt.
std::optional<int> LeadingNumber(std::string_view text);

// How a script file is written: in the system code page, or, marked by a
// byte-order mark, in UTF-8 or UTF-16 as the system's profile functions read it.
enum class ScriptEncoding { SystemCodePage, Utf8, Utf16Le, Utf16Be };
struct DecodedScript {
  ScriptEncoding encoding = ScriptEncoding::SystemCodePage;
  std::optional<std::string> text;  // UTF-8; nullopt when the bytes do not decode
};
DecodedScript DecodeScript(FileSystem& fs, const std::string& bytes);
std::string EncodeScript(FileSystem& fs, ScriptEncoding encoding, const std::string& text);

class Script {
 public:
  // Reads the file; a missing or unreadable file is an empty script. A file
  // that does not decode reads as empty and is never written.
  Script(FileSystem& fs, std::string path);

  bool Decoded() const { return decoded_; }

  const std::string& Path() const { return path_; }

  bool Has(std::string_view section, std::string_view key) const;
  // At most max characters; def when missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def = "", size_t max = kStringLimit) const;
  int ReadInt(std::string_view section, std::string_view key, int def) const;
  OptionState ReadOption(std::string_view key) const;

  // Keys prefix+first, prefix+first+1 ... up to the first missing one.
  std::vector<std::string> ReadList(std::string_view section, std::string_view prefix = "",
                                    int first = 0, size_t max = kStringLimit) const;

  void Write(std::string_view section, std::string_view key, std::string_view value);
  void WriteInt(std::string_view section, std::string_view key, int value);
  void Remove(std::string_view section, std::string_view key);
  // Writes the file if an earlier write did not reach it.
  void Flush();
  // Writes the whole script to another file; false on failure.
  bool SaveAs(const std::string& path) const;
  // Gives the file back the bytes it had when the script was read; later
  // writes stay in memory. False when there were none or the write failed.
  bool RestoreOriginal();

 private:
  FileSystem& fs_;
  std::string path_;
  ProfileText text_;
  ScriptEncoding encoding_ = ScriptEncoding::SystemCodePage;
  bool decoded_ = true;
  bool dirty_ = false;
  bool onDisk_ = false;  // the file holds exactly the text, so lines can be appended
  std::optional<std::string> original_;
  bool detached_ = false;  // the file went back to its original bytes
};

}  // namespace setup
