// Files held open by another program: the failure dialog, the failure list
// and copies that wait for the next system start.
#include <algorithm>

#include "core/resource_ids.h"
#include "wine/wine_harness.h"

namespace setup::wine::copy_failure_test {
namespace {

// The log is read here when an installation was stopped, and from kInstalled after one that
// finished.
constexpr char kPkg[] = "C:\\pkg\\Setup.ini";
// Window styles of the system's headers, which these tests, running on the host, do not read.
constexpr int kEsReadOnly = 0x0800, kBsTypeMask = 0x000F, kBsDefPushButton = 0x0001;
constexpr char kInstalled[] = "C:\\TestApp\\Setup.ini";

// In these tests Question=1 brings up the failure dialog for a held file, while Question=0 with
// Reboot=1 leaves the copy for the next start without asking.
std::string Package(int question, int reboot) {
  return "[Setup]\nName=Test App\nAuto=1\n[Root]\nName=TestApp\n[CopyFile]\nQuestion=" +
         std::to_string(question) + "\nReboot=" + std::to_string(reboot) + "\n0=a.txt\n1=b.txt\n";
}

// These texts differ from the "old" written beforehand, so the contents tell whether a file was
// replaced.
const std::map<std::string, std::string> kFiles = {{"a.txt", "new a"}, {"b.txt", "new b"}};

// InstallOver sets up two outdated files, holds some of them open and starts the installer; the
// tests then answer its dialogs and read the files and the log.
class CopyFailureTest : public WineTest {
 protected:
  void InstallOver(int question, int reboot, std::vector<std::string> held) {
    MakePackage(Package(question, reboot), kFiles);
    for (const auto& name : {"a.txt", "b.txt"}) {
      WriteFile(std::string("C:\\TestApp\\") + name, "old");
      Touch(std::string("C:\\TestApp\\") + name, -3600);  // older than the package
    }
    // Held last, since a file that is already held might refuse the writing and touching above,
    // but before the start, so that the first attempt to copy it fails.
    for (const auto& name : held) Hold("C:\\TestApp\\" + name);
    StartSetup();
  }
  // A copy waiting for the restart lies beside its target under a name that begins with RBT.
  std::vector<std::string> RestartCopies() {
    std::vector<std::string> out;
    for (const auto& name : List("C:\\TestApp"))
      if (name.rfind("RBT", 0) == 0) out.push_back(name);
    return out;
  }
  // The No button tells this box from other windows with the same title. The box stays open, so
  // the caller has to answer it.
  std::string RebootQuestion() {
    std::string dump = Dump("Test App", IDNO, 90);
    return MessageText(dump);
  }
};

TEST_F(CopyFailureTest, HeldFileIsReplacedAtTheNextStart) {
  InstallOver(0, 1, {"a.txt"});
  EXPECT_EQ(RebootQuestion(), "Some files will be enabled\\nafter reboot.\\n\\nReboot now?");
  ASSERT_TRUE(Click("Test App", IDNO, IDNO));
  ASSERT_TRUE(WaitSetup(60));

  auto temps = RestartCopies();
  // Only a.txt is held; b.txt must be replaced directly, without a waiting copy.
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(ReadFile("C:\\TestApp\\" + temps[0]), "new a");
  // Windows keeps the renames to be done at the next start in this value.
  auto pending = RegQuery("HKLM\\System\\CurrentControlSet\\Control\\Session Manager",
                          "PendingFileRenameOperations");
  ASSERT_TRUE(pending);
  EXPECT_NE(pending->find(temps[0]), std::string::npos) << *pending;
  // The log names the final target, not the RBT file, although a.txt still has its old contents at
  // this point.
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "0"), "C:\\TestApp\\a.txt");
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "1"), "C:\\TestApp\\b.txt");
  EXPECT_EQ(ReadFile("C:\\TestApp\\a.txt"), "old");

  // The hold must end before the restart, or the waiting rename would meet the same obstacle.
  // wineboot -r then plays the restart that carries it out.
  Release();
  StopWine();
  ASSERT_EQ(Wine({"wineboot", "-r"}).status, 0);
  StopWine();
  EXPECT_EQ(ReadFile("C:\\TestApp\\a.txt"), "new a");
  EXPECT_TRUE(RestartCopies().empty());
}

TEST_F(CopyFailureTest, RetryAfterReleaseSucceedsOnce) {
  InstallOver(1, 0, {"a.txt"});
  // The title is matched with "*" because this dialog is titled with the path of the failed file;
  // the Retry button identifies it.
  std::string dialog = Dump("*", IDC_FAIL_RETRY, 60);
  ASSERT_FALSE(dialog.empty()) << "no copy-failure dialog";
  EXPECT_NE(dialog.find("title=C:\\\\TestApp\\\\a.txt"), std::string::npos) << dialog;
  EXPECT_FALSE(Field(ControlLine(dialog, IDC_FAIL_ERROR), "text").empty());
  EXPECT_EQ(Field(ControlLine(dialog, IDC_FAIL_REBOOT_ALL), "text"), "after all");

  Release();
  ASSERT_TRUE(Click("*", IDC_FAIL_RETRY, IDC_FAIL_RETRY));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_EQ(ReadFile("C:\\TestApp\\a.txt"), "new a");
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "0"), "C:\\TestApp\\a.txt");
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "1"), "C:\\TestApp\\b.txt");
  // A file that succeeds on the second attempt is logged once: two files, two entries.
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "Count"), "2");
  EXPECT_FALSE(Exists("C:\\pkg\\%error.lst"));
}

TEST_F(CopyFailureTest, AfterAllSendsEveryLaterFailureToRestartCopy) {
  InstallOver(1, 0, {"a.txt", "b.txt"});
  ASSERT_TRUE(Click("*", IDC_FAIL_RETRY, IDC_FAIL_REBOOT_ALL, 60));
  EXPECT_EQ(RebootQuestion(), "Some files will be enabled\\nafter reboot.\\n\\nReboot now?");
  // No waiting is needed: the reboot question is already up, so the copying is over.
  EXPECT_FALSE(WaitWindow("*", IDC_FAIL_RETRY, 0)) << "asked again for the second file";
  ASSERT_TRUE(Click("Test App", IDNO, IDNO));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_EQ(RestartCopies().size(), 2u);
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "Count"), "2");
}

TEST_F(CopyFailureTest, GiveUpListsTheFileAndGoesOn) {
  InstallOver(1, 0, {"a.txt"});
  ASSERT_TRUE(Click("*", IDC_FAIL_RETRY, IDC_FAIL_GIVEUP_THIS, 60));
  std::string list = Dump("Could not copy these...", IDC_END_README, 60);
  EXPECT_NE(Field(ControlLine(list, IDC_README_TEXT), "text")
                .find("C:\\\\pkg\\\\a.txt\\r\\n-->C:\\\\TestApp\\\\a.txt\\r\\n\\r\\n"),
            std::string::npos)
      << list;
  EXPECT_EQ(Field(ControlLine(list, IDC_END_README), "text"), "&Continue");
  // A list to read: Return goes on instead of writing into it.
  EXPECT_TRUE(IntField(ControlLine(list, IDC_README_TEXT), "style") & kEsReadOnly) << list;
  EXPECT_EQ(IntField(ControlLine(list, IDC_END_README), "style") & kBsTypeMask, kBsDefPushButton) << list;
  ASSERT_EQ(Driver({"key", "Could not copy these...", std::to_string(IDC_END_README), "13"}).status, 0);
  EXPECT_TRUE(Gone("Could not copy these...", IDC_END_README)) << "Return left the list open";
  ASSERT_TRUE(WaitSetup(60));
  // The given-up a.txt takes no number, so b.txt is entry 0.
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "0"), "C:\\TestApp\\b.txt");
  EXPECT_EQ(Ini(kInstalled, "CopiedFile", "Count"), "1");
  auto errors = ReadFile("C:\\pkg\\%error.lst");
  ASSERT_TRUE(errors);
  // The file holds real line breaks and single backslashes, unlike the escaped text of the window
  // above.
  EXPECT_NE(errors->find("C:\\pkg\\a.txt\r\n-->C:\\TestApp\\a.txt\r\n\r\n"), std::string::npos);
  EXPECT_NE(errors->find("\r\n----------------\r\n"), std::string::npos);
}

TEST_F(CopyFailureTest, StopInstallEndsWithoutCountOrUninstallEntry) {
  // Holding the second file lets a.txt be copied first, so the stop comes in the middle of the
  // work.
  InstallOver(1, 0, {"b.txt"});
  ASSERT_TRUE(Click("*", IDC_FAIL_RETRY, IDC_FAIL_STOP, 60));
  std::string box = Dump("Copy files", 0, 30);
  EXPECT_EQ(MessageText(box), "Aborted by user.\\r\\n\\r\\nStop install too.") << box;
  // The box's only button may answer to either id; the second click is tried only if the first
  // fails.
  ASSERT_TRUE(Click("Copy files", IDOK, IDOK) || Click("Copy files", IDCANCEL, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
  EXPECT_EQ(Ini(kPkg, "CopiedFile", "0"), "C:\\TestApp\\a.txt");  // copied before the stop
  // The entry for a.txt without a count is the mark of an installation that did not finish.
  EXPECT_EQ(Ini(kPkg, "CopiedFile", "Count"), std::nullopt);
  EXPECT_FALSE(Exists("C:\\TestApp\\Setup.exe"));
  EXPECT_EQ(RegQuery("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TestApp",
                     "DisplayName"),
            std::nullopt);
}

}  // namespace
}  // namespace setup::wine::copy_failure_test
