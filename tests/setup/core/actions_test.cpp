/*
 * Checks how lines of a script's [Go2] section are split and run, and how a FirstGo program is
 * found and started. The parser tests walk tables of input and expected parts. The RunActions
 * tests write a script into a fake file system, let RunActions work through one stage, and then
 * read what the fake desktop recorded: programs opened, library entries called and message boxes
 * shown. The FirstGo tests skip the script and lay out a folder tree instead, which the desktop
 * sees only after its fs pointer is set.
 */
#include <gtest/gtest.h>

#include "core/actions.h"
#include "core/fake_platform.h"

namespace setup::actions_test {
namespace {

using testing::FakeDesktop;
using testing::FakeFileSystem;
using testing::FakeSystem;

// Only the first two semicolons divide a line. In the third case everything after the second one
// stays in the show part, with its own semicolon: "needs a; or two".
TEST(ActionLineTest, SplitsTargetEntryAndShow) {
  struct Case {
    const char* line;
    const char* target;
    const char* entry;
    const char* show;
  } cases[] = {
      {"prog.exe", "prog.exe", "", ""},
      {"lib.dll;Start", "lib.dll", "Start", ""},
      {"lib.dll;#CheckExist;needs a; or two", "lib.dll", "#CheckExist", "needs a; or two"},
      {"prog.exe;;max", "prog.exe", "", "max"},
  };
  for (const auto& c : cases) {
    ActionLine a = ParseActionLine(c.line);
    EXPECT_EQ(a.target, c.target) << c.line;
    EXPECT_EQ(a.entry, c.entry) << c.line;
    EXPECT_EQ(a.show, c.show) << c.line;
  }
}

// A leading quote makes the program run to the next quote, spaces included; without one it ends at
// the first space.
TEST(ActionLineTest, SplitsProgramAndParameters) {
  struct Case {
    const char* target;
    const char* program;
    const char* parameters;
  } cases[] = {
      {"\"C:\\Program Files\\Kel\\rec.exe\" one two", "C:\\Program Files\\Kel\\rec.exe", "one two"},
      {"\"C:\\Kel\\rec.exe\"", "C:\\Kel\\rec.exe", ""},
      {"\"C:\\Kel\\rec.exe one", "C:\\Kel\\rec.exe one", ""},  // no closing quote: no parameters
      {"C:\\Kel\\rec.exe -a -b", "C:\\Kel\\rec.exe", "-a -b"},
      {"rec.exe", "rec.exe", ""},
  };
  for (const auto& c : cases) {
    ProgramCommand p = SplitProgramCommand(c.target);
    EXPECT_EQ(p.program, c.program) << c.target;
    EXPECT_EQ(p.parameters, c.parameters) << c.target;
  }
}

class RunActionsTest : public ::testing::Test {
 protected:
  // The caller's lines go last in the script, so they fall into [Go2]. The [Root] entry is what
  // %root% expands to, here C:\Kel, and the [Setup] name becomes the caption of the library boxes.
  void Run(const std::string& go2, std::string_view stage = "Make") {
    fs.Put("C:\\pkg\\Setup.ini", "[Setup]\r\nName=Kel Maps\r\n[Root]\r\nNamed=C:\\Kel\r\n[Go2]\r\n" + go2);
    Script script(fs, "C:\\pkg\\Setup.ini");
    RunActions(desktop, sys, script, stage);
  }
  FakeFileSystem fs;
  FakeSystem sys;
  FakeDesktop desktop;
};

// Make0 is opened minimised. Make1 calls Start, while Make2 only checks that the library loads, so
// a single call is recorded. Erase0 belongs to another stage and must not start.
TEST_F(RunActionsTest, StartsProgramsAndCallsLibraries) {
  desktop.libraries = {{"C:\\Kel\\good.dll", {"Start"}}};
  Run("Make0=\"%root%\\rec.exe\" one two;;min\r\nMake1=%root%\\good.dll;Start\r\n"
      "Make2=%root%\\good.dll;#checkexist\r\nErase0=%root%\\rec.exe gone\r\n");
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0].file, "C:\\Kel\\rec.exe");
  EXPECT_EQ(desktop.opened[0].parameters, "one two");
  EXPECT_EQ(desktop.opened[0].state, WindowState::Minimised);
  ASSERT_EQ(desktop.calls.size(), 1u);
  EXPECT_EQ(desktop.calls[0].second, "Start");
  EXPECT_TRUE(desktop.messages.empty());
}

// The program failure comes first although its line stands seventh, because library failures are
// collected and shown afterwards, one box for each kind. With #CheckExist the third part is a note
// to print and not a display state, so "hide" appears after the arrow.
TEST_F(RunActionsTest, FailuresAreListedOneBoxPerKindInOrder) {
  desktop.libraries = {{"C:\\Kel\\noentry.dll", {}}};
  desktop.unstartable = {"C:\\Kel\\broken.exe", "C:\\Kel\\quiet.exe"};
  Run("Make0=%root%\\noentry.dll;Missing\r\n"
      "Make1=%root%\\noentry.dll;Missing;hide\r\n"    // hidden: not listed
      "Make2=%root%\\absent.dll;#CheckExist;hide\r\n"  // listed even with "hide"
      "Make3=%root%\\absent.dll;#CheckExist\r\n"
      "Make4=%root%\\absent.dll;Start\r\n"
      "Make5=%root%\\absent.dll;Start;hide\r\n"
      "Make6=%root%\\broken.exe\r\n"
      "Make7=%root%\\quiet.exe;;hide\r\n");
  ASSERT_EQ(desktop.messages.size(), 4u);
  EXPECT_EQ(desktop.messages[0].text, "Could not execute.");
  EXPECT_EQ(desktop.messages[0].caption, "C:\\Kel\\broken.exe");
  EXPECT_EQ(desktop.messages[1].text, "Could not load library.\n\nC:\\Kel\\absent.dll\n");
  EXPECT_EQ(desktop.messages[2].text,
            "Here is not library.\n\nC:\\Kel\\absent.dll\n -> hide\nC:\\Kel\\absent.dll\n");
  EXPECT_EQ(desktop.messages[3].text, "Could not find entry.\n\nC:\\Kel\\noentry.dll\n -> Missing\n");
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(desktop.messages[i].caption, "Kel Maps");
    EXPECT_EQ(desktop.messages[i].icon, Desktop::Icon::Warning);
  }
}

TEST_F(RunActionsTest, JapaneseHeadingsAndTheListLimit) {
  sys.japanese = true;
  std::string lines;
  // The name has 1007 characters, so a whole line with "Make0=" and ";E" has 1015.
  const std::string longName = "C:\\" + std::string(1000, 'x') + ".dll";
  for (int i = 0; i < 10; ++i) lines += "Make" + std::to_string(i) + "=" + longName + ";E\r\n";
  // Read limit of a [Go2] line is 1039 characters, so each line stays whole.
  Run(lines);
  ASSERT_EQ(desktop.messages.size(), 1u);
  const std::string& text = desktop.messages[0].text;
  EXPECT_EQ(text.rfind("ライブラリをロードできませんでした\n\n", 0), 0u);
  // Whole lines only, and fewer than 8192 characters: eight fit.
  size_t count = 0;
  // Each listed name takes 1008 characters with its line break. Eight make 8064, which leaves room
  // for the heading, while nine would make 9072.
  for (size_t at = text.find(longName); at != std::string::npos; at = text.find(longName, at + 1)) ++count;
  EXPECT_EQ(count, 8u);
}

// A search level by level would find b\FirstGo.exe first; going depth first reaches a\deep before
// b. The odd spelling there shows that case is ignored, and the program starts in its own folder.
TEST(FirstGoTest, FirstMatchDepthFirstSkippingDotNames) {
  FakeFileSystem fs;
  FakeDesktop desktop;
  desktop.fs = &fs;
  fs.folders = {"C:\\pkg", "C:\\pkg\\.hidden", "C:\\pkg\\a", "C:\\pkg\\a\\deep", "C:\\pkg\\b"};
  fs.Put("C:\\pkg\\.hidden\\FirstGo.exe", "");
  fs.Put("C:\\pkg\\a\\deep\\firstgo.EXE", "");
  fs.Put("C:\\pkg\\b\\FirstGo.exe", "");
  StartFirstGo(desktop, "C:\\pkg", "VersionUp");
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0].file, "C:\\pkg\\a\\deep\\firstgo.EXE");
  EXPECT_EQ(desktop.opened[0].parameters, "VersionUp");
  EXPECT_EQ(desktop.opened[0].folder, "C:\\pkg\\a\\deep");
  EXPECT_TRUE(desktop.messages.empty());
}

TEST(FirstGoTest, NothingFoundStartsAndShowsNothing) {
  FakeFileSystem fs;
  FakeDesktop desktop;
  desktop.fs = &fs;
  fs.folders = {"C:\\pkg", "C:\\pkg\\a"};
  fs.Put("C:\\pkg\\a\\Other.exe", "");
  StartFirstGo(desktop, "C:\\pkg", "Install");
  EXPECT_TRUE(desktop.opened.empty());
  EXPECT_TRUE(desktop.messages.empty());

  // The first call left no messages, so the one box counted below comes from the folder that can't
  // be listed.
  desktop.unlistable = {"C:\\pkg\\a"};
  StartFirstGo(desktop, "C:\\pkg", "Install");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "firsterror");
  EXPECT_EQ(desktop.messages[0].caption, "test");
}

}  // namespace
}  // namespace setup::actions_test
