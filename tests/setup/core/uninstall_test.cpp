/*
 * Checks the uninstaller's core against a fake file system, registry and desktop, so that nothing
 * real is touched. Most tests write a Setup.ini that is both the installer's script and its log,
 * build a context and a removal scope from it, delete, and then ask what is left. The order
 * matters: the scope is built from the context, the context from the parsed script, and leftovers
 * mean something only after the deletion pass. The other tests call single functions with tables
 * of input and expected results: wildcards, registry keys, protected folders, messages and the
 * batch text that removes the installer itself.
 */
#include <gtest/gtest.h>

#include "core/fake_platform.h"
#include "core/uninstall.h"

namespace setup::uninstall_test {
namespace {

using testing::FakeDesktop;
using testing::FakeFileSystem;
using testing::FakeRegistry;
using testing::FakeSystem;

constexpr char kIni[] = "C:\\Kel\\Setup.ini";
constexpr char kPrograms[] = "C:\\Users\\u\\Programs";

// An installation of C:\Kel with a nested data folder, a menu group and a
// library copied to the system folder.
constexpr char kLog[] =
    "[Root]\r\nName=Kel\r\nNamed=C:\\Kel\r\n"
    "[Menu]\r\nName=Kel Maps\r\n"
    "[CopyFile]\r\n0=kel.exe\r\n1=data\\deep\\a.dat\r\n2=%system%\\kelx.dll\r\n"
    "[MakedDirectory]\r\n0=C:\\Kel\r\n1=C:\\Kel\\data\r\n2=C:\\Kel\\data\\deep\r\nCount=3\r\n"
    "[CopiedFile]\r\n0=C:\\Kel\\kel.exe\r\n1=C:\\Kel\\data\\deep\\a.dat\r\n"
    "2=C:\\WINDOWS\\system32\\kelx.dll\r\n3=C:\\WINDOWS\\win.ini\r\n4=C:\\Kel\\..\\Other\\b.txt\r\nCount=5\r\n";

// Holds one fake machine and the objects built over it. A test arranges fs, calls Load and then
// Run. What is put into fs after Load is still seen by the deletion, but changes to the ini need a
// new Load.
class UninstallTest : public ::testing::Test {
 protected:
  // Gives the desktop and the system the same file system as the tests, so a file recycled through
  // the desktop is also gone from fs. It only adds and assigns, so it can run again on a fixture
  // that is already set up, as LeftoverCases does.
  void SetUp() override {
    desktop.fs = &fs;
    sys.fs = &fs;
    desktop.shellFolders = {{"Programs", kPrograms}};
    fs.folders = {"C:\\Kel", "C:\\Kel\\data", "C:\\Kel\\data\\deep", "C:\\WINDOWS", "C:\\WINDOWS\\system32",
                  "C:\\Other", "C:\\Users", "C:\\Users\\u", kPrograms};
    for (const char* f : {"C:\\Kel\\kel.exe", "C:\\Kel\\data\\deep\\a.dat", "C:\\WINDOWS\\system32\\kelx.dll",
                          "C:\\WINDOWS\\win.ini", "C:\\Other\\b.txt", "C:\\Kel\\Setup.exe"})
      fs.Put(f, "x");
  }
  // Builds the three objects in the order of their dependence, and rebuilds all of them on a
  // second call, so that none is left over from an earlier script. The log ends with a line break,
  // so extra can begin directly with a section heading.
  void Load(const std::string& extra, const std::string& log = kLog) {
    fs.Put(kIni, log + extra);
    script.emplace(fs, kIni);
    context.emplace(UninstallContext{*script, fs, sys, desktop, "C:\\Kel\\Setup.exe"});
    scope.emplace(*context);
  }
  // Deletes first and looks afterwards: FindLeftovers reports what still exists, so the other
  // order would list files that are about to go.
  Leftovers Run() {
    DeleteInstalledFiles(*context, *scope);
    return FindLeftovers(*context, *scope);
  }

  FakeFileSystem fs;
  FakeSystem sys;
  FakeDesktop desktop;
  // Optional because they can be built only once the ini is in fs. Declared in the order of
  // dependence, so they are destroyed in reverse and the scope goes before the context and script
  // it was built from.
  std::optional<Script> script;
  std::optional<UninstallContext> context;
  std::optional<RemovalScope> scope;
};

TEST_F(UninstallTest, DeletesInOrderAndKeepsWhatLiesOutsideTheInstallation) {
  fs.Put("C:\\Kel\\run.log", "");
  fs.Put("C:\\Kel\\data\\old.LOG", "");
  // A folder whose name fits *.log, to show that a pattern takes files only. It also keeps C:\Kel
  // from being empty at the end.
  fs.folders.insert("C:\\Kel\\keep.log");
  // Not among the made folders in the log; it goes because [DirRemove] names it.
  fs.folders.insert("C:\\Kel\\extra");
  fs.Put("C:\\Kel\\..\\Other\\b.txt", "x");  // the fake takes paths literally
  Load("[Del]\r\n0=*.log\r\n1=data\\*.log\r\n[DirRemove]\r\n1=extra\r\n");
  Leftovers left = Run();

  // [Del] matches first (files only), then the log from last to first; the
  // entries outside every made folder that the script does not copy stay.
  EXPECT_EQ(desktop.recycled,
            (std::vector<std::string>{"C:\\Kel\\run.log", "C:\\Kel\\data\\old.LOG",
                                      "C:\\WINDOWS\\system32\\kelx.dll", "C:\\Kel\\data\\deep\\a.dat",
                                      "C:\\Kel\\kel.exe"}));
  EXPECT_TRUE(fs.FileExists("C:\\WINDOWS\\win.ini"));
  EXPECT_TRUE(fs.FileExists("C:\\Other\\b.txt"));
  EXPECT_TRUE(fs.FolderExists("C:\\Kel\\keep.log"));
  EXPECT_FALSE(fs.FolderExists("C:\\Kel\\extra"));
  EXPECT_FALSE(fs.FolderExists("C:\\Kel\\data"));
  EXPECT_TRUE(fs.FolderExists("C:\\Kel"));  // the installer removes it itself

  EXPECT_TRUE(left.removable.size() == 1 && left.removable[0] == "C:\\Kel");  // keep.log is still in it
  // The log is read from its last entry to its first here too: entry 4, then entry 3.
  EXPECT_EQ(left.outside, (std::vector<std::string>{"C:\\Kel\\..\\Other\\b.txt", "C:\\WINDOWS\\win.ini"}));
  // Each entry of both lists counts its bytes and one more for the line break: 6+1, 21+1 and 18+1
  // make 48.
  EXPECT_EQ(left.Length(), std::string("C:\\Kel").size() + 1 + std::string("C:\\Kel\\..\\Other\\b.txt").size() +
                               1 + std::string("C:\\WINDOWS\\win.ini").size() + 1);
}

TEST_F(UninstallTest, LeftoverCases) {
  struct Case {
    const char* name;
    // Runs after SetUp and before Load, so it changes the machine as the uninstaller will find it.
    std::function<void(FakeFileSystem&)> arrange;
    std::string extra;
    // Files come first, then the folders that cannot go because something is still in them,
    // deepest first. A locked a.dat gives the file, then deep, data and C:\Kel. A user's own file
    // is not listed itself, only the folder it keeps.
    std::vector<std::string> removable;
  };
  const Case cases[] = {
      {"everything already gone",
       [](FakeFileSystem& fs) {
         for (const char* f : {"C:\\Kel\\kel.exe", "C:\\Kel\\data\\deep\\a.dat", "C:\\WINDOWS\\system32\\kelx.dll"})
           fs.files.erase(f);
       },
       "", {}},
      {"only the installer and dot names remain",
       [](FakeFileSystem& fs) {
         fs.Put("C:\\Kel\\SETUP.INI", "");
         fs.Put("C:\\Kel\\.hidden", "");
       },
       "", {}},
      {"a user file keeps the install folder", [](FakeFileSystem& fs) { fs.Put("C:\\Kel\\notes.txt", ""); }, "",
       {"C:\\Kel"}},
      {"a file in use", [](FakeFileSystem& fs) { fs.locked.insert("C:\\Kel\\data\\deep\\a.dat"); }, "",
       {"C:\\Kel\\data\\deep\\a.dat", "C:\\Kel\\data\\deep", "C:\\Kel\\data", "C:\\Kel"}},
      {"read-only without Force", [](FakeFileSystem& fs) { fs.readOnlyFiles.insert("C:\\Kel\\kel.exe"); }, "",
       {"C:\\Kel\\kel.exe", "C:\\Kel"}},
      {"read-only with Force", [](FakeFileSystem& fs) { fs.readOnlyFiles.insert("C:\\Kel\\kel.exe"); },
       "[Del]\r\nForce=1\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // googletest calls SetUp once for the test, not once for each case, so it is called by hand to
    // refill fs after the reset at the end of the loop.
    SetUp();
    // The log names win.ini, which lies outside the scope. If it still existed it would appear in
    // left.outside, which is expected to be empty in all the cases.
    fs.files.erase("C:\\WINDOWS\\win.ini");
    fs.files.erase("C:\\Other\\b.txt");
    c.arrange(fs);
    Load(c.extra);
    Leftovers left = Run();
    EXPECT_EQ(left.removable, c.removable);
    EXPECT_TRUE(left.outside.empty());
    desktop.recycled.clear();
    // Assigns to the same object, so the pointers to fs held by desktop and sys stay valid.
    fs = FakeFileSystem();
  }
}

// Asks the scope only; nothing is deleted. The log claims to have made a drive root, C:\WINDOWS
// and C:\Users, and those claims must give no right to what is inside them, while the claim to
// C:\Kel does.
TEST_F(UninstallTest, ScopeAllowsMadeFoldersAndCopiedDestinationsOnly) {
  // Replaces kLog entirely. The entry with a leading ! still counts as a copy to
  // C:\WINDOWS\kel.ini, unlike the %del% entry.
  Load("", "[Root]\r\nName=Kel\r\nNamed=C:\\Kel\r\n[Menu]\r\nName=Kel Maps\r\n"
          "[CopyFile]\r\nSelf=pkg\\Setup.exe\r\n0=kel.exe\r\n1=%system%\\kelx.dll\r\n2=!%windows%\\kel.ini\r\n"
          "3=%del%C:\\WINDOWS\\gone.txt\r\n"
          "[MakedDirectory]\r\n0=C:\\Kel\r\n1=C:\\\r\n2=C:\\WINDOWS\r\n3=C:\\Users\r\nCount=4\r\n");
  // Nearly all of these paths are absent from fs: the answer comes from the path, compared without
  // regard to case, and not from whether a file exists.
  const std::pair<const char*, bool> cases[] = {
      {"C:\\Kel\\any\\thing.txt", true},
      {"c:\\kel\\DATA\\x", true},
      {"C:\\Kelvin\\x.txt", false},          // a neighbour with the same beginning
      {"C:\\Kel\\..\\Windows\\x", false},     // climbs out
      {"C:\\Users\\u\\Programs\\Kel Maps\\kel.lnk", true},
      {"C:\\Users\\u\\Programs\\other.lnk", false},
      {"C:\\WINDOWS\\system32\\kelx.dll", true},  // the script copies it
      {"C:\\WINDOWS\\SYSTEM32\\KELX.DLL", true},
      {"C:\\WINDOWS\\kel.ini", true},
      {"C:\\WINDOWS\\gone.txt", false},  // a %del% entry copies nothing
      {"C:\\WINDOWS\\win.ini", false},   // a logged C:\WINDOWS holds the system
      {"C:\\autoexec.bat", false},       // nor is a drive root a made folder
      {"C:\\Users\\u\\file", false},     // nor a parent of a shell folder
      {"C:\\Kel\\Setup.exe", true},
  };
  for (auto [path, allowed] : cases) EXPECT_EQ(scope->Allows(path), allowed) << path;
}

TEST(WildcardTest, MatchesLikeTheShellWithoutShortNames) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"a.log", "*.log", true},    {"A.LOG", "*.log", true},      {"a.logx", "*.log", false},
      {"log", "*.log", false},     {"noext", "*.*", true},        {"a.b.c", "*.c", true},
      {"ab.txt", "a?.txt", true},  {"a.txt", "a?.txt", false},    {"地図.txt", "??.txt", true},
      {"kel.exe", "KEL.EXE", true}, {"xkel.exe", "kel.exe", false}, {"abcabd", "*abd", true},
  };
  for (auto [name, pattern, match] : cases) EXPECT_EQ(MatchesWildcard(name, pattern), match) << name << " " << pattern;
}

TEST(ProductKeysTest, RemovesTheUninstallEntryAndTheCompanyKeysUnderBothRoots) {
  struct Case {
    const char* registry;
    // Not every effect is listed: these are the keys that tell the cases apart.
    std::vector<std::pair<RegRoot, std::string>> gone, kept;
  };
  // The last part comes from Name in [Root]: the third case gives no Name in [Registry], and this
  // entry still goes.
  const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kel";
  const Case cases[] = {
      {"[Registry]\r\nCompany=Maker\r\nName=Kel\r\n",
       {{RegRoot::LocalMachine, entry},
        {RegRoot::CurrentUser, "SOFTWARE\\Maker\\Kel"},
        {RegRoot::LocalMachine, "SOFTWARE\\Maker"}},
       {{RegRoot::CurrentUser, "SOFTWARE\\Maker"}, {RegRoot::CurrentUser, "SOFTWARE\\Maker\\Other"}}},
      {"[Registry]\r\nCompany=Maker\r\n",
       {{RegRoot::CurrentUser, "SOFTWARE\\Maker"}, {RegRoot::LocalMachine, "SOFTWARE\\Maker"}},
       {{RegRoot::CurrentUser, "SOFTWARE"}}},
      // Names that would reach above the product's key remove nothing there.
      {"[Registry]\r\nCompany=\\\r\n", {{RegRoot::LocalMachine, entry}}, {{RegRoot::CurrentUser, "SOFTWARE\\Maker"}}},
      {"[Registry]\r\nCompany=Maker\r\nName=Kel\\\\\r\n", {}, {{RegRoot::CurrentUser, "SOFTWARE\\Maker\\Kel"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry);
    FakeRegistry reg;
    FakeFileSystem fs;
    // Registry and script are made anew for each case, because RemoveProductKeys changes the
    // registry.
    reg.CreateKey(RegRoot::LocalMachine, entry);
    reg.SetString(RegRoot::LocalMachine, entry, "DisplayName", "Kel");
    // A subkey holding a value, so removing Kel has to take the whole tree below it.
    reg.CreateKey(RegRoot::CurrentUser, "SOFTWARE\\Maker\\Kel\\Sub");
    reg.SetString(RegRoot::CurrentUser, "SOFTWARE\\Maker\\Kel\\Sub", "v", "1");
    // A second product of the same company. It keeps SOFTWARE\Maker alive for the current user
    // when only Kel is removed.
    reg.CreateKey(RegRoot::CurrentUser, "SOFTWARE\\Maker\\Other");
    // Here Kel is the only key below Maker, so the company key is empty once Kel is gone and goes
    // too.
    reg.CreateKey(RegRoot::LocalMachine, "SOFTWARE\\Maker\\Kel");
    fs.Put("C:\\s.ini", std::string("[Root]\r\nName=Kel\r\n") + c.registry);
    Script script(fs, "C:\\s.ini");
    RemoveProductKeys(reg, script);
    for (const auto& [root, key] : c.gone) EXPECT_FALSE(reg.KeyExists(root, key)) << key;
    for (const auto& [root, key] : c.kept) EXPECT_TRUE(reg.KeyExists(root, key)) << key;
  }
}

TEST_F(UninstallTest, DelPatternsStayInsideMadeFoldersAndSpareTheInstaller) {
  fs.Put("C:\\Kel\\Setup.ini", "");  // replaced by Load
  fs.Put("C:\\Kel\\notes.txt", "");
  // Gives the fake a folder of this literal name, so that ..\* would find canary.txt if the
  // pattern were followed.
  fs.folders.insert("C:\\Kel\\..");
  fs.Put("C:\\Kel\\..\\canary.txt", "");  // the fake takes paths literally
  // Fits kel.* but lies in no made folder and is not copied by the script, so it must stay.
  fs.Put("C:\\WINDOWS\\kel.ini", "");
  Load("[Del]\r\n0=*\r\n1=..\\*\r\n2=%windows%\\kel.*\r\n");
  Run();
  // The pattern * takes the files directly in C:\Kel and does not descend: a.dat goes later, by
  // its log entry. kel.exe is already gone by then and is not recycled twice. canary.txt and
  // kel.ini are missing from the list, which shows they were spared.
  EXPECT_EQ(desktop.recycled, (std::vector<std::string>{"C:\\Kel\\kel.exe", "C:\\Kel\\notes.txt",
                                                        "C:\\WINDOWS\\system32\\kelx.dll", "C:\\Kel\\data\\deep\\a.dat"}));
  EXPECT_TRUE(fs.FileExists("C:\\Kel\\Setup.exe"));
  EXPECT_TRUE(fs.FileExists(kIni));
}

TEST_F(UninstallTest, ReplacedFilesStayAndAreListed) {
  // The script copies to win.ini, so without the note the uninstall would take it.
  std::string log = kLog;
  // Inserted just before the next heading, so the line still belongs to [CopyFile].
  log.insert(log.find("[MakedDirectory]"), "3=%windows%\\win.ini\r\n");
  Load("[ReplacedFile]\r\n0=C:\\WINDOWS\\win.ini\r\nCount=1\r\n", log);
  Leftovers left = Run();
  EXPECT_TRUE(fs.FileExists("C:\\WINDOWS\\win.ini"));
  // The log's C:\Kel\..\Other\b.txt is not listed, because that literal path was never put into
  // this fs and only what exists is reported.
  EXPECT_EQ(left.outside, (std::vector<std::string>{"C:\\WINDOWS\\win.ini"}));
}

TEST_F(UninstallTest, MadeParentsGoAfterTheInstallerAndACleanUninstallLeavesNothingToList) {
  const std::string log =
      "[Root]\r\nName=Kel\r\nNamed=C:\\Soft\\Kel\r\n[CopyFile]\r\n0=kel.exe\r\n"
      "[MakedDirectory]\r\n0=C:\\Soft\r\n1=C:\\Soft\\Kel\r\n2=C:\\Soft\\Kel\\data\r\nCount=3\r\n"
      "[CopiedFile]\r\n0=C:\\Soft\\Kel\\kel.exe\r\nCount=1\r\n";
  fs.folders.insert({"C:\\Soft", "C:\\Soft\\Kel", "C:\\Soft\\Kel\\data"});
  fs.Put("C:\\Soft\\Kel\\kel.exe", "x");
  fs.Put("C:\\Soft\\Kel\\Setup.exe", "x");
  fs.Put("C:\\Soft\\Kel\\Setup.ini", log);
  // The steps of Load, repeated because Load is tied to C:\Kel.
  script.emplace(fs, "C:\\Soft\\Kel\\Setup.ini");
  context.emplace(UninstallContext{*script, fs, sys, desktop, "C:\\Soft\\Kel\\Setup.exe"});
  scope.emplace(*context);
  Leftovers left = Run();
  // C:\Soft\Kel still holds the installer and its ini, but these do not count as leftovers. The
  // message is printed only if the check fails.
  EXPECT_EQ(left.Length(), 0u) << LeftoverMessage(left, false, false);
  EXPECT_FALSE(fs.FolderExists("C:\\Soft\\Kel\\data"));
  // Only folders above the installer's own: neither C:\Soft\Kel nor data below it is in the list.
  EXPECT_EQ(MadeFoldersAbove(*script, "C:\\Soft\\Kel\\Setup.exe"), std::vector<std::string>{"C:\\Soft"});
  EXPECT_EQ(SelfRemovalBatch("C:\\Soft\\Kel\\Setup.exe", {"C:\\Soft", "C:\\Other", "C:\\"}),
            ":Repeat\r\ndel \"C:\\Soft\\Kel\\Setup.exe\"\r\nif exist \"C:\\Soft\\Kel\\Setup.exe\" goto Repeat\r\n"
            "rmdir \"C:\\Soft\\Kel\"\r\nrmdir \"C:\\Soft\"\r\ndel \"\\delus.bat\"\r\n");

  // A user's file in the parent is reported, and the parent is not scheduled away with it.
  fs.Put("C:\\Soft\\mine.txt", "");
  EXPECT_EQ(FindLeftovers(*context, *scope).removable, std::vector<std::string>{"C:\\Soft"});
}

TEST(ProtectedFolderTest, DrivesSharesAndSystemFoldersAndWhatHoldsThem) {
  // Folders that hold one of these are protected as well: C:\Users is not in the list but contains
  // the desktop folder. A folder below one, such as C:\WINDOWS\Kel, is not. C:\Kel\.. is resolved
  // first and is the drive root.
  const std::vector<std::string> system = {"C:\\WINDOWS", "C:\\Users\\u\\Desktop", "C:\\Program Files"};
  struct Case {
    const char* folder;
    bool protectedFolder;
  } cases[] = {
      {"C:\\", true},          {"C:", true},
      {"D:\\", true},          {"\\\\server\\share", true},
      {"C:\\WINDOWS", true},   {"c:\\windows\\", true},
      {"C:\\Users", true},     {"C:\\Program Files", true},
      {"C:\\Kel\\..", true}, {"C:\\Program Files\\Kel", false},
      {"C:\\WINDOWS\\Kel", false}, {"\\\\server\\share\\Kel", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ProtectedFolder(c.folder, system), c.protectedFolder) << c.folder;
}

TEST(LeftoverMessageTest, HeadingsForScheduledAndKeptEntries) {
  Leftovers left{{"C:\\Kel"}, {"C:\\WINDOWS\\win.ini"}};
  // The second argument says the removable entries are scheduled for the restart, the third
  // chooses Japanese. Without scheduling, both lists share one heading.
  EXPECT_EQ(LeftoverMessage(left, false, true),
            "次のものは削除されませんでした．\n\nC:\\Kel\nC:\\WINDOWS\\win.ini\n");
  // With scheduling, only the removable list goes under the restart heading; the outside list gets
  // its own.
  EXPECT_EQ(LeftoverMessage(left, true, false),
            "These will delete after reboot.\n\nC:\\Kel\n\nCould not delete these...\n\nC:\\WINDOWS\\win.ini\n");
  // An empty list gets no heading.
  EXPECT_EQ(LeftoverMessage({{"C:\\Kel"}, {}}, true, true), "次のものは再起動後に削除されます．\n\nC:\\Kel\n");
}

TEST(SelfRemovalBatchTest, QuotesEveryPathAndRefusesWhatCmdWouldExpand) {
  EXPECT_EQ(SelfRemovalBatch("C:\\Program Files\\Kel\\Setup.exe"),
            ":Repeat\r\n"
            "del \"C:\\Program Files\\Kel\\Setup.exe\"\r\n"
            "if exist \"C:\\Program Files\\Kel\\Setup.exe\" goto Repeat\r\n"
            "rmdir \"C:\\Program Files\\Kel\"\r\n"
            "del \"\\delus.bat\"\r\n");
  // & ^ ( ) are literal inside quotes; % is doubled.
  auto special = SelfRemovalBatch("C:\\A & B (x86) ^1 %PATH%\\Setup.exe");
  // A refused path gives an empty result, so the test must stop here before reading through it.
  ASSERT_TRUE(special);
  // In a batch file %PATH% is expanded even inside quotes, so each % has to be written twice to
  // name the folder literally.
  EXPECT_NE(special->find("rmdir \"C:\\A & B (x86) ^1 %%PATH%%\"\r\n"), std::string::npos);
  // Besides characters that quotes do not tame, this refuses a relative path and an installer
  // directly in a drive root, where the folder to remove would be the root itself.
  for (const char* refused : {"C:\\Kel!x!\\Setup.exe", "Kel\\Setup.exe", "C:\\Setup.exe", "C:\\a\"b\\Setup.exe",
                              "C:\\K\nel\\Setup.exe", "C:\\K*\\Setup.exe"})
    EXPECT_FALSE(SelfRemovalBatch(refused)) << refused;
}

}  // namespace
}  // namespace setup::uninstall_test
