// In-memory profile ("ini") text with the rules of the Windows profile API:
// names compare case-insensitively, values come back trimmed and without one
// enclosing pair of quotes, the first section and key of a name win, and
// writes keep every other line of the file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

class ProfileText {
 public:
  ProfileText() = default;
  // Accepts LF or CR LF line ends.
  explicit ProfileText(std::string_view text);

  // The value of the key, or nullopt when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the value of the key, or adds the key (and the section).
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The whole text with CR LF line ends.
  std::string Text() const;

 private:
  // Index of the section header line, or npos.
  size_t FindSection(std::string_view section) const;
  // Index of the key's line inside the section starting after header, or npos.
  size_t FindKey(size_t header, std::string_view key) const;

  std::vector<std::string> lines_;
};

}  // namespace setup
