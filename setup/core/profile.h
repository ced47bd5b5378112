// In-memory profile ("ini") text with the rules of the Windows profile API:
// names compare case-insensitively, values come back trimmed and without one
// enclosing pair of quotes, the first section and key of a name win, and
// writes keep every other line of the file as it was, line ends included.
// Sections and keys are indexed once, so a look-up or a write costs the
// same in a script of a million lines as in one of ten.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace setup {

class ProfileText {
 public:
  ProfileText() = default;
  // Accepts LF or CR LF line ends, and keeps each line's own.
  explicit ProfileText(std::string_view text);

  // The value of the key, or nullopt when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // What a Set did to the text: nothing, a change somewhere, or only text
  // added at its very end (which a file can take by appending).
  struct Change {
    bool changed = false;
    std::optional<std::string> appended;
  };
  // Replaces the value of the key, or adds the key (and the section). A key
  // that already holds the value keeps its line untouched.
  Change Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; false when there is none.
  bool Remove(std::string_view section, std::string_view key);

  // The whole text; lines written by Set end in CR LF, the others as read.
  std::string Text() const;

 private:
  // The first section of a name: its header line, its last non-blank line
  // and the first line of each key, by folded names.
  struct Section {
    size_t header = 0;
    size_t last = 0;
    std::unordered_map<std::string, size_t> keys;
  };
  const Section* FindSection(std::string_view section) const;
  void BuildIndex() const;
  // Adds a line with a CR LF end before position at, moving the index of
  // what follows; returns the text added when it went to the end.
  std::optional<std::string> Insert(size_t at, std::string line);

  std::vector<std::string> lines_;
  std::vector<std::string> ends_;  // "\r\n", "\n", or "" for a last line without one
  mutable std::unordered_map<std::string, Section> index_;
  mutable bool indexed_ = false;
};

}  // namespace setup
