/*
 * Follows a map range from its pixels to the figures shown for a pattern. BuildLevelList matches
 * pixels against a sorted TintTable and gives levels in order of elevation, and the caption,
 * readout and range checks take such level lists as input. The scale tests work from the frame
 * size alone, or with a latitude, and feed IntervalForThickness. Tests share only constants and
 * the two builders below, so they can run in any order.
 */
#include "pattern/level_list.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace level_list_test {
namespace {

constexpr Colour kSea = Rgb(51, 51, 255);
constexpr Colour kLow = Rgb(0, 250, 17);
constexpr Colour kMid = Rgb(62, 255, 0);
constexpr Colour kHigh = Rgb(255, 255, 0);

// Sorting comes after the last add, so a caller gets a finished table however the entries are
// listed.
TintTable Table(std::initializer_list<std::pair<Colour, int32_t>> entries)
{
    TintTable table;
    for (const auto &[colour, level] : entries) table.add(colour, level);
    table.sort();
    return table;
}

// Rows run from top to bottom. The width comes from the first row, so there must be at least one
// row and all must be equally long: a longer one would write outside the image, a shorter one
// would leave pixels unset.
QImage Picture(std::initializer_list<std::initializer_list<Colour>> rows)
{
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.begin()->size());
    QImage image(w, h, QImage::Format_RGB32);
    int y = 0;
    for (const auto &row : rows) {
        int x = 0;
        for (Colour c : row) image.setPixel(x++, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
        ++y;
    }
    return image;
}

// White, black and the unknown colour have no table entry and give no level. The tint at 75 is in
// the table but not in the picture, so it is absent too, and kHigh, found three times, is listed
// once.
TEST(LevelList, EveryTintOfTheRangeOnceSortedByElevation)
{
    const TintTable table = Table({{kSea, -1000}, {kLow, 0}, {kMid, 25}, {kHigh, 50}, {Rgb(9, 9, 9), 75}});
    const Colour unknown = Rgb(1, 2, 3);
    const QImage range = Picture({{kWhite, kHigh, kBlack, kHigh}, {kMid, unknown, kSea, kMid}, {kLow, kLow, kWhite, kHigh}});
    const std::vector<PatternLevel> levels = BuildLevelList(range, table);
    const std::vector<PatternLevel> expected = {{kSea, -1000}, {kLow, 0}, {kMid, 25}, {kHigh, 50}};
    EXPECT_EQ(levels, expected);
}

TEST(LevelList, TheExchangeLoopFixesTheOrderOfEqualElevations)
{
    // Not a stable sort: colours 3 and 4, and 2 and 5, come out swapped.
    std::vector<PatternLevel> levels = {{1, 10}, {2, 30}, {3, 20}, {4, 20}, {5, 30}, {6, 10}};
    SortLevels(levels);
    // Swapping whenever a later level is strictly lower than the current place gives this order.
    // For the second place, 30 yields to colour 3, which then yields to colour 6 and lands last,
    // behind colour 4. A stable sort would give 3, 4, 2, 5 and fail here.
    const std::vector<PatternLevel> expected = {{1, 10}, {6, 10}, {4, 20}, {3, 20}, {5, 30}, {2, 30}};
    EXPECT_EQ(levels, expected);
}

TEST(LevelList, SidePanelCaptions)
{
    // The longer side decides, so turning the frame changes nothing. 200 pixels give 45000, or 225
    // per pixel, hence 250 x 225 = 56250 below.
    EXPECT_EQ(ScaleDenominatorFor(200, 160, 1), 45000);
    EXPECT_EQ(ScaleDenominatorFor(160, 200, 1), 45000);
    EXPECT_EQ(ScaleCaption(45000), QStringLiteral("約　1/45000"));
    // 25 m at 1/45000 is 0.5556 mm and reads 0.55: the digits are cut, not rounded.
    EXPECT_EQ(ThicknessCaption(25, 45000), QStringLiteral("約　0.55mm"));
    EXPECT_EQ(ThicknessCaption(500, 45000), QStringLiteral("約　11.1mm"));
    EXPECT_EQ(ScaleDenominatorFor(250, 200, 1), 56250);

    // Sheets are steps plus one: 150 / 25 + 1 = 7. The sea adds none. The two captions part when
    // land starts above 0 beside a sea: the fixed one counts from 100 m, 50 / 25 + 1 = 3, the
    // loaded one from 0 m, giving 7.
    struct {
        const char *name;
        std::vector<PatternLevel> levels;
        QString fixed, loaded;
    } cases[] = {
        {"0 to 150 m", {{kLow, 0}, {kMid, 25}, {kHigh, 150}}, "7枚", "7枚"},
        {"sea, then 0 to 150 m", {{kSea, -1000}, {kLow, 0}, {kHigh, 150}}, "7枚", "7枚"},
        {"sea, then 100 to 150 m", {{kSea, -1000}, {kMid, 100}, {kHigh, 150}}, "3枚", "7枚"},
        {"700 to 800 m", {{kLow, 700}, {kHigh, 800}}, "5枚", "5枚"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SheetCountCaption(c.levels, 25), c.fixed) << c.name;
        EXPECT_EQ(LoadedSheetCountCaption(c.levels, 25), c.loaded) << c.name;
    }
}

TEST(LevelList, TheTrueScaleMeasuresTheRangeOnTheGround)
{
    // Worked by hand on the GRS80 ellipsoid: a sheet's 7′30″ of longitude along the parallel of the
    // range's middle (or 200 rows of 1.875″ of latitude along the meridian) over the card's 2000/9 mm.
    struct {
        const char *name;
        int width, height, magnification;
        double latitude, denominator;
        const char *caption;
    } cases[] = {
        {"Hokkaido, 43°02′30″ N", 200, 160, 1, 43 + 2.5 / 60, 45835.8, "実寸 約 1/45,800"},
        {"Fuji, 35°22′30″ N", 200, 160, 1, 35.375, 51114.2, "実寸 約 1/51,100"},
        {"Okinawa, 26°12′30″ N", 200, 160, 1, 26 + 12.5 / 60, 56216.5, "実寸 約 1/56,200"},
        {"Fuji, a portrait frame: its long side runs north", 160, 200, 1, 35.375, 52006.6, "実寸 約 1/52,000"},
        {"Fuji, magnified twice", 200, 160, 2, 35.375, 25557.1, "実寸 約 1/25,600"},
    };
    for (const auto &c : cases) {
        // Doubling the magnification halves the denominator, 51114.2 to 25557.1. The caption shows
        // these values to the nearest hundred.
        const double d = TrueScaleDenominator(c.width, c.height, c.magnification, c.latitude);
        EXPECT_NEAR(d, c.denominator, 0.5) << c.name;
        EXPECT_EQ(TrueScaleCaption(d), QString::fromUtf8(c.caption)) << c.name;
    }
    // 3 mm boards at Fuji's true scale stand for 153 m, not the 135 m of the caption's 1/45000.
    EXPECT_EQ(IntervalForThickness(3, 1, TrueScaleDenominator(200, 160, 1, 35.375)), 153);
}

// Metres per board are millimetres x scale / 1000 / exaggeration, then rounded. The floor of 1
// matters because ReadPatternRecord refuses an interval of 0.
TEST(LevelList, BoardThicknessGivesTheInterval)
{
    struct {
        double thickness, exaggeration;
        int32_t scale, interval;
    } cases[] = {
        {3, 1, 45000, 135},
        {3, 2, 45000, 68},     // 67.5 rounds up
        {2.5, 1, 22500, 56},   // 56.25
        {1, 4, 45000, 11},     // 11.25
        {0.1, 100, 45000, 1},  // 0.045, at least 1 m
        {2.2, 1, 45000, 99},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntervalForThickness(c.thickness, c.exaggeration, c.scale), c.interval)
            << c.thickness << " mm x" << c.exaggeration << " at 1/" << c.scale;
}

TEST(LevelList, LowestAndHighestReadouts)
{
    const std::vector<PatternLevel> sea = {{kSea, -1000}, {kHigh, 2000}};
    // The sea's -1000 is shown as 0m, while the background stays the sea's own colour.
    EXPECT_EQ(LowestPatternReadout(sea).caption, QStringLiteral("0m"));
    EXPECT_EQ(LowestPatternReadout(sea).text, kWhite);
    EXPECT_EQ(LowestPatternReadout(sea).background, kSea);
    EXPECT_EQ(HighestPatternReadout(sea).text, kWhite);
    const std::vector<PatternLevel> zero = {{kLow, 0}, {kHigh, 1975}};
    EXPECT_EQ(LowestPatternReadout(zero).text, kWhite) << "0 is not above 0";
    EXPECT_EQ(HighestPatternReadout(zero).text, kBlack);
    EXPECT_EQ(HighestPatternReadout(zero).caption, QStringLiteral(" 1975m"));
}

TEST(LevelList, RangesThatCannotBecomeAPattern)
{
    // The pixels are never set, so only the sizes of these images may matter. An empty answer
    // means the range is usable.
    const QImage landscape(4, 3, QImage::Format_RGB32);
    const QImage square(3, 3, QImage::Format_RGB32);
    EXPECT_FALSE(PatternRangeProblem(landscape, {}).isEmpty()) << "no map";
    EXPECT_FALSE(PatternRangeProblem(square, {{kLow, 0}}).isEmpty()) << "no longer side";
    EXPECT_FALSE(PatternRangeProblem(landscape, {{kSea, -1000}}).isEmpty()) << "sea only";
    EXPECT_TRUE(PatternRangeProblem(landscape, {{kSea, -1000}, {kLow, 0}}).isEmpty());
    std::vector<PatternLevel> many;
    // The bound is inclusive, so this makes one level more than the limit. Elevations start at 0
    // and the frame is landscape, which leaves the count as the only ground for refusal.
    for (int k = 0; k <= PatternRecord::kMaxLevels; ++k) many.push_back({k + 1, 10 * k});
    EXPECT_FALSE(PatternRangeProblem(landscape, many).isEmpty()) << "301 levels";
    many.pop_back();
    EXPECT_TRUE(PatternRangeProblem(landscape, many).isEmpty()) << "300 levels";
}

} // namespace
} // namespace level_list_test
