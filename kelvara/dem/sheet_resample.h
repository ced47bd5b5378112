#pragma once
// The program's own 50 m sheet grid filled from elevation points of finer grids.
//
// A sheet (second-level mesh) is 450" of longitude by 300" of latitude, cut into 200 x 200 cells
// of 2.25" by 1.5"; row 1 is the northernmost, column 1 the westernmost. A source point belongs to
// the cell its centre falls in, a centre on a cell edge to the cell east of / south of that edge
// (cells are closed on their west and north edges). A cell's value is the mean of the valid points
// in it, in tenths of a metre; a cell without one has no data. Positions are counted in
// twentieths of a second, in which every edge and every point centre of the 5 m and 10 m grids is
// whole, so the assignment is exact.

#include "dem/gml_dem.h"

#include <QStringList>
#include <vector>

namespace kelvara {

// What a cell without data holds in a sheet file.
inline constexpr int32_t kMemNoData = -9999;

class SheetAccumulator {
public:
    explicit SheetAccumulator(const QString &sheetCode);

    // Adds the valid points of a tile of this sheet; false (and nothing added) when the tile lies elsewhere.
    bool Add(const DemTile &tile);

    const QString &code() const { return code_; }
    // 200 x 200 values in tenths of a metre, row 1 first; kMemNoData where no point fell.
    std::vector<int32_t> Tenths() const;
    int CellsWithData() const;
    int64_t Points() const { return points_; }
    const QStringList &Sources() const { return sources_; }
    const QStringList &Kinds() const { return kinds_; }
    const QString &LatestDate() const { return date_; }

private:
    QString code_;
    MeshFootprint sheet_;
    std::vector<int64_t> sums_;  // centimetres
    std::vector<int32_t> counts_;
    int64_t points_ = 0;
    QStringList sources_;
    QStringList kinds_;
    QString date_;
};

} // namespace kelvara
