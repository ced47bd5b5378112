// The main dialog: option rows and the layout collapse, its texts in both
// languages, version-up and installed mode.
#include "core/resource_ids.h"
#include "wine/wine_harness.h"

namespace setup::wine::dialog_test {
namespace {

// The caller's lines land directly under [Check], so check must be empty or end in a newline;
// otherwise the [CopyFile] header would be glued to its last line. With an empty check the section
// stays in the script without keys.
std::string Script(const std::string& check) {
  return "[Setup]\nName=Test App\n[Root]\nName=TestApp\n[Menu]\nName=Test Group\n[Check]\n" + check +
         "[CopyFile]\nSelf=package.zip\n";
}

class DialogTest : public WineTest {
 protected:
  // Opens the main dialog, returns its dump and cancels it.
  std::string OpenAndCancel(const std::string& args = "", const std::string& folder = "C:\\pkg") {
    // The dump is taken before the cancel because the controls are gone afterwards. Waiting for
    // setup to end lets a test rebuild the package and open the dialog again. EXPECT is used here
    // since the fatal ASSERT macros need a function returning void; callers check the returned
    // dump for emptiness instead.
    StartSetup(args, folder);
    std::string dump = Dump("Test App", IDC_FOLDER, 60);
    EXPECT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
    EXPECT_TRUE(WaitSetup(60));
    return dump;
  }
};

int Y(const std::string& dump, int id) { return IntField(ControlLine(dump, id), "y"); }
// Takes "h" from the whole dump rather than from a control's line, which the collapse test uses as
// the height of the window.
int Height(const std::string& dump) { return IntField(dump, "h"); }

TEST_F(DialogTest, RowsCollapseByTheRule) {
  MakePackage(Script("Menu=2\nDesktop=1\nStartup=1\nExt=1\nSend=1\nCopy=1\nDel=2\n"));
  const std::string full = OpenAndCancel();
  ASSERT_FALSE(full.empty());
  // Menu and Desktop are neighbouring rows when everything is shown, so their distance is one row.
  // Measuring it keeps the test independent of font and resolution. A pitch of 0 must stop the
  // test, because the products below would then be 0 for any number of rows.
  const int pitch = Y(full, IDC_DESKTOP) - Y(full, IDC_MENU);
  ASSERT_GT(pitch, 0);
  for (int id : {IDC_MENU, IDC_BROWSE_MENU, IDC_DESKTOP, IDC_STARTUP, IDC_EXT, IDC_SENDTO, IDC_COPY,
                 IDC_DELETE, IDC_PACKAGE_GROUP, IDOK, IDCANCEL})
    EXPECT_TRUE(Visible(full, id)) << id;
  // Menu=2 gives a checked box and Desktop=1 a visible but unchecked one.
  EXPECT_EQ(Field(ControlLine(full, IDC_MENU), "checked"), "1");
  EXPECT_EQ(Field(ControlLine(full, IDC_DESKTOP), "checked"), "0");
  EXPECT_EQ(Field(ControlLine(full, IDC_PACKAGE_GROUP), "text"), "package.zip");
  EXPECT_EQ(Field(ControlLine(full, IDC_STATUS), "text"), "&Folder to install...");
  // The dump doubles backslashes, so this is C:\TestApp: a root name without a drive is placed
  // directly under C:\.
  EXPECT_EQ(Field(ControlLine(full, IDC_FOLDER), "text"), "C:\\\\TestApp");
  EXPECT_EQ(Field(ControlLine(full, IDOK), "text"), "OK");
  EXPECT_NE(full.find("title=Test App"), std::string::npos);

  // rowsShorter counts row pitches against the full dialog and is not the number of options left
  // out. Leaving out all seven keys costs five pitches, and Copy=1 alone brings two of them back.
  // In the last case the value 3 hides a row just as a missing key does, once for Menu and once
  // for Send.
  struct {
    const char* name;
    const char* check;
    int rowsShorter;
  } cases[] = {
      {"every option 0", "", 5},
      {"Copy 1 only", "Copy=1\n", 3},
      {"Menu 3 and Send 3", "Menu=3\nDesktop=1\nStartup=1\nExt=1\nSend=3\nCopy=1\nDel=1\n", 2},
  };
  for (const auto& c : cases) {
    MakePackage(Script(c.check));
    std::string dump = OpenAndCancel();
    ASSERT_FALSE(dump.empty()) << c.name;
    // The window and the buttons at its bottom are moved separately, so both are compared: a right
    // height with an unmoved OK button would still be a broken layout.
    EXPECT_EQ(Height(full) - Height(dump), c.rowsShorter * pitch) << c.name;
    EXPECT_EQ(Y(full, IDOK) - Y(dump, IDOK), c.rowsShorter * pitch) << c.name;
  }

  // The last case in detail: both rows gone, the rows between move up by one.
  EXPECT_TRUE(Visible(full, IDC_SENDTO));
  MakePackage(Script(cases[2].check));
  std::string dump = OpenAndCancel();
  EXPECT_FALSE(Visible(dump, IDC_MENU));
  EXPECT_FALSE(Visible(dump, IDC_BROWSE_MENU));
  EXPECT_FALSE(Visible(dump, IDC_SENDTO));
  // Desktop now stands where Menu was, and Ext where Startup was. Send lies below them, so hiding
  // it does not shift these rows any further.
  EXPECT_EQ(Y(dump, IDC_DESKTOP), Y(full, IDC_MENU));
  EXPECT_EQ(Y(dump, IDC_EXT), Y(full, IDC_STARTUP));
}

TEST_F(DialogTest, JapaneseTextsAndAScriptInTheSystemCodePage) {
  locale_ = "ja_JP.UTF-8";
  // This source holds UTF-8 while the script must be bytes of the Japanese system code page, so it
  // is converted before it is written.
  MakePackage(Utf8ToCp932("[Setup]\nName=地図テスト\n[Root]\nName=%programs%\\地図\n[Check]\nCopy=1\nMenu=1\n"));
  StartSetup();
  std::string dump = Dump("地図テスト", IDC_FOLDER, 60);
  // The caption comes from the script's Name. Finding the window by it already proves that the
  // bytes were decoded correctly.
  ASSERT_TRUE(Click("地図テスト", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_EQ(Field(ControlLine(dump, IDC_FOLDER), "text"), "C:\\\\Program Files\\\\地図");
  EXPECT_EQ(Field(ControlLine(dump, IDC_STATUS), "text"), "(&F)インストール先");
  EXPECT_EQ(Field(ControlLine(dump, IDC_MENU), "text"), "(&M)メニューに登録");
  EXPECT_EQ(Field(ControlLine(dump, IDC_COPY), "text"), "(&P)コピー");
  EXPECT_EQ(Field(ControlLine(dump, IDC_PACKAGE_GROUP), "text"), "インストーラー");
  EXPECT_EQ(Field(ControlLine(dump, IDOK), "text"), "実行");
  EXPECT_EQ(Field(ControlLine(dump, IDCANCEL), "text"), "中止");
  // Written back in the same code page.
  EXPECT_EQ(Ini("C:\\pkg\\Setup.ini", "Root", "Name"), "地図");
  EXPECT_EQ(Ini("C:\\pkg\\Setup.ini", "Setup", "Name"), "地図テスト");
}

TEST_F(DialogTest, VersionUpAndInstalledMode) {
  const std::string script = "[Setup]\nName=Test App\nAuto=1\n[Root]\nName=%programs%\\TestApp\n"
                             "[Check]\nDesktop=2\nCopy=1\n[CopyFile]\n0=a.txt\n";
  MakePackage(script, {{"a.txt", "alpha"}});
  // Auto=1 makes this run finish without a click, leaving an installed copy for the second and
  // third parts of the test.
  StartSetup();
  ASSERT_TRUE(WaitSetup(90));

  // The installed copy opens in installed mode, without starting by itself.
  std::string installed = OpenAndCancel("", "C:\\Program Files\\TestApp");
  ASSERT_FALSE(installed.empty());
  EXPECT_EQ(Field(ControlLine(installed, IDC_STATUS), "text"), "Installed");
  EXPECT_EQ(Field(ControlLine(installed, IDC_COPY), "text"), "Uninstall");
  EXPECT_TRUE(Visible(installed, IDC_COPY));
  EXPECT_EQ(Y(installed, IDC_COPY), Y(installed, IDC_DESKTOP));  // the first visible row
  EXPECT_FALSE(Visible(installed, IDC_PACKAGE_GROUP));
  EXPECT_FALSE(Visible(installed, IDC_BROWSE_FOLDER));
  EXPECT_TRUE(Visible(installed, IDOK));
  const std::string installedIni = "C:\\Program Files\\TestApp\\Setup.ini";
  // The package had Auto=1. The installed script carries 0, which is what keeps the copy from
  // starting by itself when it is opened.
  EXPECT_EQ(Ini(installedIni, "Setup", "Auto"), "0");
  EXPECT_EQ(Ini(installedIni, "Check", "Copy"), "1");

  // The package again: the uninstall entry names the earlier folder.
  MakePackage("[Setup]\nName=Test App\n[Root]\nName=Elsewhere\\TestApp\n[Check]\nDesktop=1\n");
  // The root name now points to Elsewhere\TestApp, but its last part is still TestApp, so the
  // uninstall entry of the first run is found and its folder is offered instead of
  // C:\Elsewhere\TestApp.
  std::string versionUp = OpenAndCancel();
  EXPECT_EQ(Field(ControlLine(versionUp, IDC_STATUS), "text"), "&Folder to version up");
  EXPECT_EQ(Field(ControlLine(versionUp, IDC_FOLDER), "text"), "C:\\\\Program Files\\\\TestApp");
  // The new script says Desktop=1, which alone would give an unchecked box. The check mark can
  // therefore only come from the Desktop=2 kept by the first installation.
  EXPECT_EQ(Field(ControlLine(versionUp, IDC_DESKTOP), "checked"), "1");  // the earlier choice
}

TEST_F(DialogTest, FolderBrowserAppendsTheRootName) {
  MakePackage(Script("Desktop=1\n"));
  // Writing a file creates C:\Tools\TestApp, so both folders entered below exist when the browser
  // opens on them.
  WriteFile("C:\\Tools\\TestApp\\keep.txt", "");
  StartSetup();
  ASSERT_TRUE(WaitWindow("Test App", IDC_FOLDER, 60));
  // The path is put into the edit box first and the browser is then confirmed without selecting
  // anything, so the result depends on the browser starting at the entered folder.
  ASSERT_EQ(Driver({"set", "Test App", std::to_string(IDC_FOLDER), "C:\\Tools"}).status, 0);
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDC_BROWSE_FOLDER));
  std::string browser = Dump("Browse for Folder", IDOK, 30);
  ASSERT_FALSE(browser.empty());
  EXPECT_NE(browser.find("text=Install to..."), std::string::npos) << browser;
  ASSERT_TRUE(Click("Browse for Folder", IDOK, IDOK));
  // The main dialog may fill in its edit box after the browser has closed; reading earlier could
  // still give C:\Tools.
  ASSERT_TRUE(Driver({"gone", "Browse for Folder", std::to_string(IDOK), "30"}).status == 0);
  std::string dump = Dump("Test App", IDC_FOLDER);
  EXPECT_EQ(Field(ControlLine(dump, IDC_FOLDER), "text"), "C:\\\\Tools\\\\TestApp");

  // Chosen again: the name is already at the end and is not added twice.
  ASSERT_EQ(Driver({"set", "Test App", std::to_string(IDC_FOLDER), "C:\\Tools\\TestApp"}).status, 0);
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDC_BROWSE_FOLDER));
  ASSERT_TRUE(Click("Browse for Folder", IDOK, IDOK, 30));
  ASSERT_TRUE(Driver({"gone", "Browse for Folder", std::to_string(IDOK), "30"}).status == 0);
  dump = Dump("Test App", IDC_FOLDER);
  EXPECT_EQ(Field(ControlLine(dump, IDC_FOLDER), "text"), "C:\\\\Tools\\\\TestApp");
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
}

}  // namespace
}  // namespace setup::wine::dialog_test
