/*
 * Checks how a level becomes a colour: elevations are rounded down to an interval, then tinted by
 * a fixed default ramp or by a wide ramp fitted to a range. The two ramps share a TintScale, which
 * DefaultTint widens as it meets levels and WideTint reads without changing. Levels the wide ramp
 * cannot colour fall back to the default ramp.
 */
#include "canvas/tints.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kelvara;

namespace tints_test {
namespace {

TEST(Tints, DefaultRampColours)
{
    // The cases sit on both sides of each band edge. Red climbs by a quarter per level from level
    // 1, so 1000 gives 999 / 4 = 249.75, drawn as 250. The bands do not join smoothly: green goes
    // from 130 at 2000 to 140 at 2001.
    struct { int32_t level; Colour colour; } cases[] = {
        {-1000, Rgb(51, 51, 255)}, {-1, Rgb(51, 51, 255)}, {0, Rgb(0, 250, 17)},
        {1, Rgb(0, 255, 0)}, {3, Rgb(0, 255, 0)} /* 0.5 -> 0 */, {7, Rgb(2, 255, 0)} /* 1.5 -> 2 */,
        {1000, Rgb(250, 255, 0)}, {1001, Rgb(255, 255, 0)}, {2000, Rgb(255, 130, 0)},
        {2001, Rgb(255, 140, 0)}, {3000, Rgb(130, 15, 0)}, {3001, Rgb(130, 28, 0)},
        {4000, Rgb(5, 28, 0)}, {4001, Rgb(0, 0, 0)},
    };
    for (const auto &c : cases) {
        // DefaultTint writes to the scale, so each case gets a new one.
        TintScale scale;
        EXPECT_EQ(DefaultTint(c.level, scale), c.colour) << "level " << c.level;
    }
}

TEST(Tints, DefaultRampTracksTheRangeAndKeepsSeaAtMinusOne)
{
    TintScale scale;
    DefaultTint(1250, scale);
    DefaultTint(700, scale);
    EXPECT_EQ(scale.LevelMin, 700);
    EXPECT_EQ(scale.LevelMax, 1250);
    DefaultTint(-1000, scale);
    EXPECT_EQ(scale.LevelMin, -1);
    WideTint(-1050, scale);
    EXPECT_EQ(scale.LevelMin, -1);
}

TEST(Tints, QuantiseRoundsDownToTheInterval)
{
    MeshGrid elevation, levels;
    // Rounding goes towards minus infinity. For -1000 by 75 that is -14 * 75 = -1050, where plain
    // integer division would stop at -13 and give -975.
    struct { int32_t elevation; int interval; int32_t level; } cases[] = {
        {0, 25, 0}, {24, 25, 0}, {25, 25, 25}, {49, 25, 25}, {-1000, 25, -1000}, {-1000, 75, -1050},
        {-1, 50, -50}, {3776, 100, 3700}, {7, 1, 7},
    };
    for (const auto &c : cases) {
        elevation.at(1, 1) = c.elevation;
        QuantiseLevels(elevation, c.interval, levels);
        EXPECT_EQ(levels.at(1, 1), c.level) << c.elevation << " by " << c.interval;
    }
}

TEST(Tints, WideRampSpreadsTheFourBandsOverTheRangeMet)
{
    TintScale scale{0, 4000, 1.0f}; // w = 1000: the same bands as the default ramp, shifted by one level
    EXPECT_EQ(WideTint(500, scale), Rgb(120, 255, 0));
    EXPECT_EQ(WideTint(1000, scale), Rgb(255, 255, 0));
    EXPECT_EQ(WideTint(2000, scale), Rgb(255, 140, 0));
    EXPECT_EQ(WideTint(3000, scale), Rgb(130, 28, 0));
    EXPECT_EQ(WideTint(4001, scale), Rgb(0, 0, 0)); // above LevelMax
    EXPECT_EQ(WideTint(-5, scale), Rgb(51, 51, 255));
    // NaN compares false with everything, so a check for only too small or too large would let it
    // through to the band width.
    for (float factor : {std::nanf(""), 2.5f, 0.0f, -1.0f}) {
        TintScale odd{0, 4000, factor};
        EXPECT_EQ(WideTint(500, odd), Rgb(120, 255, 0)) << factor << " draws as 1.0";
    }

    TintScale narrow{1000, 1400, 1.0f}; // w = 100
    // Red rises by 240 across the first band: 50 / 100 * 240 = 120. Green then falls by 120 across
    // the second, so 1150 gives 255 - 60 = 195.
    EXPECT_EQ(WideTint(1050, narrow), Rgb(120, 255, 0));
    EXPECT_EQ(WideTint(1150, narrow), Rgb(255, 195, 0));
    EXPECT_EQ(WideTint(900, narrow), Rgb(0, 0, 0)); // below LevelMin
    EXPECT_EQ(narrow.LevelMax, 1400);                // the wide ramp never widens the range

    // Level 1150 is 150 above the minimum, now still inside the first band: 150 / 200 * 240 = 180.
    TintScale wider{1000, 1400, 2.0f}; // w = 200: fewer bands
    EXPECT_EQ(WideTint(1150, wider), Rgb(180, 255, 0));
}

TEST(Tints, WideRampFallsBackToTheDefaultWhereItHasNoColour)
{
    // The range of 2 divided into four bands is 0 in whole numbers, so there is no width to divide
    // by.
    TintScale flat{1200, 1202, 1.0f}; // w = 0
    EXPECT_EQ(WideTint(1201, flat), DefaultColour(1201));
    TintScale small{100, 107, 1.0f};  // w = 1: the last band would go below red 0
    EXPECT_EQ(WideTint(107, small), DefaultColour(107));
    EXPECT_EQ(WideTint(100, small), Rgb(0, 255, 0));
}

} // namespace
} // namespace tints_test
