/*
 * Checks the frame that picks a range from a 600 x 480 canvas, three by three sheets of 200 x 160
 * pixels. A mode and a typed number give a frame size, the pointer's position turns that size into
 * a rectangle, and such a rectangle is what the latitude, outside and cutting functions take.
 * Rectangles are the frame's interior in canvas pixels; the one-pixel border lies around them.
 */
#include "pattern/range_frame.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace range_frame_test {
namespace {

// In the free modes the typed side is the longer one, and the other is four fifths of it without
// its fraction: 250 gives 200. The sheet modes have fixed sizes and get 0 as the typed number.
TEST(RangeFrame, SizesOfTheFourItems)
{
    struct {
        const char *name;
        int mode, typed, width, height;
    } cases[] = {
        {"portrait sheet", kPortraitSheet, 0, 160, 200},
        {"landscape sheet", kLandscapeSheet, 0, 200, 160},
        {"width 250", kFreeWidth, 250, 250, 200},
        {"height 201: Int(160.8)", kFreeHeight, 201, 160, 201},
        {"width 201: Int(160.8)", kFreeWidth, 201, 201, 160},
    };
    for (const auto &c : cases) {
        const FrameSize f = RangeFrameSize(c.mode, c.typed);
        EXPECT_EQ(f.width, c.width) << c.name;
        EXPECT_EQ(f.height, c.height) << c.name;
        EXPECT_EQ(f.outerWidth(), c.width + 2) << c.name;
        EXPECT_EQ(f.outerHeight(), c.height + 2) << c.name;
    }
}

// The limits are the canvas's own 600 and 480. Reading stops at the first character that is not
// part of the number, and the fraction is dropped. 1 is refused because its other side, 0.8, would
// become 0, while 2 still gives 1.
TEST(RangeFrame, TypedSizesThatMakeNoFrameAreRefused)
{
    struct {
        const char *text;
        int mode;
        int size; // 0: refused
    } cases[] = {
        {"250", kFreeWidth, 250},   {"250px", kFreeWidth, 250}, {"600", kFreeWidth, 600},
        {"480", kFreeHeight, 480},  {"2", kFreeWidth, 2},       {"12.5", kFreeWidth, 12},
        {"601", kFreeWidth, 0},     {"481", kFreeHeight, 0},    {"0", kFreeWidth, 0},
        {"-200", kFreeHeight, 0},   {"abc", kFreeWidth, 0},     {"1", kFreeHeight, 0},
        {"1e999", kFreeWidth, 0},   {"nan", kFreeWidth, 0},
    };
    for (const auto &c : cases) {
        int size = 0;
        const QString problem = TypedFrameSizeProblem(c.mode, QString::fromLatin1(c.text), size);
        if (c.size == 0) {
            EXPECT_FALSE(problem.isEmpty()) << c.text;
        } else {
            EXPECT_TRUE(problem.isEmpty()) << c.text << ": " << problem.toStdString();
            EXPECT_EQ(size, c.size) << c.text;
        }
    }
}

TEST(RangeFrame, TheDropCentresTheFrameOnThePointer)
{
    // Outer 202 x 162 centred on (300, 240): outer corner (199, 159), interior one pixel in.
    EXPECT_EQ(DroppedRange(RangeFrameSize(kLandscapeSheet, 0), 300, 240), QRect(200, 160, 200, 160));
    // Outer 252 x 202 at (126, 101): the corner lands on (0, 0).
    EXPECT_EQ(DroppedRange(RangeFrameSize(kFreeWidth, 250), 126, 101), QRect(1, 1, 250, 200));
}

TEST(RangeFrame, TheRangesLatitudeIsItsMiddleRowsOnTheSheets)
{
    const QRect centreCell(200, 160, 200, 160), topRow(200, 0, 200, 160);
    // 533805's cell spans 35°20′ to 35°25′: its middle is 35°22′30″, whichever sheet says so.
    EXPECT_NEAR(*RangeLatitude(QStringLiteral("533805"), 0, centreCell), 35.375, 1e-9);
    // The same middle row 240, reckoned from the sheet one cell up: it lies 80 rows below that
    // sheet's bottom edge, and 160 rows are 5′, so 35°25′ less 2.5′.
    EXPECT_NEAR(*RangeLatitude(QStringLiteral("533815"), 2, centreCell), 35.375, 1e-9);
    EXPECT_NEAR(*RangeLatitude(QStringLiteral("533805"), 0, topRow), 35 + 27.5 / 60, 1e-9);
    // A frame 100 rows high centred on row 300 lies 20 rows above the centre cell's bottom.
    EXPECT_NEAR(*RangeLatitude(QStringLiteral("533805"), 0, QRect(250, 250, 100, 100)), 35 + 20.625 / 60, 1e-9);
    EXPECT_FALSE(RangeLatitude(QStringLiteral("fuji"), 0, centreCell));
}

// The right-hand corners count at x + width - 2: from 201 that is 399, the last painted column,
// from 202 it is 400. Downwards, 320 gives 478 and 322 gives 480, one past the last row. An
// interior starting at column 0 is outside because its border would lie on -1.
TEST(RangeFrame, OutOfImageTest)
{
    Surface canvas(600, 480);
    canvas.fillBox(0, 0, 399, 479, Rgb(0, 250, 17)); // two sheet columns drawn, the right one empty
    struct {
        const char *name;
        QRect range;
        bool outside;
    } cases[] = {
        {"inside the sheets", QRect(100, 100, 200, 160), false},
        {"last column of sheets", QRect(199, 1, 200, 160), false},
        {"reaching one column into white", QRect(201, 1, 200, 160), false}, // corners stop one short
        {"one corner pixel on white", QRect(202, 1, 200, 160), true},
        {"left edge beyond the canvas", QRect(0, 100, 200, 160), true},
        {"down to the last row", QRect(10, 320, 200, 160), false},
        {"bottom beyond the canvas", QRect(10, 322, 200, 160), true},
    };
    for (const auto &c : cases) EXPECT_EQ(RangeOutsideImage(canvas, c.range), c.outside) << c.name;
}

TEST(RangeFrame, TheCutIsWhatLiesUnderTheFrameAndWhiteBeyondTheCanvas)
{
    Surface canvas(600, 480);
    canvas.setPixel(10, 20, Rgb(1, 2, 3));
    canvas.setPixel(599, 479, Rgb(4, 5, 6));
    const QImage cut = CutRange(canvas, QRect(10, 20, 3, 3));
    EXPECT_EQ(cut.size(), QSize(3, 3));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(1, 2, 3));
    // Canvas pixel (599, 479) lands on 599 - 598 = 1 both ways, and (2, 2) would be (600, 480).
    const QImage edge = CutRange(canvas, QRect(598, 478, 4, 4));
    EXPECT_EQ(edge.pixel(1, 1), qRgb(4, 5, 6));
    EXPECT_EQ(edge.pixel(2, 2), qRgb(255, 255, 255));
}

} // namespace
} // namespace range_frame_test
