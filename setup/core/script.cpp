/*
 * Decodes a profile file into UTF-8 text, answers reads from that copy and carries changes back to
 * the file in the encoding it came in. The constructor sets the state the other methods share: the
 * text, the encoding and whether the disk matches. Write and Remove change the text first, then
 * either append one piece or go through Flush and SaveAs, which rewrite everything. After
 * RestoreOriginal succeeds, changes stay in memory.
 */
#include "core/script.h"

#include <climits>

#include "core/text.h"

namespace setup {

// Leading blanks are not skipped; "12px" gives 12 and a lone sign gives nullopt. Once the value
// reaches INT_MAX further digits are passed over, which keeps the long long from overflowing; the
// result is then held at INT_MAX or -INT_MAX.
std::optional<int> LeadingNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    if (value < INT_MAX) value = value * 10 + (text[i] - '0');
  if (digits == 0) return std::nullopt;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(negative ? -value : value);
}

std::optional<int> PageWord(std::string_view text, bool byBeginning) {
  static const std::pair<const char*, int> kWords[] = {
      {"install", kPageInstall}, {"versionup", kPageVersionUp}, {"uninstall", kPageUninstall}, {"none", kPageNone}};
  std::string t = Trim(text);
  for (const auto& [word, id] : kWords)
    if (byBeginning ? StartsWithNoCase(t, word) : EqualsNoCase(t, word)) return id;
  return std::nullopt;
}

// Words are tried before numbers, though "-1" gives the same page as "install". Text that is
// neither gives page 0.
int ParsePageId(std::string_view text) {
  return PageWord(text).value_or(LeadingNumber(Trim(text)).value_or(0));
}

DecodedScript DecodeScript(FileSystem& fs, const std::string& bytes) {
  std::string_view b = bytes;
  if (b.substr(0, 3) == "\xEF\xBB\xBF") {
    std::string_view rest = b.substr(3);
    if (!IsValidUtf8(rest)) return {ScriptEncoding::Utf8, std::nullopt};
    return {ScriptEncoding::Utf8, std::string(rest)};
  }
  if (b.substr(0, 2) == "\xFF\xFE") return {ScriptEncoding::Utf16Le, Utf16ToUtf8(b.substr(2), false)};
  if (b.substr(0, 2) == "\xFE\xFF") return {ScriptEncoding::Utf16Be, Utf16ToUtf8(b.substr(2), true)};
  return {ScriptEncoding::SystemCodePage, fs.AnsiToUtf8(bytes)};
}

namespace {

// The text in the encoding, without a byte-order mark.
std::string EncodeText(FileSystem& fs, ScriptEncoding encoding, const std::string& text) {
  switch (encoding) {
    case ScriptEncoding::Utf8: return text;
    case ScriptEncoding::Utf16Le: return Utf8ToUtf16(text, false);
    case ScriptEncoding::Utf16Be: return Utf8ToUtf16(text, true);
    case ScriptEncoding::SystemCodePage: break;
  }
  return fs.Utf8ToAnsi(text);
}

}  // namespace

std::string EncodeScript(FileSystem& fs, ScriptEncoding encoding, const std::string& text) {
  switch (encoding) {
    case ScriptEncoding::Utf8: return "\xEF\xBB\xBF" + text;
    case ScriptEncoding::Utf16Le: return "\xFF\xFE" + EncodeText(fs, encoding, text);
    case ScriptEncoding::Utf16Be: return "\xFE\xFF" + EncodeText(fs, encoding, text);
    case ScriptEncoding::SystemCodePage: break;
  }
  return EncodeText(fs, encoding, text);
}

Script::Script(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {
  auto bytes = fs_.ReadFile(path_);
  if (!bytes) return;
  original_ = *bytes;
  DecodedScript decoded = DecodeScript(fs_, *bytes);
  encoding_ = decoded.encoding;
  decoded_ = decoded.text.has_value();
  if (!decoded_) return;
  text_ = ProfileText(*decoded.text);
  // Encoding the parsed text again must give the same bytes before lines may be appended. If
  // something changed on the way, the first write replaces the whole file instead.
  onDisk_ = EncodeScript(fs_, encoding_, text_.Text()) == *bytes;
}

bool Script::Has(std::string_view section, std::string_view key) const {
  return text_.Get(section, key).has_value();
}

std::string Script::ReadString(std::string_view section, std::string_view key,
                               std::string_view def, size_t max) const {
  auto value = text_.Get(section, key);
  return TruncateChars(value ? *value : def, max);
}

int Script::ReadInt(std::string_view section, std::string_view key, int def) const {
  auto value = text_.Get(section, key);
  if (!value) return def;
  return LeadingNumber(*value).value_or(def);
}

// A missing or non-numeric value reads as 0; values outside 0 to 3 are brought to the nearest end,
// which keeps the cast within the enum.
OptionState Script::ReadOption(std::string_view key) const {
  int v = ReadInt("Check", key, 0);
  if (v <= 0) return OptionState::NotOffered;
  if (v >= 3) return OptionState::Applied;
  return static_cast<OptionState>(v);
}

std::vector<std::string> Script::ReadList(std::string_view section, std::string_view prefix,
                                          int first, size_t max) const {
  std::vector<std::string> out;
  // With keys 0, 1 and 3 the result holds two entries. The test is for a missing key, not for an
  // empty value.
  for (int n = first;; ++n) {
    auto value = text_.Get(section, std::string(prefix) + std::to_string(n));
    if (!value) break;
    out.push_back(TruncateChars(*value, max));
  }
  return out;
}

void Script::Write(std::string_view section, std::string_view key, std::string_view value) {
  ProfileText::Change change = text_.Set(section, key, value);
  if (!change.changed || detached_) return;
  // A line added at the end reaches the file by appending: the per-entry
  // cost of a long log then does not grow with the log.
  if (change.appended && onDisk_ && !dirty_ && decoded_ &&
      fs_.AppendFile(path_, EncodeText(fs_, encoding_, *change.appended)))
    return;
  // Reached when appending is ruled out or failed. dirty_ stays set until a whole write succeeds,
  // so a later line is not appended to a file that lacks this change.
  dirty_ = true;
  Flush();
}

void Script::Remove(std::string_view section, std::string_view key) {
  if (!text_.Remove(section, key) || detached_) return;
  dirty_ = true;
  Flush();
}

void Script::WriteInt(std::string_view section, std::string_view key, int value) {
  Write(section, key, std::to_string(value));
}

bool Script::RestoreOriginal() {
  // Detaching waits for the write to succeed; after a failure the script goes on writing to its
  // file.
  if (!original_ || !fs_.WriteFile(path_, *original_)) return false;
  detached_ = true;
  return true;
}

void Script::Flush() {
  if (!dirty_ || detached_ || !SaveAs(path_)) return;
  dirty_ = false;
  onDisk_ = true;
}

bool Script::SaveAs(const std::string& path) const {
  if (!decoded_) return false;
  return fs_.WriteFile(path, EncodeScript(fs_, encoding_, text_.Text()));
}

}  // namespace setup
