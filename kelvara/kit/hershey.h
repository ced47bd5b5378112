#pragma once
// Single-stroke text for engraving, from the Hershey simplex roman font (the glyphs of ASCII 32..126).

#include "kit/kit_geometry.h"

#include <string>

namespace kelvara::kit {

struct StrokeText {
    std::vector<Polyline> strokes; // in a box from (0, 0) to (width, height), y down
    double width = 0;
};

// The text with capitals and digits heightMm high; characters the font lacks are left out.
StrokeText HersheyText(const std::string &text, double heightMm);

} // namespace kelvara::kit
