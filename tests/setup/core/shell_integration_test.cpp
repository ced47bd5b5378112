/*
 * Exercises shortcuts, send-to entries, file associations and the programs started at the end of a
 * setup, all driven by sections of the setup script. Each test loads a script, runs a make step,
 * looks at the fake desktop, file system and registry, and often runs the matching remove step to
 * see that only the added things go. The [Check] numbers carry state between the two: 1 becomes 2
 * once the step is done and 1 again after removal. Later steps depend on what earlier ones wrote
 * to the script, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "core/fake_platform.h"
#include "core/shell_integration.h"

namespace setup::shell_integration_test {
namespace {

using testing::FakeDesktop;
using testing::FakeFileSystem;
using testing::FakeRegistry;
using testing::FakeSystem;

constexpr char kPrograms[] = "C:\\Users\\u\\Start Menu\\Programs";
constexpr char kIni[] = "C:\\pkg\\Setup.ini";

// Provides a small Windows-like machine with the program installed in C:\Kel and the package in
// C:\pkg. The two folders differ so that a path resolved against the wrong one shows up in a test.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fakes share one file system, so that shortcuts and folders made through one are seen by
    // the others.
    desktop.fs = &fs;
    sys.fs = &fs;
    fs.folders = {"C:\\pkg", "C:\\Kel", "C:\\Users", "C:\\Users\\u", "C:\\Users\\u\\Start Menu", kPrograms,
                  "C:\\Users\\u\\Desktop", "C:\\Users\\u\\SendTo"};
    desktop.shellFolders = {{"Programs", kPrograms},
                            {"Desktop", "C:\\Users\\u\\Desktop"},
                            {"Startup", std::string(kPrograms) + "\\Startup"},
                            {"SendTo", "C:\\Users\\u\\SendTo"}};
    fs.Put("C:\\Kel\\kel.exe", "");
    sys.existing = {"C:\\Kel\\kel.exe"};
    sys.executables = {{"kel.exe", "C:\\Kel\\kel.exe"}};
  }
  // Replaces the script file and rebuilds the script before the context, which is made from it. A
  // test can call this again to go on with another script while the files, registry and desktop
  // keep their state.
  Script& Load(const std::string& body) {
    fs.Put(kIni, "[Root]\r\nNamed=C:\\Kel\r\n" + body);
    script.emplace(fs, kIni);
    context.emplace(ShellContext{*script, fs, sys, desktop, reg});
    return *script;
  }
  std::string Menu(const std::string& rest) { return std::string(kPrograms) + "\\Kel Maps" + rest; }
  // Reads the file afresh instead of asking the loaded script, so it proves that a value was
  // saved. A missing key gives nullopt, which keeps it apart from a key with an empty value.
  std::optional<std::string> Written(const std::string& section, const std::string& key) {
    Script reread(fs, kIni);
    if (!reread.Has(section, key)) return std::nullopt;
    return reread.ReadString(section, key);
  }

  FakeFileSystem fs;
  FakeSystem sys;
  FakeDesktop desktop;
  FakeRegistry reg;
  std::optional<Script> script;
  std::optional<ShellContext> context;
};

// Sub folders in a name are created inside the group, and a leading backslash puts the shortcut
// beside the group, directly in Programs. Relative paths are resolved to the install folder, while
// "!" takes the rest as written. The missing [Menu3] ends the list, so three shortcuts are made
// and [Menu4] is not read.
TEST_F(ShellTest, MenuEntriesWithSubFolderAndLeadingBackslash) {
  Load("[Check]\r\nMenu=1\r\n[Menu]\r\nName=Kel Maps\r\n"
       "[Menu0]\r\nName=Kel\r\nPath=kel.exe\r\nArg=-m 1\r\nShow=1\r\nIcon=kel.exe\r\nIconNo=2\r\n"
       "[Menu1]\r\nName=Tools\\Sheets\\Index\r\nPath=!C:\\x\\idx.exe\r\nWork=!D:\\Work\r\nShow=2\r\n"
       "[Menu2]\r\nName=\\Kel outside\r\nPath=kel.exe\r\nWork=data\r\nShow=7\r\n"
       "[Menu4]\r\nName=after the gap\r\n");
  MakeMenuEntries(*context);

  ASSERT_EQ(desktop.shortcuts.size(), 3u);
  const Shortcut& kel = desktop.shortcuts.at(Menu("\\Kel.lnk"));
  EXPECT_EQ(kel.target, "C:\\Kel\\kel.exe");
  EXPECT_EQ(kel.arguments, "-m 1");
  EXPECT_EQ(kel.show, WindowState::Maximised);
  EXPECT_EQ(kel.iconFile, "C:\\Kel\\kel.exe");
  EXPECT_EQ(kel.iconIndex, 2);
  EXPECT_EQ(kel.workingFolder, "C:\\Kel");  // no Work: the install folder
  EXPECT_EQ(kel.hotKey, 0);
  const Shortcut& index = desktop.shortcuts.at(Menu("\\Tools\\Sheets\\Index.lnk"));
  EXPECT_EQ(index.target, "C:\\x\\idx.exe");
  EXPECT_EQ(index.workingFolder, "D:\\Work");
  EXPECT_EQ(index.show, WindowState::MinimisedNoActivate);
  EXPECT_TRUE(fs.FolderExists(Menu("\\Tools\\Sheets")));
  const Shortcut& outside = desktop.shortcuts.at(std::string(kPrograms) + "\\Kel outside.lnk");
  EXPECT_EQ(outside.workingFolder, "C:\\Kel\\data");
  // Show=7 has no window state of its own here and falls back to Normal.
  EXPECT_EQ(outside.show, WindowState::Normal);
  EXPECT_EQ(Written("Check", "Menu"), "2");

  // The removal works from the same entries and clears the emptied sub folders and the group, but
  // must stop at Programs, which belongs to the system.
  RemoveMenuEntries(*context);
  EXPECT_FALSE(fs.FileExists(Menu("\\Kel.lnk")));
  EXPECT_FALSE(fs.FileExists(std::string(kPrograms) + "\\Kel outside.lnk"));
  EXPECT_FALSE(fs.FolderExists(Menu("\\Tools")));
  EXPECT_FALSE(fs.FolderExists(Menu("")));
  EXPECT_TRUE(fs.FolderExists(kPrograms));
  EXPECT_EQ(Written("Check", "Menu"), "1");
}

TEST_F(ShellTest, MenuFolderThatCannotBeMadeWarnsAfterSevenTries) {
  fs.readOnlyFolders = {kPrograms};
  Load("[Check]\r\nMenu=1\r\n[Menu]\r\nName=Kel Maps\r\n[Menu0]\r\nName=Kel\r\nPath=kel.exe\r\n");
  MakeMenuEntries(*context);
  // Seven tries have six pauses between them, so 6 * 500 = 3000 ms; there is no pause after the
  // last failure.
  EXPECT_EQ(desktop.pausedMs, 6 * 500);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, Menu(""));
  EXPECT_EQ(desktop.messages[0].caption, "Could not make menu.");
  EXPECT_TRUE(desktop.shortcuts.empty());
  // The state stays at 1, since the menu was not made.
  EXPECT_EQ(Written("Check", "Menu"), "1");
}

TEST_F(ShellTest, MenuWithoutLinkObjectEndsTheListAndOpenShowsTheGroup) {
  Load("[Menu]\r\nName=Kel Maps\r\nOpen=1\r\n[Menu0]\r\nName=Kel\r\nPath=kel.exe\r\n");
  MakeMenuEntries(*context);
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0].file, Menu(""));

  desktop.linksAvailable = false;
  desktop.opened.clear();
  // The shortcut of the first run is deleted by hand, because otherwise the group would not be
  // empty and the folder would have to stay.
  fs.RemoveFile(Menu("\\Kel.lnk"));
  MakeMenuEntries(*context);
  EXPECT_FALSE(fs.FolderExists(Menu("")));  // left empty, so removed
  EXPECT_TRUE(desktop.opened.empty());
}

// The old script gives the full path of its group under Named, so the group is found without the
// current script naming it. The current script's own [Check] state must not be changed by this
// clean-up.
TEST_F(ShellTest, EarlierMenuLosesItsShortcutsButKeepsSubFolders) {
  fs.Put("C:\\Old\\Setup.ini",
         "[Menu]\r\nNamed=C:\\Users\\u\\Start Menu\\Programs\\Old Kel\r\n[Menu0]\r\nName=Sub\\Kel\r\n");
  fs.folders.insert(std::string(kPrograms) + "\\Old Kel");
  fs.folders.insert(std::string(kPrograms) + "\\Old Kel\\Sub");
  fs.Put(std::string(kPrograms) + "\\Old Kel\\Sub\\Kel.lnk", "");
  Load("[Check]\r\nMenu=2\r\n");
  RemoveEarlierMenu(*context, Script(fs, "C:\\Old\\Setup.ini"));
  EXPECT_FALSE(fs.FileExists(std::string(kPrograms) + "\\Old Kel\\Sub\\Kel.lnk"));
  EXPECT_TRUE(fs.FolderExists(std::string(kPrograms) + "\\Old Kel\\Sub"));
  EXPECT_EQ(Written("Check", "Menu"), "2");
}

TEST_F(ShellTest, RenamedMenuGroupOfAVersionUpGoesWhole) {
  const std::string old = std::string(kPrograms) + "\\Old Kel";
  fs.Put("C:\\Kel\\Setup.ini", "[Menu]\r\nName=Old Kel\r\n[Menu0]\r\nName=Sub\\Kel\r\n[Menu1]\r\nName=Read\r\n");
  fs.folders.insert({old, old + "\\Sub"});
  fs.Put(old + "\\Sub\\Kel.lnk", "");
  fs.Put(old + "\\Read.lnk", "");
  // With equal group names nothing may be deleted, as the new menu goes into the same folder; only
  // the second script, with another name, makes the old group go, sub folder included.
  Load("[Menu]\r\nName=Old Kel\r\n");
  RemoveRenamedMenu(*context, Script(fs, "C:\\Kel\\Setup.ini"));  // the same group: left to the menu step
  EXPECT_TRUE(fs.FileExists(old + "\\Read.lnk"));
  Load("[Menu]\r\nName=New Kel\r\n");
  RemoveRenamedMenu(*context, Script(fs, "C:\\Kel\\Setup.ini"));
  EXPECT_FALSE(fs.FolderExists(old));
}

// A relative path is taken from the install folder if the file exists there, even when the look-up
// finds a file of the same name elsewhere. Setup.exe exists in both folders, so the order of the
// two checks decides, and a shortcut to C:\pkg would break once the package is gone. Notepad is
// not in C:\Kel, so there the look-up answer counts.
TEST_F(ShellTest, RelativeShortcutPathsNameFilesOfTheInstallation) {
  // The look-up answers as the shell would from the package folder.
  sys.existing.insert({"C:\\Kel\\doc\\usage.html", "C:\\Kel\\Setup.exe", "C:\\pkg\\Setup.exe", "C:\\WINDOWS\\notepad.exe"});
  sys.executables = {{"Setup.exe", "C:\\pkg\\Setup.exe"}, {"doc\\usage.html", "C:\\pkg\\doc\\usage.html"},
                     {"notepad.exe", "C:\\WINDOWS\\notepad.exe"}, {"missing.txt", "%1"}};
  Load("[Check]\r\nMenu=3\r\n[Menu]\r\nName=Kel Maps\r\n[Menu0]\r\nName=Usage\r\nPath=doc\\usage.html\r\n"
       "[Menu1]\r\nName=Uninstall\r\nPath=Setup.exe\r\nIcon=Setup.exe\r\n[Menu2]\r\nName=Editor\r\nPath=notepad.exe\r\n"
       "[Menu3]\r\nName=Missing\r\nPath=missing.txt\r\n");
  MakeMenuEntries(*context);
  EXPECT_EQ(desktop.shortcuts[Menu("\\Usage.lnk")].target, "C:\\Kel\\doc\\usage.html");
  EXPECT_EQ(desktop.shortcuts[Menu("\\Uninstall.lnk")].target, "C:\\Kel\\Setup.exe");
  EXPECT_EQ(desktop.shortcuts[Menu("\\Uninstall.lnk")].iconFile, "C:\\Kel\\Setup.exe");
  EXPECT_EQ(desktop.shortcuts[Menu("\\Editor.lnk")].target, "C:\\WINDOWS\\notepad.exe");
  // The look-up answers "%1" for this one, which is no usable file, so the name is joined to the
  // install folder although nothing exists there.
  EXPECT_EQ(desktop.shortcuts[Menu("\\Missing.lnk")].target, "C:\\Kel\\missing.txt");
}

// The low byte is the virtual key and the high byte the modifiers, where 06 is Control plus Alt. A
// letter is raised to upper case, so "a" gives 0x41. A backslash introduces a decimal code: 112 is
// 0x70, and 368 is 256 + 112, whose extra 256 adds the Shift bit and gives 0x0770.
TEST_F(ShellTest, HotKeys) {
  struct Case {
    const char* text;
    uint16_t key;
  } cases[] = {{"a", 0x0641}, {"K", 0x064B}, {"7", 0x0637}, {"\\112", 0x0670}, {"\\368", 0x0770}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseHotKey(c.text), c.key) << c.text;
}

TEST_F(ShellTest, DesktopAndStartupShortcutsAreRecorded) {
  Load("[Check]\r\nDesktop=1\r\nStartup=2\r\n[Desktop]\r\nName=Kel\r\nPath=kel.exe\r\nShort=k\r\n"
       "[Startup]\r\nName=Kel agent\r\nPath=kel.exe\r\nArg=/agent\r\n");
  MakeFolderShortcut(*context, "Desktop");
  MakeFolderShortcut(*context, "Startup");  // its folder is missing: the save fails quietly
  const Shortcut& link = desktop.shortcuts.at("C:\\Users\\u\\Desktop\\Kel.lnk");
  EXPECT_EQ(link.hotKey, 0x064B);
  EXPECT_EQ(link.target, "C:\\Kel\\kel.exe");
  EXPECT_EQ(Written("LastGo", "Desktop"), "C:\\Users\\u\\Desktop\\Kel.lnk");
  // The path is recorded even though the save failed, so the record alone does not prove that the
  // shortcut exists.
  EXPECT_EQ(Written("LastGo", "Startup"), std::string(kPrograms) + "\\Startup\\Kel agent.lnk");
  EXPECT_EQ(Written("Check", "Desktop"), "2");

  RemoveFolderShortcut(*context, "Desktop");
  EXPECT_FALSE(fs.FileExists("C:\\Users\\u\\Desktop\\Kel.lnk"));
  // The record is emptied, not removed: Written would return nullopt for a missing key.
  EXPECT_EQ(Written("LastGo", "Desktop"), "");
  EXPECT_EQ(Written("Check", "Desktop"), "1");
}

TEST_F(ShellTest, SendToEntriesInSubFolders) {
  Load("[Check]\r\nSend=3\r\n[Send0]\r\nName=Kel\\Open in Kel\r\nPath=kel.exe\r\n");
  MakeSendTo(*context);
  EXPECT_TRUE(desktop.shortcuts.count("C:\\Users\\u\\SendTo\\Kel\\Open in Kel.lnk"));
  EXPECT_EQ(Written("Check", "Send"), "3");  // 3 is above 2: left as it is
  // Removal resets the state to 1 from 3 as well, and takes the emptied Kel folder but not SendTo
  // itself.
  RemoveSendTo(*context);
  EXPECT_FALSE(fs.FolderExists("C:\\Users\\u\\SendTo\\Kel"));
  EXPECT_TRUE(fs.FolderExists("C:\\Users\\u\\SendTo"));
  EXPECT_EQ(Written("Check", "Send"), "1");
}

// The program part ends at the first space or tab, or at the closing quote, and only that part is
// resolved to a full path. The arguments follow after one space, so the tab of the second case
// becomes a space. Quotes round the program are kept, and a missing closing quote is added.
TEST_F(ShellTest, AssociationCommands) {
  struct Case {
    const char* command;
    const char* line;
  } cases[] = {
      {"kel.exe \"%1\"", "C:\\Kel\\kel.exe \"%1\""},
      {"kel.exe\t/open %1", "C:\\Kel\\kel.exe /open %1"},
      {"\"kel.exe\" %1", "\"C:\\Kel\\kel.exe\" %1"},
      {"\"kel.exe", "\"C:\\Kel\\kel.exe\""},
      {"kel.exe", "C:\\Kel\\kel.exe"},  // no separator: the whole text is the program
      {"!D:\\Other\\view.exe %1", "D:\\Other\\view.exe %1"},
  };
  for (const auto& c : cases) EXPECT_EQ(AssociationCommand(sys, c.command, "C:\\Kel"), c.line) << c.command;
}

constexpr RegRoot kCr = RegRoot::ClassesRoot;
// Verb is used in the program's own class, Verb2 when the extension already belongs to another
// class. The text ends inside [Ext0], so a test can append further keys to that entry.
const char kExt[] =
    "[Check]\r\nExt=1\r\n[Ext0]\r\nExt=.kmap\r\nKind=Kel.Map\r\nIcon=kel.exe\r\nIconNo=1\r\nVerb=open\r\n"
    "Verb2=Open in Kel\r\nCommand=kel.exe \"%1\"\r\n";

TEST_F(ShellTest, NewAssociationIsMadeAndRemovedWithoutTrace) {
  Load(std::string(kExt));
  MakeAssociations(*context);
  EXPECT_EQ(reg.ReadString(kCr, ".kmap", ""), "Kel.Map");
  EXPECT_EQ(reg.ReadString(kCr, "Kel.Map", ""), "Kel.Map");
  // The index follows the file after a comma; an entry without IconNo gets the bare file name
  // instead.
  EXPECT_EQ(reg.ReadString(kCr, "Kel.Map\\DefaultIcon", ""), "C:\\Kel\\kel.exe,1");
  EXPECT_EQ(reg.ReadString(kCr, "Kel.Map\\shell\\open\\command", ""), "C:\\Kel\\kel.exe \"%1\"");
  EXPECT_EQ(Written("Check", "Ext"), "2");
  RemoveAssociations(*context);
  // Starting from an empty registry, removal must leave no key at all, not even an empty parent.
  EXPECT_TRUE(reg.keys.empty());
  EXPECT_EQ(Written("Check", "Ext"), "1");
}

// Without Force the extension keeps its class, and the command is added there under the Verb2
// name. Neither the class of the entry nor an icon is made, and removal must take out the added
// verb alone.
TEST_F(ShellTest, ExtensionOfAnotherClassIsSharedWithoutForce) {
  SetValueAlongPath(reg, kCr, ".kmap\\", "Other.Map");
  SetValueAlongPath(reg, kCr, "Other.Map\\shell\\open\\command\\", "other.exe %1");
  Load(std::string(kExt));
  MakeAssociations(*context);
  EXPECT_EQ(reg.ReadString(kCr, ".kmap", ""), "Other.Map");
  EXPECT_EQ(reg.ReadString(kCr, "Other.Map\\shell\\Open in Kel\\command", ""), "C:\\Kel\\kel.exe \"%1\"");
  EXPECT_FALSE(reg.KeyExists(kCr, "Kel.Map"));
  EXPECT_FALSE(reg.KeyExists(kCr, "Other.Map\\DefaultIcon"));
  RemoveAssociations(*context);
  EXPECT_FALSE(reg.KeyExists(kCr, "Other.Map\\shell\\Open in Kel"));
  EXPECT_EQ(reg.ReadString(kCr, "Other.Map\\shell\\open\\command", ""), "other.exe %1");
  EXPECT_EQ(reg.ReadString(kCr, ".kmap", ""), "Other.Map");
}

TEST_F(ShellTest, ExistingClassGetsOnlyWhatItLacksAndLosesOnlyThat) {
  SetValueAlongPath(reg, kCr, "txtfile\\", "Text Document");
  SetValueAlongPath(reg, kCr, "txtfile\\shell\\open\\command\\", "notepad.exe %1");
  // This copy of all keys is compared after the removal, so any leftover or lost value in the
  // shared class fails the test.
  const auto before = reg.keys;
  Load("[Check]\r\nExt=1\r\n[Ext0]\r\nExt=.bad4\r\nKind=txtfile\r\nIcon=kel.exe\r\nVerb=open\r\n"
       "Command=kel.exe \"%1\"\r\n[Ext1]\r\nExt=.bad5\r\nKind=txtfile\r\nVerb=print\r\nCommand=kel.exe /p\r\n");
  // Two extensions use the same existing class: its title and open command stay, while the missing
  // icon and print command are added.
  MakeAssociations(*context);
  EXPECT_EQ(reg.ReadString(kCr, ".bad4", ""), "txtfile");
  EXPECT_EQ(reg.ReadString(kCr, "txtfile", ""), "Text Document");
  EXPECT_EQ(reg.ReadString(kCr, "txtfile\\shell\\open\\command", ""), "notepad.exe %1");
  EXPECT_EQ(reg.ReadString(kCr, "txtfile\\DefaultIcon", ""), "C:\\Kel\\kel.exe");
  EXPECT_EQ(reg.ReadString(kCr, "txtfile\\shell\\print\\command", ""), "C:\\Kel\\kel.exe /p");
  // Read from the installed script, as the uninstall does.
  script.emplace(fs, kIni);
  context.emplace(ShellContext{*script, fs, sys, desktop, reg});
  RemoveAssociations(*context);
  EXPECT_EQ(reg.keys, before);
}

TEST_F(ShellTest, ForcedAssociationKeepsTheOldClassAndGivesItBack) {
  SetValueAlongPath(reg, kCr, ".kmap\\", "Other.Map");
  SetValueAlongPath(reg, kCr, "Other.Map\\shell\\open\\command\\", "other.exe %1");
  // Force lands in [Ext0], the last section of the text before it.
  Load(std::string(kExt) + "Force=1\r\n");
  MakeAssociations(*context);
  EXPECT_EQ(reg.ReadString(kCr, ".kmap", ""), "Kel.Map");
  // The replaced class is kept as a second value of the extension key, which is where the removal
  // finds the name to restore before it deletes that value.
  EXPECT_EQ(reg.ReadString(kCr, ".kmap", "Old Name"), "Other.Map");
  RemoveAssociations(*context);
  EXPECT_EQ(reg.ReadString(kCr, ".kmap", ""), "Other.Map");
  EXPECT_FALSE(reg.ReadString(kCr, ".kmap", "Old Name"));
  EXPECT_FALSE(reg.KeyExists(kCr, "Kel.Map"));
  EXPECT_TRUE(reg.KeyExists(kCr, "Other.Map\\shell\\open\\command"));
}

// Names starting with "$" are started once and then moved to the recycle bin. The numbered group
// entries come first, then the desktop one; the startup entry is switched on but has an empty
// path, so it adds nothing. With its two shortcuts gone the group folder is empty and is removed
// too.
TEST_F(ShellTest, LastGoWithOnlyRunOnceEntries) {
  fs.folders.insert(Menu(""));
  for (const char* name : {"\\$First run.lnk", "\\$Register.lnk"}) fs.Put(Menu(name), "");
  Load("[Menu]\r\nName=Kel Maps\r\n[LastGo]\r\n0=$First run\r\n1=$Register\r\nDesktopAndGo=1\r\n"
       "Desktop=C:\\Users\\u\\Desktop\\$Kel.lnk\r\nStartupAndGo=1\r\nStartup=\r\n");
  fs.Put("C:\\Users\\u\\Desktop\\$Kel.lnk", "");
  StartLastGo(*context);
  ASSERT_EQ(desktop.opened.size(), 3u);
  EXPECT_EQ(desktop.opened[0].file, Menu("\\$First run.lnk"));
  EXPECT_EQ(desktop.opened[1].file, Menu("\\$Register.lnk"));
  EXPECT_EQ(desktop.opened[2].file, "C:\\Users\\u\\Desktop\\$Kel.lnk");
  EXPECT_EQ(desktop.recycled.size(), 3u);
  EXPECT_FALSE(fs.FolderExists(Menu("")));
}

// Without a [Menu] section nothing is started, not even the desktop entry, although DesktopAndGo
// is set and it has a full path.
TEST_F(ShellTest, LastGoWithoutMenuGroupStartsNothing) {
  Load("[LastGo]\r\n0=Kel\r\nDesktopAndGo=1\r\nDesktop=C:\\Users\\u\\Desktop\\Kel.lnk\r\n");
  StartLastGo(*context);
  EXPECT_TRUE(desktop.opened.empty());
}

}  // namespace
}  // namespace setup::shell_integration_test
