#include "dem/sheet_resample.h"

#include "canvas/mesh_grid.h"
#include "common/numbers.h"

#include <algorithm>

namespace kelvara {

namespace {
constexpr int64_t kMeshCellWidth = 45;  // 2.25" in units; not the canvas cell of sheet_painter.h
constexpr int64_t kMeshCellHeight = 30; // 1.5" in units
constexpr int kCells = kMeshSize * kMeshSize;
} // namespace

SheetAccumulator::SheetAccumulator(const QString &sheetCode)
    : code_(sheetCode), sums_(kCells, 0), counts_(kCells, 0)
{
    MeshCodeFootprint(sheetCode, sheet_);
}

bool SheetAccumulator::Add(const DemTile &tile)
{
    const MeshFootprint &t = tile.footprint;
    if (t.sheetCode != code_ || tile.columns < 1 || tile.rows < 1) return false;
    const int64_t columns = tile.columns;
    const int64_t rows = tile.rows;
    // Point i's centre lies (2i + 1) / (2 columns) of the tile's width east of its west edge; all
    // terms are scaled by 2 * columns (and 2 * rows) so that the division into cells stays in integers.
    std::vector<int> cellColumn(static_cast<size_t>(columns));
    for (int64_t i = 0; i < columns; ++i) {
        const int64_t x = 2 * columns * (t.west - sheet_.west) + (2 * i + 1) * t.width;
        cellColumn[i] = static_cast<int>(x / (2 * columns * kMeshCellWidth));
    }
    std::vector<int> cellRow(static_cast<size_t>(rows));
    const int64_t sheetNorth = sheet_.south + sheet_.height;
    const int64_t tileNorth = t.south + t.height;
    for (int64_t j = 0; j < rows; ++j) {
        const int64_t y = 2 * rows * (sheetNorth - tileNorth) + (2 * j + 1) * t.height;
        cellRow[j] = static_cast<int>(y / (2 * rows * kMeshCellHeight));
    }
    for (int64_t j = 0; j < rows; ++j) {
        const int32_t *line = tile.centimetres.data() + j * columns;
        const int row = cellRow[j];
        if (row < 0 || row >= kMeshSize) continue;
        for (int64_t i = 0; i < columns; ++i) {
            const int32_t value = line[i];
            const int column = cellColumn[i];
            if (value == kDemNoData || column < 0 || column >= kMeshSize) continue;
            const int cell = row * kMeshSize + column;
            sums_[cell] += value;
            ++counts_[cell];
            ++points_;
        }
    }
    sources_ << tile.name;
    if (!tile.kind.isEmpty() && !kinds_.contains(tile.kind)) kinds_ << tile.kind;
    if (tile.date > date_) date_ = tile.date;
    return true;
}

std::vector<int32_t> SheetAccumulator::Tenths() const
{
    std::vector<int32_t> tenths(kCells, kMemNoData);
    for (int cell = 0; cell < kCells; ++cell) {
        if (counts_[cell] == 0) continue;
        // Mean of whole centimetres in tenths; the quotient of two integers is exact at a half.
        const int32_t value = RoundHalfEven(static_cast<double>(sums_[cell]) / (10.0 * counts_[cell]));
        // A five-character field; -9999 is kept for cells without data.
        tenths[cell] = std::clamp(value, kMemNoData + 1, 99999);
    }
    return tenths;
}

int SheetAccumulator::CellsWithData() const
{
    int n = 0;
    for (const int32_t c : counts_) n += c > 0 ? 1 : 0;
    return n;
}

} // namespace kelvara
