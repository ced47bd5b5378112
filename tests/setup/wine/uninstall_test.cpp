// Uninstalling: the installed copy started with "uninstall" takes back the
// shell entries, keys and files of its installation, reports or schedules
// what it could not delete, and finally removes itself and its folder.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "wine/wine_harness.h"

namespace setup::wine::uninstall_test {
namespace {

namespace fs = std::filesystem;

// This must name the folder that [Root] in kProduct resolves to, because In() and the default
// uninstall folder both build on it. Tests that change the root name pass a folder of their own
// instead.
constexpr char kFolder[] = "C:\\Program Files\\KelGone";

std::string In(const std::string& name) { return std::string(kFolder) + "\\" + name; }

// The tests edit this script by exact text through Replaced, so a line they search for, such as
// "[Del]\n" or "0=*.called\n", can't be reworded here without changing them too.
const char kProduct[] =
    "[Setup]\n"
    "Name=Kel Gone\n"
    "Auto=1\n"
    "[Root]\n"
    "Name=%programs%\\KelGone\n"
    "[MakeDirectory]\n"
    "1=data\n"
    "2=data\\maps\n"
    "[CopyFile]\n"
    "0=kel.exe\n"
    "1=data\\top.txt\n"
    "2=data\\maps\\deep.dat\n"
    "3=marker.dll\n"
    "[Check]\n"
    "Menu=2\n"
    "Desktop=2\n"
    "Startup=2\n"
    "Ext=2\n"
    "Send=2\n"
    "[Menu]\n"
    "Name=Kel Gone Menu\n"
    "[Menu0]\n"
    "Name=Kel Gone\n"
    "Path=kel.exe\n"
    "[Menu1]\n"
    "Name=Tools\\Sheet index\n"
    "Path=kel.exe\n"
    "[Desktop]\n"
    "Name=Kel Gone\n"
    "Path=kel.exe\n"
    "[Startup]\n"
    "Name=Kel Gone agent\n"
    "Path=kel.exe\n"
    "[Send0]\n"
    "Name=Send to Kel Gone\n"
    "Path=kel.exe\n"
    "[Ext0]\n"
    "Ext=.kelgone\n"
    "Kind=KelGone.Map\n"
    "Verb=open\n"
    "Command=kel.exe \"%1\"\n"
    "[Ext1]\n"
    "Ext=.kelforced\n"
    "Kind=KelGone.Forced\n"
    "Verb=open\n"
    "Force=1\n"
    "Command=kel.exe\n"
    "[Reg]\n"
    "Make0=HKEY_CURRENT_USER\\Software\\KelGone\\\\\\default\n"
    "Make1=HKEY_CURRENT_USER\\Software\\KelGone\\\\Number\\#D42\n"
    "Make2=HKEY_CURRENT_USER\\Software\\KelGone\\Deep\\Keys\n"
    "Make3=HKEY_LOCAL_MACHINE\\Software\\KelGone\\\\Plain\\map.kelgone\n"
    "Make4=HKEY_CURRENT_USER\\Software\\KelMaker\\KelGone\\Window\\\\Left\\#D10\n"
    "Make5=HKEY_LOCAL_MACHINE\\Software\\KelMaker\\KelGone\\\\Path\\kel.exe\n"
    "Erase0=HKEY_CURRENT_USER\\Software\\KelGone\n"
    "Erase1=HKEY_LOCAL_MACHINE\\Software\\KelGone\\Plain\n"
    "[Registry]\n"
    "Company=KelMaker\n"
    "Name=KelGone\n"
    "[Go2]\n"
    "Make0=%root%\\marker.dll;Mark\n"
    "Erase0=%root%\\marker.dll;Mark\n"
    "[Del]\n"
    "Auto=1\n"
    "0=*.called\n";

// Another class owns an extension that the product takes over.
const char kOwner[] =
    "REGEDIT4\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\.kelforced]\r\n@=\"Old.Type\"\r\n\r\n"
    "[HKEY_CLASSES_ROOT\\Old.Type\\shell\\open\\command]\r\n@=\"old.exe %1\"\r\n\r\n";

// Changes just the first occurrence of each text, in the order given, so a later pair sees the
// result of the earlier ones. A text that isn't found leaves the script as it was, without any
// error.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
  for (const auto& [from, to] : changes) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 0x7F would be where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

class UninstallTest : public WineTest {
 protected:
  // The shell sends deleted files to the trash only where the data folder exists, as on a desktop.
  void SetUp() override {
    // The base creates the prefix and sets prefix_, so it has to run before the trash's data
    // folder can be made inside it.
    WineTest::SetUp();
    fs::create_directories(prefix_ + "/xdg");
  }
  // Builds the package in C:\pkg, runs it and waits for the started process. WaitSetup is false
  // just for a timeout or a death by signal, so an installer that exits with an error code still
  // passes here; the tests check the result themselves.
  void Install(const std::string& script = kProduct) {
    MakePackage(script, {{"kel.exe", WindowsBinaryBytes("setup_recorder.exe")},
                         {"marker.dll", WindowsBinaryBytes("setup_marker.dll")},
                         {"data\\top.txt", "top"},
                         {"data\\maps\\deep.dat", "deep"}});
    StartSetup();
    ASSERT_TRUE(WaitSetup(120)) << "the installation did not finish";
  }
  // The environment points XDG_DATA_HOME at this folder, so each test sees its own trash. If
  // nothing was trashed yet the folder is missing, the error code swallows that, and the set is
  // empty.
  std::set<std::string> Trash() {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(prefix_ + "/xdg/Trash/files", ec))
      names.insert(e.path().filename().string());
    return names;
  }
  // The registry files of the prefix, as the server writes them when it ends.
  std::string RegistryText() {
    std::string all;
    for (const char* name : {"/user.reg", "/system.reg"}) {
      std::ifstream in(prefix_ + name);
      std::stringstream s;
      s << in.rdbuf();
      all += s.str();
    }
    // Lower case makes one search enough for any spelling of a name; the texts searched for must
    // be lower case as well.
    return Lower(all);
  }
};

// Compares drive C and the registry with their state before the installation. The owner's keys are
// imported and the snapshot taken first, so that they belong to what must survive. DriveC leaves
// the package folder out, so the package itself doesn't count as a leftover.
TEST_F(UninstallTest, UninstallTakesBackEverythingAndRemovesItself) {
  WriteFile("C:\\owner.reg", kOwner);
  ASSERT_EQ(Wine({"reg", "import", "C:\\owner.reg"}).status, 0);
  const std::string ownerBefore = RegTyped("HKCR\\.kelforced", "");
  const std::set<std::string> before = DriveC();

  Install();
  const std::string group = ShellFolder("Programs") + "\\Kel Gone Menu";
  ASSERT_TRUE(Exists(group + "\\Tools\\Sheet index.lnk"));
  ASSERT_TRUE(Exists(In("data\\maps\\deep.dat")));
  ASSERT_EQ(RegTyped("HKCR\\.kelforced", ""), "REG_SZ KelGone.Forced");
  // Make4 in the script gives the number in decimal, #D10, while reg prints a DWORD in
  // hexadecimal, hence 0xa.
  ASSERT_EQ(RegTyped("HKCU\\Software\\KelMaker\\KelGone\\Window", "Left"), "REG_DWORD 0xa");
  ASSERT_EQ(RegQuery("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KelGone", "UninstallString"),
            "\"" + In("Setup.exe") + "\" uninstall");
  // The [Go2] Erase call makes this file again before the files go.
  fs::remove(Unix(In("marker.dll.called")));

  StartSetup("uninstall", kFolder);
  ASSERT_TRUE(WaitSetup(90)) << "the uninstall did not finish by itself";
  // The end of the started process isn't the end of the work: the folder goes afterwards, so it is
  // polled for instead of checked once.
  EXPECT_TRUE(GoneWithin(kFolder, 20)) << "the installer's folder stayed";
  // The remove process deletes its batch file last: only then is drive C as it will stay.
  EXPECT_TRUE(GoneWithin("C:\\delus.bat", 30)) << "the remove process did not finish";

  for (const char* key : {"HKCR\\.kelgone", "HKCR\\KelGone.Map", "HKCR\\KelGone.Forced", "HKCU\\Software\\KelGone",
                          "HKLM\\Software\\KelGone", "HKCU\\Software\\KelMaker", "HKLM\\Software\\KelMaker",
                          "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KelGone"})
    EXPECT_FALSE(RegKeyExists(key)) << key;
  EXPECT_EQ(RegTyped("HKCR\\.kelforced", ""), ownerBefore);
  // RegTyped returns an empty string for a value that doesn't exist, so this expects that no saved
  // copy of the old type is left under the extension.
  EXPECT_EQ(RegTyped("HKCR\\.kelforced", "Old Name"), "");
  // From here on the prefix is read from the Unix side, so no Wine process may still be changing
  // its registry files or drive C.
  StopWine();
  const std::string registry = RegistryText();
  // Searching the whole text also finds traces under keys that the list above doesn't name.
  for (const char* name : {"kelgone", "kelmaker", "kel gone"}) EXPECT_EQ(registry.find(name), std::string::npos) << name;

  std::set<std::string> after = DriveC(), added, lost;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(lost, lost.end()));
  // The message after << is evaluated only when the expectation fails, so begin() isn't
  // dereferenced on an empty set.
  EXPECT_TRUE(added.empty()) << *added.begin();
  EXPECT_TRUE(lost.empty()) << *lost.begin();
  EXPECT_FALSE(Exists("C:\\delus.bat"));

  const std::set<std::string> trash = Trash();
  for (const char* name : {"kel.exe", "top.txt", "deep.dat", "marker.dll", "marker.dll.called", "Setup.ini"})
    EXPECT_TRUE(trash.count(name)) << name << " is not in the trash";
}

// Adds a file of the user's to the installed folder, so that the folder can't be emptied and the
// uninstall has something to report in a box.
class LeftoverTest : public UninstallTest {
 protected:
  // The lines in del go directly below the [Del] header. notes.txt is written after the
  // installation, so it isn't one of the installed files. Returns the text of the box after
  // closing it with OK; if no box comes, Dump yields nothing and the caller's comparison fails
  // too. Set locale_ and caption_ before the call, since the programs take their locale at the
  // start.
  std::string Uninstall(const std::string& del, const std::string& folder = kFolder) {
    Install(Replaced(kProduct, {{"[Del]\n", "[Del]\n" + del}}));
    WriteFile(folder + "\\notes.txt", "mine");
    StartSetup("uninstall", folder);
    std::string text = MessageText(Dump(caption_, IDOK, 90));
    EXPECT_TRUE(Click(caption_, IDOK, IDOK));
    return text;
  }
  // The default fits the Japanese locale; a test that runs in English replaces it.
  std::string caption_ = "ファイル・フォルダの削除";
};

TEST_F(LeftoverTest, UserFileIsListedAsNotDeleted) {
  locale_ = "ja_JP.UTF-8";
  // The dump writes a line break as \n and a backslash as two, and the C++ literal doubles both
  // again. The box names the folder that stays, not the user's file in it.
  EXPECT_EQ(Uninstall("ShowError=1\n"), "次のものは削除されませんでした．\\n\\nC:\\\\Program Files\\\\KelGone\\n");
  ASSERT_TRUE(WaitSetup(60));
  // Only the user's file stays once the installer has removed itself.
  for (int i = 0; i < 80 && Exists(In("Setup.exe")); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(List(kFolder), std::vector<std::string>{"notes.txt"});
}

// Two boxes come one after the other: the list, which Uninstall closes, and then the question
// about the reboot. Answering No leaves the restart to the test, which plays it with wineboot.
TEST_F(LeftoverTest, WithRebootTheInstallerGoesAtTheNextStartAndTheUserFileStays) {
  caption_ = "Delete files and folders";
  EXPECT_EQ(Uninstall("Reboot=1\n"), "These will delete after reboot.\\n\\nC:\\\\Program Files\\\\KelGone\\n");
  std::string question = MessageText(Dump("Kel Gone", IDNO, 60));
  EXPECT_EQ(question, "Some files will delete\\nafter reboot.\\n\\nReboot now?");
  // Read while the question holds the session open: Wine carries the
  // deletions out when its next session starts.
  auto pending = RegQuery("HKLM\\System\\CurrentControlSet\\Control\\Session Manager", "PendingFileRenameOperations");
  EXPECT_TRUE(pending);
  // value_or keeps a missing value from being dereferenced after the non-fatal check above has
  // failed.
  for (const char* name : {"Setup.exe", "Setup.ini"})
    EXPECT_NE(pending.value_or("").find(In(name)), std::string::npos) << pending.value_or("");
  EXPECT_TRUE(Exists(In("Setup.exe")));
  ASSERT_TRUE(Click("Kel Gone", IDNO, IDNO));
  ASSERT_TRUE(WaitSetup(60));

  // The running session has to end first, so that wineboot begins a new one. The second stop waits
  // until that session is over before the folder is listed.
  StopWine();
  ASSERT_EQ(Wine({"wineboot", "-r"}).status, 0);
  StopWine();
  EXPECT_EQ(List(kFolder), std::vector<std::string>{"notes.txt"});
}

// The two logs differ in case to show that the pattern ignores it, and kept.log is a folder to
// show that a matching name alone isn't enough. data stays because of inner.log, and the root
// because of data and kept.log; data\maps is emptied and so isn't listed.
TEST_F(UninstallTest, ForceDeletesReadOnlyFilesAndDelPatternsTakeFilesOnly) {
  Install(Replaced(kProduct, {{"0=*.called\n", "0=*.called\n1=*.log\nForce=1\nShowError=1\n"}}));
  ASSERT_EQ(Wine({"attrib", "+r", In("data\\top.txt")}).status, 0);
  WriteFile(In("a.log"), "");
  WriteFile(In("B.LOG"), "");
  fs::create_directories(Unix(In("kept.log")));
  WriteFile(In("data\\inner.log"), "");  // the pattern is not recursive

  StartSetup("uninstall", kFolder);
  // With ShowError a leftover would hold the uninstall in a box.
  EXPECT_TRUE(WaitWindow("Delete files and folders", IDOK, 30)) << "the folder and the inner log are left";
  std::string text = MessageText(Dump("Delete files and folders", IDOK, 5));
  EXPECT_EQ(text, "Could not delete these...\\n\\nC:\\\\Program Files\\\\KelGone\\\\data\\n"
                  "C:\\\\Program Files\\\\KelGone\\n");
  ASSERT_TRUE(Click("Delete files and folders", IDOK, IDOK));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_FALSE(Exists(In("data\\top.txt")));
  EXPECT_FALSE(Exists(In("a.log")));
  EXPECT_FALSE(Exists(In("B.LOG")));
  EXPECT_TRUE(Exists(In("kept.log")));
}

// Blanks, ampersand, parentheses and caret mean something to cmd. The two neighbours are what a
// badly quoted path would hit: C:\Kel is the name cut at its first blank, and the other begins
// with the whole name.
TEST_F(UninstallTest, FolderWithBlanksAndAmpersandGoesWholeAndNothingBesideIt) {
  const std::string folder = "C:\\Kel & Co (x86) ^1";
  const std::string neighbour = "C:\\Kel & Co (x86) ^1 old";
  WriteFile(neighbour + "\\Setup.exe", "not ours");
  WriteFile("C:\\Kel\\keep.txt", "not ours");
  const std::set<std::string> before = DriveC();
  // The second pair searches for "Auto=1\n0=" because "Auto=1\n" alone would first match the line
  // in [Setup]. ShowError makes any leftover hold the uninstall in a box, which WaitSetup then
  // sees as a timeout.
  Install(Replaced(kProduct, {{"Name=%programs%\\KelGone\n", "Name=Kel & Co (x86) ^1\n"},
                              {"Auto=1\n0=", "Auto=1\nShowError=1\n0="}}));
  ASSERT_TRUE(Exists(folder + "\\data\\maps\\deep.dat"));
  // A log whose files are gone already: nothing to report.
  for (const char* name : {"kel.exe", "data\\top.txt", "data\\maps\\deep.dat"}) fs::remove(Unix(folder + "\\" + name));

  StartSetup("uninstall", folder);
  ASSERT_TRUE(WaitSetup(90)) << "a box held the uninstall";
  EXPECT_TRUE(GoneWithin(folder, 20));
  // The remove process deletes its batch file last: only then is drive C as it will stay.
  EXPECT_TRUE(GoneWithin("C:\\delus.bat", 30)) << "the remove process did not finish";
  StopWine();
  std::set<std::string> after = DriveC(), added, lost;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::inserter(added, added.end()));
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(lost, lost.end()));
  EXPECT_TRUE(added.empty()) << *added.begin();
  EXPECT_TRUE(lost.empty()) << *lost.begin();
  // The snapshots compare names and not contents, so the neighbour's file is read as well.
  EXPECT_EQ(ReadFile(neighbour + "\\Setup.exe"), "not ours");
}

// cmd can expand text between exclamation marks, so for this name no batch file is expected: the
// folder must still be there after the wait and go when the next session starts.
TEST_F(UninstallTest, AFolderCmdWouldNotTakeLiterallyIsLeftToTheNextStart) {
  const std::string folder = "C:\\Kel!Gone!";
  Install(Replaced(kProduct, {{"Name=%programs%\\KelGone\n", "Name=Kel!Gone!\n"}}));
  ASSERT_TRUE(Exists(folder + "\\Setup.exe"));
  // A package folder is no finished uninstall: "remove" there deletes nothing.
  StartSetup("remove");
  StartSetup("uninstall", folder);
  ASSERT_TRUE(WaitSetup(90));
  // A batch file would have removed it within a few seconds, as in the tests above.
  std::this_thread::sleep_for(std::chrono::seconds(12));
  EXPECT_TRUE(Exists("C:\\pkg\\Setup.exe"));
  EXPECT_TRUE(Exists(folder + "\\Setup.exe"));
  EXPECT_FALSE(Exists("C:\\delus.bat"));

  // Wine carries out the scheduled deletions when its next session starts.
  StopWine();
  ASSERT_EQ(Wine({"wineboot", "-r"}).status, 0);
  StopWine();
  EXPECT_FALSE(Exists(folder));
  EXPECT_TRUE(Exists("C:\\pkg\\Setup.exe"));
}

}  // namespace
}  // namespace setup::wine::uninstall_test
