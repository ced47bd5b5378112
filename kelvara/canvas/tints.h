#pragma once
// Levels and the two colour ramps of the hypsometric tint.

#include "canvas/mesh_grid.h"
#include "common/colour.h"

namespace kelvara {

// The band range met by the default ramp since the last wipe, and the contrast factor of the wide ramp.
struct TintScale {
    int32_t LevelMin = 4000;
    int32_t LevelMax = 0;
    float ContrastFactor = 1.0f;
};

enum class Ramp { Default, Wide };

// Each cell rounded down to a multiple of the interval (interval >= 1).
void QuantiseLevels(const MeshGrid &elevation, int interval, MeshGrid &levels);

// The default ramp over 0 to 4000 m, without touching the range.
Colour DefaultColour(int32_t level);

// The default ramp; widens scale's range to the level.
Colour DefaultTint(int32_t level, TintScale &scale);

// The contrast-extended ramp over the range met so far. Where the stretched ramp has no colour
// (a range too narrow to split, or a component below 0) the level takes its default colour.
Colour WideTint(int32_t level, TintScale &scale);

Colour Tint(Ramp ramp, int32_t level, TintScale &scale);

} // namespace kelvara
