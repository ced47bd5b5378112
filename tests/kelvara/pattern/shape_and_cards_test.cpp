/*
 * Checks the way from a cut range to numbered cards: turning and stretching the picture, wiping a
 * canvas down to one level's colour, and the counts, captions and list positions of the cards. A
 * record lists its levels from the lowest up, and a first level at -1000 is the sea, which gets no
 * card of its own.
 */
#include "pattern/keep_colour.h"
#include "pattern/pattern_shape.h"
#include "pattern/sheets.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kelvara;

namespace shape_and_cards_test {
namespace {

constexpr Colour kSea = Rgb(51, 51, 255);
constexpr Colour kLow = Rgb(0, 250, 17);
constexpr Colour kHigh = Rgb(255, 255, 0);

QSet<QRgb> Colours(const QImage &image)
{
    QSet<QRgb> set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) set.insert(image.pixel(x, y));
    return set;
}

PatternRecord Record(std::vector<PatternLevel> levels, int interval = 25)
{
    PatternRecord r;
    r.levels = std::move(levels);
    r.contourInterval = interval;
    return r;
}

TEST(PatternShape, ALandscapeRangeTurnsClockwiseWithItsTopEdgeOnTheRight)
{
    QImage range(3, 2, QImage::Format_RGB32);
    range.fill(Qt::white);
    range.setPixel(0, 0, qRgb(255, 0, 0)); // top left
    range.setPixel(2, 0, qRgb(0, 255, 0)); // top right
    range.setPixel(0, 1, qRgb(0, 0, 255)); // bottom left
    // Pixel (x, y) goes to (height - 1 - y, x), so with height 2 the pixel (2, 0) lands on (1, 2).
    const QImage turned = TurnClockwise(range);
    ASSERT_EQ(turned.size(), QSize(2, 3));
    EXPECT_EQ(turned.pixel(1, 0), qRgb(255, 0, 0)) << "top left goes to the top right";
    EXPECT_EQ(turned.pixel(1, 2), qRgb(0, 255, 0)) << "top right goes to the bottom right";
    EXPECT_EQ(turned.pixel(0, 0), qRgb(0, 0, 255)) << "bottom left goes to the top left";
}

TEST(PatternShape, TheStretchKeepsEveryColourExact)
{
    // Red is x and green is y, so no two pixels of the range share a colour, and a mixed colour
    // missing from the range fails the check below.
    QImage range(200, 160, QImage::Format_RGB32);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) range.setPixel(x, y, qRgb(x, y, (x * 7 + y) % 256));
    const QImage pattern = StretchToPattern(TurnClockwise(range));
    EXPECT_EQ(pattern.size(), QSize(320, 400));
    EXPECT_TRUE(Colours(range).contains(Colours(pattern))) << "no blended colour";
}

// The kept-on-cards colour survives beside the card's own, except on the lowest land card when a
// sea level lies directly below it.
TEST(Cards, KeepOneColourAndTheSeaBlueRule)
{
    constexpr Colour kFirstLand = Rgb(80, 80, 80);
    struct {
        const char *name;
        std::vector<PatternLevel> levels;
        Colour keep;
        bool blueStays;
    } cases[] = {
        {"a card of a pattern without sea", {{kLow, 0}, {kFirstLand, 25}, {kHigh, 50}}, kFirstLand, true},
        {"the first land card after sea", {{kSea, -1000}, {kFirstLand, 0}, {kHigh, 50}}, kFirstLand, false},
        {"a higher card after sea", {{kSea, -1000}, {kFirstLand, 0}, {kHigh, 50}}, kHigh, true},
    };
    for (const auto &c : cases) {
        Surface canvas(320, 400);
        canvas.setPixel(0, 0, c.keep);
        canvas.setPixel(1, 0, kKeptOnCards);
        // The third pixel must differ from the kept colour, or it would rightly stay and not turn
        // white.
        canvas.setPixel(2, 0, kLow == c.keep ? kHigh : kLow);
        // The last pixel of the 320 x 400 area shows that the wiping reaches the far corner.
        canvas.setPixel(319, 399, kBlack);
        KeepOnlyColour(canvas, c.keep, Record(c.levels), 320, 400);
        EXPECT_EQ(canvas.pixel(0, 0), c.keep) << c.name;
        EXPECT_EQ(canvas.pixel(1, 0), c.blueStays ? kKeptOnCards : kWhite) << c.name;
        EXPECT_EQ(canvas.pixel(2, 0), kWhite) << c.name;
        EXPECT_EQ(canvas.pixel(319, 399), kWhite) << c.name << ": contour lines go too";
    }
}

TEST(Cards, NumberingAndCaptions)
{
    const PatternRecord withSea = Record({{kSea, -1000}, {kLow, 0}, {kHigh, 100}});
    // Levels count from 1 as cards do: the sea is level 1, so card 1 is level 2.
    EXPECT_EQ(FirstCardLevel(withSea), 2);
    EXPECT_EQ(CardCount(withSea), 2);
    EXPECT_EQ(CardLevel(withSea, 1).colour, kLow);
    EXPECT_EQ(CardCount(Record({{kLow, 0}, {kHigh, 100}})), 2);
    EXPECT_EQ(CardCount(Record({})), 0);

    EXPECT_EQ(SheetCaption(3, 12), QStringLiteral("3枚目/12"));
    EXPECT_EQ(LevelCaption(0), QStringLiteral("0m"));
    EXPECT_EQ(LevelCaption(150), QStringLiteral("150m"));
    // Elevation 0 is captioned by its upper bound, below 25 m, taken from the interval; the card
    // number is padded to two places.
    EXPECT_EQ(EntryCaption(1, 12, 0, 25), QStringLiteral(" 1 / 12    25 m未満"));
    EXPECT_EQ(EntryCaption(5, 12, 100, 25), QStringLiteral(" 5 / 12    100 m"));
}

TEST(Cards, SheetListGeometry)
{
    EXPECT_EQ(SheetListHeight(1), 300);
    EXPECT_EQ(SheetListScrollMaximum(1), -100) << "shorter than the bar";
    // Both maxima fit 150 n - 250: -100 for one entry, 1550 for twelve.
    EXPECT_EQ(SheetListScrollMaximum(12), 1550);
    // A step moves the top up by one entry of 150; from -1500 it would reach -1650 and is held at
    // minus the scroll maximum.
    EXPECT_EQ(SheetListTopAfter(0, 12), -150);
    EXPECT_EQ(SheetListTopAfter(-1500, 12), -1550) << "never past the last entry";
    EXPECT_EQ(SheetListEntryAt(149), 0);
    EXPECT_EQ(SheetListEntryAt(450), 3);
}

} // namespace
} // namespace shape_and_cards_test
