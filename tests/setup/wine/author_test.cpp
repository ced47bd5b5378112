// Scripts as their authors write them: an installed copy that opens with the
// Uninstall box checked, no script at all, folders that cannot be installed
// to, and paths with a variable the installer does not know.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "core/resource_ids.h"
#include "wine/wine_harness.h"

namespace setup::wine::author_test {
namespace {

namespace fs = std::filesystem;

// Parent of the uninstall entries. The tests add the last part of the install folder to it, so
// TestApp is looked for under Uninstall\TestApp.
constexpr char kUninstallRoot[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A test here lays out C:\pkg, starts the installer, steers its windows by title and control id,
// and then reads drive C, the registry and Setup.ini. Texts read from a window arrive escaped: a
// line break is written out as \r\n and a backslash is doubled. Expected window texts therefore
// carry twice the backslashes of expected file contents.
class AuthorTest : public WineTest {
 protected:
  // The window as it is on the screen, kept where SETUP_TEST_SHOTS names a folder.
  void Screenshot(const std::string& title, int id, const std::string& name) {
    const std::string file = "C:\\shots\\" + name + ".bmp";
    std::filesystem::create_directories(Unix("C:\\shots"));
    EXPECT_EQ(Driver({"shot", title, std::to_string(id), file}).status, 0) << name;
    // The picture is taken and its status checked even without the variable; only the copy depends
    // on it. Exists(file) keeps a failed shot from turning into an exception in copy_file.
    if (const char* keep = std::getenv("SETUP_TEST_SHOTS"); keep && Exists(file)) {
      // This folder belongs to the host, so it is used as given, without Unix().
      std::filesystem::create_directories(keep);
      std::filesystem::copy_file(Unix(file), std::string(keep) + "/" + name + ".bmp",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(Unix("C:\\shots"));  // drive C is compared before and after
  }
  // The text of a message box with the title (100 under Wine, 0xFFFF on Windows).
  std::string BoxText(const std::string& title, int& id) {
    // Both ids are tried in turn because the box may carry either. The one found goes back through
    // id, which the caller needs to click the same box away. If no box appears, id keeps its value
    // and the empty result fails the caller's comparison.
    for (int i = 0; i < 60; ++i)
      for (int candidate : {100, 0xFFFF})
        if (WaitWindow(title, candidate, 1)) {
          id = candidate;
          return Field(ControlLine(Dump(title, candidate, 5), candidate), "text");
        }
    return {};
  }
};

TEST_F(AuthorTest, DelCheckedOpensTheInstalledCopyWithUninstallChecked) {
  // The [CopiedFile] count makes the package look like an installed copy, so no installation has
  // to run first.
  MakePackage("[Setup]\nName=Test App\n[Root]\nName=TestApp\n[Check]\nMenu=2\nDesktop=1\n[Del]\nChecked=1\n"
              "[CopiedFile]\nCount=1\n");
  StartSetup();
  ASSERT_TRUE(WaitWindow("Test App", IDC_FOLDER, 60));
  std::string dump;
  // The window can be there before the click has taken effect, so one dump is not enough. After 50
  // pauses of 100 ms, about 5 seconds, the loop just ends and the expectations below fail with the
  // last dump.
  for (int i = 0; i < 50; ++i) {  // the rows are disabled by the posted click
    dump = Dump("Test App", IDC_FOLDER, 5);
    if (Field(ControlLine(dump, IDC_MENU), "enabled") == "0") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(Field(ControlLine(dump, IDC_COPY), "checked"), "1") << dump;
  EXPECT_EQ(Field(ControlLine(dump, IDC_MENU), "enabled"), "0");
  EXPECT_EQ(Field(ControlLine(dump, IDC_DESKTOP), "enabled"), "0");
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
}

TEST_F(AuthorTest, MissingOrEmptyScriptIsReportedAndNothingInstalled) {
  // The package is laid out again in both rounds, and the second then loses its script. Both cases
  // must give the same message.
  for (bool present : {true, false}) {
    MakePackage("");  // an empty script
    if (!present) std::filesystem::remove(Unix("C:\\pkg\\Setup.ini"));
    StartSetup();
    int id = 0;
    // The box is titled "Setup" because no script supplies a product name; where [Setup] Name can
    // be read, the boxes carry that name.
    EXPECT_EQ(BoxText("Setup", id),
              "There is no setup script, or it is empty.\\r\\n\\r\\nC:\\\\pkg\\\\Setup.ini");
    ASSERT_TRUE(Click("Setup", id, IDOK));
    ASSERT_TRUE(WaitSetup(30));
  }
  // An installation that took the drive itself as its folder would put Setup.exe at the top of C:
  // and name its uninstall entry after the drive, "C:".
  EXPECT_FALSE(Exists("C:\\Setup.exe"));
  EXPECT_FALSE(RegKeyExists(std::string(kUninstallRoot) + "\\C:"));
}

TEST_F(AuthorTest, ScriptWithoutAnInstallFolderIsRefusedBeforeCopying) {
  // Without [Root] Name the proposal is the drive itself.
  const std::set<std::string> before = DriveC();
  for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
    // The locale has to be set before the installer starts, since it decides the language of the
    // message. Its first letter then picks the expected text: "ja_JP.UTF-8" gives the Japanese
    // one.
    locale_ = locale;
    const bool japanese = locale_[0] == 'j';
    MakePackage("[Setup]\nName=Root App\nAuto=1\n[CopyFile]\n0=a.txt\n", {{"a.txt", "alpha"}});
    StartSetup();
    int id = 0;
    EXPECT_EQ(BoxText("Root App", id),
              japanese ? "インストールの指示ファイルにインストール先（[Root] Name）がありません．\\r\\n\\r\\nインストールは行いません"
                       : "The setup script names no folder to install to ([Root] Name).\\r\\n\\r\\nNothing is installed.");
    // Taken before the click below, which closes the box.
    Screenshot("Root App", id, japanese ? "no-install-root-ja" : "no-install-root-en");
    ASSERT_TRUE(Click("Root App", id, IDOK));
    ASSERT_TRUE(WaitSetup(60));
    EXPECT_FALSE(Exists("C:\\a.txt"));
    EXPECT_FALSE(Exists("C:\\Setup.exe"));
    // The comparison with the state before the first round also catches stray files that the two
    // checks above do not name.
    EXPECT_EQ(DriveC(), before);
    // The package's script is the log while copying runs, so a missing count shows that no copy
    // was recorded as finished.
    EXPECT_EQ(SystemIni("C:\\pkg\\Setup.ini", "CopiedFile", "Count"), std::nullopt);
  }
}

TEST_F(AuthorTest, DriveOrSystemFolderIsRefusedAsTheInstallFolder) {
  MakePackage("[Setup]\nName=Test App\n[Root]\nName=TestApp\n[CopyFile]\n0=a.txt\n", {{"a.txt", "alpha"}});
  StartSetup();
  ASSERT_TRUE(WaitWindow("Test App", IDC_FOLDER, 60));
  // One dialog serves the three folders: a refusal must lead back to it with the installer still
  // running.
  for (const char* folder : {"C:\\", "C:\\windows", "C:\\Program Files"}) {
    ASSERT_EQ(Driver({"set", "Test App", std::to_string(IDC_FOLDER), folder}).status, 0);
    ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDOK));
    int id = 0;
    // The expected path is escaped by hand: position 2 holds the only backslash, so C:\windows
    // becomes C:\\windows. A folder with a second backslash would need more than this one
    // replacement.
    EXPECT_EQ(BoxText("Test App", id), "Cannot install into a drive or a system folder.\\r\\n\\r\\n" +
                                           std::string(folder).replace(2, 1, "\\\\"))
        << folder;
    if (std::string(folder) == "C:\\") Screenshot("Test App", id, "drive-refused-en");
    ASSERT_TRUE(Click("Test App", id, IDOK));
    // The box has the same title as the dialog. Without this wait the next round could find the
    // old box and read its text.
    ASSERT_EQ(Driver({"gone", "Test App", std::to_string(id), "30"}).status, 0);
  }
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_FALSE(Exists("C:\\a.txt"));
  EXPECT_EQ(SystemIni("C:\\pkg\\Setup.ini", "CopiedFile", "Count"), std::nullopt);
}

TEST_F(AuthorTest, EmptyOrRelativeFolderIsRefused) {
  MakePackage("[Setup]\nName=Test App\n[Root]\nName=TestApp\n[CopyFile]\n0=a.txt\n", {{"a.txt", "alpha"}});
  StartSetup();
  ASSERT_TRUE(WaitWindow("Test App", IDC_FOLDER, 60));
  // The empty text and the path without a drive must meet the same refusal, again in one dialog.
  for (const char* folder : {"", "relative\\TestApp"}) {
    ASSERT_EQ(Driver({"set", "Test App", std::to_string(IDC_FOLDER), folder}).status, 0);
    ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDOK));
    int id = 0;
    EXPECT_EQ(BoxText("Test App", id), "Please give the full path of the folder to install to, starting with its drive.")
        << folder;
    ASSERT_TRUE(Click("Test App", id, IDOK));
    ASSERT_EQ(Driver({"gone", "Test App", std::to_string(id), "30"}).status, 0);
  }
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
  // A refused folder must not be remembered in the script either.
  EXPECT_EQ(SystemIni("C:\\pkg\\Setup.ini", "Root", "Named"), std::nullopt);
  EXPECT_EQ(SystemIni("C:\\pkg\\Setup.ini", "CopiedFile", "Count"), std::nullopt);
  // This is where the relative path would end up if it were resolved against the package folder.
  EXPECT_FALSE(Exists("C:\\pkg\\relative"));
  EXPECT_FALSE(RegKeyExists(std::string(kUninstallRoot) + "\\TestApp"));
}

TEST_F(AuthorTest, UnknownVariableIsListedAndNeitherMadeNorLogged) {
  // The package really holds a file under the literal name %temp%\a.txt. The source is therefore
  // not missing, and the variable alone is the reason for the failure.
  MakePackage("[Setup]\nName=Test App\nAuto=1\n[Root]\nName=TestApp\n[MakeDirectory]\n1=%temp%\\work\n"
              "[CopyFile]\n0=%temp%\\a.txt\n1=b.txt\n",
              {{"%temp%\\a.txt", "alpha"}, {"b.txt", "beta"}});
  StartSetup();
  std::string list = Dump("Could not copy these...", IDC_END_README, 90);
  ASSERT_FALSE(list.empty()) << "no failure list";
  std::string text = Field(ControlLine(list, IDC_README_TEXT), "text");
  // An entry is the path as the script writes it, an empty line and the reason. The folder and the
  // file must both be listed.
  EXPECT_NE(text.find("%temp%\\\\work\\r\\n\\r\\nUnknown variable"), std::string::npos) << text;
  EXPECT_NE(text.find("%temp%\\\\a.txt\\r\\n\\r\\nUnknown variable"), std::string::npos) << text;
  ASSERT_TRUE(Click("Could not copy these...", IDC_END_README, IDC_END_README));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_EQ(ReadFile("C:\\TestApp\\b.txt"), "beta");
  // The whole listing is compared, so a folder or file created under the literal name %temp% would
  // show up here.
  EXPECT_EQ(List("C:\\TestApp"), (std::vector<std::string>{"Setup.exe", "Setup.ini", "b.txt"}));
  EXPECT_FALSE(Exists("C:\\pkg\\%temp%\\work"));
  EXPECT_EQ(SystemIni("C:\\TestApp\\Setup.ini", "CopiedFile", "0"), "C:\\TestApp\\b.txt");
  EXPECT_EQ(SystemIni("C:\\TestApp\\Setup.ini", "CopiedFile", "1"), std::nullopt);
  // The refused %temp%\work is not the directory counted here.
  EXPECT_EQ(SystemIni("C:\\TestApp\\Setup.ini", "MakedDirectory", "Count"), "1");
}

// UTF-16 little-endian bytes of an ASCII-and-BMP text given as UTF-16 code units.
std::string Utf16Le(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    // Low byte first: U+5730 becomes 0x30, 0x57. No byte-order mark is added; the caller puts it
    // in front.
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

TEST_F(AuthorTest, Utf16ScriptIsReadAndWrittenBackInUtf16) {
  const std::u16string script =
      u"[Setup]\r\nName=\u5730\u56F3\u30C6\u30B9\u30C8\r\nAuto=1\r\n[Root]\r\nName=TestApp\r\n"
      u"[CopyFile]\r\n0=a.txt\r\n";
  MakePackage("", {{"a.txt", "alpha"}});
  // Written over the empty script as raw bytes, so the mark FF FE and the encoding are exactly
  // those given here. The zero bytes inside survive because the string carries its length.
  WriteFile("C:\\pkg\\Setup.ini", "\xFF\xFE" + Utf16Le(script));
  StartSetup();
  ASSERT_TRUE(WaitSetup(90));
  const std::string installed = "C:\\TestApp\\Setup.ini";
  // A missing file becomes an empty text and fails the comparison instead of throwing.
  EXPECT_EQ(ReadFile(installed).value_or("").substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(SystemIni(installed, "Setup", "Name"), "\u5730\u56F3\u30C6\u30B9\u30C8");
  EXPECT_EQ(SystemIni(installed, "CopiedFile", "0"), "C:\\TestApp\\a.txt");
  EXPECT_EQ(SystemIni(installed, "CopiedFile", "Count"), "1");
  EXPECT_EQ(ReadFile("C:\\TestApp\\a.txt"), "alpha");
}

TEST_F(AuthorTest, CancelLeavesTheAuthorsLinesByteForByte) {
  // UTF-8 with a byte-order mark, LF line ends, blanks around "=" and a comment.
  const std::string original =
      "\xEF\xBB\xBF; \xE5\x9C\xB0\xE5\x9B\xB3 sample\n[Setup]\nName = Test App\n[Root]\nName = TestApp\n"
      "[Check]\nDesktop=1\n";
  MakePackage("");
  // Written as raw bytes, because the final comparison is with this very text plus the lines added
  // on cancelling. A lost mark, "Name=Test App" without its blanks, or LF turned into CRLF would
  // each fail it.
  WriteFile("C:\\pkg\\Setup.ini", original);
  StartSetup();
  ASSERT_TRUE(WaitWindow("Test App", IDC_FOLDER, 60));
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
  // Cancelling records an empty menu choice; nothing else changes.
  EXPECT_EQ(ReadFile("C:\\pkg\\Setup.ini"), original + "[Menu]\r\nChange=\r\n");
}

TEST_F(AuthorTest, UndecodableScriptIsReportedAndNeverWritten) {
  // The mark announces UTF-8, but the bytes FF and FE cannot occur in valid UTF-8, so decoding has
  // to fail.
  const std::string original = "\xEF\xBB\xBF[Setup]\nName=Test \xFF\xFE App\nAuto=1\n[Root]\nName=TestApp\n";
  MakePackage("");
  WriteFile("C:\\pkg\\Setup.ini", original);
  StartSetup();
  int id = 0;
  // The Name line is not used although it is there: the title stays "Setup", as with an empty
  // script.
  EXPECT_EQ(BoxText("Setup", id),
            "The setup script cannot be read: its text is not valid in the encoding it is marked with."
            "\\r\\n\\r\\nC:\\\\pkg\\\\Setup.ini");
  ASSERT_TRUE(Click("Setup", id, IDOK));
  ASSERT_TRUE(WaitSetup(30));
  // The comparison covers the whole file, so even the [Menu] lines that cancelling adds would fail
  // it.
  EXPECT_EQ(ReadFile("C:\\pkg\\Setup.ini"), original);
  EXPECT_FALSE(Exists("C:\\TestApp"));
}

TEST_F(AuthorTest, InstallKilledHalfWayLeavesALogNamingEveryCopiedFile) {
  // Enough files that the polling below can catch the installation between its 200th and its last
  // copy.
  constexpr int kFiles = 1500;
  std::string script = "[Setup]\nName=Big\nAuto=1\n[Root]\nName=BigApp\n[CopyFile]\n";
  std::map<std::string, std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    std::string name = "f" + std::to_string(i) + ".txt";
    script += std::to_string(i) + "=" + name + "\n";
    files[name] = std::string(2048, 'x');
  }
  MakePackage(script, files);
  StartSetup();
  // Waits up to 6000 times 20 ms, about two minutes, for 200 files to arrive.
  for (int i = 0; i < 6000 && List("C:\\BigApp").size() < 200; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Wine is stopped as well before anything is read, so the folder and the log no longer change
  // between the two readings.
  KillSetup();
  StopWine();

  const std::vector<std::string> copied = List("C:\\BigApp");
  ASSERT_GE(copied.size(), 200u) << "copying did not get going";
  // Without this bound the test could pass on a finished installation and say nothing about a
  // kill.
  ASSERT_LT(copied.size(), static_cast<size_t>(kFiles)) << "the installation ended before it was killed";
  std::set<std::string> named;
  // Entries are read from 0 up to the first gap, since a killed installation cannot be relied on
  // to have written a count.
  for (int i = 0;; ++i) {
    auto value = Ini("C:\\pkg\\Setup.ini", "CopiedFile", std::to_string(i));
    if (!value) break;
    named.insert(*value);
  }
  // The check runs one way: a copied file must be in the log, while a logged name without its file
  // is allowed.
  for (const std::string& name : copied) EXPECT_TRUE(named.count("C:\\BigApp\\" + name)) << name;
}

TEST_F(AuthorTest, AutoShowsTheDialogWithItsProgress) {
  constexpr int kFiles = 5000;
  std::string script = "[Setup]\nName=Big\nAuto=1\n[Root]\nName=BigApp\n[CopyFile]\n";
  std::map<std::string, std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    script += std::to_string(i) + "=f" + std::to_string(i) + ".txt\n";
    files["f" + std::to_string(i) + ".txt"] = "x";
  }
  MakePackage(script, files);
  StartSetup();
  // Visible while it copies, with the count on its status line.
  std::string status;
  // A dump that comes too early gives an empty or different status, so polling goes on until the
  // total shows.
  for (int i = 0; i < 200 && status.find(" / 5000") == std::string::npos; ++i) {
    std::string dump = Dump("Big", IDC_STATUS, 1);
    status = Field(ControlLine(dump, IDC_STATUS), "text");
  }
  // rfind from position 0 matches only at the start of the text.
  EXPECT_EQ(status.rfind("Copying files... ", 0), 0u) << status;
  EXPECT_NE(status.find(" / 5000"), std::string::npos) << status;
  Screenshot("Big", IDC_STATUS, "auto-progress-en");
  ASSERT_TRUE(WaitSetup(180));
  // The 5000 files plus Setup.exe and Setup.ini, 5002 in all.
  EXPECT_EQ(List("C:\\BigApp").size(), static_cast<size_t>(kFiles + 2));
}

TEST_F(AuthorTest, MissingAgreementIsRefusedWithItsName) {
  for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
    locale_ = locale;
    const bool japanese = locale_[0] == 'j';
    // [Readme] names license.txt, but the file map leaves it out. That gap is the mistake under
    // test.
    MakePackage("[Setup]\nName=Test App\n[Root]\nName=TestApp\n[Go]\nAgree=1\n[Readme]\nFile=license.txt\n"
                "Done=2\n[CopyFile]\n0=a.txt\n",
                {{"a.txt", "alpha"}});
    StartSetup();
    int id = 0;
    EXPECT_EQ(BoxText("Test App", id),
              std::string(japanese ? "使用許諾のファイルがありません．インストールは行いません．"
                                   : "The agreement file is missing. Nothing is installed.") +
                  "\\r\\n\\r\\nlicense.txt");
    Screenshot("Test App", id, japanese ? "agreement-missing-ja" : "agreement-missing-en");
    ASSERT_TRUE(Click("Test App", id, IDOK));
    ASSERT_TRUE(WaitSetup(30)) << "the installer went on";
    EXPECT_FALSE(Exists("C:\\TestApp"));
  }
}

TEST_F(AuthorTest, VersionUpWithARenamedMenuGroupLeavesNoOrphan) {
  fs::create_directories(prefix_ + "/xdg");
  const std::set<std::string> before = DriveC();
  // The name Tools\Kel puts a shortcut into a subfolder of the group, so removing the group has to
  // reach below its top level.
  const std::string v1 =
      "[Setup]\nName=Kel Menu\nAuto=1\n[Root]\nName=%programs%\\KelMenu\n[CopyFile]\n0=a.txt\n[Check]\nMenu=3\n"
      "[Menu]\nName=Kel Old\n[Menu0]\nName=Tools\\Kel\nPath=a.txt\n[Menu1]\nName=Read\nPath=a.txt\n"
      "[Del]\nAuto=1\n";
  MakePackage(v1, {{"a.txt", "alpha"}});
  StartSetup();
  ASSERT_TRUE(WaitSetup(90));
  const std::string programs = ShellFolder("Programs");
  // Proves that the old group was there; otherwise its absence after the second run would mean
  // nothing.
  ASSERT_TRUE(Exists(programs + "\\Kel Old\\Tools\\Kel.lnk"));

  std::string v2 = v1;
  // Only the group name changes, and both names have 7 characters. The install folder stays the
  // same, which makes the second run an update.
  v2.replace(v2.find("Kel Old"), 7, "Kel New");
  MakePackage(v2, {{"a.txt", "alpha 2"}});
  Touch("C:\\pkg\\a.txt", 60);  // newer than the installed one: no question
  StartSetup();
  ASSERT_TRUE(WaitSetup(90));
  EXPECT_FALSE(Exists(programs + "\\Kel Old")) << "the earlier group stayed";
  EXPECT_TRUE(Exists(programs + "\\Kel New\\Tools\\Kel.lnk"));

  // Started from the installed folder, whose Setup.ini holds the log of what to remove.
  StartSetup("uninstall", "C:\\Program Files\\KelMenu");
  ASSERT_TRUE(WaitSetup(90));
  EXPECT_TRUE(GoneWithin("C:\\Program Files\\KelMenu", 20));
  // The remove process deletes its batch file last: only then is drive C as it will stay.
  EXPECT_TRUE(GoneWithin("C:\\delus.bat", 30)) << "the remove process did not finish";
  EXPECT_EQ(DriveC(), before);
}

}  // namespace
}  // namespace setup::wine::author_test
