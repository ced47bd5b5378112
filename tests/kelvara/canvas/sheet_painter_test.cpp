/*
 * Paints made-up level grids onto an in-memory canvas and reads single pixels back to check where
 * each source row lands, what the tint table collects and what the snapshots keep. Each test
 * builds its own canvas, scale and table, and PaintSheet changes all three. Where levels matter, a
 * pixel's colour is looked up in the table to get back the elevation that was drawn.
 */
#include "canvas/sheet_painter.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace sheet_painter_test {
namespace {

// Row r holds level 10 * r, so each drawn canvas row shows which source row it came from.
MeshGrid RowLevels()
{
    MeshGrid levels;
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 200; ++c) levels.at(r, c) = 10 * r;
    return levels;
}

// Goes backwards from colour to level, so it works only while the drawn levels have different
// colours. Table rows count from 1, and any result of find below that becomes INT32_MIN, which no
// source row holds.
int32_t LevelShownAt(const Surface &canvas, const TintTable &table, int x, int y)
{
    const int k = table.find(canvas.pixel(x, y));
    return k > 0 ? table.elevation(k) : INT32_MIN;
}

TEST(SheetPainter, CentreSheetFillsItsCellWithoutEveryFifthRow)
{
    Surface canvas(kCanvasWidth, kCanvasHeight);
    TintScale scale;
    TintTable table;
    PaintSheet(canvas, RowLevels(), 0, Ramp::Default, scale, table);

    // The centre cell covers x 200 to 399 and y 160 to 319. These four pixels lie one step outside
    // its corners and must stay untouched.
    EXPECT_EQ(canvas.pixel(199, 160), kWhite);
    EXPECT_EQ(canvas.pixel(200, 159), kWhite);
    EXPECT_EQ(canvas.pixel(400, 319), kWhite);
    EXPECT_EQ(canvas.pixel(399, 320), kWhite);
    EXPECT_NE(canvas.pixel(200, 160), kWhite);
    EXPECT_NE(canvas.pixel(399, 319), kWhite);

    // Canvas rows 160.. show source rows 1, 2, 3, 4, 6, 7, ...; the last shows row 199.
    struct { int y; int32_t level; } rows[] = {{160, 10}, {163, 40}, {164, 60}, {167, 90}, {168, 110}, {319, 1990}};
    // With i = y - 160, the source row is i + i / 4 + 1: y 164 gives 4 + 1 + 1 = 6, so level 60,
    // and y 319 gives 159 + 39 + 1 = 199.
    for (const auto &row : rows) EXPECT_EQ(LevelShownAt(canvas, table, 250, row.y), row.level) << "y " << row.y;
    // Rows 5, 10, 15 and so on hold multiples of 50, so finding one here would mean a dropped row
    // still reached the table.
    for (int k = 1; k <= table.count(); ++k) EXPECT_NE(table.elevation(k) % 50, 0) << "row " << table.elevation(k) / 10;
}

TEST(SheetPainter, TableIsSortedAndGainsNothingFromTheSameSheetAgain)
{
    Surface canvas(kCanvasWidth, kCanvasHeight);
    TintScale scale;
    TintTable table;
    MeshGrid levels;
    // 13 and 40 share no factor, so each row alone runs through all 40 levels and the dropped rows
    // take none away.
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 200; ++c) levels.at(r, c) = ((r * 7 + c * 13) % 40) * 100 - 100; // sea to 3800 m
    PaintSheet(canvas, levels, 3, Ramp::Default, scale, table);
    const int count = table.count();
    EXPECT_EQ(count, 40);
    for (int k = 2; k <= count; ++k) EXPECT_LT(table.elevation(k - 1), table.elevation(k));
    EXPECT_EQ(table.elevation(1), -100);
    EXPECT_EQ(table.elevation(count), 3800);
    // The scale records sea as -1, while the table keeps the real -100.
    EXPECT_EQ(scale.LevelMin, -1);
    EXPECT_EQ(scale.LevelMax, 3800);

    // The second call repeats the slot and the third uses another one. Neither may add rows,
    // because every colour is already entered.
    PaintSheet(canvas, levels, 3, Ramp::Default, scale, table);
    PaintSheet(canvas, levels, 7, Ramp::Default, scale, table);
    EXPECT_EQ(table.count(), count);
}

TEST(SheetPainter, BlackIsNeverEnteredAndEveryOtherColourIs)
{
    Surface canvas(kCanvasWidth, kCanvasHeight);
    TintScale scale;
    TintTable table;
    MeshGrid levels;
    levels.fill(4100); // above 4000 m: black
    PaintSheet(canvas, levels, 0, Ramp::Default, scale, table);
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(canvas.pixel(300, 200), kBlack);

    // Twenty rows run once through levels 1 to 4000, so no level here reaches the black above
    // 4000.
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 200; ++c) levels.at(r, c) = 1 + (r * 200 + c) % 4000; // over 600 colours
    PaintSheet(canvas, levels, 0, Ramp::Default, scale, table);
    EXPECT_GT(table.count(), 600);
    EXPECT_FALSE(table.overflowed());
    for (int y = 0; y < kCellHeight; y += 3)
        for (int x = 0; x < kCellWidth; x += 3)
            EXPECT_GE(table.find(canvas.pixel(200 + x, 160 + y)), 0) << "every drawn colour is in the table";
}

TEST(SheetPainter, SnapshotsHoldTheLastCellAndTheWholeCanvas)
{
    Surface canvas(kCanvasWidth, kCanvasHeight), lastCell(kCellWidth, kCellHeight), whole(604, 484);
    TintScale scale;
    TintTable table;
    PaintSheet(canvas, RowLevels(), 8, Ramp::Default, scale, table);
    KeepSheetSnapshots(canvas, 8, lastCell, whole);
    EXPECT_EQ(lastCell.pixel(0, 0), canvas.pixel(400, 320));
    EXPECT_EQ(lastCell.pixel(199, 159), canvas.pixel(599, 479));
    EXPECT_EQ(whole.pixel(450, 400), canvas.pixel(450, 400));
    // The pixel is blackened first, so the check after clear can pass only if the picture was
    // really restored.
    whole.setPixel(450, 400, kBlack);
    whole.clear(); // clearing shows the background picture again
    EXPECT_EQ(whole.pixel(450, 400), canvas.pixel(450, 400));
}

TEST(SheetPainter, CellOrigins)
{
    // Slots run centre, upper left, up, upper right, left, right, lower left, down, lower right. A
    // slot outside 0 to 8 gives (0, 0), which is also the origin of slot 1, so the result alone
    // does not show a bad slot.
    const QPoint expected[9] = {{200, 160}, {0, 0}, {200, 0}, {400, 0}, {0, 160}, {400, 160}, {0, 320}, {200, 320}, {400, 320}};
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(CellOrigin(slot), expected[slot]) << "slot " << slot;
    EXPECT_EQ(CellOrigin(9), QPoint(0, 0));
    EXPECT_EQ(CellOrigin(-1), QPoint(0, 0));
}

} // namespace
} // namespace sheet_painter_test
