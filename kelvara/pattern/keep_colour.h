#pragma once
// One card of a pattern: only the chosen level's colour stays, everything else turns white.

#include "pattern/pattern_record.h"
#include "ui/surface.h"

#include <functional>

namespace kelvara {

// The pixel colour that stays on every card except that of the first land level when the
// lowest level is sea.
inline constexpr Colour kKeptOnCards = Rgb(104, 104, 255);

// Whitens the canvas from (0, 0) to the master's extent at the magnification (at most the canvas
// less one pixel) except white, the kept colour, and RGB(104, 104, 255) as described above.
// afterRow(y) runs after each row.
void KeepOnlyColour(Surface &canvas, Colour keep, const PatternRecord &record, int masterWidth, int masterHeight,
                    const std::function<void(int y)> &afterRow = {});

} // namespace kelvara
