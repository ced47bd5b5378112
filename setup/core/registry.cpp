#include "core/registry.h"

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
  static const Entry kRoots[] = {
      {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot}, {"HKEY_CURRENT_CONFIG", RegRoot::CurrentConfig},
      {"HKEY_CURRENT_USER", RegRoot::CurrentUser}, {"HKEY_USERS", RegRoot::Users},
      {"HKEY_PERFORMANCE_DATA", RegRoot::PerformanceData}, {"HKEY_DYN_DATA", RegRoot::DynData},
  };
  for (const auto& e : kRoots)
    if (EqualsNoCase(name, e.name)) return e.root;
  return RegRoot::LocalMachine;
}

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
    out[i / 2] = static_cast<char>(static_cast<unsigned char>(out[i / 2]) | (i % 2 ? digit : digit << 4));
  }
  return out;
}

std::string ReplaceEscapes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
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
    ++i;
  }
  return TruncateChars(out, kEscapedLimit);
}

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

void WriteRegistryLine(Registry& reg, FileSystem& fs, SystemInfo& sys, std::string_view line,
                       const std::string& rootNamed) {
  auto parsed = ParseRegistryLine(line);
  if (!parsed) return;
  // Created one under the other, so a failure leaves the line as far as it got.
  for (size_t i = 1; i <= parsed->keys.size(); ++i)
    if (!reg.CreateKey(parsed->root, JoinKeys(parsed->keys, i))) return;
  if (!parsed->valueName) return;

  const std::string key = JoinKeys(parsed->keys, parsed->keys.size());
  const std::string& name = *parsed->valueName;
  RegData data = DecodeRegistryData(parsed->data);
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
      if (auto bytes = fs.ReadFile(data.text)) reg.SetBinary(parsed->root, key, name, *bytes);
      break;
    case RegData::Kind::TextFile:
      if (auto bytes = fs.ReadFile(data.text)) reg.SetString(parsed->root, key, name, fs.AnsiToUtf8(*bytes));
      break;
    case RegData::Kind::Plain: {
      std::string expanded = ExpandPath(sys, data.text, rootNamed, true);
      reg.SetString(parsed->root, key, name, expanded.empty() ? data.text : expanded);
      break;
    }
  }
}

void EraseRegistryLine(Registry& reg, std::string_view line) {
  size_t slash = line.find('\\');
  if (slash == std::string_view::npos) return;
  RegRoot root = ParseRootName(line.substr(0, slash));
  std::vector<std::string> keys = SplitKeys(line.substr(slash + 1));
  if (keys.empty()) return;
  const std::string item = keys.back();
  const std::string whole = JoinKeys(keys, keys.size());
  const std::string parent = JoinKeys(keys, keys.size() - 1);

  if (reg.KeyExists(root, whole)) DeleteKeyTree(reg, root, whole);
  if (reg.KeyExists(root, parent)) reg.DeleteValue(root, parent, item);
  for (size_t n = keys.size() - 1; n >= 1; --n) DeleteKeyIfEmpty(reg, root, JoinKeys(keys, n));
}

void RunRegistryLines(Registry& reg, FileSystem& fs, SystemInfo& sys, const Script& script,
                      std::string_view stage) {
  const bool make = EqualsNoCase(stage, "Make");
  const std::string rootNamed = script.ReadString("Root", "Named");
  for (const std::string& line : script.ReadList("Reg", stage, 0, kRegLineLimit)) {
    if (make)
      WriteRegistryLine(reg, fs, sys, line, rootNamed);
    else
      EraseRegistryLine(reg, line);
  }
}

void SetValueAlongPath(Registry& reg, RegRoot root, std::string_view path, const std::string& text) {
  size_t last = path.rfind('\\');
  std::string keyPath = last == std::string_view::npos ? std::string() : std::string(path.substr(0, last));
  std::string name = std::string(last == std::string_view::npos ? path : path.substr(last + 1));
  std::vector<std::string> keys = SplitKeys(keyPath);
  for (size_t i = 1; i <= keys.size(); ++i)
    if (!reg.CreateKey(root, JoinKeys(keys, i))) return;
  reg.SetString(root, JoinKeys(keys, keys.size()), name, text);
}

bool DeleteValueChain(Registry& reg, RegRoot root, std::string_view path) {
  std::vector<std::string> keys = SplitKeys(path);
  if (keys.empty()) return false;
  if (!reg.DeleteValue(root, JoinKeys(keys, keys.size()), "")) return false;
  for (size_t n = keys.size(); n >= 1; --n) {
    std::string key = JoinKeys(keys, n);
    auto counts = reg.CountKey(root, key);
    if (!counts || counts->subKeys != 0 || !reg.DeleteKey(root, key)) return false;
  }
  return true;
}

bool DeleteKeyTree(Registry& reg, RegRoot root, const std::string& path) {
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
