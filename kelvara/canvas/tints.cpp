/*
 * Rounds elevations to contour levels and turns a level into a colour by one of two ramps. The
 * default ramp has fixed bands and records the lowest and highest level it meets in TintScale. The
 * wide ramp stretches its bands over that recorded range without widening it, so a default pass
 * has to come first.
 */
#include "canvas/tints.h"

#include "common/numbers.h"

namespace kelvara {

void QuantiseLevels(const MeshGrid &elevation, int interval, MeshGrid &levels)
{
    // The division is done in floating point so that negative heights round down too: at interval
    // 50, 123 gives 100 and -3 gives -50. Integer division would turn -3 into level 0, which is
    // land.
    for (int r = 1; r <= kMeshSize; ++r)
        for (int c = 1; c <= kMeshSize; ++c)
            levels.at(r, c) = IntFloor(static_cast<double>(elevation.at(r, c)) / interval) * interval;
}

Colour DefaultColour(int32_t a)
{
    if (a < 0) return Rgb(51, 51, 255);
    if (a == 0) return Rgb(0, 250, 17);
    // Several levels can share a colour here: 1, 2 and 3 give 0, 0.25 and 0.5, which all round to
    // red 0.
    if (a <= 1000) return Rgb(RoundHalfEven((a - 1) / 4.0), 255, 0);
    if (a <= 2000) return Rgb(255, RoundHalfEven(255 - (a - 1001) / 8.0), 0);
    if (a <= 3000) return Rgb(RoundHalfEven(255 - (a - 2001) / 8.0), RoundHalfEven(140 - (a - 2001) / 8.0), 0);
    if (a <= 4000) return Rgb(RoundHalfEven(130 - (a - 3001) / 8.0), 28, 0);
    // Black is already entry 0 of TintTable, so levels above 4000 get no entry of their own.
    return Rgb(0, 0, 0);
}

namespace {
void KeepLevelMinAtSea(TintScale &scale)
{
    // Depth is cut to -1 so that a deep sea level such as -50 does not use up part of the land
    // ramp.
    if (scale.LevelMin < 0) scale.LevelMin = -1;
}
} // namespace

Colour DefaultTint(int32_t level, TintScale &scale)
{
    const Colour colour = DefaultColour(level);
    if (level > scale.LevelMax) scale.LevelMax = level;
    if (level < scale.LevelMin) scale.LevelMin = level;
    KeepLevelMinAtSea(scale);
    return colour;
}

Colour WideTint(int32_t a, TintScale &scale)
{
    const double m = scale.LevelMin;
    // The factor comes from a slider (1.0 to 2.0); anything else draws at 1.
    const double factor =
        scale.ContrastFactor >= 1.0f && scale.ContrastFactor <= 2.0f ? static_cast<double>(scale.ContrastFactor) : 1.0;
    // w is the width of one band, a quarter of the range times the factor. With a range of 100 to
    // 900 and factor 1, w is 200: level 200 gets red 120, level 300 opens the second band in
    // yellow and level 500 the third. A larger factor widens the bands, so the upper ones may not
    // be reached.
    const int32_t w = RoundHalfEven(factor *
                                    IntFloor((scale.LevelMax - scale.LevelMin) / 4.0));
    KeepLevelMinAtSea(scale);
    if (a < 0) return Rgb(51, 51, 255);
    // A range below 4 gives w = 0, which would divide by zero further down.
    if (w <= 0) return DefaultColour(a);
    int red = 0, green = 0, blue = 0;
    if (a == 0) {
        red = RoundHalfEven((a - m) / (w / 250.0)); green = 255; blue = 17;
    } else if (a >= m && a <= m + w - 1) {
        red = RoundHalfEven((a - m) / (w / 240.0)); green = 255;
    } else if (a >= m + w && a <= m + 2.0 * w - 1) {
        red = 255; green = RoundHalfEven(255 - (a - m - w) / (w / 120.0));
    } else if (a >= m + 2.0 * w && a <= m + 3.0 * w - 1) {
        red = RoundHalfEven(255 - (a - m - 2.0 * w) / (w / 125.0));
        green = RoundHalfEven(140 - (a - m - 2.0 * w) / (w / 125.0));
    } else if (a >= m + 3.0 * w && a <= scale.LevelMax) {
        red = RoundHalfEven(130 - (a - m - 3.0 * w) / (w / 125.0)); green = 28;
    } else {
        return Rgb(0, 0, 0);
    }
    // A very small w can overshoot: with range 0 to 7, w is 1 and level 7 gives red 130 - 4 * 125
    // = -370, so the default colour is used.
    if (red < 0 || green < 0 || red > 255 || green > 255) return DefaultColour(a);
    return Rgb(red, green, blue);
}

Colour Tint(Ramp ramp, int32_t level, TintScale &scale)
{
    return ramp == Ramp::Default ? DefaultTint(level, scale) : WideTint(level, scale);
}

} // namespace kelvara
