#include "core/profile.h"

#include "core/text.h"

namespace setup {

namespace {

constexpr size_t kNone = std::string::npos;

// Without copies: the scans run over every line for every write of a long log.
std::string_view TrimView(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The section name when the line is a header ("[name]", blanks allowed).
std::optional<std::string_view> HeaderName(std::string_view line) {
  std::string_view t = TrimView(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  size_t close = t.find(']');
  return TrimView(t.substr(1, close == kNone ? kNone : close - 1));
}

bool SplitEntry(std::string_view line, std::string_view* key, std::string_view* value) {
  size_t eq = line.find('=');
  if (eq == kNone) return false;
  *key = TrimView(line.substr(0, eq));
  *value = TrimView(line.substr(eq + 1));
  return true;
}

std::string_view Unquote(std::string_view value) {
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
  std::string_view k, v;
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
  std::string_view k, v;
  SplitEntry(lines_[line], &k, &v);
  return std::string(Unquote(v));
}

ProfileText::Change ProfileText::Set(std::string_view section, std::string_view key,
                                     std::string_view value) {
  std::string entry = std::string(key) + "=" + std::string(value);
  size_t header = FindSection(section);
  if (header == kNone) {
    auto head = Insert(lines_.size(), "[" + std::string(section) + "]");
    auto body = Insert(lines_.size(), entry);
    return {true, *head + *body};
  }
  size_t line = FindKey(header, key);
  if (line != kNone) {
    std::string_view k, v;
    SplitEntry(lines_[line], &k, &v);
    if (Unquote(v) == value) return {};
    lines_[line] = std::string(k) + "=" + std::string(value);  // keeps the author's spelling of the key
    return {true, std::nullopt};
  }
  // New keys go after the last non-blank line of the section.
  size_t last = header;
  for (size_t i = header + 1; i < lines_.size() && !HeaderName(lines_[i]); ++i)
    if (!TrimView(lines_[i]).empty()) last = i;
  return {true, Insert(last + 1, entry)};
}

bool ProfileText::Remove(std::string_view section, std::string_view key) {
  size_t header = FindSection(section);
  size_t line = header == kNone ? kNone : FindKey(header, key);
  if (line == kNone) return false;
  lines_.erase(lines_.begin() + static_cast<long>(line));
  ends_.erase(ends_.begin() + static_cast<long>(line));
  return true;
}

std::optional<std::string> ProfileText::Insert(size_t at, std::string line) {
  const bool atEnd = at == lines_.size();
  std::string added;
  // A last line without its end gets one when something follows it.
  if (atEnd && !ends_.empty() && ends_.back().empty()) {
    ends_.back() = "\r\n";
    added = "\r\n";
  }
  added += line + "\r\n";
  lines_.insert(lines_.begin() + static_cast<long>(at), std::move(line));
  ends_.insert(ends_.begin() + static_cast<long>(at), "\r\n");
  if (!atEnd) return std::nullopt;
  return added;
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
