/*
 * Checks the small level displays as plain values, a caption with background and text colour, so
 * no window is needed. The lowest and highest readouts are worked out from a tint table. The
 * readout under the mouse gets its colour and level from the caller, and TableLevelOf finds a
 * level by colour.
 */
#include "canvas/readouts.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace readouts_test {
namespace {

// The colour paired with level -1000 in these tests, which the captions treat as sea.
constexpr Colour kSea = Rgb(51, 51, 255);
TintTable Table(std::initializer_list<std::pair<Colour, int32_t>> entries)
{
    TintTable table;
    for (const auto &[colour, level] : entries) table.add(colour, level);
    // Sorted once, after the last add, so the readouts receive a finished table.
    table.sort();
    return table;
}

TEST(Readouts, LowestLevel)
{
    // Sea shows as "0m" without the leading space that the other captions have, and never as
    // -1000. Text is white on sea and on level 0, black on 250 m. An empty table falls back to the
    // sea colour with " 0m".
    struct {
        const char *name;
        TintTable table;
        QString caption;
        Colour background, text;
    } cases[] = {
        {"sea", Table({{kSea, -1000}, {Rgb(0, 250, 17), 0}}), "0m", kSea, kWhite},
        {"level 0", Table({{Rgb(0, 250, 17), 0}, {Rgb(12, 255, 0), 50}}), " 0m", Rgb(0, 250, 17), kWhite},
        {"land", Table({{Rgb(62, 255, 0), 250}, {Rgb(255, 255, 0), 1001}}), " 250m", Rgb(62, 255, 0), kBlack},
        {"empty table", TintTable(), " 0m", kSea, kWhite},
    };
    for (const auto &c : cases) {
        const Readout r = LowestLevelReadout(c.table);
        EXPECT_EQ(r.caption, c.caption) << c.name;
        EXPECT_EQ(r.background, c.background) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
    }
}

TEST(Readouts, HighestLevelTextColourByEntryPoint)
{
    // A dark high band (colour value below 20001) and a bright low one.
    const TintTable dark = Table({{Rgb(0, 250, 17), 0}, {Rgb(130, 28, 0), 3001}});
    // With red in the lowest byte, the dark band is 130 + 28 x 256 = 7298, below 20001, while this
    // yellow is 65535. Both rules agree on these two bands.
    const TintTable bright = Table({{Rgb(0, 250, 17), 0}, {Rgb(255, 255, 0), 1001}});
    EXPECT_EQ(HighestLevelReadout(dark, HighestTextRule::ByColour).text, kWhite);
    EXPECT_EQ(HighestLevelReadout(dark, HighestTextRule::ByLevel).text, kWhite);
    EXPECT_EQ(HighestLevelReadout(bright, HighestTextRule::ByColour).text, kBlack);
    EXPECT_EQ(HighestLevelReadout(bright, HighestTextRule::ByLevel).text, kBlack);
    const Readout r = HighestLevelReadout(dark, HighestTextRule::ByLevel);
    EXPECT_EQ(r.caption, QStringLiteral(" 3001m"));
    EXPECT_EQ(r.background, Rgb(130, 28, 0));
}

TEST(Readouts, PointUnderTheMouse)
{
    // At an interval of 50, level 0 reads "< 50m", as the band covers heights up to the first
    // step. The source affects the text colour alone: the same green at level 0 gets black text
    // from the tint table and white from the pattern levels.
    struct {
        Colour c;
        int32_t level;
        LevelSource source;
        QString caption;
        Colour text;
    } cases[] = {
        {kSea, -1000, LevelSource::TintTable, "海だな", kBlack},
        {Rgb(0, 250, 17), 0, LevelSource::TintTable, "< 50m", kBlack},
        {Rgb(62, 255, 0), 250, LevelSource::TintTable, " 250m", kBlack},
        {Rgb(130, 28, 0), 3001, LevelSource::TintTable, " 3001m", kWhite},
        {Rgb(62, 255, 0), 250, LevelSource::PatternLevels, " 250m", kBlack},
        {Rgb(255, 140, 0), 2001, LevelSource::PatternLevels, " 2001m", kWhite},
        {Rgb(0, 250, 17), 0, LevelSource::PatternLevels, "< 50m", kWhite},
    };
    for (const auto &c : cases) {
        const Readout r = PointReadoutFor(c.c, c.level, 50, c.source);
        EXPECT_EQ(r.caption, c.caption) << c.level;
        EXPECT_EQ(r.background, c.c) << c.level;
        EXPECT_EQ(r.text, c.text) << c.level;
    }
    // A colour without an entry, such as the black of contours or the white of empty cells, gives
    // no level instead of a false 0.
    const TintTable table = Table({{kSea, -1000}, {Rgb(0, 250, 17), 0}});
    EXPECT_EQ(TableLevelOf(table, kSea), -1000);
    EXPECT_FALSE(TableLevelOf(table, kBlack).has_value());
    EXPECT_FALSE(TableLevelOf(table, kWhite).has_value());
}

} // namespace
} // namespace readouts_test
