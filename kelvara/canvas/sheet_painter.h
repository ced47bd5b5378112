#pragma once
// Painting one sheet's levels as a 200 x 160 tinted cell of the 600 x 480 mosaic, collecting the tint table.

#include "canvas/mesh_grid.h"
#include "canvas/tint_table.h"
#include "canvas/tints.h"
#include "ui/surface.h"

#include <QPoint>
#include <functional>
#include <vector>

namespace kelvara {

inline constexpr int kCanvasWidth = 600;
inline constexpr int kCanvasHeight = 480;
inline constexpr int kCellWidth = 200;
inline constexpr int kCellHeight = 160;

// Cell origin of a mosaic slot (0 centre, 1 upper left ... 8 lower right); any other slot is (0, 0).
QPoint CellOrigin(int slot);

// Paints the levels into the slot's cell; every fifth source row is left out. afterRow(r) runs after
// each source row, drawn or skipped. The table is sorted at the end.
void PaintSheet(Surface &canvas, const MeshGrid &levels, int slot, Ramp ramp, TintScale &scale, TintTable &table,
                const std::function<void(int row)> &afterRow = {});

// Whether source row r (1-based) of a sheet is drawn: every fifth is left out.
inline bool SheetRowDrawn(int r) { return r % 5 != 0; }

// Puts the sheet's elevations (metres) where PaintSheet puts its pixels, into a 600 x 480 grid kept
// row by row beside the canvas.
void PlaceSheetElevations(std::vector<float> &mosaic, const MeshGrid &elevation, int slot);

// The snapshots kept after a sheet: the cell drawn last, and the whole canvas as background picture.
void KeepSheetSnapshots(const Surface &canvas, int slot, Surface &lastCell, Surface &wholeCanvas);

} // namespace kelvara
