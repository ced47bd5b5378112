/*
 * Checks where contour lines fall on small painted canvases, first for the nine-cell mosaic and
 * then for a free range. The tests paint flat areas in two colours, run the marking function on
 * the same surface and read back pixels. A line appears where neighbouring colours differ, on the
 * pixel left of or above the change. The mosaic also closes a sheet's left and top sides against
 * empty cells, which the range version does not do at the canvas edge.
 */
#include "canvas/contours.h"
#include "canvas/sheet_painter.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace contours_test {
namespace {

// Two arbitrary tints, neither black nor white, so a line, a painted area and an empty cell can be
// told apart.
constexpr Colour kLow = Rgb(0, 250, 17);
constexpr Colour kHigh = Rgb(255, 200, 0);

// A new surface is white already; the tests count on that for their empty cells.
Surface WhiteCanvas()
{
    return Surface(kCanvasWidth, kCanvasHeight);
}

// Fills a cell with kLow, and with kHigh where high(x, y) holds (canvas coordinates).
void FillCell(Surface &canvas, int slot, const std::function<bool(int x, int y)> &high = {})
{
    // Slot numbers do not run in reading order: slot 0 is the centre cell, with its origin at
    // (200, 160).
    const QPoint o = CellOrigin(slot);
    for (int y = o.y(); y < o.y() + kCellHeight; ++y)
        for (int x = o.x(); x < o.x() + kCellWidth; ++x) canvas.setPixel(x, y, high && high(x, y) ? kHigh : kLow);
}

void FillAllCells(Surface &canvas, const std::function<bool(int x, int y)> &high)
{
    for (int slot = 0; slot < 9; ++slot) FillCell(canvas, slot, high);
}

bool Black(const Surface &canvas, int x, int y)
{
    return canvas.pixel(x, y) == kBlack;
}

// With one cell filled, all four neighbours are empty, so the outline lies on the sheet's own
// outermost pixels: x 200 and 399, y 160 and 319.
TEST(MosaicContours, ASingleCentreSheetIsOutlinedOnAllFourSides)
{
    Surface canvas = WhiteCanvas();
    FillCell(canvas, 0);
    MarkMosaicContours(canvas);
    for (int x = 200; x <= 399; ++x) {
        EXPECT_TRUE(Black(canvas, x, 160)) << "top, x " << x;
        EXPECT_TRUE(Black(canvas, x, 319)) << "bottom, x " << x;
    }
    for (int y = 160; y <= 319; ++y) {
        EXPECT_TRUE(Black(canvas, 200, y)) << "left, y " << y;
        EXPECT_TRUE(Black(canvas, 399, y)) << "right, y " << y;
    }
    // Starts one pixel inside the outline, which proves the line is one pixel thick and a flat
    // area gets none.
    for (int y = 161; y <= 318; ++y)
        for (int x = 201; x <= 398; ++x) ASSERT_EQ(canvas.pixel(x, y), kLow) << x << ", " << y;
    // The empty cells stay empty.
    EXPECT_EQ(canvas.pixel(199, 200), kWhite);
    EXPECT_EQ(canvas.pixel(300, 159), kWhite);
    EXPECT_EQ(canvas.pixel(400, 200), kWhite);
    EXPECT_EQ(canvas.pixel(300, 320), kWhite);
}

TEST(MosaicContours, BandEdgesRunAcrossCellBordersAndEqualColoursGiveNoLine)
{
    // The edges at y 250 and x 300 pass through three cells each. A line broken or doubled at a
    // cell border would show up as a mismatch.
    struct Case {
        const char *name;
        std::function<bool(int, int)> high;
        std::function<bool(int, int)> onLine; // where the one contour must lie
    } cases[] = {
        {"horizontal edge crossing the vertical borders", [](int, int y) { return y >= 250; },
         [](int, int y) { return y == 249; }},
        {"vertical edge crossing the horizontal borders", [](int x, int) { return x >= 300; },
         [](int x, int) { return x == 299; }},
    };
    for (const Case &c : cases) {
        Surface canvas = WhiteCanvas();
        FillAllCells(canvas, c.high);
        MarkMosaicContours(canvas);
        for (int y = 0; y < kCanvasHeight; ++y) {
            for (int x = 0; x < kCanvasWidth; ++x) {
                // The canvas's right and bottom edges read outside neighbours and are drawn too.
                const bool expected = c.onLine(x, y) || x == kCanvasWidth - 1 || y == kCanvasHeight - 1;
                // Checks all 288,000 pixels, so stray lines fail as well as missing ones. The
                // assert ends the test at the first mismatch instead of flooding the log.
                ASSERT_EQ(Black(canvas, x, y), expected) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(MosaicContours, ACellWithContoursIsLeftFromItsFirstBlackPixelOn)
{
    Surface canvas = WhiteCanvas();
    FillCell(canvas, 0, [](int, int y) { return y >= 240; });
    FillCell(canvas, 5, [](int, int y) { return y >= 240; });
    // Stands for a contour already drawn, 50 pixels right of and 40 below the cell's origin.
    // Pixels are visited row by row, so rows 160 to 199 and the start of row 200 are still marked
    // before the cell is given up.
    canvas.setPixel(250, 200, kBlack);
    MarkMosaicContours(canvas);

    EXPECT_TRUE(Black(canvas, 200, 200)); // before the black pixel: the side facing the empty cell
    EXPECT_TRUE(Black(canvas, 230, 160));
    EXPECT_EQ(canvas.pixel(251, 200), kLow);     // after it nothing changes
    EXPECT_EQ(canvas.pixel(200, 201), kLow);
    EXPECT_EQ(canvas.pixel(300, 239), kLow);     // the band edge is not drawn
    EXPECT_EQ(canvas.pixel(300, 319), kHigh);    // nor the bottom edge
    // The cell beside it is marked as usual.
    EXPECT_TRUE(Black(canvas, 450, 239));
    EXPECT_TRUE(Black(canvas, 599, 200));
    EXPECT_EQ(canvas.pixel(450, 238), kLow);
}

TEST(RangeContours, ARangeGetsLinesAlongItsRightAndBottomEdges)
{
    Surface canvas = WhiteCanvas();
    // The second box overwrites the lower half of the first, leaving kLow in rows 0 to 79 and
    // kHigh in rows 80 to 159.
    canvas.fillBox(0, 0, 199, 159, kLow);
    canvas.fillBox(0, 80, 199, 159, kHigh);
    // The extent reaches one past the last painted pixel, 199 and 159, so that pixel is compared
    // with the white beyond it and gets its line.
    const RangeExtent extent = RangeContourExtent(200, 160, 1, kCanvasWidth, kCanvasHeight);
    EXPECT_EQ(extent.lastX, 200);
    EXPECT_EQ(extent.lastY, 160);
    MarkRangeContours(canvas, extent.lastX, extent.lastY);
    for (int y = 0; y <= 159; ++y) EXPECT_TRUE(Black(canvas, 199, y)) << "right, y " << y;
    for (int x = 0; x <= 199; ++x) {
        EXPECT_TRUE(Black(canvas, x, 159)) << "bottom, x " << x;
        EXPECT_TRUE(Black(canvas, x, 79)) << "band edge, x " << x;
        // Column 199 is left out because the right edge line runs through it.
        if (x < 199) EXPECT_EQ(canvas.pixel(x, 0), kLow) << "top, x " << x;
    }
    EXPECT_EQ(canvas.pixel(0, 40), kLow);
    EXPECT_EQ(canvas.pixel(200, 40), kWhite);
    EXPECT_EQ(canvas.pixel(100, 160), kWhite);
}

TEST(RangeContours, TheExtentStopsAtTheCanvas)
{
    // The extent is size times factor, capped at the last canvas pixel: 400 x 2 = 800 becomes 599
    // and 300 x 2 = 600 becomes 479. An exact fit of 600 x 480 is capped too, as pixel 600 does
    // not exist.
    struct { int w, h; double m; int lastX, lastY; } cases[] = {
        {200, 160, 1, 200, 160}, {320, 400, 1, 320, 400}, {400, 300, 2, 599, 479}, {600, 480, 1, 599, 479},
    };
    for (const auto &c : cases) {
        const RangeExtent e = RangeContourExtent(c.w, c.h, c.m, kCanvasWidth, kCanvasHeight);
        EXPECT_EQ(e.lastX, c.lastX) << c.w << " x " << c.h << " at " << c.m;
        EXPECT_EQ(e.lastY, c.lastY) << c.w << " x " << c.h << " at " << c.m;
    }
}

} // namespace
} // namespace contours_test
