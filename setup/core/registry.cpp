/*
 * Turns the script's Make and Erase lines into calls on the Registry interface and keeps a record
 * of what was missing before. On the way in, a line is parsed, its keys are created through the
 * RegistryLog, a missing value is noted, and then the value is written. On the way out, a log
 * loaded from the same script section decides which keys and values an Erase line may remove. That
 * list lives both in memory and in the script, so the text Record writes has to stay readable by
 * the constructor. SharedKey guards both sides: shared keys are not recorded, and deletions driven
 * by the log pass over them.
 */
#include "core/registry.h"

#include <algorithm>

#include "core/paths.h"
#include "core/text.h"

namespace setup {

namespace {

constexpr size_t kRegLineLimit = 4095;
constexpr size_t kEscapedLimit = 1039;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The first count components as a path. Callers raise or lower count to walk the ancestors: for
// A\B\C, counts 1 to 3 give A, A\B and A\B\C, and 0 gives the empty path of the root.
std::string JoinKeys(const std::vector<std::string>& keys, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < keys.size(); ++i) {
    if (i) out += '\\';
    out += keys[i];
  }
  return out;
}

// Components of a key path; empty ones (doubled or trailing backslashes) are dropped.
std::vector<std::string> SplitKeys(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  // With <= a trailing backslash leads to one more pass, which finds an empty component and drops
  // it; start then becomes size + 1 and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) out.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

RegRoot ParseRootName(std::string_view name) {
  struct Entry {
    std::string_view name;
    RegRoot root;
  };
  // HKEY_LOCAL_MACHINE has no entry because it is the fallback below.
  static const Entry kRoots[] = {
      {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot}, {"HKEY_CURRENT_CONFIG", RegRoot::CurrentConfig},
      {"HKEY_CURRENT_USER", RegRoot::CurrentUser}, {"HKEY_USERS", RegRoot::Users},
      {"HKEY_PERFORMANCE_DATA", RegRoot::PerformanceData}, {"HKEY_DYN_DATA", RegRoot::DynData},
  };
  for (const auto& e : kRoots)
    if (EqualsNoCase(name, e.name)) return e.root;
  return RegRoot::LocalMachine;
}

// The form is root\key\key\\name\data. HKEY_CURRENT_USER\A\B\\N\C:\x gives the keys A and B, the
// name N and the data C:\x: the first backslash after the name ends it, and later ones belong to
// the data. With A\\\x the name is empty, which means the default value.
std::optional<RegistryLine> ParseRegistryLine(std::string_view line) {
  size_t slash = line.find('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  RegistryLine out;
  out.root = ParseRootName(line.substr(0, slash));
  std::string_view rest = line.substr(slash + 1);
  while (!rest.empty() && rest[0] != '\\') {
    size_t end = rest.find('\\');
    if (end == std::string_view::npos) {
      out.keys.emplace_back(rest);
      return out;
    }
    out.keys.emplace_back(rest.substr(0, end));
    rest = rest.substr(end + 1);
  }
  // Reached after a single trailing backslash: the line names keys and no value.
  if (rest.empty()) return out;
  // rest starts at the second backslash of the doubled one.
  std::string_view value = rest.substr(1);
  size_t end = value.find('\\');
  if (end == std::string_view::npos) return out;  // a name without data writes nothing
  out.valueName = std::string(value.substr(0, end));
  out.data = std::string(value.substr(end + 1));
  return out;
}

uint32_t HexNumber(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) value = value * 16 + static_cast<uint32_t>(HexDigit(c));
  return value;
}

std::string HexBytes(std::string_view text) {
  std::string out(text.size() / 2, '\0');
  for (size_t i = 0; i < out.size() * 2; ++i) {
    int digit = HexDigit(text[i]);
    // An even position fills the high half of the byte and the odd one after it the low half: "4a"
    // gives 0x40, then 0x4A.
    out[i / 2] = static_cast<char>(static_cast<unsigned char>(out[i / 2]) | (i % 2 ? digit : digit << 4));
  }
  return out;
}

std::string ReplaceEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char next = text[i + 1];
    switch (next) {
      case 'n': case 'N': out += '\n'; break;
      case 'r': case 'R': out += '\r'; break;
      case 't': case 'T': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += next; break;
    }
    // Skips the second character of the pair, so it cannot start another escape: in \\n the two
    // backslashes become one and the n stays a letter.
    ++i;
  }
  // The limit applies to the replaced text, so an escape counts as the one character it became.
  return TruncateChars(out, kEscapedLimit);
}

// The character after '#' picks the type and the rest is its data: "#h1F" is the number 31. A
// doubled "##x" is the plain text "#x", and text without '#' is plain as a whole. A lone '#' or an
// unlisted letter gives Kind::None, for which WriteRegistryLine creates the keys but writes no
// value.
RegData DecodeRegistryData(std::string_view data) {
  using Kind = RegData::Kind;
  if (data.empty() || data[0] != '#') return {Kind::Plain, std::string(data)};
  if (data.size() < 2) return {};
  std::string_view rest = data.substr(2);
  switch (data[1]) {
    case '#': return {Kind::Plain, std::string(data.substr(1))};
    case 'B': case 'b': return {Kind::Binary, HexBytes(rest)};
    case 'D': case 'd': {
      std::string trimmed = Trim(rest);
      auto n = LeadingNumber(trimmed);
      return {Kind::Number, "", static_cast<uint32_t>(n.value_or(0))};
    }
    case 'F': case 'f': return {Kind::BinaryFile, std::string(rest)};
    case 'H': case 'h': return {Kind::Number, "", HexNumber(rest)};
    case 'S': case 's': return {Kind::String, ReplaceEscapes(rest)};
    case 'T': case 't': return {Kind::TextFile, std::string(rest)};
  }
  return {};
}

// These spellings must match the table in ParseRootName: Record writes them to the script, and a
// name the table lacks would be read back as the local machine.
std::string RootName(RegRoot root) {
  switch (root) {
    case RegRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegRoot::CurrentConfig: return "HKEY_CURRENT_CONFIG";
    case RegRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegRoot::Users: return "HKEY_USERS";
    case RegRoot::PerformanceData: return "HKEY_PERFORMANCE_DATA";
    case RegRoot::DynData: return "HKEY_DYN_DATA";
    case RegRoot::LocalMachine: break;
  }
  return "HKEY_LOCAL_MACHINE";
}

bool SharedKey(RegRoot root, std::string_view path) {
  std::vector<std::string> keys = SplitKeys(path);
  if (keys.empty()) return true;
  if (root == RegRoot::ClassesRoot) {
    static const char* const kSharedClasses[] = {"*", "AllFilesystemObjects", "AppID", "CLSID", "Directory",
                                                 "Drive", "Folder", "Interface", "MIME", "SystemFileAssociations",
                                                 "TypeLib"};
    // Just the class containers themselves are shared: CLSID is, a key below it is not.
    if (keys.size() != 1) return false;
    for (const char* name : kSharedClasses)
      if (EqualsNoCase(keys[0], name)) return true;
    return false;
  }
  // Below HKEY_USERS each user's hive sits under its own name.
  const size_t skip = root == RegRoot::Users ? 1 : 0;
  // Covers the top-level keys, and under HKEY_USERS the hive as well as the first level in it:
  // with skip 1, both S and S\Software are shared.
  if (keys.size() <= skip + 1) return true;
  std::vector<std::string> inHive(keys.begin() + static_cast<long>(skip), keys.end());
  const std::string rest = JoinKeys(inHive, inHive.size());
  // Classes inside a hive follow the rules of HKEY_CLASSES_ROOT, so Software\Classes\CLSID is
  // judged as CLSID and is shared, while Software\Classes\.abc is not.
  for (const char* classes : {"Software\\Classes\\", "Software\\Wow6432Node\\Classes\\"})
    if (StartsWithNoCase(rest, classes)) return SharedKey(RegRoot::ClassesRoot, rest.substr(std::string_view(classes).size()));
  // Matched as whole paths, not as prefixes: a program's own key under Software\Microsoft can
  // still be recorded and deleted.
  static const char* const kSharedPaths[] = {
      "Software\\Classes", "Software\\Clients", "Software\\Microsoft", "Software\\Policies",
      "Software\\RegisteredApplications", "Software\\Wow6432Node", "Software\\Wow6432Node\\Classes",
      "Software\\Wow6432Node\\Microsoft", "Software\\Microsoft\\Windows", "Software\\Microsoft\\Windows NT",
      "Software\\Microsoft\\Windows NT\\CurrentVersion", "Software\\Microsoft\\Windows\\CurrentVersion",
      "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths",
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer",
      "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
      "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "SYSTEM\\CurrentControlSet",
      "SYSTEM\\CurrentControlSet\\Control", "SYSTEM\\CurrentControlSet\\Services"};
  for (const char* shared : kSharedPaths)
    if (EqualsNoCase(rest, shared)) return true;
  return false;
}

namespace {

constexpr char kLogSection[] = "MadeRegistry";

// Single backslashes and none at the ends, the form in which log entries are stored. Paths are
// brought to it before they are compared, as the comparison ignores case but not extra
// backslashes.
std::string Normalised(std::string_view path) {
  std::vector<std::string> keys = SplitKeys(path);
  return JoinKeys(keys, keys.size());
}

// The backslash test stops a mere common beginning from counting: Software\App2 is not below
// Software\App.
bool SameOrBelow(std::string_view path, std::string_view key) {
  return EqualsNoCase(path, key) || (StartsWithNoCase(path, key) && path.size() > key.size() && path[key.size()] == '\\');
}

}  // namespace

RegistryLog::RegistryLog(const Script& script) {
  int count = script.ReadInt(kLogSection, "Count", 0);
  for (int n = 0; n < count; ++n) {
    std::string text = script.ReadString(kLogSection, std::to_string(n), "", kRegLineLimit);
    size_t slash = text.find('\\');
    if (slash == std::string::npos) continue;
    Entry e{ParseRootName(text.substr(0, slash)), "", std::nullopt};
    std::string rest = text.substr(slash + 1);
    // A doubled backslash parts key and value name. If nothing follows it, the value is the
    // default one, which differs from having no value at all: that entry stands for a whole key.
    size_t doubled = rest.find("\\\\");
    if (doubled != std::string::npos) e.value = rest.substr(doubled + 2);
    e.key = Normalised(rest.substr(0, doubled));
    // An entry without a key would stand for the root, so it is left out.
    if (!e.key.empty()) entries_.push_back(std::move(e));
  }
}

// The cast selects the const overload, which loads the list; without it the constructor would
// delegate to itself. Setting script_ is what turns on writing in Record.
RegistryLog::RegistryLog(Script& script) : RegistryLog(static_cast<const Script&>(script)) { script_ = &script; }

void RegistryLog::Record(Entry entry) {
  if (script_) {
    // Entries are numbered from 0, so Count is also the next free number. It is raised after the
    // entry, since the constructor reads the numbers below it.
    int count = script_->ReadInt(kLogSection, "Count", 0);
    std::string text = RootName(entry.root) + "\\" + entry.key;
    if (entry.value) text += "\\\\" + *entry.value;
    script_->Write(kLogSection, std::to_string(count), text);
    script_->WriteInt(kLogSection, "Count", count + 1);
  }
  // Added in memory even without a script, so that later MadeKey and MadeValue calls on this log
  // see it.
  entries_.push_back(std::move(entry));
}

bool RegistryLog::CreateKey(Registry& reg, RegRoot root, const std::string& path) {
  std::vector<std::string> keys = SplitKeys(path);
  for (size_t i = 1; i <= keys.size(); ++i) {
    std::string key = JoinKeys(keys, i);
    if (reg.KeyExists(root, key)) continue;
    if (!reg.CreateKey(root, key)) return false;
    // Recorded after the creation has worked. Once the outermost key is in the list, MadeKey
    // covers those below it: with just Software present, Software\Foo\Bar leaves the single entry
    // Software\Foo.
    if (!SharedKey(root, key) && !MadeKey(root, key)) Record({root, key, std::nullopt});
  }
  return true;
}

void RegistryLog::NoteValue(Registry& reg, RegRoot root, const std::string& key, const std::string& name) {
  // A value that is already there gets no entry, so overwriting it does not make it the
  // installation's to delete.
  if (MadeValue(root, key, name) || reg.HasValue(root, key, name)) return;
  Record({root, Normalised(key), name});
}

bool RegistryLog::MadeKey(RegRoot root, std::string_view path) const {
  const std::string p = Normalised(path);
  for (const Entry& e : entries_)
    if (e.root == root && !e.value && SameOrBelow(p, e.key)) return true;
  return false;
}

bool RegistryLog::MadeValue(RegRoot root, std::string_view key, std::string_view name) const {
  // Whatever sits in a made key counts as made, because TakeBack deletes such a key whole.
  if (MadeKey(root, key)) return true;
  const std::string k = Normalised(key);
  for (const Entry& e : entries_)
    if (e.root == root && e.value && EqualsNoCase(*e.value, name) && EqualsNoCase(e.key, k)) return true;
  return false;
}

bool RegistryLog::TakeBack(Registry& reg, RegRoot root, const std::string& path) const {
  const std::string p = Normalised(path);
  // A made key goes with its whole tree, including what was put there later. The result comes from
  // looking again, not from what the deletion reported.
  if (MadeKey(root, p) && !SharedKey(root, p)) {
    if (reg.KeyExists(root, p)) DeleteKeyTree(reg, root, p);
    return !reg.KeyExists(root, p);
  }
  bool all = true;
  std::vector<std::string> madeKeys;
  // The key itself was there before or is shared, so the list is searched for entries at or below
  // it. Entries stay in the list after deletion; a repeated call passes over them because the key
  // or value is no longer found.
  for (const Entry& e : entries_) {
    if (e.root != root || !SameOrBelow(e.key, p)) continue;
    if (!e.value) {
      madeKeys.push_back(e.key);
    } else if (reg.HasValue(root, e.key, *e.value)) {
      reg.DeleteValue(root, e.key, *e.value);
      all = all && !reg.HasValue(root, e.key, *e.value);
    }
  }
  // A path below another is longer, so sorting by length removes inner keys before the ones that
  // hold them.
  std::sort(madeKeys.begin(), madeKeys.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& key : madeKeys) {
    if (SharedKey(root, key) || !reg.KeyExists(root, key)) continue;
    DeleteKeyTree(reg, root, key);
    all = all && !reg.KeyExists(root, key);
  }
  return all;
}

void WriteRegistryLine(Registry& reg, RegistryLog& log, FileSystem& fs, SystemInfo& sys, std::string_view line,
                       const std::string& rootNamed) {
  auto parsed = ParseRegistryLine(line);
  if (!parsed) return;
  // Created one under the other, so a failure leaves the line as far as it got.
  const std::string key = JoinKeys(parsed->keys, parsed->keys.size());
  if (!log.CreateKey(reg, parsed->root, key)) return;
  if (!parsed->valueName) return;

  const std::string& name = *parsed->valueName;
  RegData data = DecodeRegistryData(parsed->data);
  std::optional<std::string> bytes;
  // Read before NoteValue, so an unreadable file leaves no record of a value that was not written.
  // The keys created above remain.
  if (data.kind == RegData::Kind::BinaryFile || data.kind == RegData::Kind::TextFile) {
    bytes = fs.ReadFile(data.text);
    if (!bytes) return;
  }
  if (data.kind != RegData::Kind::None) log.NoteValue(reg, parsed->root, key, name);
  switch (data.kind) {
    case RegData::Kind::None:
      break;
    case RegData::Kind::String:
      reg.SetString(parsed->root, key, name, data.text);
      break;
    case RegData::Kind::Binary:
      reg.SetBinary(parsed->root, key, name, data.text);
      break;
    case RegData::Kind::Number:
      reg.SetNumber(parsed->root, key, name, data.number);
      break;
    case RegData::Kind::BinaryFile:
      reg.SetBinary(parsed->root, key, name, *bytes);
      break;
    case RegData::Kind::TextFile:
      reg.SetString(parsed->root, key, name, fs.AnsiToUtf8(*bytes));
      break;
    case RegData::Kind::Plain: {
      std::string expanded = ExpandPath(sys, data.text, rootNamed, true);
      // If the expansion comes back empty, the text is written as it stands.
      reg.SetString(parsed->root, key, name, expanded.empty() ? data.text : expanded);
      break;
    }
  }
}

bool EraseRegistryLine(Registry& reg, const RegistryLog& log, std::string_view line) {
  size_t slash = line.find('\\');
  if (slash == std::string_view::npos) return true;
  RegRoot root = ParseRootName(line.substr(0, slash));
  std::vector<std::string> keys = SplitKeys(line.substr(slash + 1));
  if (keys.empty()) return false;  // the root itself
  const std::string& item = keys.back();
  const std::string whole = JoinKeys(keys, keys.size());
  const std::string parent = JoinKeys(keys, keys.size() - 1);
  // An Erase line does not tell whether its last component is a key or a value, so both are tried:
  // for A\B\N, the key A\B\N and the value N in A\B. A single component can just be a key.
  const bool namesValue = keys.size() > 1;

  if (reg.KeyExists(root, whole)) log.TakeBack(reg, root, whole);
  if (namesValue && reg.HasValue(root, parent, item) && log.MadeValue(root, parent, item))
    reg.DeleteValue(root, parent, item);
  // Goes from the parent outwards, so a key that held nothing but the one just deleted is empty
  // when its turn comes. The loop does not run for a single component, where n starts at 0.
  for (size_t n = keys.size() - 1; n >= 1; --n) {
    std::string key = JoinKeys(keys, n);
    if (log.MadeKey(root, key) && !SharedKey(root, key)) DeleteKeyIfEmpty(reg, root, key);
  }
  return !reg.KeyExists(root, whole) && !(namesValue && reg.HasValue(root, parent, item));
}

void MakeRegistryLines(Registry& reg, FileSystem& fs, SystemInfo& sys, Script& script) {
  // The non-const script selects the recording constructor; what the lines below make is written
  // back into it.
  RegistryLog log(script);
  const std::string rootNamed = script.ReadString("Root", "Named");
  for (const std::string& line : script.ReadList("Reg", "Make", 0, kRegLineLimit))
    WriteRegistryLine(reg, log, fs, sys, line, rootNamed);
}

std::vector<std::string> EraseRegistryLines(Registry& reg, const Script& script) {
  // A const script selects the constructor that just reads, so erasing leaves the list in the
  // script as it was.
  RegistryLog log(script);
  std::vector<std::string> stayed;
  for (const std::string& line : script.ReadList("Reg", "Erase", 0, kRegLineLimit))
    if (!EraseRegistryLine(reg, log, line)) stayed.push_back(line);
  return stayed;
}

void SetValueAlongPath(Registry& reg, RegRoot root, std::string_view path, const std::string& text,
                       RegistryLog* log) {
  size_t last = path.rfind('\\');
  std::string keyPath = last == std::string_view::npos ? std::string() : std::string(path.substr(0, last));
  std::string name = std::string(last == std::string_view::npos ? path : path.substr(last + 1));
  std::vector<std::string> keys = SplitKeys(keyPath);
  const std::string key = JoinKeys(keys, keys.size());
  if (log) {
    if (!log->CreateKey(reg, root, key)) return;
    log->NoteValue(reg, root, key, name);
  } else {
    for (size_t i = 1; i <= keys.size(); ++i)
      if (!reg.CreateKey(root, JoinKeys(keys, i))) return;
  }
  reg.SetString(root, key, name, text);
}

bool DeleteValueChain(Registry& reg, RegRoot root, std::string_view path) {
  std::vector<std::string> keys = SplitKeys(path);
  if (keys.empty()) return false;
  // If the default value cannot be deleted, the keys are left untouched.
  if (!reg.DeleteValue(root, JoinKeys(keys, keys.size()), "")) return false;
  for (size_t n = keys.size(); n >= 1; --n) {
    std::string key = JoinKeys(keys, n);
    // Counted afresh at each level, after the key below has gone. Other values do not stop the
    // deletion, unlike in DeleteKeyIfEmpty. A false result can still mean that some of the deeper
    // keys are gone.
    auto counts = reg.CountKey(root, key);
    if (!counts || counts->subKeys != 0 || !reg.DeleteKey(root, key)) return false;
  }
  return true;
}

bool DeleteKeyTree(Registry& reg, RegRoot root, const std::string& path) {
  // Asks for the first sub-key again on each pass, as the previous one has been deleted. After a
  // break a sub-key remains, so DeleteKey refuses and the false result travels up through the
  // callers. SharedKey is not consulted here; TakeBack checks it before calling.
  while (auto sub = reg.FirstSubKey(root, path))
    if (!DeleteKeyTree(reg, root, JoinPath(path, *sub))) break;
  return reg.DeleteKey(root, path);
}

bool DeleteKeyIfEmpty(Registry& reg, RegRoot root, const std::string& path) {
  auto counts = reg.CountKey(root, path);
  if (counts && (counts->subKeys != 0 || counts->values != 0)) return false;
  return reg.DeleteKey(root, path);
}

}  // namespace setup
