/*
 * Turns the path forms of a script into plain Windows paths and answers whether a path stays
 * inside a folder. Expansion either handles one leading prefix or replaces variables throughout a
 * text; system folders come from SystemInfo on each call, so nothing is kept between calls.
 * PathAnchor repeats the prefix rules of ExpandPath to find the folder a text belongs to, so the
 * two must change together. The containment test is purely textual: both paths go through
 * ResolveDots before they are compared.
 */
#include "core/paths.h"

#include <cctype>
#include <vector>

#include "core/text.h"

namespace setup {

namespace {

std::string WindowsDrive(SystemInfo& sys) { return sys.WindowsFolder().substr(0, 2); }

// The cast matters because isalpha is undefined for negative values, which bytes of non-ASCII
// UTF-8 text can be where char is signed.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string ExpandPath(SystemInfo& sys, std::string_view text, std::string_view base,
                       bool resolve) {
  struct Prefix {
    std::string_view name;
    std::string (*folder)(SystemInfo&);
  };
  static const Prefix kPrefixes[] = {
      {"%system%", [](SystemInfo& s) { return s.SystemFolder(); }},
      {"%desktop%", [](SystemInfo& s) { return s.DesktopFolder(); }},
      {"%windows%", [](SystemInfo& s) { return s.WindowsFolder(); }},
      {"%windrive%", [](SystemInfo& s) { return WindowsDrive(s); }},
  };
  // The rest is appended without a separator, so "%windows%\a.ini" brings its own backslash.
  for (const auto& p : kPrefixes)
    if (StartsWithNoCase(text, p.name)) return p.folder(sys) + std::string(text.substr(p.name.size()));

  // "%$E%\dir" takes the drive from index 2 and continues at index 4, giving "E:\dir".
  if (StartsWithNoCase(text, "%$")) {
    std::string drive = text.size() > 2 ? std::string(1, text[2]) + ":" : std::string(":");
    return drive + std::string(text.size() > 4 ? text.substr(4) : std::string_view());
  }
  // Without a program files folder this falls back to the Windows folder, whereas ExpandVariables
  // leaves the variable as written.
  if (StartsWithNoCase(text, "%programs%")) {
    auto pf = sys.ProgramFilesDir();
    return (pf ? *pf : sys.WindowsFolder()) + std::string(text.substr(10));
  }
  if (StartsWithNoCase(text, "%root%")) return JoinPath(base, text.substr(6));
  if (!text.empty() && text[0] == '!') return std::string(text.substr(1));
  if (resolve) return FindProgramFor(sys, text, base);
  return JoinPath(base, text);
}

// Scans once from left to right and never rescans inserted text. Unknown names are copied with
// both percent signs, and the closing one does not open another variable.
std::string ExpandVariables(SystemInfo& sys, std::string_view text,
                            const std::optional<std::string>& rootNamed) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    size_t close = text.find('%', i + 1);
    if (close == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    std::string_view name = text.substr(i + 1, close - i - 1);
    std::string_view asWritten = text.substr(i, close - i + 1);
    if (EqualsNoCase(name, "system")) {
      out += sys.SystemFolder();
    } else if (EqualsNoCase(name, "desktop")) {
      out += sys.DesktopFolder();
    } else if (EqualsNoCase(name, "windows")) {
      out += sys.WindowsFolder();
    } else if (EqualsNoCase(name, "windrive")) {
      out = WindowsDrive(sys);  // an absolute path starts here
    } else if (EqualsNoCase(name, "programs")) {
      auto pf = sys.ProgramFilesDir();
      out += pf ? *pf : std::string(asWritten);
    } else if (EqualsNoCase(name, "root")) {
      out += rootNamed ? *rootNamed : std::string(asWritten);
    } else if (name.size() == 2 && name[0] == '$' && IsLetter(name[1])) {
      // Assignment drops everything gathered so far: "abc%$D%\x" becomes "D:\x".
      out = std::string(1, name[1]) + ":";
    } else {
      out += asWritten;
    }
    i = close + 1;
  }
  return out;
}

std::optional<std::string> ResolveDots(std::string_view path) {
  std::string p(path);
  for (char& ch : p)
    if (ch == '/') ch = '\\';
  // The fixed head: "C:\" or "\\server\share\"; what follows may be resolved.
  size_t head = 0;
  if (p.size() >= 2 && p[1] == ':') {
    head = p.size() > 2 && p[2] == '\\' ? 3 : 2;
  } else if (p.rfind("\\\\", 0) == 0) {
    // For "\\server\share\dir" the head runs through the backslash after the share, so ".." can
    // never remove the share.
    size_t share = p.find('\\', 2);
    size_t end = share == std::string::npos ? std::string::npos : p.find('\\', share + 1);
    head = end == std::string::npos ? p.size() : end + 1;
    // A server or share named by dots, or missing, names no share at all.
    const std::string server = p.substr(2, share == std::string::npos ? std::string::npos : share - 2);
    const std::string name = share == std::string::npos ? std::string() : p.substr(share + 1, head - share - 1);
    for (std::string part : {server, name}) {
      if (!part.empty() && part.back() == '\\') part.pop_back();
      if (part.empty() || part == "." || part == "..") return std::nullopt;
    }
  }
  std::vector<std::string> parts;
  size_t start = head;
  // The bound includes p.size() so that an empty tail still makes one harmless pass; start then
  // moves past the end.
  while (start <= p.size()) {
    size_t end = p.find('\\', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (part == "..") {
      // Nothing is left to remove, as in "C:\a\..\..\b"; a relative path that begins with ".."
      // fails here too.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = p.substr(0, head);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

// A path that cannot be resolved, or a folder that resolves to nothing, counts as not inside.
bool IsWithin(std::string_view path, std::string_view folder) {
  auto p = ResolveDots(path), f = ResolveDots(folder);
  if (!p || !f || f->empty()) return false;
  if (EqualsNoCase(*p, *f)) return true;
  // The closing backslash keeps "C:\Apple" from passing as inside "C:\App"; a drive root already
  // ends in one.
  std::string inside = f->back() == '\\' ? *f : *f + "\\";
  return StartsWithNoCase(*p, inside);
}

std::string PathAnchor(SystemInfo& sys, std::string_view text, std::string_view base) {
  // Passing only the prefix leaves no remainder, so the result is the bare folder.
  for (std::string_view prefix : {"%system%", "%desktop%", "%windows%", "%windrive%", "%programs%"})
    if (StartsWithNoCase(text, prefix)) return ExpandPath(sys, prefix, base, false);
  if (StartsWithNoCase(text, "%$")) return ExpandPath(sys, text.substr(0, 4), base, false);
  if (!text.empty() && text[0] == '!') {
    std::string_view rest = text.substr(1);
    if (rest.size() >= 2 && rest[1] == ':') return std::string(rest.substr(0, 2)) + "\\";
    // "!\\srv\share\dir" yields "\\srv\share"; a verbatim text with neither drive nor share yields
    // "", which IsWithin rejects as a folder.
    return std::string(rest.substr(0, rest.rfind("\\\\", 0) == 0 ? rest.find('\\', rest.find('\\', 2) + 1) : 0));
  }
  return std::string(base);
}

bool StartsWithUnknownVariable(std::string_view text) {
  if (text.empty() || text[0] != '%') return false;
  size_t close = text.find('%', 1);
  if (close == std::string_view::npos) return false;
  std::string_view name = text.substr(1, close - 1);
  // "del" passes as known here although neither expansion routine replaces it.
  for (std::string_view known : {"system", "desktop", "windows", "windrive", "programs", "root", "del"})
    if (EqualsNoCase(name, known)) return false;
  return !(name.size() == 2 && name[0] == '$' && IsLetter(name[1]));
}

// Asks the shell first, then follows the extension's class to its open command. With no class
// registered, the shell's answer is returned even if empty or not an existing file.
std::string FindProgramFor(SystemInfo& sys, std::string_view text, std::string_view base) {
  std::string found = sys.ProgramForFile(std::string(text), std::string(base));
  if (!found.empty() && sys.FileExists(found)) return found;

  auto kind = sys.ClassesRootDefault(ExtensionOf(text));
  if (!kind) return found;
  auto command = sys.ClassesRootDefault(*kind + "\\shell\\open\\command");
  if (command && !command->empty()) {
    const std::string& c = *command;
    if (c[0] == '"') {
      size_t close = c.find('"', 1);
      return c.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    // An unquoted command may hold spaces in its path, so the longest prefix that exists wins:
    // "C:\a.exe %1" shrinks from 11 characters to the 8 of "C:\a.exe".
    for (size_t len = c.size(); len > 0; --len)
      if (sys.FileExists(c.substr(0, len))) return c.substr(0, len);
  }
  return JoinPath(base, text);
}

}  // namespace setup
