// Which option rows of the main dialog are shown, checked and moved, and how
// much shorter the dialog becomes. Moves are counted in row pitches.
#pragma once

#include "core/script.h"

namespace setup {

struct OptionStates {
  OptionState menu = OptionState::NotOffered;
  OptionState desktop = OptionState::NotOffered;
  OptionState startup = OptionState::NotOffered;
  OptionState ext = OptionState::NotOffered;
  OptionState send = OptionState::NotOffered;
  OptionState copy = OptionState::NotOffered;
  OptionState del = OptionState::NotOffered;
};

struct RowPlan {
  bool visible = false;
  bool checked = false;
  int shiftUp = 0;  // pitches
};

struct LayoutPlan {
  // Left column, top to bottom: menu (1004 with 1021), desktop, startup, ext, send.
  RowPlan rows[5];
  bool menuButtonVisible = false;
  RowPlan copy;  // 1009; in installed mode the Uninstall box in the first row
  RowPlan del;   // 1010
  bool groupVisible = false;
  int groupShorter = 0;    // pitches the group 1022 loses at its bottom
  int removed = 0;
  int freeRows = 0;
  int buttonsUp = 0;       // buttons 1, 2, 3 and frame 1018
  int dialogShorter = 0;
};

LayoutPlan PlanLayout(const OptionStates& states, bool installedMode, bool autoStart);

// An option the user sees again on a version-up keeps the earlier choice.
OptionState MergeEarlierOption(OptionState current, int earlierValue);

}  // namespace setup
