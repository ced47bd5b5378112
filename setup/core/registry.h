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
  // A value of any type is there.
  virtual bool HasValue(RegRoot root, const std::string& path, const std::string& name) = 0;
  // Deletes a key that has no sub-keys; false otherwise.
  virtual bool DeleteKey(RegRoot root, const std::string& path) = 0;
};

// The full name of the root, as the script writes it.
std::string RootName(RegRoot root);

// Keys other programs and the system keep their own keys in: the roots, the
// top-level keys, Software\Classes, Software\Microsoft and the like. They
// are never recorded as made and never deleted, whatever a script says.
bool SharedKey(RegRoot root, std::string_view path);

// What the installation made in the registry, recorded in the script's
// [MadeRegistry] list as it is made: keys that were missing (the outermost
// one of a path) and values that were missing in keys that were there. The
// uninstall takes back these and nothing else, so a key or value that was
// there before the installation stays.
class RegistryLog {
 public:
  // Reads the list; a log made with a const script records nothing.
  explicit RegistryLog(const Script& script);
  explicit RegistryLog(Script& script);

  // Creates the key and its missing parents; records the outermost one that
  // was missing and is not shared. False when a key cannot be created.
  bool CreateKey(Registry& reg, RegRoot root, const std::string& path);
  // Call before writing a value: records it when it is missing from a key
  // the installation did not make.
  void NoteValue(Registry& reg, RegRoot root, const std::string& key, const std::string& name);

  // The key, or a key above it, was made by the installation.
  bool MadeKey(RegRoot root, std::string_view path) const;
  bool MadeValue(RegRoot root, std::string_view key, std::string_view name) const;

  // Deletes what the installation made at or below the key: the whole key
  // when it made it, else the keys and values it made inside. True when
  // nothing made there is left.
  bool TakeBack(Registry& reg, RegRoot root, const std::string& path) const;

 private:
  struct Entry {
    RegRoot root;
    std::string key;
    std::optional<std::string> value;
  };
  void Record(Entry entry);
  Script* script_ = nullptr;
  std::vector<Entry> entries_;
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

// Carries out one Make line, recording what it makes; rootNamed is the base
// of plain data.
void WriteRegistryLine(Registry& reg, RegistryLog& log, FileSystem& fs, SystemInfo& sys,
                       std::string_view line, const std::string& rootNamed);
// Removes the key or value the line names as far as the installation made
// it, then every made ancestor left empty. False when the key or value the
// line names is still there afterwards (it was not the installation's).
bool EraseRegistryLine(Registry& reg, const RegistryLog& log, std::string_view line);
// [Reg] Make0, Make1 ... up to the first missing line.
void MakeRegistryLines(Registry& reg, FileSystem& fs, SystemInfo& sys, Script& script);
// [Reg] Erase0, Erase1 ...; returns the lines whose key or value stayed.
std::vector<std::string> EraseRegistryLines(Registry& reg, const Script& script);

// Keys along the path are created; the last component (empty after a
// trailing backslash) names the string value that receives the text. With a
// log, what was missing is recorded.
void SetValueAlongPath(Registry& reg, RegRoot root, std::string_view path, const std::string& text,
                       RegistryLog* log = nullptr);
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
