/*
 * Checks how a deletion or a move is put off until the restart. ScheduleAtRestart asks the
 * system's delayed move first, and only when that fails adds a line to the [Rename] section of
 * WinInit.Ini. Lines go to the end of the section, so they keep the order of the calls.
 */
#include <gtest/gtest.h>

#include "core/fake_platform.h"
#include "core/wininit.h"

namespace setup::wininit_test {
namespace {

TEST(WinInit, RenameLineGoesToTheEndOfItsSection) {
  // The new line goes before the blank line's place, [rename] is found in any case, and a missing
  // last line break is supplied first.
  struct {
    const char *name, *before, *after;
  } cases[] = {
      {"missing file", "", "[Rename]\r\nNUL=C:\\A\r\n"},
      {"section followed by another",
       "[Rename]\r\nNUL=C:\\OLD\r\n\r\n[Other]\r\nk=v\r\n",
       "[Rename]\r\nNUL=C:\\OLD\r\nNUL=C:\\A\r\n[Other]\r\nk=v\r\n"},
      {"section last", "[Other]\nk=v\n[rename]\nNUL=C:\\OLD\n",
       "[Other]\nk=v\n[rename]\nNUL=C:\\OLD\nNUL=C:\\A\r\n"},
      {"no section", "[Other]\nk=v", "[Other]\nk=v\n[Rename]\r\nNUL=C:\\A\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AddRenameLine(c.before, MakeRenameLine("NUL", "C:\\A")), c.after) << c.name;
}

TEST(WinInit, TwoDeletionsOnAnOlderSystemStayInOrder) {
  testing::FakeFileSystem fs;
  testing::FakeSystem sys;
  sys.fs = &fs;
  // Makes the delayed move fail, which leads to the ini file.
  sys.delayedMoveWorks = false;
  fs.folders.insert("C:\\OLD");
  fs.Put("C:\\WINDOWS\\WinInit.Ini", "[Rename]\r\n[Other]\r\nk=v\r\n");
  EXPECT_TRUE(ScheduleAtRestart(fs, sys, "C:\\OLD\\a.txt", std::nullopt));
  EXPECT_TRUE(ScheduleAtRestart(fs, sys, "C:\\OLD", std::nullopt));
  EXPECT_TRUE(ScheduleAtRestart(fs, sys, "C:\\App\\RBT1.tmp", "C:\\App\\a.exe"));
  // The file comes before its folder, which must be empty to go. An existing folder gets DIRNUL
  // instead of NUL, and a move is written as target=source.
  EXPECT_EQ(fs.files["C:\\WINDOWS\\WinInit.Ini"].bytes,
            "[Rename]\r\nNUL=C:\\OLD\\a.txt\r\nDIRNUL=C:\\OLD\r\nC:\\App\\a.exe=C:\\App\\RBT1.tmp\r\n"
            "[Other]\r\nk=v\r\n");
}

TEST(WinInit, TheSystemsDelayedMoveComesFirst) {
  testing::FakeFileSystem fs;
  testing::FakeSystem sys;
  EXPECT_TRUE(ScheduleAtRestart(fs, sys, "C:\\App\\RBT1.tmp", "C:\\App\\a.exe"));
  ASSERT_EQ(sys.delayedMoves.size(), 1u);
  EXPECT_EQ(sys.delayedMoves[0].second, "C:\\App\\a.exe");
  EXPECT_FALSE(fs.FileExists("C:\\WINDOWS\\WinInit.Ini"));
}

}  // namespace
}  // namespace setup::wininit_test
