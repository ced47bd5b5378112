/*
 * Undoes an installation by following what its script recorded. A RemovalScope built from that
 * record decides which paths may be touched, and both the deletion and the later search for
 * leftovers ask it, so the report agrees with what was attempted. The search reads the disk again,
 * so it has a meaning only after the deletion. Folders on the way to the running installer are
 * held back and left to a batch text, because they cannot go while the program inside them runs.
 * Registry removal stands apart and shares only the script.
 */
#include "core/uninstall.h"

#include <algorithm>

#include "core/copy_engine.h"
#include "core/copy_entry.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/shell_integration.h"
#include "core/text.h"

namespace setup {

namespace {

constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A key name that cannot reach above or beside the product's own key.
bool PlainKeyPath(std::string_view path) {
  // Empty is refused, and so is a blank part further down: "Acme\Tool" passes, while "\Acme",
  // "Acme\" and "Acme\\Tool" fail. A path made of such parts could end up naming the parent key,
  // whose whole tree would then be deleted.
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (Trim(part).empty()) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// Gives folders one spelling: "C:/App/" becomes "C:\App". The limit of three characters keeps the
// backslash of "C:\", since "C:" alone means the current folder of that drive.
std::string Normal(std::string_view path) {
  std::string out(path);
  for (char& ch : out)
    if (ch == '/') ch = '\\';
  while (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

// Strictly inside: the folder itself is not.
bool Inside(std::string_view file, std::string_view folder) {
  // Two folders that each lie within the other are the same folder, so the second test takes out
  // equality.
  return IsWithin(file, folder) && !IsWithin(folder, file);
}

// Reads the numbered entries from "from" up to Count - 1, in the order they were logged. A number
// without an entry is passed over, so the result can be shorter than Count, and a missing Count
// gives an empty list.
std::vector<std::string> Logged(const Script& script, std::string_view section, int from) {
  std::vector<std::string> out;
  int count = script.ReadInt(section, "Count", 0);
  for (int n = from; n < count; ++n) {
    std::string key = std::to_string(n);
    if (script.Has(section, key)) out.push_back(script.ReadString(section, key));
  }
  return out;
}

// Expands the patterns against the disk as it is now. The deletion and the search for leftovers
// both call this, and the second call therefore finds only what survived the first. The scope is
// asked for each matched file, not for the pattern, so a broad pattern still yields only permitted
// files.
std::vector<std::string> DelMatches(UninstallContext& c, const RemovalScope& scope) {
  std::string base = c.script.ReadString("Root", "Named");
  std::vector<std::string> out;
  for (const std::string& pattern : c.script.ReadList("Del")) {
    if (Trim(pattern).empty()) continue;
    for (std::string& file : MatchingFiles(c.desktop, ExpandPath(c.sys, pattern, base, false)))
      if (scope.AllowsPattern(file)) out.push_back(std::move(file));
  }
  return out;
}

std::string InstallFolderOf(const Script& script) {
  std::string named = script.ReadString("Root", "Named");
  // Without a recorded install folder, the first folder the installation made stands in for it.
  return named.empty() ? script.ReadString("MakedDirectory", "0") : named;
}

// Besides dot names, a folder on the way to the installer may hold only the
// next folder of that way, and the installer's folder only the uninstaller
// and its script: the batch file removes those.
bool HoldsOthers(Desktop& desktop, const std::string& folder, const std::string& installerFolder,
                 const std::string& installFolder) {
  auto entries = desktop.ListFolder(folder);
  // A folder that cannot be listed counts as holding nothing else, so FindLeftovers does not
  // report it when it is one of the installer's own.
  if (!entries) return false;
  const bool own = IsWithin(folder, installerFolder) || IsWithin(folder, installFolder);
  for (const FolderEntry& e : *entries) {
    if (!e.name.empty() && e.name[0] == '.') continue;
    if (own && !e.folder && (EqualsNoCase(e.name, "setup.exe") || EqualsNoCase(e.name, "setup.ini"))) continue;
    // With the installer in "C:\A\B", the entry "B" of "C:\A" is the next step of the way and is
    // passed over, while a folder "C:\A\Data" makes the answer true.
    if (e.folder && IsWithin(installerFolder, JoinPath(folder, e.name))) continue;
    return true;
  }
  return false;
}

// The folder is the installer's or lies above it.
bool OnTheWay(const std::string& folder, const std::string& installerFolder) {
  // IsWithin also accepts equality, so the installer's own folder counts as on the way.
  return IsWithin(installerFolder, folder);
}

}  // namespace

std::vector<std::string> RemoveProductKeys(Registry& reg, const Script& script) {
  std::vector<std::string> refused;
  std::string name = script.ReadString("Root", "Name");
  if (name.empty()) return refused;
  // The uninstall entry goes before the company is looked at, so it is removed even for a script
  // that names no company or an unusable one.
  if (PlainKeyPath(name)) DeleteKeyTree(reg, RegRoot::LocalMachine, std::string(kUninstallKey) + "\\" + name);
  std::string company = script.ReadString("Registry", "Company");
  if (company.empty() || !PlainKeyPath(company)) return refused;
  std::string product = script.ReadString("Registry", "Name");
  // A bad product name ends the work here. Treating it like an empty one would widen the deletion
  // from the product's key to the whole company key.
  if (!product.empty() && !PlainKeyPath(product)) return refused;
  const std::string companyKey = "SOFTWARE\\" + company;
  // "Acme" with "Tool" gives "SOFTWARE\Acme\Tool"; without a product name the company key itself
  // is the item.
  const std::string item = product.empty() ? companyKey : companyKey + "\\" + product;
  for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
    // The settings key is the program's own; a name that lands on a key
    // others share (Classes, Microsoft ...) or on a file class is refused.
    if (SharedKey(root, item) || SharedKey(root, companyKey)) {
      // Only a key that exists is reported, so the caller does not list something that was never
      // created.
      if (reg.KeyExists(root, item)) refused.push_back(RootName(root) + "\\" + item);
      continue;
    }
    // The item goes first, because the company key can only become empty once the product below it
    // is gone. Products of the same company that are still installed keep it alive.
    DeleteKeyTree(reg, root, item);
    DeleteKeyIfEmpty(reg, root, companyKey);
  }
  return refused;
}

// The list of system folders is filled before the body runs, and add depends on it: a protected
// folder never enters folders_, so being inside one grants no right to delete.
RemovalScope::RemovalScope(UninstallContext& c) : system_(SystemFolders(c.sys, c.desktop)) {
  auto add = [&](const std::string& folder) {
    if (!ProtectedFolder(folder, system_)) folders_.push_back(Normal(folder));
  };
  const std::string installFolder = InstallFolderOf(c.script);
  add(installFolder);
  add(MenuFolder(c.script, c.desktop.ShellFolder("Programs")));
  for (const std::string& folder : Logged(c.script, "MakedDirectory", 0)) add(folder);

  // Destinations are kept one by one because a script may copy a file to a place outside the made
  // folders, such as a system folder. There only that exact file is permitted, not its neighbours.
  for (const std::string& text : c.script.ReadList("CopyFile")) {
    CopyEntry entry = ParseCopyEntry(text);
    if (!entry.skip && !entry.path.empty())
      destinations_.insert(Key(ExpandPath(c.sys, entry.path, installFolder, false)));
  }
  std::string self = c.script.ReadString("CopyFile", "Self");
  if (!self.empty()) destinations_.insert(Key(JoinPath(installFolder, FileNameOf(self))));
  for (const std::string& file : Logged(c.script, kReplacedFile, 0)) replaced_.insert(Key(file));
  for (const std::string& file : {c.program, c.script.Path()})
    if (!file.empty()) running_.insert(Key(file));
}

// Every set is filled and searched through this key, so "C:\App\A.DLL" and "c:\app\x\..\a.dll"
// meet in one entry. A path added or looked up without it would miss.
std::string RemovalScope::Key(const std::string& path) {
  // A path that does not resolve matches nothing but itself.
  return FoldCase(ResolveDots(path).value_or("?" + path));
}

bool RemovalScope::Replaced(const std::string& file) const { return replaced_.count(Key(file)) != 0; }

bool RemovalScope::Allows(const std::string& file) const {
  // This test must come first: a replaced file may also be a copy destination or lie in a made
  // folder, and either would otherwise permit its deletion.
  if (Replaced(file)) return false;
  if (destinations_.count(Key(file))) return true;
  for (const std::string& f : folders_)
    if (Inside(file, f)) return true;
  return false;
}

// Stricter than Allows: being a copy destination does not help here, since a wildcard match proves
// nothing about who put the file there.
bool RemovalScope::AllowsPattern(const std::string& file) const {
  if (running_.count(Key(file))) return false;
  if (Replaced(file)) return false;
  for (const std::string& f : folders_)
    if (Inside(file, f)) return true;
  return false;
}

// Compares from left to right and remembers only the latest star. On a mismatch that star takes
// one more character and the rest is tried again. For "aab" and "*ab", the first "a" matches, the
// second fails against "b", the star then takes one "a", and "ab" matches to the end. An earlier
// star never needs another try.
bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  // As "*.*" the pattern would demand a dot; read as "*" it also matches names without an
  // extension.
  if (pattern == "*.*") pattern = "*";
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  auto charLength = [&](size_t at) {
    unsigned char lead = static_cast<unsigned char>(name[at]);
    // The length comes from the UTF-8 lead byte, so "?" and a growing star pass over whole
    // characters. The cut to the remaining bytes keeps n from running past the end of a name that
    // breaks off inside a character.
    size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(len, name.size() - at);
  };
  auto same = [](char a, char b) {
    auto fold = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    return fold(a) == fold(b);
  };
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      n += charLength(n);
      ++p;
    } else if (p < pattern.size() && same(pattern[p], name[n])) {
      ++n;
      ++p;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      starN += charLength(starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over after the trailing stars means the name was too short: "ab" does not match
  // "ab?".
  return p == pattern.size();
}

std::vector<std::string> MatchingFiles(Desktop& desktop, const std::string& pattern) {
  std::string mask = FileNameOf(pattern);
  std::string folder = ParentOf(pattern);
  // Only the last component is a mask; the folder before it is used as written. Without either
  // part there is nothing to list.
  if (mask.empty() || folder.empty()) return {};
  auto entries = desktop.ListFolder(folder);
  if (!entries) return {};
  std::vector<std::string> out;
  for (const FolderEntry& e : *entries)
    if (!e.folder && MatchesWildcard(e.name, mask)) out.push_back(JoinPath(folder, e.name));
  return out;
}

void DeleteInstalledFiles(UninstallContext& c, const RemovalScope& scope) {
  const bool force = c.script.ReadInt("Del", "Force", 0) != 0;
  auto erase = [&](const std::string& file) {
    // Done before the deletion, and only when the script asks for it, since it changes the file's
    // attributes.
    if (force) c.fs.SetNormalAttributes(file);
    c.desktop.RecycleFile(file);
  };
  for (const std::string& file : DelMatches(c, scope)) erase(file);
  // The log is walked backwards, undoing the latest copy first. The patterns have already run, so
  // the existence test passes over logged files they took.
  std::vector<std::string> copied = Logged(c.script, "CopiedFile", 0);
  for (auto it = copied.rbegin(); it != copied.rend(); ++it)
    if (scope.Allows(*it) && c.fs.FileExists(*it)) erase(*it);
  std::string base = c.script.ReadString("Root", "Named");
  for (const std::string& folder : c.script.ReadList("DirRemove", "", 1)) {
    if (Trim(folder).empty()) continue;
    std::string path = ExpandPath(c.sys, folder, base, false);
    if (!scope.Protected(path)) c.fs.RemoveFolder(path);
  }
  const std::string installerFolder = ParentOf(c.program);
  // A subfolder is logged after the parent it was made in, so going backwards reaches it first and
  // the parent can be empty by its turn.
  std::vector<std::string> made = Logged(c.script, "MakedDirectory", 0);
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (!OnTheWay(*it, installerFolder) && !scope.Protected(*it)) c.fs.RemoveFolder(*it);
}

size_t Leftovers::Length() const {
  size_t length = 0;
  // The one extra per path is the line feed that LeftoverMessage writes; headings are not counted.
  // "C:\A" adds 5.
  for (const auto* list : {&removable, &outside})
    for (const std::string& path : *list) length += path.size() + 1;
  return length;
}

Leftovers FindLeftovers(UninstallContext& c, const RemovalScope& scope) {
  Leftovers left;
  // Never scheduled for the next start: a drive or a system folder.
  auto folderLeft = [&](const std::string& folder) {
    (scope.Protected(folder) ? left.outside : left.removable).push_back(folder);
  };
  for (const std::string& file : DelMatches(c, scope))
    if (c.fs.FileExists(file)) left.removable.push_back(file);
  std::vector<std::string> copied = Logged(c.script, "CopiedFile", 0);
  // A logged file the scope refuses is still reported, but under outside, which keeps it from
  // being scheduled.
  for (auto it = copied.rbegin(); it != copied.rend(); ++it)
    if (c.fs.FileExists(*it)) (scope.Allows(*it) ? left.removable : left.outside).push_back(*it);
  std::string base = c.script.ReadString("Root", "Named");
  for (const std::string& entry : c.script.ReadList("DirRemove", "", 1)) {
    if (Trim(entry).empty()) continue;
    std::string folder = ExpandPath(c.sys, entry, base, false);
    if (c.fs.FolderExists(folder)) folderLeft(folder);
  }
  const std::string installerFolder = ParentOf(c.program);
  const std::string installFolder = InstallFolderOf(c.script);
  std::vector<std::string> made = Logged(c.script, "MakedDirectory", 0);
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    if (!c.fs.FolderExists(*it)) continue;
    // The two IsWithin calls together mean the install folder itself, however it is spelled. Such
    // a folder is expected to be there still and is reported only when something would keep it
    // from being removed later.
    const bool own = OnTheWay(*it, installerFolder) || (IsWithin(*it, installFolder) && IsWithin(installFolder, *it));
    if (own && !HoldsOthers(c.desktop, *it, installerFolder, installFolder)) continue;
    folderLeft(*it);
  }
  return left;
}

std::string LeftoverMessage(const Leftovers& left, bool atRestart, bool japanese) {
  auto list = [](const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& p : paths) out += p + "\n";
    return out;
  };
  // With nothing scheduled, both lists share one heading. At a restart each list has its own, and
  // two empty lists give an empty text.
  if (!atRestart)
    return Text(Msg::NotDeletedHead, japanese) + list(left.removable) + list(left.outside);
  std::string out;
  if (!left.removable.empty()) out = Text(Msg::LeftAfterRestartHead, japanese) + list(left.removable);
  if (!left.outside.empty()) {
    if (!out.empty()) out += "\n";
    out += Text(Msg::NotDeletedHead, japanese) + list(left.outside);
  }
  return out;
}

std::vector<std::string> MadeFoldersAbove(const Script& script, const std::string& installer) {
  const std::string folder = ParentOf(installer);
  std::vector<std::string> out;
  for (const std::string& made : Logged(script, "MakedDirectory", 0))
    if (Inside(folder, made)) out.push_back(Normal(made));
  // All entries lie above the same folder, so a longer path is a deeper one: "C:\A\B" comes before
  // "C:\A". Entries of equal length are the same folder, which puts duplicates side by side as
  // unique needs.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  out.erase(std::unique(out.begin(), out.end(), [](const auto& a, const auto& b) { return EqualsNoCase(a, b); }),
            out.end());
  return out;
}

std::optional<std::string> SelfRemovalBatch(const std::string& installer, const std::vector<std::string>& parents) {
  const std::string folder = ParentOf(installer);
  auto quoted = [](const std::string& path) -> std::optional<std::string> {
    // A relative path would depend on the current folder when the batch runs. "C:\" alone is too
    // short to pass; a network path starts with two backslashes.
    const bool absolute = (path.size() > 3 && path[1] == ':' && path[2] == '\\') || path.rfind("\\\\", 0) == 0;
    if (!absolute) return std::nullopt;
    std::string out = "\"";
    for (char ch : path) {
      // Inside quotes cmd takes & ^ ( ) literally; % is doubled. "!" would
      // still expand where delayed expansion is on, and wildcards would
      // widen the deletion.
      if (static_cast<unsigned char>(ch) < 0x20 || ch == '"' || ch == '!' || ch == '*' || ch == '?' ||
          ch == '<' || ch == '>' || ch == '|')
        return std::nullopt;
      // "C:\100%" is written as "C:\100%%", which a batch file reads back as one percent sign.
      if (ch == '%') out += '%';
      out += ch;
    }
    return out + "\"";
  };
  if (LastComponent(folder).empty()) return std::nullopt;
  auto file = quoted(installer);
  auto dir = quoted(folder);
  if (!file || !dir) return std::nullopt;
  // The delete fails while the installer still runs, so the loop repeats until the file is gone.
  // Only then can rmdir find the folder empty.
  std::string batch = ":Repeat\r\n"
                      "del " + *file + "\r\n"
                      "if exist " + *file + " goto Repeat\r\n"
                      "rmdir " + *dir + "\r\n";
  // rmdir without /s leaves a folder that is not empty.
  for (const std::string& parent : parents) {
    // A parent that cannot be quoted is just left in place, whereas a bad installer path gives up
    // the whole batch: without it the loop would have nothing to wait for.
    auto p = quoted(parent);
    if (p && Inside(folder, parent) && !LastComponent(parent).empty()) batch += "rmdir " + *p + "\r\n";
  }
  return batch + "del \"\\delus.bat\"\r\n";
}

}  // namespace setup
