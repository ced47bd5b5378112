/*
 * Checks the plan for shrinking a dialog when some of its options are not shown. PlanLayout takes
 * seven option states, five for the rows and then Copy and Del for the group, with two mode flags,
 * and returns what is visible and how far things move, counted in rows. MergeEarlierOption is
 * tested on its own, as it only adjusts a single state.
 */
#include <gtest/gtest.h>

#include "core/dialog_layout.h"

namespace setup::dialog_layout_test {
namespace {

using O = OptionState;

OptionStates All(O v) { return {v, v, v, v, v, v, v}; }

// With all five rows gone, the buttons move up 5 if the group is gone too, 3 if it keeps one
// option and 2 if it keeps both. Applied counts as removed, just like NotOffered. The two modes
// differ from "nothing offered" only in the last two numbers.
TEST(DialogLayout, Collapse) {
  struct {
    const char* name;
    OptionStates states;
    bool installed, autoStart;
    int removed, buttonsUp, dialogShorter;
  } cases[] = {
      {"everything offered", All(O::Unchecked), false, false, 0, 0, 0},
      {"nothing offered", All(O::NotOffered), false, false, 5, 5, 5},
      {"only Copy", {O::NotOffered, O::NotOffered, O::NotOffered, O::NotOffered, O::NotOffered,
                     O::Unchecked, O::NotOffered}, false, false, 5, 3, 3},
      {"Copy and Del", {O::NotOffered, O::NotOffered, O::NotOffered, O::NotOffered, O::NotOffered,
                        O::Checked, O::Unchecked}, false, false, 5, 2, 2},
      {"Menu 3 and Send 3", {O::Applied, O::Checked, O::Unchecked, O::Checked, O::Applied,
                             O::Checked, O::Checked}, false, false, 2, 2, 2},
      {"installed mode", All(O::NotOffered), true, false, 5, 4, 4},
      {"auto start", All(O::NotOffered), false, true, 5, 5, 6},
  };
  for (const auto& c : cases) {
    LayoutPlan p = PlanLayout(c.states, c.installed, c.autoStart);
    EXPECT_EQ(p.removed, c.removed) << c.name;
    EXPECT_EQ(p.buttonsUp, c.buttonsUp) << c.name;
    EXPECT_EQ(p.dialogShorter, c.dialogShorter) << c.name;
  }
}

TEST(DialogLayout, RowsMoveUpPastRemovedRows) {
  OptionStates s{O::Applied, O::Unchecked, O::NotOffered, O::Checked, O::Applied, O::NotOffered,
                 O::Unchecked};
  LayoutPlan p = PlanLayout(s, false, false);
  bool visible[] = {false, true, false, true, false};
  // A row moves up by the number of hidden rows above it: row 3 has rows 0 and 2 gone above it and
  // moves by 2. Hidden rows get a shift as well.
  int shift[] = {0, 1, 1, 2, 2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p.rows[i].visible, visible[i]) << i;
    EXPECT_EQ(p.rows[i].shiftUp, shift[i]) << i;
  }
  EXPECT_TRUE(p.rows[0].checked);  // applied without asking
  EXPECT_FALSE(p.menuButtonVisible);
  // Copy not offered: Del moves up into its place and the group loses one row.
  EXPECT_TRUE(p.groupVisible);
  EXPECT_FALSE(p.copy.visible);
  EXPECT_TRUE(p.del.visible);
  EXPECT_EQ(p.groupShorter, 1);
  EXPECT_EQ(p.del.shiftUp, 1);
  EXPECT_EQ(p.freeRows, 3);
}

// Being checked is not enough for the button: in the test above, the first row is Applied and
// checked, yet the button stays hidden.
TEST(DialogLayout, MenuButtonOnlyWithACheckedMenu) {
  EXPECT_TRUE(PlanLayout({O::Checked}, false, false).menuButtonVisible);
  EXPECT_FALSE(PlanLayout({O::Unchecked}, false, false).menuButtonVisible);
}

// An earlier value of 2 turns an offered option on and 1 turns it off. States the user can't
// change keep their value whatever was stored.
TEST(DialogLayout, VersionUpKeepsTheEarlierChoice) {
  EXPECT_EQ(MergeEarlierOption(O::Unchecked, 2), O::Checked);
  EXPECT_EQ(MergeEarlierOption(O::Checked, 1), O::Unchecked);
  EXPECT_EQ(MergeEarlierOption(O::Checked, 3), O::Checked);
  EXPECT_EQ(MergeEarlierOption(O::Applied, 0), O::Applied);  // not offered to the user
  EXPECT_EQ(MergeEarlierOption(O::NotOffered, 2), O::NotOffered);
}

}  // namespace
}  // namespace setup::dialog_layout_test
