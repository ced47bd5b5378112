// Installing a package without clicks, reinstalling over it, and the logs.
#include "wine/wine_harness.h"

namespace setup::wine::install_test {
namespace {

// The key ends with the last part of the root name, not with the application's Name.
constexpr char kUninstall[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TestApp";
constexpr char kFolder[] = "C:\\Program Files\\TestApp";

// The signs before the file names are under test: "!" copies without logging, "&" leaves an
// existing file alone, "?" replaces it, both of the latter without a question. The directory
// numbers start at 1 and the file numbers at 0, while the logs written by setup count from 0.
const char kPackage[] =
    "[Setup]\n"
    "Name=Test App\n"
    "Auto=1\n"
    "[Root]\n"
    "Name=%programs%\\TestApp\n"
    "[MakeDirectory]\n"
    "1=data\n"
    "2=data\\deep\n"
    "[CopyFile]\n"
    "0=a.txt\n"
    "1=data\\b.txt\n"
    "2=!data\\deep\\c.txt\n"
    "3=&keep.txt\n"
    "4=?over.txt\n";

const std::map<std::string, std::string> kFiles = {
    {"a.txt", "alpha"}, {"data\\b.txt", "beta"}, {"data\\deep\\c.txt", "gamma"},
    {"keep.txt", "keep new"}, {"over.txt", "over new"}};

std::string In(const std::string& name) { return std::string(kFolder) + "\\" + name; }

class InstallTest : public WineTest {};

TEST_F(InstallTest, AutoInstallsFilesFoldersLogAndUninstallEntry) {
  MakePackage(kPackage, kFiles);
  StartSetup();
  ASSERT_TRUE(WaitSetup(90)) << "the installer did not finish by itself";

  EXPECT_EQ(ReadFile(In("a.txt")), "alpha");
  EXPECT_EQ(ReadFile(In("data\\b.txt")), "beta");
  EXPECT_EQ(ReadFile(In("data\\deep\\c.txt")), "gamma");
  // Setup copies its own program next to the files although [CopyFile] does not name it; the
  // uninstall entry below starts that copy.
  EXPECT_EQ(ReadFile(In("Setup.exe")), ReadFile("C:\\pkg\\Setup.exe"));

  const std::string installed = In("Setup.ini");
  ASSERT_TRUE(Exists(installed));
  // "Named" holds the full folder, while "Name" is cut to its last part: %programs%\TestApp
  // becomes TestApp.
  EXPECT_EQ(Ini(installed, "Root", "Named"), kFolder);
  EXPECT_EQ(Ini(installed, "Root", "Name"), "TestApp");
  // The root folder is logged first, followed by the script's directories with parents before
  // children. That makes three entries for two [MakeDirectory] lines.
  EXPECT_EQ(Ini(installed, "MakedDirectory", "0"), kFolder);
  EXPECT_EQ(Ini(installed, "MakedDirectory", "1"), In("data"));
  EXPECT_EQ(Ini(installed, "MakedDirectory", "2"), In("data\\deep"));
  EXPECT_EQ(Ini(installed, "MakedDirectory", "Count"), "3");
  const char* logged[] = {"a.txt", "data\\b.txt", "keep.txt", "over.txt"};  // "!" is not logged
  // Log numbers close the gap left by the "!" file: keep.txt is number 3 in the script but 2 in
  // the log, and over.txt moves from 4 to 3.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Ini(installed, "CopiedFile", std::to_string(i)), In(logged[i]));
  EXPECT_EQ(Ini(installed, "CopiedFile", "Count"), "4");
  EXPECT_EQ(Ini(installed, "CopiedFile", "4"), std::nullopt);
  // The package's own script is the author's again: started once more it
  // installs, it does not open as the installation.
  std::string authored;
  // The file on disk has CR LF line ends where kPackage has a bare newline, so the expected text
  // is built with them and the comparison can be byte for byte.
  for (char c : std::string(kPackage)) authored += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ReadFile("C:\\pkg\\Setup.ini"), authored);

  EXPECT_EQ(RegQuery(kUninstall, "DisplayName"), "Test App");
  // The path contains a space, so the command is stored in quotes.
  EXPECT_EQ(RegQuery(kUninstall, "UninstallString"), "\"" + In("Setup.exe") + "\"");
}

TEST_F(InstallTest, ReinstallAsksOnceAndRespectsTheFlags) {
  MakePackage(kPackage, kFiles);
  StartSetup();
  ASSERT_TRUE(WaitSetup(90));

  // A fresh package script over the installed files; two destinations edited since.
  MakePackage(kPackage);
  for (const char* name : {"keep.txt", "over.txt"}) {
    // Both files were installed with the same content the package still offers. Only after this
    // edit can the test tell a kept file from an overwritten one.
    WriteFile(In(name), "edited");
    Touch(In(name), 3600);
  }
  StartSetup();
  // Other windows of this run have the same caption, so the question is recognised by its No
  // button.
  std::string question = Dump("Test App", 7 /* No */, 60);
  ASSERT_FALSE(question.empty()) << "no overwrite question";
  // The id of a message box's text depends on the system: 0xFFFF is tried first, then 100.
  std::string text = Field(ControlLine(question, 0xFFFF).empty() ? ControlLine(question, 100)
                                                                 : ControlLine(question, 0xFFFF),
                           "text");
  // The dump writes control characters as escapes, so a line break is the four characters \r\n
  // here and each backslash of a path is doubled below. The "!" file is listed too, because that
  // sign affects the log and not the question. The "&" and "?" files are missing since they are
  // settled without asking.
  std::string expected = "New file exist...\\r\\n\\r\\n";
  for (const char* name : {"a.txt", "data\\b.txt", "data\\deep\\c.txt"}) {
    std::string path = In(name);
    std::string escaped;
    for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    expected += escaped + "\\r\\n";
  }
  expected += "\\r\\nOverwrite?";
  EXPECT_EQ(text, expected) << question;
  // One No answers for all three listed files.
  ASSERT_TRUE(Click("Test App", 7, 7));
  ASSERT_TRUE(WaitSetup(60));

  EXPECT_EQ(ReadFile(In("keep.txt")), "edited");   // "&": kept without asking
  EXPECT_EQ(ReadFile(In("over.txt")), "over new"); // "?": overwritten without asking
  // This run logged only "over.txt"; the earlier log follows it, merged from the
  // installed script.
  const std::string pkg = In("Setup.ini");
  // The earlier log held a.txt, data\b.txt, keep.txt and over.txt. Put behind the new over.txt,
  // with the duplicate dropped, this gives over.txt, a.txt, data\b.txt, keep.txt and a count of 4,
  // not 5.
  EXPECT_EQ(Ini(pkg, "CopiedFile", "0"), In("over.txt"));
  EXPECT_EQ(Ini(pkg, "CopiedFile", "1"), In("a.txt"));
  EXPECT_EQ(Ini(pkg, "CopiedFile", "Count"), "4");
}

TEST_F(InstallTest, MissingParentIsLoggedFirstAndNothingToCopyStillCounts) {
  MakePackage("[Setup]\nName=Deep\nAuto=1\n[Root]\nName=Outer\\Inner\n");
  StartSetup();
  ASSERT_TRUE(WaitSetup(90));
  const std::string pkg = "C:\\Outer\\Inner\\Setup.ini";
  // Neither folder existed. The outer one is logged before the inner one, the order in which they
  // have to be made.
  EXPECT_EQ(Ini(pkg, "MakedDirectory", "0"), "C:\\Outer");
  EXPECT_EQ(Ini(pkg, "MakedDirectory", "1"), "C:\\Outer\\Inner");
  EXPECT_EQ(Ini(pkg, "MakedDirectory", "Count"), "2");
  // With nothing copied the count is still 1 while entry 0 is absent, so the count alone does not
  // prove that an entry exists.
  EXPECT_EQ(Ini(pkg, "CopiedFile", "Count"), "1");
  EXPECT_EQ(Ini(pkg, "CopiedFile", "0"), std::nullopt);
  EXPECT_TRUE(Exists("C:\\Outer\\Inner\\Setup.ini"));
  EXPECT_EQ(RegQuery("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Inner",
                     "UninstallString"),
            "\"C:\\Outer\\Inner\\Setup.exe\"");
}

TEST_F(InstallTest, ChangedProgramFileWarnsBeforeInstalling) {
  MakePackage("[Setup]\nName=Test App\nAuto=1\n[Root]\nName=TestApp\n");
  std::string exe = *ReadFile("C:\\pkg\\Setup.exe");
  // Flipping one bit keeps the file's length and leaves the program runnable, because Windows does
  // not execute the DOS stub; just the check of the content can notice it.
  exe[0x50] ^= 0x20;  // a letter of the DOS stub's message
  WriteFile("C:\\pkg\\Setup.exe", exe);
  StartSetup();
  // The warning is captioned "Setup" and not with the script's Name, so it is waited for under
  // that title.
  std::string box = Dump("Setup", IDOK, 60);
  std::string line = ControlLine(box, 0xFFFF).empty() ? ControlLine(box, 100) : ControlLine(box, 0xFFFF);
  EXPECT_EQ(Field(line, "text"), "This setup program file has been changed or is damaged.") << box;
  EXPECT_FALSE(Exists("C:\\TestApp"));  // nothing happens before the answer
  ASSERT_TRUE(Click("Setup", IDOK, IDOK));
  ASSERT_TRUE(WaitSetup(90));
  EXPECT_TRUE(Exists("C:\\TestApp\\Setup.ini"));
}

TEST_F(InstallTest, NoUninstallMergesTheLogIntoTheScriptAlreadyThere) {
  MakePackage("[Setup]\nName=Add-on\nAuto=1\nNoUninstall=1\n[Root]\nName=TestApp\n[CopyFile]\n0=a.txt\n"
              "1=b.txt\n",
              {{"a.txt", "alpha"}, {"b.txt", "beta"}});
  // This stands for a main program installed earlier, whose log already names A.TXT. Writing it
  // also creates C:\TestApp before setup runs.
  WriteFile("C:\\TestApp\\Setup.ini",
            "[Setup]\r\nName=Main\r\n[CopiedFile]\r\n0=C:\\TestApp\\main.exe\r\n"
            "1=C:\\TestApp\\A.TXT\r\nCount=2\r\n");
  StartSetup();
  ASSERT_TRUE(WaitSetup(90));
  const std::string installed = "C:\\TestApp\\Setup.ini";
  EXPECT_EQ(Ini(installed, "Setup", "Name"), "Main");
  // The log starts with main.exe and A.TXT. The new a.txt matches the second entry without regard
  // to case, so just b.txt is added, at number 2, and the count goes from 2 to 3.
  EXPECT_EQ(Ini(installed, "CopiedFile", "Count"), "3");  // a.txt was there in other letters
  EXPECT_EQ(Ini(installed, "CopiedFile", "2"), "C:\\TestApp\\b.txt");
  // The root folder is logged although it was already there when setup started.
  EXPECT_EQ(Ini(installed, "MakedDirectory", "0"), "C:\\TestApp");
  // With NoUninstall=1 neither the setup program nor an uninstall entry is left behind; the merged
  // log is the add-on's trace in the main script.
  EXPECT_FALSE(Exists("C:\\TestApp\\Setup.exe"));
  EXPECT_EQ(RegQuery("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TestApp",
                     "DisplayName"),
            std::nullopt);
}

}  // namespace
}  // namespace setup::wine::install_test
