/*
 * Holds ini text as a list of lines beside a parallel list of their line ends, so joining the two
 * gives the input back unchanged. The first look-up or write builds an index from folded section
 * and key names to line numbers, and later ones go through it. Set patches that index as it
 * inserts lines, whereas Remove discards it and leaves the rebuild to the next call. The index is
 * filled inside const methods, so even concurrent Gets on one object need a lock from the caller.
 */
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
  // Text after the bracket is ignored, and a header without one runs to the end of the line: "[
  // Reg ] x" and "[Reg" both give "Reg". The length is close - 1 because the view starts at
  // position 1.
  size_t close = t.find(']');
  return TrimView(t.substr(1, close == kNone ? kNone : close - 1));
}

bool SplitEntry(std::string_view line, std::string_view* key, std::string_view* value) {
  // The first '=' divides, so "a=b=c" has key "a" and value "b=c".
  size_t eq = line.find('=');
  if (eq == kNone) return false;
  *key = TrimView(line.substr(0, eq));
  *value = TrimView(line.substr(eq + 1));
  return true;
}

std::string_view Unquote(std::string_view value) {
  // The size test keeps a lone quote as it is, since it would otherwise match itself as both ends.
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
    // A '\r' belongs to the line end when a '\n' follows; at the very end of the text it stays in
    // the line. "a\r\nb" gives lines "a" and "b" with ends "\r\n" and "".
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

void ProfileText::BuildIndex() const {
  index_.clear();
  Section* current = nullptr;
  std::string_view k, v;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (auto name = HeaderName(lines_[i])) {
      // last starts at the header, so a key added to an empty section lands right below it. The
      // pointer outlives later insertions because unordered_map does not move its elements.
      auto [it, first] = index_.try_emplace(FoldCase(*name), Section{i, i, {}});
      current = first ? &it->second : nullptr;  // a later section of the same name is not read
      continue;
    }
    if (!current) continue;
    if (!TrimView(lines_[i]).empty()) current->last = i;
    if (SplitEntry(lines_[i], &k, &v)) current->keys.try_emplace(FoldCase(k), i);
  }
  indexed_ = true;
}

const ProfileText::Section* ProfileText::FindSection(std::string_view section) const {
  if (!indexed_) BuildIndex();
  auto it = index_.find(FoldCase(section));
  return it == index_.end() ? nullptr : &it->second;
}

std::optional<std::string> ProfileText::Get(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  auto line = s->keys.find(FoldCase(key));
  if (line == s->keys.end()) return std::nullopt;
  std::string_view k, v;
  // The index holds line numbers, not values, so the entry is split again. The result needs no
  // test, as indexed lines contain an '='.
  SplitEntry(lines_[line->second], &k, &v);
  return std::string(Unquote(v));
}

ProfileText::Change ProfileText::Set(std::string_view section, std::string_view key,
                                     std::string_view value) {
  std::string entry = std::string(key) + "=" + std::string(value);
  const Section* found = FindSection(section);
  // Both lines go to the end, where Insert returns the added text, so the two optionals hold a
  // value. After "[A]\r\nx=1", setting y to 2 in B appends "\r\n[B]\r\ny=2\r\n".
  if (!found) {
    auto head = Insert(lines_.size(), "[" + std::string(section) + "]");
    auto body = Insert(lines_.size(), entry);
    Section added{lines_.size() - 2, lines_.size() - 1, {}};
    added.keys.emplace(FoldCase(key), lines_.size() - 1);
    index_.emplace(FoldCase(section), std::move(added));
    return {true, *head + *body};
  }
  auto line = found->keys.find(FoldCase(key));
  if (line != found->keys.end()) {
    std::string_view k, v;
    SplitEntry(lines_[line->second], &k, &v);
    // Compared without quotes: x="1" already holds 1 and is left alone.
    if (Unquote(v) == value) return {};
    lines_[line->second] = std::string(k) + "=" + std::string(value);  // keeps the author's spelling of the key
    return {true, std::nullopt};
  }
  // New keys go after the last non-blank line of the section.
  const size_t at = found->last + 1;
  const std::string sectionName = FoldCase(section);
  auto added = Insert(at, entry);
  // Insert skipped this section because its last line lies before at, so the new key and the new
  // last line are entered here.
  Section& s = index_.at(sectionName);
  s.keys.emplace(FoldCase(key), at);
  s.last = at;
  return {true, added};
}

bool ProfileText::Remove(std::string_view section, std::string_view key) {
  const Section* s = FindSection(section);
  if (!s) return false;
  auto line = s->keys.find(FoldCase(key));
  if (line == s->keys.end()) return false;
  const size_t at = line->second;
  lines_.erase(lines_.begin() + static_cast<long>(at));
  ends_.erase(ends_.begin() + static_cast<long>(at));
  // Later line numbers are now off by one, and a second line with the same key, if there is one,
  // becomes the first; a rebuild covers both.
  indexed_ = false;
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
  // Indexed lines lie before a line added at the end, so none has to move.
  if (atEnd) return added;
  // What follows moves down one line; the sections after it are few and
  // short next to a long log being written at the end.
  if (indexed_)
    for (auto& [name, s] : index_) {
      if (s.last < at) continue;
      if (s.header >= at) ++s.header;
      ++s.last;
      for (auto& [k, i] : s.keys)
        if (i >= at) ++i;
    }
  return std::nullopt;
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
