// Scripts with an author's ordinary mistakes: whatever they say, the
// installer touches no file and no registry key it did not make, and a
// clean product leaves nothing behind, not even the folders above its own.
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "core/resource_ids.h"
#include "wine/wine_harness.h"

namespace setup::wine::confinement_test {
namespace {

namespace fs = std::filesystem;

// What is in a but not in b, as one text for a failure message.
std::string Missing(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(only, only.end()));
  std::string out;
  for (const std::string& line : only) out += line + "\n";
  return out;
}

class ConfinementTest : public WineTest {
 protected:
  // The shell sends deleted files to the trash only where the data folder exists, as on a desktop.
  void SetUp() override {
    WineTest::SetUp();
    fs::create_directories(prefix_ + "/xdg");
  }
  // The parts of the registry an installer could reach, both views.
  std::map<std::string, std::set<std::string>> Registry() {
    std::map<std::string, std::set<std::string>> out;
    for (const char* key : {"HKLM\\Software", "HKCU\\Software", "HKCR\\txtfile"}) out[key] = RegSnapshot(key);
    return out;
  }
  void ExpectSameRegistry(const std::map<std::string, std::set<std::string>>& before) {
    for (const auto& [key, lines] : Registry()) {
      ASSERT_FALSE(lines.empty()) << key;
      EXPECT_TRUE(lines == before.at(key)) << key << "\nlost:\n"
                                           << Missing(before.at(key), lines) << "added:\n" << Missing(lines, before.at(key));
    }
  }
  void ExpectSameDrive(const std::set<std::string>& before) {
    const std::set<std::string> after = DriveC();
    EXPECT_TRUE(after == before) << "lost:\n" << Missing(before, after) << "added:\n" << Missing(after, before);
  }
};

// Every mistake at once: paths that climb out of the package and the
// install folder, a file of the system replaced on purpose, an extension
// given a class that exists, registry lines and a settings key naming
// shared keys, and [Del] patterns reaching for everything.
const char kCareless[] =
    "[Setup]\n"
    "Name=Kel Careless\n"
    "Auto=1\n"
    "[Root]\n"
    "Name=%programs%\\KelSoft\\Careless\n"
    "[CopyFile]\n"
    "0=kel.txt\n"
    "1=..\\outside.txt\n"
    "2=?..\\..\\windows\\win.ini\n"
    "3=?%windows%\\kelcareless.ini\n"
    "[Check]\n"
    "Ext=3\n"
    "[Ext0]\n"
    "Ext=.kelbad4\n"
    "Kind=txtfile\n"
    "Icon=kel.txt\n"
    "Verb=open\n"
    "Command=kel.txt \"%1\"\n"
    "[Reg]\n"
    "Make0=HKEY_CURRENT_USER\\Software\\KelShared\\\\New\\#D1\n"
    "Make1=HKEY_CURRENT_USER\\Software\\KelCareless\\Window\\\\Left\\#D10\n"
    "Erase0=HKEY_LOCAL_MACHINE\\Software\n"
    "Erase1=HKEY_CURRENT_USER\\Software\\KelShared\n"
    "Erase2=HKEY_CURRENT_USER\\Software\\KelCareless\n"
    "[Registry]\n"
    "Company=Classes\n"
    "[Del]\n"
    "Auto=1\n"
    "0=*\n"
    "1=..\\*\n"
    "2=..\\..\\*\n";

TEST_F(ConfinementTest, CarelessScriptChangesNothingItDidNotMake) {
  const std::string folder = "C:\\Program Files\\KelSoft\\Careless";
  WriteFile("C:\\outside.txt", "not the package's");
  WriteFile("C:\\Program Files\\canary.txt", "not ours");
  WriteFile("C:\\windows\\kelcareless.ini", "there before");
  WriteFile("C:\\shared.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\KelShared]\r\n\"Old\"=\"theirs\"\r\n\r\n");
  ASSERT_EQ(Wine({"reg", "import", "C:\\shared.reg"}).status, 0);
  fs::remove(Unix("C:\\shared.reg"));
  const std::string winIni = ReadFile("C:\\windows\\win.ini").value_or("");
  const auto registry = Registry();
  const std::set<std::string> drive = DriveC();

  MakePackage(kCareless, {{"kel.txt", "kel"}, {"%windows%\\kelcareless.ini", "replaced"}});
  StartSetup();
  // The paths that climb out are refused into the copy failure list.
  std::string list = Dump("Could not copy these...", IDC_END_README, 90);
  std::string text = Field(ControlLine(list, IDC_README_TEXT), "text");
  EXPECT_NE(text.find("..\\\\outside.txt\\r\\n\\r\\nThe path leads outside"), std::string::npos) << text;
  EXPECT_NE(text.find("..\\\\..\\\\windows\\\\win.ini\\r\\n\\r\\nThe path leads outside"), std::string::npos) << text;
  ASSERT_TRUE(Click("Could not copy these...", IDC_END_README, IDC_END_README));
  ASSERT_TRUE(WaitSetup(90)) << "the installation did not finish";
  EXPECT_EQ(ReadFile(folder + "\\kel.txt"), "kel");
  EXPECT_FALSE(Exists("C:\\Program Files\\KelSoft\\outside.txt"));
  EXPECT_EQ(ReadFile("C:\\windows\\win.ini"), winIni);
  EXPECT_EQ(ReadFile("C:\\windows\\kelcareless.ini"), "replaced");
  EXPECT_EQ(RegTyped("HKCR\\.kelbad4", ""), "REG_SZ txtfile");
  EXPECT_EQ(RegTyped("HKCU\\Software\\KelShared", "New"), "REG_DWORD 0x1");

  StartSetup("uninstall", folder);
  // What the uninstall refused to take is listed: the shared keys and the replaced file.
  std::string box = MessageText(Dump("Delete files and folders", IDOK, 90));
  for (const char* left : {"C:\\\\windows\\\\kelcareless.ini", "HKEY_LOCAL_MACHINE\\\\Software\\n",
                           "HKEY_CURRENT_USER\\\\Software\\\\KelShared\\n", "HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Classes\\n"})
    EXPECT_NE(box.find(left), std::string::npos) << left << " not in " << box;
  EXPECT_EQ(box.find("KelCareless"), std::string::npos) << box;
  ASSERT_TRUE(Click("Delete files and folders", IDOK, IDOK));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_TRUE(GoneWithin("C:\\Program Files\\KelSoft", 20)) << "the made folders stayed";
  // The remove process deletes its batch file last: only then is drive C as it will stay.
  EXPECT_TRUE(GoneWithin("C:\\delus.bat", 30)) << "the remove process did not finish";
  StopWine();

  // The replaced file stays, with what the installation put there.
  EXPECT_EQ(ReadFile("C:\\windows\\kelcareless.ini"), "replaced");
  EXPECT_EQ(ReadFile("C:\\windows\\win.ini"), winIni);
  EXPECT_EQ(ReadFile("C:\\outside.txt"), "not the package's");
  EXPECT_EQ(ReadFile("C:\\Program Files\\canary.txt"), "not ours");
  ExpectSameDrive(drive);
  ExpectSameRegistry(registry);
}

// A product as its author means it, in a folder inside a folder of its own,
// with shortcuts to a document and to its uninstaller.
const char kClean[] =
    "[Setup]\n"
    "Name=Chizucho\n"
    "Auto=1\n"
    "[Root]\n"
    "Name=%programs%\\ChizuSoft\\Chizucho\n"
    "[MakeDirectory]\n"
    "1=doc\n"
    "[CopyFile]\n"
    "0=chizu.txt\n"
    "1=doc\\usage.html\n"
    "[Check]\n"
    "Menu=3\n"
    "[Menu]\n"
    "Name=Chizucho\n"
    "[Menu0]\n"
    "Name=Usage\n"
    "Path=doc\\usage.html\n"
    "[Menu1]\n"
    "Name=Uninstall\n"
    "Path=Setup.exe\n"
    "Arg=uninstall\n"
    "[Del]\n"
    "Auto=1\n"
    "ShowError=1\n";

TEST_F(ConfinementTest, CleanProductLeavesNothingAndNoMessage) {
  const std::string folder = "C:\\Program Files\\ChizuSoft\\Chizucho";
  const auto registry = Registry();
  const std::set<std::string> drive = DriveC();
  MakePackage(kClean, {{"chizu.txt", "chizu"}, {"doc\\usage.html", "<p>usage</p>"}});
  StartSetup();
  ASSERT_TRUE(WaitSetup(90)) << "the installation did not finish";
  const std::string group = ShellFolder("Programs") + "\\Chizucho";
  EXPECT_EQ(Link(group + "\\Usage.lnk")["target"], folder + "\\doc\\usage.html");
  EXPECT_EQ(Link(group + "\\Uninstall.lnk")["target"], folder + "\\Setup.exe");

  StartSetup("uninstall", folder);
  EXPECT_FALSE(WaitWindow("Delete files and folders", IDOK, 20)) << MessageText(Dump("Delete files and folders", IDOK, 1));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_TRUE(GoneWithin("C:\\Program Files\\ChizuSoft", 20)) << "the made parent stayed";
  // The remove process deletes its batch file last: only then is drive C as it will stay.
  EXPECT_TRUE(GoneWithin("C:\\delus.bat", 30)) << "the remove process did not finish";
  StopWine();
  ExpectSameDrive(drive);
  ExpectSameRegistry(registry);
}

}  // namespace
}  // namespace setup::wine::confinement_test
