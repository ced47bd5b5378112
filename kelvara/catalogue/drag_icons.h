#pragma once
// The three 32 x 32 drag icons of the search window, drawn in code.

#include <QPixmap>

namespace kelvara {

// A hand carrying a map sheet: what a dragged cell looks like.
QPixmap CarryingSheetIcon();
// A hand letting the sheet fall: over a target that takes the drop.
QPixmap DroppingSheetIcon();
// A red no-entry sign: over the name box.
QPixmap NoEntryIcon();

} // namespace kelvara
