// Registry values the script makes and removes ([Reg] lines), and the small
// key routines the associations and the uninstall share. The decisions live
// here; the Registry interface is the only way to the system's registry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"
#include "core/script.h"

namespace setup {

enum class RegRoot { ClassesRoot, CurrentConfig, CurrentUser, Users, PerformanceData, DynData, LocalMachine };

// Root by its full name, case-insensitively; any other text is the local machine.
RegRoot ParseRootName(std::string_view name);

class Registry {
 public:
  virtual ~Registry() = default;

  // Paths are key components joined by single backslashes below the root.
  // Creates the key and its missing parents; false on failure.
  virtual bool CreateKey(RegRoot root, const std::string& path) = 0;
  virtual bool KeyExists(RegRoot root, const std::string& path) = 0;
  // Counts of sub-keys and values; nullopt when the key cannot be opened.
  struct KeyCounts {
    size_t subKeys = 0;
    size_t values = 0;
  };
  virtual std::optional<KeyCounts> CountKey(RegRoot root, const std::string& path) = 0;
  // The first sub-key's name; nullopt when there is none or on an error.
  virtual std::optional<std::string> FirstSubKey(RegRoot root, const std::string& path) = 0;
  // Values of an existing key ("" is the default value).
  virtual bool SetString(RegRoot root, const std::string& path, const std::string& name,
                         const std::string& text) = 0;
  virtual bool SetBinary(RegRoot root, const std::string& path, const std::string& name,
                         const std::string& bytes) = 0;
  virtual bool SetNumber(RegRoot root, const std::string& path, const std::string& name,
                         uint32_t value) = 0;
  // A string value; nullopt when the key or value is missing or not a string.
  virtual std::optional<std::string> ReadString(RegRoot root, const std::string& path,
                                                const std::string& name) = 0;
  virtual bool DeleteValue(RegRoot root, const std::string& path, const std::string& name) = 0;
  // Deletes a key that has no sub-keys; false otherwise.
  virtual bool DeleteKey(RegRoot root, const std::string& path) = 0;
};

// One [Reg] Make line taken apart.
struct RegistryLine {
  RegRoot root = RegRoot::LocalMachine;
  std::vector<std::string> keys;
  // Set when the line names a value (after a doubled backslash) and has data.
  std::optional<std::string> valueName;
  std::string data;
};
// nullopt for a line without a backslash.
std::optional<RegistryLine> ParseRegistryLine(std::string_view line);

// What the data of a Make line asks to write.
struct RegData {
  enum class Kind { None, String, Binary, Number, BinaryFile, TextFile, Plain } kind = Kind::None;
  std::string text;  // String, Plain: the text; Binary: the bytes; *File: the file name
  uint32_t number = 0;
};
RegData DecodeRegistryData(std::string_view data);

// Hexadecimal with every non-digit counting as 0, wrapping at 32 bits.
uint32_t HexNumber(std::string_view text);
// Pairs of hexadecimal digits to bytes; an odd last character is dropped.
std::string HexBytes(std::string_view text);
// \n \r \t and \\ replaced; other backslashes stay.
std::string ReplaceEscapes(std::string_view text);

// Carries out one Make line; rootNamed is the base of plain data.
void WriteRegistryLine(Registry& reg, FileSystem& fs, SystemInfo& sys, std::string_view line,
                       const std::string& rootNamed);
// Removes the key or value the line names, then every ancestor left empty.
void EraseRegistryLine(Registry& reg, std::string_view line);
// [Reg] Make0, Make1 ... or Erase0 ... up to the first missing line.
void RunRegistryLines(Registry& reg, FileSystem& fs, SystemInfo& sys, const Script& script,
                      std::string_view stage);

// Keys along the path are created; the last component (empty after a
// trailing backslash) names the string value that receives the text.
void SetValueAlongPath(Registry& reg, RegRoot root, std::string_view path, const std::string& text);
// "key\sub\" or "key\": the default value of the deepest key, then the keys
// from the deepest up, each only while the previous deletion worked and the
// key has no sub-keys. True when the whole chain went.
bool DeleteValueChain(Registry& reg, RegRoot root, std::string_view path);
// Sub-keys depth first, then the key. Stops at the first sub-key that cannot
// be deleted, so a protected sub-key ends the walk instead of repeating it.
bool DeleteKeyTree(Registry& reg, RegRoot root, const std::string& path);
// Deletes the key only when it holds neither sub-keys nor values.
bool DeleteKeyIfEmpty(Registry& reg, RegRoot root, const std::string& path);

}  // namespace setup
