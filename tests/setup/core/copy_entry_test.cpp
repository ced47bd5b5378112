/*
 * Checks how one [CopyFile] entry is split into flags and path, from a table of texts. Flags count
 * only in the order "!", "&", "?", "*" and at most once each; the first character that does not
 * fit starts the path.
 */
#include <gtest/gtest.h>

#include "core/copy_entry.h"

namespace setup::copy_entry_test {
namespace {

// "!" clears log, which is otherwise true. %del% in either case sets skip but stays in the path.
TEST(CopyEntry, FlagsInOrder) {
  struct {
    const char* text;
    bool log, keep, over, ignore, skip;
    const char* path;
  } cases[] = {
      {"a.txt", true, false, false, false, false, "a.txt"},
      {"!*%system%\\x.dll", false, false, false, true, false, "%system%\\x.dll"},
      {"!&?*b", false, true, true, true, false, "b"},
      {"*!b", true, false, false, true, false, "!b"},  // out of order: the rest is the path
      {"&&b", true, true, false, false, false, "&b"},  // each flag at most once
      {"%DEL%old.txt", true, false, false, false, true, "%DEL%old.txt"},
      {"!%del%x", false, false, false, false, true, "%del%x"},
  };
  for (const auto& c : cases) {
    CopyEntry e = ParseCopyEntry(c.text);
    EXPECT_EQ(e.log, c.log) << c.text;
    EXPECT_EQ(e.keepNewer, c.keep) << c.text;
    EXPECT_EQ(e.overwriteNewer, c.over) << c.text;
    EXPECT_EQ(e.ignoreFailure, c.ignore) << c.text;
    EXPECT_EQ(e.skip, c.skip) << c.text;
    EXPECT_EQ(e.path, c.path) << c.text;
  }
}

}  // namespace
}  // namespace setup::copy_entry_test
