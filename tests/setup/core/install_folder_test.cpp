/*
 * Follows an install folder through its string handling: the script's proposal, the name added
 * after browsing, the command line stored for uninstalling, and the checks that refuse a folder.
 * The functions are called with literal paths and their results compared exactly. Just the
 * proposal needs a FakeSystem, and no test touches a file.
 */
#include <gtest/gtest.h>

#include "core/fake_platform.h"
#include "core/install_folder.h"
#include "core/text.h"

namespace setup::install_folder_test {
namespace {

// "%temp%" is not a known prefix, so it is kept as an ordinary relative name below the drive.
TEST(InstallFolder, Proposal) {
  testing::FakeSystem sys;
  EXPECT_EQ(ProposeFolder(sys, "%programs%\\Kel"), "C:\\Program Files\\Kel");
  EXPECT_EQ(ProposeFolder(sys, "%windows%\\Kel"), "C:\\WINDOWS\\Kel");
  EXPECT_EQ(ProposeFolder(sys, "Kel"), "C:\\Kel");
  EXPECT_EQ(ProposeFolder(sys, "%temp%\\Kel"), "C:\\%temp%\\Kel");
  // A root already ends in a backslash; joining must not give "D:\\\\Kel".
  sys.programFiles = "D:\\";
  EXPECT_EQ(ProposeFolder(sys, "%programs%\\Kel"), "D:\\Kel");
  // Without a program folder the Windows folder takes its place, and the prefix matches in
  // capitals too.
  sys.programFiles.reset();
  EXPECT_EQ(ProposeFolder(sys, "%PROGRAMS%\\Kel"), "C:\\WINDOWS\\Kel");
}

// The second case is a user picking the finished folder again, which must not nest it.
TEST(InstallFolder, BrowserAppendsTheNameOnce) {
  EXPECT_EQ(AppendNameUnlessPresent("D:\\Tools", "Kel"), "D:\\Tools\\Kel");
  EXPECT_EQ(AppendNameUnlessPresent("D:\\Tools\\Kel", "Kel"), "D:\\Tools\\Kel");
  EXPECT_EQ(AppendNameUnlessPresent("D:\\", "Kel"), "D:\\Kel");
  // Only the first occurrence counts.
  EXPECT_EQ(AppendNameUnlessPresent("D:\\Kel\\Kel", "Kel"), "D:\\Kel\\Kel\\Kel");
}

// The quotes keep a path with spaces in one piece. Reading back also accepts a command without
// them.
TEST(InstallFolder, UninstallString) {
  EXPECT_EQ(MakeUninstallString("C:\\Program Files\\Kel", false),
            "\"C:\\Program Files\\Kel\\Setup.exe\"");
  EXPECT_EQ(MakeUninstallString("C:\\Kel\\", true), "\"C:\\Kel\\Setup.exe\" uninstall");
  EXPECT_EQ(FolderOfUninstallString("\"C:\\Program Files\\Kel\\Setup.exe\" uninstall"),
            "C:\\Program Files\\Kel");
  EXPECT_EQ(FolderOfUninstallString("C:\\Kel\\Setup.exe uninstall"), "C:\\Kel");
}

// "C:Kel" depends on the current folder of the drive and "\\Kel" on the current drive, so both are
// refused. A network path needs server and share.
TEST(InstallFolder, OnlyFullPathsCanBeInstalledTo) {
  struct Case {
    const char* folder;
    bool absolute;
  } cases[] = {
      {"C:\\Kel", true}, {"d:\\", true}, {"\\\\server\\share", true}, {"\\\\server\\share\\Kel", true},
      {"", false}, {"Kel", false}, {"Kel\\Maps", false}, {"C:Kel", false}, {"\\Kel", false},
      {"\\\\server", false}, {"\\\\server\\", false}, {"%temp%\\Kel", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAbsoluteFolder(c.folder), c.absolute) << c.folder;
}

TEST(InstallFolder, DriveRootHasNoNameToRegister) {
  EXPECT_EQ(LastComponent("C:\\"), "");
  EXPECT_EQ(LastComponent("C:"), "");
  EXPECT_EQ(LastComponent("C:\\Kel\\"), "Kel");
}

}  // namespace
// The missing name is reported first, even for a usable folder. System folders match regardless of
// case and a trailing backslash, but folders below them are allowed.
TEST(InstallFolderTest, RefusesNoRootDrivesAndSystemFolders) {
  const std::vector<std::string> system = {"C:\\WINDOWS", "C:\\Program Files"};
  EXPECT_EQ(InstallFolderRefusal("C:\\Kel", false, system, false),
            "The setup script names no folder to install to ([Root] Name).\r\n\r\nNothing is installed.");
  EXPECT_EQ(InstallFolderRefusal("C:\\", true, system, false),
            "Cannot install into a drive or a system folder.\r\n\r\nC:\\");
  EXPECT_EQ(InstallFolderRefusal("c:\\program files\\", true, system, true),
            "ドライブやシステムのフォルダにはインストールできません．\r\n\r\nc:\\program files\\");
  EXPECT_TRUE(InstallFolderRefusal("relative", true, system, false));
  EXPECT_EQ(InstallFolderRefusal("C:\\Program Files\\Kel", true, system, false), std::nullopt);
}

}  // namespace setup::install_folder_test
