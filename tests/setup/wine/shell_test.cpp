// What an installation registers: menu group, desktop, startup and SendTo
// shortcuts, associations, [Reg] lines, [Go2] actions, [LastGo] and FirstGo.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "wine/wine_harness.h"

namespace setup::wine::shell_test {
namespace {

// The root name of the script with %programs% expanded; most paths checked below start with it.
constexpr char kFolder[] = "C:\\Program Files\\KelTest";
constexpr char kInstalled[] = "C:\\Program Files\\KelTest\\Setup.ini";

std::string In(const std::string& name) { return std::string(kFolder) + "\\" + name; }

// One script with a variant of each feature. In [Check], 2 and 3 carry an option out and 1 leaves
// it out, so Startup is the counter-example. The menu entries cover a plain name, a subfolder, a
// leading backslash that leaves the group, and "$" for an entry run once. The [Reg] lines go
// through the data forms, and their order matters for Make8 and Make9. Replaced() edits this text
// by its first matches, so moving or doubling lines can change what the version-up test does.
const char kEverySection[] =
    "[Setup]\n"
    "Name=Kel Test\n"
    "Auto=1\n"
    "[Root]\n"
    "Name=%programs%\\KelTest\n"
    "[CopyFile]\n"
    "0=rec.exe\n"
    "1=marker.dll\n"
    "2=plain.dll\n"
    "[Check]\n"
    "Menu=2\n"
    "Desktop=2\n"
    "Startup=1\n"
    "Ext=3\n"
    "Send=2\n"
    "[Menu]\n"
    "Name=Kel Test Menu\n"
    "[Menu0]\n"
    "Name=Kel Test\n"
    "Path=rec.exe\n"
    "Arg=menu\n"
    "Icon=rec.exe\n"
    "IconNo=0\n"
    "Show=1\n"
    "[Menu1]\n"
    "Name=Tools\\Sheet index\n"
    "Path=rec.exe\n"
    "Work=!C:\\pkg\n"
    "Show=2\n"
    "[Menu2]\n"
    "Name=\\Kel outside\n"
    "Path=rec.exe\n"
    "Work=data\n"
    "[Menu3]\n"
    "Name=$Once\n"
    "Path=rec.exe\n"
    "Arg=once\n"
    "[Desktop]\n"
    "Name=Kel Test\n"
    "Path=rec.exe\n"
    "Short=k\n"
    "[Startup]\n"
    "Name=Kel agent\n"
    "Path=rec.exe\n"
    "[Send0]\n"
    "Name=Kel\\Send to Kel\n"
    "Path=rec.exe\n"
    "[Ext0]\n"
    "Ext=.kelnew\n"
    "Kind=KelTest.Map\n"
    "Icon=rec.exe\n"
    "IconNo=1\n"
    "Verb=open\n"
    "Command=rec.exe \"%1\"\n"
    "[Ext1]\n"
    "Ext=.kelshared\n"
    "Kind=KelTest.Shared\n"
    "Verb=open\n"
    "Verb2=Open with Kel\n"
    "Command=\"rec.exe\" /view %1\n"
    "[Ext2]\n"
    "Ext=.kelforced\n"
    "Kind=KelTest.Forced\n"
    "Verb=open\n"
    "Force=1\n"
    "Command=rec.exe\n"
    "[Reg]\n"
    "Make0=HKEY_CURRENT_USER\\Software\\KelTest\\\\\\default\n"
    "Make1=HKEY_CURRENT_USER\\Software\\KelTest\\\\Hex\\#H1Z\n"
    "Make2=HKEY_CURRENT_USER\\Software\\KelTest\\\\Bytes\\#B0aFF1\n"
    "Make3=HKEY_CURRENT_USER\\Software\\KelTest\\\\Number\\#D42\n"
    "Make4=HKEY_CURRENT_USER\\Software\\KelTest\\\\Escaped\\#Sa\\\\b\\qc\n"
    "Make5=HKEY_CURRENT_USER\\Software\\KelTest\\\\Blob\\#Fblob.bin\n"
    "Make6=HKEY_CURRENT_USER\\Software\\KelTest\\\\Text\\#Tnote.txt\n"
    "Make7=HKEY_CURRENT_USER\\Software\\KelTest\\\\Verbatim\\!as is\n"
    "Make8=HKEY_CLASSES_ROOT\\.kelnone\\\\\\kelnone.file\n"
    "Make9=HKEY_CURRENT_USER\\Software\\KelTest\\\\Plain\\map.kelnone\n"
    "Make10=HKEY_CURRENT_USER\\Software\\KelTest\\\\Skipped\\#Q\n"
    "Make11=HKEY_CURRENT_USER\\Software\\KelTest\\Only\\Keys\n"
    "Make12=HKEY_CURRENT_USER\\Software\\KelTest\\\\Program\\rec.exe\n"
    "[LastGo]\n"
    "0=$Once\n"
    "DesktopAndGo=1\n"
    "[Go2]\n"
    "Make0=\"%root%\\rec.exe\" one two\n"
    "Make1=%root%\\marker.dll;Mark\n"
    "Make2=%root%\\plain.dll;#CheckExist\n";

// Classes that own two of the extensions before the installation.
const char kOwners[] =
    "REGEDIT4\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\.kelshared]\r\n@=\"Other.Type\"\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\Other.Type\\shell\\open\\command]\r\n@=\"other.exe %1\"\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\.kelforced]\r\n@=\"Old.Type\"\r\n\r\n";

// The packages carry small recording programs. Each writes its arguments and working folder to a
// text file named after itself, which is how the tests learn what setup started.
class ShellTest : public WineTest {
 protected:
  // The show command from the link file's header (a 32-bit value at 0x3C):
  // Wine's link object does not give it back after loading.
  int ShowCommand(const std::string& link) {
    auto bytes = ReadFile(link);
    // The field takes the bytes 0x3C to 0x3F, so the file must have at least 0x40. The -1 equals
    // none of the expected show commands.
    if (!bytes || bytes->size() < 0x40) return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes->data()) + 0x3C;
    return p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24;
  }
  void MakeFullPackage(const std::string& script = kEverySection) {
    // rec.exe and tools\FirstGo.exe are the same recorder under two names. FirstGo.exe is not
    // listed in [CopyFile] and runs from the package. The length 3 for blob.bin is needed because
    // its second byte is zero and would otherwise end the string.
    MakePackage(script, {{"rec.exe", WindowsBinaryBytes("setup_recorder.exe")},
                                {"marker.dll", WindowsBinaryBytes("setup_marker.dll")},
                                {"plain.dll", WindowsBinaryBytes("setup_plain.dll")},
                                {"tools\\FirstGo.exe", WindowsBinaryBytes("setup_recorder.exe")},
                                {"blob.bin", std::string("\x01\x00\xfe", 3)},
                                {"note.txt", "note text"}});
  }
  void InstallOwners() {
    // Has to run before setup starts, so that .kelshared and .kelforced already belong to other
    // types when the associations are made.
    WriteFile("C:\\owners.reg", kOwners);
    ASSERT_EQ(Wine({"reg", "import", "C:\\owners.reg"}).status, 0);
  }
  // Lines a stand-in program recorded, waiting until count have come.
  std::vector<std::string> Recorded(const std::string& program, size_t count) {
    std::vector<std::string> lines;
    // The started programs may still be running when setup has ended, so the file is read up to
    // 100 times with 100 ms between, about ten seconds. If too few lines come, those found are
    // returned and the caller's comparison shows them. More lines than asked for are returned as
    // well, so a program started twice is noticed.
    for (int i = 0; i < 100; ++i) {
      // The file is read from its beginning in each round; without this the lines would pile up.
      lines.clear();
      std::istringstream in(ReadFile(program + ".txt").value_or(""));
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
      }
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Programs started one after another may write in any order. Sorting makes the result fixed,
    // so expected lists must be sorted too, and "|" comes after the letters: a line without
    // arguments goes last.
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

TEST_F(ShellTest, InstallCarriesOutEverySectionOfTheScript) {
  InstallOwners();
  MakeFullPackage();
  StartSetup();
  ASSERT_TRUE(WaitSetup(120)) << "the installer did not finish by itself";

  const std::string programs = ShellFolder("Programs");
  ASSERT_FALSE(programs.empty());
  const std::string group = programs + "\\Kel Test Menu";
  auto menu = Link(group + "\\Kel Test.lnk");
  EXPECT_EQ(menu["target"], In("rec.exe"));
  EXPECT_EQ(menu["args"], "menu");
  // Menu0 has no Work line, so the shortcut starts in the installation folder.
  EXPECT_EQ(menu["work"], kFolder);
  EXPECT_EQ(menu["icon"], In("rec.exe"));
  EXPECT_EQ(menu["index"], "0");
  EXPECT_EQ(ShowCommand(group + "\\Kel Test.lnk"), 3);  // maximised
  auto index = Link(group + "\\Tools\\Sheet index.lnk");
  EXPECT_EQ(index["target"], In("rec.exe"));
  // The "!" in Work=!C:\pkg takes the path as written. Without it, as for "data" in the next
  // shortcut, the path is placed under the installation folder.
  EXPECT_EQ(index["work"], "C:\\pkg");
  EXPECT_EQ(ShowCommand(group + "\\Tools\\Sheet index.lnk"), 7);  // minimised without activation
  auto outside = Link(programs + "\\Kel outside.lnk");
  EXPECT_EQ(outside["work"], In("data"));
  // Without a Show line the command is 1, a normal window. The script's Show=1 and Show=2 were
  // turned into 3 and 7 above, so script values and Windows values must not be mixed up.
  EXPECT_EQ(ShowCommand(programs + "\\Kel outside.lnk"), 1);
  EXPECT_FALSE(Exists(group + "\\$Once.lnk"));  // run once by [LastGo], then deleted

  const std::string desktopLink = ShellFolder("Desktop") + "\\Kel Test.lnk";
  auto desktop = Link(desktopLink);
  EXPECT_EQ(desktop["target"], In("rec.exe"));
  // The high byte holds the modifiers, 2 for Ctrl plus 4 for Alt. The low byte is the key code,
  // which is the capital letter although the script says Short=k.
  EXPECT_EQ(desktop["hotkey"], std::to_string(0x0600 | 'K'));  // Ctrl+Alt+K
  EXPECT_FALSE(Exists(ShellFolder("Startup") + "\\Kel agent.lnk"));  // box left unchecked
  // The backslash in the name Kel\Send to Kel makes a subfolder in SendTo.
  EXPECT_EQ(Link(ShellFolder("SendTo") + "\\Kel\\Send to Kel.lnk")["target"], In("rec.exe"));

  // Started by [LastGo] (the run-once entry and the desktop shortcut) and by [Go2].
  EXPECT_EQ(Recorded(In("rec.exe"), 3),
            (std::vector<std::string>{std::string("once|") + kFolder, "one two|C:\\pkg", std::string("|") + kFolder}));
  // FirstGo gets the word "Install" as its argument and its own folder as working folder; the
  // version-up test expects another word.
  EXPECT_EQ(Recorded("C:\\pkg\\tools\\FirstGo.exe", 1), std::vector<std::string>{"Install|C:\\pkg\\tools"});
  // The recording library leaves this file when its Mark entry is called, so loading the library
  // without the call would not be enough.
  EXPECT_TRUE(Exists(In("marker.dll.called")));

  // Associations: a new one, one shared with its owner, one taken over.
  EXPECT_EQ(RegTyped("HKCR\\.kelnew", ""), "REG_SZ KelTest.Map");
  // The program's name is completed to the installed path and IconNo=1 follows after a comma.
  EXPECT_EQ(RegTyped("HKCR\\KelTest.Map\\DefaultIcon", ""), "REG_SZ " + In("rec.exe") + ",1");
  EXPECT_EQ(RegTyped("HKCR\\KelTest.Map\\shell\\open\\command", ""), "REG_SZ " + In("rec.exe") + " \"%1\"");
  EXPECT_EQ(RegTyped("HKCR\\.kelshared", ""), "REG_SZ Other.Type");
  // .kelshared already belongs to Other.Type and is not forced, so the extension keeps its type.
  // The command goes into that type under the Verb2 name, and the KelTest.Shared class is not
  // created.
  EXPECT_EQ(RegTyped("HKCR\\Other.Type\\shell\\Open with Kel\\command", ""),
            "REG_SZ \"" + In("rec.exe") + "\" /view %1");
  EXPECT_FALSE(RegKeyExists("HKCR\\KelTest.Shared"));
  EXPECT_EQ(RegTyped("HKCR\\.kelforced", ""), "REG_SZ KelTest.Forced");
  // Force=1 takes the extension over but keeps the former type in this value, from which the
  // version-up test sees it restored.
  EXPECT_EQ(RegTyped("HKCR\\.kelforced", "Old Name"), "REG_SZ Old.Type");
  EXPECT_EQ(RegTyped("HKCR\\KelTest.Forced\\shell\\open\\command", ""), "REG_SZ " + In("rec.exe"));

  // Registry lines, every data form.
  const std::string key = "HKCU\\Software\\KelTest";
  EXPECT_EQ(RegTyped(key, ""), "REG_SZ default");
  // "Z" is no hexadecimal digit; it counts as 0 but still takes a place, so 1Z gives 0x10.
  EXPECT_EQ(RegTyped(key, "Hex"), "REG_DWORD 0x10");
  // Digits are read in pairs: 0a and FF become bytes, and the single 1 at the end is dropped.
  EXPECT_EQ(RegTyped(key, "Bytes"), "REG_BINARY 0AFF");
  EXPECT_EQ(RegTyped(key, "Number"), "REG_DWORD 0x2a");
  // The script holds a\\b\qc. The doubled backslash becomes one, while \q is no known escape and
  // stays as it is.
  EXPECT_EQ(RegTyped(key, "Escaped"), "REG_SZ a\\b\\qc");
  // The zero byte in the middle must survive, so the content of the file cannot be handled as a C
  // string.
  EXPECT_EQ(RegTyped(key, "Blob"), "REG_BINARY 0100FE");
  EXPECT_EQ(RegTyped(key, "Text"), "REG_SZ note text");
  EXPECT_EQ(RegTyped(key, "Verbatim"), "REG_SZ as is");
  // map.kelnone is not a file of the package, yet the installation folder is put in front of it.
  // The line before it in the script, Make8, registers its extension.
  EXPECT_EQ(RegTyped(key, "Plain"), "REG_SZ " + In("map.kelnone"));
  EXPECT_EQ(RegTyped(key, "Program"), "REG_SZ " + In("rec.exe"));
  // #Q is not a known form: no value is written, and the lines after it are still carried out.
  EXPECT_EQ(RegTyped(key, "Skipped"), "");
  // Make11 has no doubled backslash, the mark between key and value name, so the whole path is
  // made as keys.
  EXPECT_TRUE(RegKeyExists(key + "\\Only\\Keys"));

  // What the script records for a version-up, read by the system's own reader.
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Menu"), "2");
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Desktop"), "2");
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Startup"), "1");
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Ext"), "3");
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Send"), "2");
  // The full path of the shortcut is kept, and the entry for Startup stays empty because no
  // shortcut was made there. The version-up test checks that this entry is cleared again.
  EXPECT_EQ(SystemIni(kInstalled, "LastGo", "Desktop"), desktopLink);
  EXPECT_EQ(SystemIni(kInstalled, "LastGo", "Startup"), "");
}

// Applies the changes in order, each to the first match in the text as it then stands. A text that
// is not found is passed over silently, so a changed script can turn a replacement into nothing
// without an error here.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
  for (const auto& [from, to] : changes) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

TEST_F(ShellTest, VersionUpRemovesWhatTheEarlierChoiceLeftOut) {
  InstallOwners();
  MakeFullPackage();
  StartSetup();
  ASSERT_TRUE(WaitSetup(120));
  const std::string group = ShellFolder("Programs") + "\\Kel Test Menu";
  const std::string desktopLink = ShellFolder("Desktop") + "\\Kel Test.lnk";
  // Both links must exist now, otherwise their absence after the second run would prove nothing.
  ASSERT_TRUE(Exists(group + "\\Kel Test.lnk"));
  ASSERT_TRUE(Exists(desktopLink));

  // The earlier installation recorded these options as left unchecked.
  WriteFile(kInstalled, Replaced(*ReadFile(kInstalled), {{"Menu=2", "Menu=1"}, {"Desktop=2", "Desktop=1"},
                                                         {"Ext=3", "Ext=1"}}));
  // The new package offers them checked; its files overwrite without asking.
  MakeFullPackage(Replaced(kEverySection, {{"Ext=3", "Ext=2"}, {"0=rec.exe", "0=?rec.exe"},
                                           {"1=marker.dll", "1=?marker.dll"}, {"2=plain.dll", "2=?plain.dll"}}));
  StartSetup();
  ASSERT_TRUE(WaitSetup(120));

  EXPECT_FALSE(Exists(group + "\\Kel Test.lnk"));
  // The folder of the shortcut in the subgroup goes with it, and then the group itself, since
  // nothing is left inside.
  EXPECT_FALSE(Exists(group + "\\Tools"));
  EXPECT_FALSE(Exists(group));
  // This link lies outside the group, so removing the group's folder would not reach it; it has to
  // be deleted by its own entry.
  EXPECT_FALSE(Exists(ShellFolder("Programs") + "\\Kel outside.lnk"));
  EXPECT_FALSE(Exists(desktopLink));
  EXPECT_TRUE(Exists(ShellFolder("SendTo") + "\\Kel\\Send to Kel.lnk"));  // still chosen

  EXPECT_FALSE(RegKeyExists("HKCR\\.kelnew"));
  EXPECT_FALSE(RegKeyExists("HKCR\\KelTest.Map"));
  EXPECT_EQ(RegTyped("HKCR\\.kelshared", ""), "REG_SZ Other.Type");
  // In a type owned by another program just the added verb is removed; the owner's own open
  // command, checked next, stays.
  EXPECT_FALSE(RegKeyExists("HKCR\\Other.Type\\shell\\Open with Kel"));
  EXPECT_EQ(RegTyped("HKCR\\Other.Type\\shell\\open\\command", ""), "REG_SZ other.exe %1");
  // The former type returns from the "Old Name" value, which is then deleted itself.
  EXPECT_EQ(RegTyped("HKCR\\.kelforced", ""), "REG_SZ Old.Type");
  EXPECT_EQ(RegTyped("HKCR\\.kelforced", "Old Name"), "");
  EXPECT_FALSE(RegKeyExists("HKCR\\KelTest.Forced"));

  // The new package offers Menu=2, Desktop=2 and Ext=2, but the 1 recorded by the earlier
  // installation wins and is recorded again.
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Menu"), "1");
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Desktop"), "1");
  EXPECT_EQ(SystemIni(kInstalled, "Check", "Ext"), "1");
  EXPECT_EQ(SystemIni(kInstalled, "LastGo", "Desktop"), "");
  // The recorder adds to its file, so the line from the first installation is still there beside
  // the one from this run.
  auto firstGo = Recorded("C:\\pkg\\tools\\FirstGo.exe", 2);
  EXPECT_EQ(firstGo, (std::vector<std::string>{"Install|C:\\pkg\\tools", "VersionUp|C:\\pkg\\tools"}));
}

TEST_F(ShellTest, LastGoWithOnlyRunOnceEntriesLeavesNoGroup) {
  // Both menu entries carry "$" and both are named in [LastGo], so after they have been run no
  // shortcut remains to keep the group alive.
  MakePackage("[Setup]\nName=Kel Once\nAuto=1\n[Root]\nName=KelOnce\n[CopyFile]\n0=rec.exe\n[Check]\nMenu=3\n"
              "[Menu]\nName=Kel Once\n[Menu0]\nName=$Welcome\nPath=rec.exe\nArg=welcome\n"
              "[Menu1]\nName=$Register\nPath=rec.exe\nArg=register\n[LastGo]\n0=$Welcome\n1=$Register\n",
              {{"rec.exe", WindowsBinaryBytes("setup_recorder.exe")}});
  StartSetup();
  ASSERT_TRUE(WaitSetup(120));
  // Sorted by Recorded(), so this is not the order of [LastGo], where $Welcome comes first.
  EXPECT_EQ(Recorded("C:\\KelOnce\\rec.exe", 2),
            (std::vector<std::string>{"register|C:\\KelOnce", "welcome|C:\\KelOnce"}));
  EXPECT_FALSE(Exists(ShellFolder("Programs") + "\\Kel Once"));
}

TEST_F(ShellTest, EraseLineRemovesTheValueAndEveryEmptiedAncestor) {
  WriteFile("C:\\erase.reg",
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\KelErase\\Deep\\Inner]\r\n\"V\"=\"x\"\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\KelKeep\\Sub]\r\n\"V\"=\"x\"\r\n\"W\"=\"y\"\r\n\r\n");
  ASSERT_EQ(Wine({"reg", "import", "C:\\erase.reg"}).status, 0);
  // As an installation would have recorded them: the key KelErase it made,
  // and the value V it added to KelKeep\Sub, which was there before.
  WriteFile("C:\\log.ini", "[MadeRegistry]\r\n0=HKEY_CURRENT_USER\\Software\\KelErase\r\n"
                          "1=HKEY_CURRENT_USER\\Software\\KelKeep\\Sub\\\\V\r\nCount=2\r\n");
  // Here a single backslash separates the value V from its key, while the log marks a value with
  // two.
  ASSERT_EQ(Driver({"erase", "C:\\log.ini", "HKEY_CURRENT_USER\\Software\\KelErase\\Deep\\Inner\\V"}).status, 0);
  ASSERT_EQ(Driver({"erase", "C:\\log.ini", "HKEY_CURRENT_USER\\Software\\KelKeep\\Sub\\V"}).status, 0);
  // V was the last value in Inner, so Inner, Deep and the logged key KelErase are emptied one
  // after another and removed. The climb must end there and leave Software alone.
  EXPECT_FALSE(RegKeyExists("HKCU\\Software\\KelErase"));
  EXPECT_TRUE(RegKeyExists("HKCU\\Software"));
  EXPECT_EQ(RegTyped("HKCU\\Software\\KelKeep\\Sub", "V"), "");
  EXPECT_EQ(RegTyped("HKCU\\Software\\KelKeep\\Sub", "W"), "REG_SZ y");  // not empty: stays
}

// The five actions fail in four ways, and with "hide" in two places. Make1 and Make2 call the same
// missing entry of plain.dll, but Make2 has "hide" as its third part and must not show up in a
// box. In Make0 it follows #CheckExist, and the missing library is reported with that word behind
// it.
const char kFailing[] =
    "[Setup]\n"
    "Name=Kel Fail\n"
    "Auto=1\n"
    "[Root]\n"
    "Name=KelFail\n"
    "[CopyFile]\n"
    "0=plain.dll\n"
    "[Go2]\n"
    "Make0=%root%\\absent.dll;#CheckExist;hide\n"
    "Make1=%root%\\plain.dll;Mark\n"
    "Make2=%root%\\plain.dll;Mark;hide\n"
    "Make3=%root%\\missing.dll;Start\n"
    "Make4=%root%\\nothere.exe\n";

// The tests fill these by position, so the order of the fields must match the lists in their Run
// calls.
struct FailureTexts {
  const char* execute;
  const char* load;
  const char* library;
  const char* entry;
};

class ActionFailureTest : public ShellTest {
 protected:
  // The id of a message box's text: 100 under Wine, 0xFFFF on Windows. The
  // main dialog shares the boxes' caption but has neither.
  int BoxTextId(const std::string& title, int seconds) {
    // Each round waits up to a second for either id, so a box that does not come can take twice
    // the given seconds. The result 0 means that none was found.
    for (int i = 0; i < seconds; ++i)
      for (int id : {100, 0xFFFF})
        if (WaitWindow(title, id, 1)) return id;
    return 0;
  }
  // Text of the next box with the title whose text differs from previous.
  std::string NextBox(const std::string& title, const std::string& previous, int& id) {
    // The three list boxes have the same caption, and a box just clicked may still be closing.
    // Skipping the text seen last keeps it from being read again as the next one. The found id is
    // handed back for the following click; an empty result means that no new box came.
    for (int i = 0; i < 30; ++i) {
      id = BoxTextId(title, 30);
      if (!id) return {};
      std::string text = Field(ControlLine(Dump(title, id, 5), id), "text");
      if (!text.empty() && text != previous) return text;
    }
    return {};
  }

  void Run(const FailureTexts& t, bool japanese) {
    MakePackage(japanese ? Utf8ToCp932(kFailing) : std::string(kFailing),
                {{"plain.dll", WindowsBinaryBytes("setup_plain.dll")}});
    StartSetup();
    const std::string program = "C:\\KelFail\\nothere.exe";
    int id = 0;
    // The failed program gets a box of its own, captioned with its path. It is expected before the
    // library boxes although Make4 is the last line of the script.
    EXPECT_EQ(NextBox(program, "", id), t.execute);
    ASSERT_TRUE(Click(program, id, IDOK));
    // No "FirstGo.exe" in the package: nothing was started and no box came for it.
    EXPECT_NE(Driver({"wait", "test", "0", "1"}).status, 0);

    // One box per kind of failure, in this order and not in that of the script. Each has its
    // heading, an empty line and one line per failed action, with the entry or option after " -> "
    // where one is reported. The path of Make3 stands without its entry name.
    const std::string expected[] = {std::string(t.load) + "\\n\\nC:\\\\KelFail\\\\missing.dll\\n",
                                    std::string(t.library) + "\\n\\nC:\\\\KelFail\\\\absent.dll\\n -> hide\\n",
                                    std::string(t.entry) + "\\n\\nC:\\\\KelFail\\\\plain.dll\\n -> Mark\\n"};
    // Starts empty because the box answered above had another caption and cannot be mistaken for
    // the first of these.
    std::string previous;
    for (const std::string& text : expected) {
      previous = NextBox("Kel Fail", previous, id);
      EXPECT_EQ(previous, text);
      // Without a box there is no id to click, and the boxes after it would just run into their
      // timeouts.
      if (previous.empty()) break;
      ASSERT_TRUE(Click("Kel Fail", id, IDOK));
    }
    ASSERT_TRUE(WaitSetup(60));
  }
};

TEST_F(ActionFailureTest, OneBoxPerListInEnglish) {
  Run({"Could not execute.", "Could not load library.", "Here is not library.", "Could not find entry."}, false);
}

TEST_F(ActionFailureTest, OneBoxPerListInJapanese) {
  // Set before Run starts setup, whose messages have to appear in Japanese.
  locale_ = "ja_JP.UTF-8";
  Run({"実行を失敗しました", "ライブラリをロードできませんでした", "ライブラリがありません",
       "エントリポイントを見つけられませんでした"},
      true);
}

}  // namespace
}  // namespace setup::wine::shell_test
