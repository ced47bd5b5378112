/*
 * Turns option states into visible rows, check marks and shifts, working on values alone.
 * PlanLayout counts the hidden rows from the top down, then limits the shrinking by the room the
 * copy and delete group leaves.
 */
#include "core/dialog_layout.h"

#include <algorithm>

namespace setup {

namespace {

bool Offered(OptionState v) { return v == OptionState::Unchecked || v == OptionState::Checked; }
bool Checked(OptionState v) { return v == OptionState::Checked || v == OptionState::Applied; }

}  // namespace

LayoutPlan PlanLayout(const OptionStates& s, bool installedMode, bool autoStart) {
  LayoutPlan plan;
  const OptionState rows[5] = {s.menu, s.desktop, s.startup, s.ext, s.send};
  for (int i = 0; i < 5; ++i) {
    plan.rows[i].visible = Offered(rows[i]);
    plan.rows[i].checked = Checked(rows[i]);
    // Taken before this row is counted: with the first two rows hidden, the third moves up 2.
    plan.rows[i].shiftUp = plan.removed;
    if (!plan.rows[i].visible) ++plan.removed;
  }
  plan.menuButtonVisible = s.menu == OptionState::Checked;

  plan.copy = {Offered(s.copy), Checked(s.copy), 0};
  plan.del = {Offered(s.del), Checked(s.del), 0};
  if (installedMode) {
    plan.groupVisible = false;
    plan.freeRows = 4;
  } else if (!plan.copy.visible && !plan.del.visible) {
    plan.groupVisible = false;
    plan.freeRows = 5;
  } else {
    plan.groupVisible = true;
    plan.freeRows = 2;
    if (!plan.copy.visible) {
      ++plan.freeRows;
      ++plan.groupShorter;
      plan.del.shiftUp = 1;
    }
    if (!plan.del.visible) {
      ++plan.freeRows;
      ++plan.groupShorter;
    }
  }
  // With 4 rows hidden but both group boxes shown, the buttons rise only 2.
  plan.buttonsUp = std::min(plan.removed, plan.freeRows);
  plan.dialogShorter = plan.buttonsUp + (autoStart ? 1 : 0);
  return plan;
}

OptionState MergeEarlierOption(OptionState current, int earlierValue) {
  // An option not offered now ignores the earlier value.
  if (!Offered(current)) return current;
  return earlierValue >= 2 ? OptionState::Checked : OptionState::Unchecked;
}

}  // namespace setup
