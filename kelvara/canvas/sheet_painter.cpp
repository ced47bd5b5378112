/*
 * Paints a sheet of levels into one cell of a three by three mosaic and records which level each
 * shown colour stands for. PlaceSheetElevations writes the raw elevations to the same positions,
 * so a canvas pixel and its mosaic value share one x and y. Both rely on CellOrigin for the corner
 * and SheetRowDrawn for the row skipping. KeepSheetSnapshots copies the finished canvas, so it
 * belongs after the painting.
 */
#include "canvas/sheet_painter.h"

namespace kelvara {

QPoint CellOrigin(int slot)
{
    switch (slot) {
    case 1: return {0, 0};
    case 2: return {200, 0};
    case 3: return {400, 0};
    case 4: return {0, 160};
    // Slot 0 is the centre, so it sits between 4 and 5 in reading order.
    case 0: return {200, 160};
    case 5: return {400, 160};
    case 6: return {0, 320};
    case 7: return {200, 320};
    case 8: return {400, 320};
    default: return {0, 0};
    }
}

void PaintSheet(Surface &canvas, const MeshGrid &levels, int slot, Ramp ramp, TintScale &scale, TintTable &table,
                const std::function<void(int row)> &afterRow)
{
    const QPoint origin = CellOrigin(slot);
    int y = origin.y();
    for (int r = 1; r <= kMeshSize; ++r) {
        if (SheetRowDrawn(r)) {
            for (int c = 1; c <= kMeshSize; ++c) {
                const int x = origin.x() + c - 1;
                const int32_t level = levels.at(r, c);
                // With the default ramp this also widens scale, which the wide ramp later reads.
                canvas.setPixel(x, y, Tint(ramp, level, scale));
                // The table keys on what the canvas shows, so read it back.
                const Colour shown = canvas.pixel(x, y);
                // The first level painted in a colour keeps it; a later level with the same colour
                // adds nothing. When the table is full the pixel stays painted but has no entry.
                if (table.find(shown) < 0) table.add(shown, level);
            }
            // Advances only for drawn rows, which closes the gaps: source row 4 lands on y 3 of
            // the cell, row 5 is skipped and row 6 lands on y 4.
            ++y;
        }
        if (afterRow) afterRow(r);
    }
    // Entries are in order of discovery until here, so afterRow sees an unsorted table.
    table.sort();
}

void PlaceSheetElevations(std::vector<float> &mosaic, const MeshGrid &elevation, int slot)
{
    // The mosaic must already hold kCanvasWidth * kCanvasHeight values, as nothing here resizes
    // it. The first value of slot 8 goes to 320 * 600 + 400 = 192400.
    const QPoint origin = CellOrigin(slot);
    int y = origin.y();
    for (int r = 1; r <= kMeshSize; ++r) {
        if (!SheetRowDrawn(r)) continue;
        for (int c = 1; c <= kMeshSize; ++c)
            mosaic[static_cast<size_t>(y) * kCanvasWidth + origin.x() + c - 1] = static_cast<float>(elevation.at(r, c));
        ++y;
    }
}

void KeepSheetSnapshots(const Surface &canvas, int slot, Surface &lastCell, Surface &wholeCanvas)
{
    const QPoint origin = CellOrigin(slot);
    lastCell.paint(canvas.image(), 0, 0, kCellWidth, kCellHeight, QRect(origin, QSize(kCellWidth, kCellHeight)));
    wholeCanvas.clear();
    wholeCanvas.setBackgroundPicture(canvas.snapshot());
}

} // namespace kelvara
