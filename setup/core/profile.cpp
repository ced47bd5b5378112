#include "core/profile.h"

#include "core/text.h"

namespace setup {

namespace {

constexpr size_t kNone = std::string::npos;

// The section name when the line is a header ("[name]", blanks allowed).
std::optional<std::string> HeaderName(std::string_view line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  size_t close = t.find(']');
  return Trim(std::string_view(t).substr(1, close == kNone ? kNone : close - 1));
}

bool SplitEntry(std::string_view line, std::string* key, std::string* value) {
  size_t eq = line.find('=');
  if (eq == kNone) return false;
  *key = Trim(line.substr(0, eq));
  *value = Trim(line.substr(eq + 1));
  return true;
}

std::string Unquote(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

ProfileText::ProfileText(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == kNone ? kNone : end - start);
    std::string ending = end == kNone ? "" : "\n";
    if (end != kNone && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      ending = "\r\n";
    }
    lines_.emplace_back(line);
    ends_.push_back(ending);
    if (end == kNone) break;
    start = end + 1;
  }
}

size_t ProfileText::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto name = HeaderName(lines_[i]);
    if (name && EqualsNoCase(*name, section)) return i;
  }
  return kNone;
}

size_t ProfileText::FindKey(size_t header, std::string_view key) const {
  std::string k, v;
  for (size_t i = header + 1; i < lines_.size(); ++i) {
    if (HeaderName(lines_[i])) return kNone;
    if (SplitEntry(lines_[i], &k, &v) && EqualsNoCase(k, key)) return i;
  }
  return kNone;
}

std::optional<std::string> ProfileText::Get(std::string_view section, std::string_view key) const {
  size_t header = FindSection(section);
  if (header == kNone) return std::nullopt;
  size_t line = FindKey(header, key);
  if (line == kNone) return std::nullopt;
  std::string k, v;
  SplitEntry(lines_[line], &k, &v);
  return Unquote(v);
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string entry = std::string(key) + "=" + std::string(value);
  size_t header = FindSection(section);
  if (header == kNone) {
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), entry);
    return;
  }
  size_t line = FindKey(header, key);
  if (line != kNone) {
    std::string k, v;
    SplitEntry(lines_[line], &k, &v);
    if (Unquote(v) == value) return;
    lines_[line] = k + "=" + std::string(value);  // keeps the author's spelling of the key
    return;
  }
  // New keys go after the last non-blank line of the section.
  size_t last = header;
  for (size_t i = header + 1; i < lines_.size() && !HeaderName(lines_[i]); ++i)
    if (!Trim(lines_[i]).empty()) last = i;
  Insert(last + 1, entry);
}

void ProfileText::Insert(size_t at, std::string line) {
  // A last line without its end gets one when something follows it.
  if (at == lines_.size() && !ends_.empty() && ends_.back().empty()) ends_.back() = "\r\n";
  lines_.insert(lines_.begin() + static_cast<long>(at), std::move(line));
  ends_.insert(ends_.begin() + static_cast<long>(at), "\r\n");
}

std::string ProfileText::Text() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i];
    out += ends_[i];
  }
  return out;
}

}  // namespace setup
