/*
 * Makes and removes the shell entries a script describes: shortcuts in the menu, SendTo, desktop
 * and startup folders, and file associations in the registry. Numbered sections are walked from 0
 * until one lacks its name, and ShortcutFrom turns a section into a shortcut. State is kept in the
 * script itself: [Check] keys tell whether an option is applied, [LastGo] holds the shortcut paths
 * StartLastGo opens afterwards, and a registry log tells removal what the installation added.
 */
#include "core/shell_integration.h"

#include <cctype>

#include "core/messages.h"
#include "core/paths.h"
#include "core/text.h"

namespace setup {

namespace {

constexpr size_t kExtLimit = 255;
constexpr int kMenuAttempts = 7;
constexpr int kMenuRetryMs = 500;
constexpr uint16_t kCtrlAlt = (0x02 | 0x04) << 8;

std::string SectionName(const char* prefix, int n) { return prefix + std::to_string(n); }

// A list of shortcut sections ends at the first one without a name.
std::optional<std::string> ShortcutName(const Script& script, const std::string& section) {
  std::string name = script.ReadString(section, "Name");
  if (name.empty()) return std::nullopt;
  return name;
}

// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolderTree(FileSystem& fs, const std::string& path) {
  if (path.empty() || fs.FolderExists(path)) return !path.empty();
  std::string parent = ParentOf(path);
  if (!parent.empty() && parent != path) CreateFolderTree(fs, parent);
  // The result of making the parent is not looked at, since this last step decides. The second
  // look accepts a folder that is there although creating it reported failure.
  return fs.CreateFolder(path) || fs.FolderExists(path);
}

// The sub-folders named by the backslashes in name, outermost first.
std::vector<std::string> SubFolders(const std::string& base, const std::string& name) {
  // For base "G" and name "A\B\C" this gives G\A and G\A\B; the last part is the shortcut itself.
  // A backslash at the very start names no folder and is passed over.
  std::vector<std::string> out;
  for (size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 1))
    if (at > 0) out.push_back(JoinPath(base, name.substr(0, at)));
  return out;
}

void MakeSubFolders(FileSystem& fs, const std::string& base, const std::string& name) {
  for (const std::string& folder : SubFolders(base, name)) CreateFolderTree(fs, folder);
}

void RemoveSubFolders(FileSystem& fs, const std::string& base, const std::string& name) {
  auto folders = SubFolders(base, name);
  // Innermost first, because a folder that still holds a sub-folder is not empty and would stay.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs.RemoveFolder(*it);
}

void DeleteShortcutFile(FileSystem& fs, const std::string& file) {
  fs.SetNormalAttributes(file);
  fs.RemoveFile(file);
}

// A [Check] key raised to "2" after making, lowered to "1" after removing.
void RecordMade(Script& script, const std::string& key) {
  // The default of 3 makes a missing key look applied, so none is added; 0 and 1 become 2, and a 3
  // stays.
  if (script.ReadInt("Check", key, 3) < 2) script.Write("Check", key, "2");
}
void RecordRemoved(Script& script, const std::string& key) {
  // Here the default is 0, so a missing key and an option that was not offered are both left
  // alone.
  if (script.ReadInt("Check", key, 0) != 0) script.Write("Check", key, "1");
}

std::string ExpandProgram(SystemInfo& sys, const std::string& text, const std::string& base) {
  if (text.empty()) return {};
  std::string expanded = ExpandPath(sys, text, base, true);
  return expanded.empty() ? text : expanded;
}

// A plain relative text names a file of the installation. The program
// look-up is asked only when no such file is there, and an answer that is no
// existing file is not taken: the shell would resolve it against the
// installer's current folder, the package.
std::string ShortcutFile(SystemInfo& sys, const std::string& text, const std::string& base) {
  if (text.empty() || text[0] == '%' || text[0] == '!') return ExpandProgram(sys, text, base);
  const std::string inside = JoinPath(base, text);
  if (sys.FileExists(inside)) return inside;
  std::string found = FindProgramFor(sys, text, base);
  if (!found.empty() && found.find('\\') != std::string::npos && sys.FileExists(found)) return found;
  return inside;
}

WindowState ShowState(int show) {
  switch (show) {
    case 1: return WindowState::Maximised;
    case 2: return WindowState::MinimisedNoActivate;
  }
  return WindowState::Normal;
}

Shortcut ShortcutFrom(ShellContext& c, const std::string& section, const std::string& file) {
  const std::string named = c.script.ReadString("Root", "Named");
  Shortcut link;
  link.file = file;
  link.show = ShowState(c.script.ReadInt(section, "Show", 0));
  link.arguments = c.script.ReadString(section, "Arg");
  link.target = ShortcutFile(c.sys, c.script.ReadString(section, "Path"), named);
  link.iconFile = ShortcutFile(c.sys, c.script.ReadString(section, "Icon"), named);
  link.iconIndex = c.script.ReadInt(section, "IconNo", 0);
  // With Named C:\App, a missing Work gives C:\App, "bin" gives C:\App\bin and "!D:\Data" gives
  // D:\Data as written.
  if (!c.script.Has(section, "Work")) {
    link.workingFolder = named;
  } else {
    std::string work = c.script.ReadString(section, "Work");
    link.workingFolder = !work.empty() && work[0] == '!' ? work.substr(1) : JoinPath(named, work);
  }
  return link;
}

// Path of a menu shortcut: a leading backslash puts it straight into Programs.
std::optional<std::string> MenuShortcutFile(const std::string& name, const std::string& group,
                                            const std::optional<std::string>& programs) {
  // The name must not be empty, which ShortcutName sees to. Its own backslash serves as the
  // separator: "\Tool" becomes Programs\Tool.lnk.
  if (name[0] == '\\') {
    if (!programs) return std::nullopt;
    return *programs + name + ".lnk";
  }
  if (group.empty()) return std::nullopt;
  return group + "\\" + name + ".lnk";
}

// Takes the script as a parameter because it may be that of an earlier installation. A name
// without a usable path is skipped and does not end the list. The group folder comes last, once
// its shortcuts are out.
void RemoveMenuShortcuts(ShellContext& c, const Script& script, bool subFolders) {
  auto programs = c.desktop.ShellFolder("Programs");
  std::string group = MenuFolder(script, programs);
  for (int n = 0;; ++n) {
    auto name = ShortcutName(script, SectionName("Menu", n));
    if (!name) break;
    auto file = MenuShortcutFile(*name, group, programs);
    if (!file) continue;
    DeleteShortcutFile(c.fs, *file);
    if (subFolders && (*name)[0] != '\\') RemoveSubFolders(c.fs, group, *name);
  }
  if (!group.empty()) c.fs.RemoveFolder(group);
}

}  // namespace

std::string MenuFolder(const Script& script, const std::optional<std::string>& programs) {
  std::string named = script.ReadString("Menu", "Named");
  if (!named.empty() || !programs) return named;
  return JoinPath(*programs, script.ReadString("Menu", "Name"));
}

uint16_t ParseHotKey(std::string_view text) {
  if (text.empty()) return 0;
  // "\368" is 0x170 and becomes 0x0770 with Ctrl+Alt added; a backslash without a number leaves
  // just the modifiers, 0x0600.
  if (text[0] == '\\') return static_cast<uint16_t>(LeadingNumber(text.substr(1)).value_or(0)) | kCtrlAlt;
  unsigned char key = static_cast<unsigned char>(text[0]);
  if (key >= 0x80) return 0;  // not a key of its own
  // Virtual key codes of letters are the capitals; a small letter would be a
  // key of the number pad.
  return static_cast<uint16_t>(std::toupper(key)) | kCtrlAlt;
}

// A leading quote marks the program up to the closing quote, so it may contain blanks; otherwise
// it ends at the first blank or tab. Only the program part is expanded, and arguments such as "%1"
// pass through unchanged.
std::string AssociationCommand(SystemInfo& sys, std::string_view command, const std::string& base) {
  if (!command.empty() && command[0] == '"') {
    size_t close = command.find('"', 1);
    std::string program(command.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    std::string rest(close == std::string_view::npos ? std::string_view() : command.substr(close + 1));
    return "\"" + ExpandProgram(sys, program, base) + "\"" + rest;
  }
  size_t separator = command.find_first_of(" \t");
  std::string program(command.substr(0, separator));
  std::string expanded = ExpandProgram(sys, program, base);
  if (separator == std::string_view::npos) return expanded;
  return expanded + " " + std::string(command.substr(separator + 1));
}

void MakeMenuEntries(ShellContext& c) {
  auto programs = c.desktop.ShellFolder("Programs");
  const std::string group = MenuFolder(c.script, programs);
  if (group.empty()) return;
  // Seven tries with six pauses of 500 ms between them wait about three seconds; after that the
  // warning is shown and nothing is recorded.
  for (int attempt = 1; !CreateFolderTree(c.fs, group); ++attempt) {
    if (attempt == kMenuAttempts) {
      c.desktop.ShowMessage(group, Text(Msg::MenuNotMade, c.sys.Japanese()), Desktop::Icon::Warning);
      return;
    }
    c.desktop.Pause(kMenuRetryMs);
  }
  // Recorded as soon as the folder stands, so a shortcut that fails later does not leave the
  // option unmarked.
  RecordMade(c.script, "Menu");
  for (int n = 0;; ++n) {
    const std::string section = SectionName("Menu", n);
    auto name = ShortcutName(c.script, section);
    if (!name) break;
    auto file = MenuShortcutFile(*name, group, programs);
    if (!file) continue;
    if ((*name)[0] != '\\') MakeSubFolders(c.fs, group, *name);
    if (!c.desktop.WriteShortcut(ShortcutFrom(c, section, *file))) break;
  }
  // Removing the group doubles as a test for emptiness: when the shortcuts all went straight into
  // Programs, the empty folder disappears here. A group that stays is opened if Open asks for it.
  // The removal must come first in the condition, or it would depend on Open.
  if (!c.fs.RemoveFolder(group) && c.script.ReadInt("Menu", "Open", 0) != 0)
    c.desktop.Open(group, "", "", WindowState::Normal);
}

void RemoveMenuEntries(ShellContext& c) {
  RemoveMenuShortcuts(c, c.script, true);
  RecordRemoved(c.script, "Menu");
}

// Sub-folders are left in place here, though the shortcuts in them are deleted.
void RemoveEarlierMenu(ShellContext& c, const Script& earlier) { RemoveMenuShortcuts(c, earlier, false); }

void RemoveRenamedMenu(ShellContext& c, const Script& earlier) {
  auto programs = c.desktop.ShellFolder("Programs");
  const std::string before = MenuFolder(earlier, programs);
  // Change, when set, stands in for the group this script would make. Groups that differ in letter
  // case alone count as the same and are left, as deleting would hit the group in use.
  std::string now = c.script.ReadString("Menu", "Change");
  if (now.empty()) now = MenuFolder(c.script, programs);
  if (before.empty() || EqualsNoCase(before, now)) return;
  RemoveMenuShortcuts(c, earlier, true);
}

void MakeSendTo(ShellContext& c) {
  auto sendTo = c.desktop.ShellFolder("SendTo");
  if (!sendTo || !CreateFolderTree(c.fs, *sendTo)) return;
  RecordMade(c.script, "Send");
  for (int n = 0;; ++n) {
    const std::string section = SectionName("Send", n);
    auto name = ShortcutName(c.script, section);
    if (!name) break;
    MakeSubFolders(c.fs, *sendTo, *name);
    if (!c.desktop.WriteShortcut(ShortcutFrom(c, section, JoinPath(*sendTo, *name + ".lnk")))) break;
  }
}

void RemoveSendTo(ShellContext& c) {
  auto sendTo = c.desktop.ShellFolder("SendTo");
  if (sendTo) {
    for (int n = 0;; ++n) {
      auto name = ShortcutName(c.script, SectionName("Send", n));
      if (!name) break;
      DeleteShortcutFile(c.fs, JoinPath(*sendTo, *name + ".lnk"));
      RemoveSubFolders(c.fs, *sendTo, *name);
    }
  }
  RecordRemoved(c.script, "Send");
}

// The section name serves as shell folder, script section, [Check] key and [LastGo] key alike.
// Without the folder or a shortcut name nothing is recorded.
void MakeFolderShortcut(ShellContext& c, const std::string& section) {
  auto folder = c.desktop.ShellFolder(section);
  auto name = ShortcutName(c.script, section);
  if (!folder || !name) return;
  const std::string file = JoinPath(*folder, *name + ".lnk");
  c.script.Write("LastGo", section, file);
  RecordMade(c.script, section);
  Shortcut link = ShortcutFrom(c, section, file);
  link.hotKey = ParseHotKey(c.script.ReadString(section, "Short"));
  c.desktop.WriteShortcut(link);
}

void RemoveFolderShortcut(ShellContext& c, const std::string& section) {
  auto folder = c.desktop.ShellFolder(section);
  auto name = ShortcutName(c.script, section);
  if (!folder || !name) return;
  // An empty path makes StartLastGo pass over this shortcut.
  c.script.Write("LastGo", section, "");
  RecordRemoved(c.script, section);
  DeleteShortcutFile(c.fs, JoinPath(*folder, *name + ".lnk"));
}

namespace {

// Handles one association in both directions. If the extension belongs to another class and Force
// is not set, that class is kept and this installation adds just its Verb2 command; otherwise the
// extension is pointed at Kind and the class is filled in. Making and removing both take this
// decision from the registry as it stands.
void Associate(ShellContext& c, int n, bool make) {
  const std::string section = SectionName("Ext", n);
  const std::string ext = c.script.ReadString(section, "Ext", "", kExtLimit);
  std::string kind = c.script.ReadString(section, "Kind");
  const std::string icon = c.script.ReadString(section, "Icon");
  const std::string iconNo = c.script.ReadString(section, "IconNo");
  std::string verb = c.script.ReadString(section, "Verb", "", kExtLimit);
  Registry& reg = c.registry;
  constexpr RegRoot kRoot = RegRoot::ClassesRoot;

  bool shared = false;
  if (reg.KeyExists(kRoot, ext)) {
    auto owner = reg.ReadString(kRoot, ext, "");
    if (owner && !owner->empty() && !EqualsNoCase(*owner, kind)) {
      if (c.script.ReadInt(section, "Force", 0) != 0) {
        // The former owner is kept beside the extension so that removing can hand it back. On a
        // second run the owner equals Kind, so the saved name is not overwritten.
        reg.SetString(kRoot, ext, "Old Name", *owner);
      } else {
        shared = true;
        kind = *owner;
        verb = c.script.ReadString(section, "Verb2", "", kExtLimit);
      }
    }
  }
  // Without a class there is nothing to attach the rest to; writing it
  // would land on the default value of the classes root itself.
  if (kind.empty()) return;

  const std::string named = c.script.ReadString("Root", "Named");
  RegistryLog log(c.script);
  // A class that was there before the installation is shared with whoever
  // made it: only what is missing is added, and only that is taken back.
  const bool ownClass = !reg.KeyExists(kRoot, kind) || log.MadeKey(kRoot, kind);
  // A path ending in a backslash means the default value: "Doc\DefaultIcon\" splits into the key
  // Doc\DefaultIcon and an empty value name. In a class made by others, a value already there is
  // kept.
  auto set = [&](const std::string& path, const std::string& text) {
    size_t last = path.rfind('\\');
    if (!ownClass && reg.HasValue(kRoot, path.substr(0, last), path.substr(last + 1))) return;
    SetValueAlongPath(reg, kRoot, path, text, &log);
  };
  if (!shared) {
    if (make) {
      RecordMade(c.script, "Ext");
      SetValueAlongPath(reg, kRoot, ext + "\\", kind, &log);
      set(kind + "\\", kind);
      if (!icon.empty()) {
        std::string location = ExpandProgram(c.sys, icon, named);
        if (!iconNo.empty()) location += "," + iconNo;
        set(kind + "\\DefaultIcon\\", location);
      }
    } else {
      RecordRemoved(c.script, "Ext");
      // A saved owner is restored first; failing that, the default value is deleted if the log
      // shows it was made here. The key itself goes only when the installation made it and no
      // sub-key is left; a count that cannot be had keeps it.
      if (auto old = reg.ReadString(kRoot, ext, "Old Name")) {
        reg.SetString(kRoot, ext, "", *old);
        reg.DeleteValue(kRoot, ext, "Old Name");
      } else if (log.MadeValue(kRoot, ext, "")) {
        reg.DeleteValue(kRoot, ext, "");
        auto counts = reg.CountKey(kRoot, ext);
        if (log.MadeKey(kRoot, ext) && counts && counts->subKeys == 0) reg.DeleteKey(kRoot, ext);
      }
    }
  }
  const std::string verbKey = kind + "\\shell\\" + verb;
  if (!make) {
    // For a shared class just the one verb is taken back. With an empty verb the key would be the
    // whole shell branch of someone else's class, hence the test.
    if (shared && !verb.empty()) log.TakeBack(reg, kRoot, verbKey);
    if (!shared) log.TakeBack(reg, kRoot, kind);
    return;
  }
  std::string command = c.script.ReadString(section, "Command");
  // An existing verb of a shared class keeps its command.
  if (!verb.empty() && !command.empty() && (ownClass || !reg.KeyExists(kRoot, verbKey)))
    SetValueAlongPath(reg, kRoot, verbKey + "\\command\\", AssociationCommand(c.sys, command, named), &log);
}

void Associations(ShellContext& c, bool make) {
  for (int n = 0; !c.script.ReadString(SectionName("Ext", n), "Ext", "", kExtLimit).empty(); ++n)
    Associate(c, n, make);
}

}  // namespace

void MakeAssociations(ShellContext& c) { Associations(c, true); }
void RemoveAssociations(ShellContext& c) { Associations(c, false); }

void StartLastGo(ShellContext& c) {
  auto programs = c.desktop.ShellFolder("Programs");
  if (!programs) return;
  std::string named = c.script.ReadString("Menu", "Named");
  std::string name = c.script.ReadString("Menu", "Name");
  if (named.empty() && name.empty()) return;
  const std::string group = named.empty() ? JoinPath(*programs, name) : named;

  int started = 0, runOnce = 0;
  // Entries whose name starts with $ run once: the shortcut is recycled after it opened. One that
  // fails to open is neither counted nor recycled.
  for (const std::string& entry : c.script.ReadList("LastGo")) {
    std::string file = JoinPath(group, entry + ".lnk");
    if (!c.desktop.Open(file, "", "", WindowState::Normal)) continue;
    ++started;
    if (!entry.empty() && entry[0] == '$') {
      c.desktop.RecycleFile(file);
      ++runOnce;
    }
  }
  // The group goes only if every shortcut started was a run-once one; two started and one recycled
  // leaves it in place.
  if (started > 0 && started == runOnce) c.fs.RemoveFolder(group);

  for (const char* section : {"Startup", "Desktop"}) {
    if (c.script.ReadInt("LastGo", std::string(section) + "AndGo", 0) == 0) continue;
    // MakeFolderShortcut stored this full path, so the menu group plays no part here.
    std::string file = c.script.ReadString("LastGo", section);
    if (file.empty() || !c.desktop.Open(file, "", "", WindowState::Normal)) continue;
    if (FileNameOf(file).rfind('$', 0) == 0) c.desktop.RecycleFile(file);
  }
}

}  // namespace setup
