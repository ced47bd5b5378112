/*
 * Works out the sheets around a centre sheet and how the tiles move when a neighbour becomes the
 * new centre. kPlaces gives each cell its grid position, and ShiftedTileColours uses it to carry
 * colours over. TileShiftFor describes the matching move in pixels, so the two must agree on the
 * cell numbering.
 */
#include "catalogue/neighbourhood.h"

namespace kelvara {

namespace {

struct Offset {
    int dx; // east positive
    int dy; // north positive
};

// Grid place of each cell, index by NeighbourCell.
constexpr std::array<Offset, kCellCount> kPlaces = {{
    {0, 0}, {-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1},
}};

int CellAt(int dx, int dy)
{
    for (int i = 0; i < kCellCount; ++i) {
        if (kPlaces[i].dx == dx && kPlaces[i].dy == dy) return i;
    }
    return -1;
}

} // namespace

SheetNeighbourhood ComputeNeighbours(const SheetCatalog &catalog, const QString &centreCode)
{
    SheetNeighbourhood cells;
    cells.codes = NeighbourCodes(centreCode);
    for (int i = 0; i < kCellCount; ++i) {
        const int row = catalog.FindCode(cells.codes[i]);
        // A code missing from the catalogue keeps its place in codes, with a substitute name and
        // an empty owned flag.
        cells.names[i] = row >= 0 ? catalog.names[row] : kNoSheetName;
        cells.owned[i] = row >= 0 ? catalog.owned[row] : QString();
    }
    return cells;
}

CellColours PlainCellColours(const QString &ownedFlag)
{
    if (IsOwned(ownedFlag)) return {kWhite, kBlack};
    return {Rgb(128, 128, 128), kWhite};
}

std::optional<TileShift> TileShiftFor(int k)
{
    // Row 5 fits ShiftedTileColours when read as source corner, size and target corner: the old
    // east tile at x 400 moves to the centre at x 200.
    static constexpr std::array<TileShift, kCellCount> kShifts = {{
        {0, 0, 0, 0, 0, 0},
        {0, 0, 400, 320, 200, 160},
        {0, 0, 600, 320, 0, 160},
        {200, 0, 400, 320, 0, 160},
        {0, 0, 400, 480, 200, 0},
        {200, 0, 400, 480, 0, 0},
        {0, 160, 400, 320, 200, 0},
        {0, 160, 600, 320, 0, 0},
        {200, 160, 400, 320, 0, 0},
    }};
    if (k < 1 || k >= kCellCount) return std::nullopt;
    return kShifts[k];
}

std::array<Colour, kCellCount> ShiftedTileColours(int k, const std::array<Colour, kCellCount> &old)
{
    if (k < 0 || k >= kCellCount) return old;
    std::array<Colour, kCellCount> shifted{};
    for (int j = 0; j < kCellCount; ++j) {
        // For k = 5, one step east, the new centre takes old cell 5 and the new west cell takes
        // old cell 0. The new east cell would need dx 2, outside the grid, so it turns black.
        const int from = CellAt(kPlaces[j].dx + kPlaces[k].dx, kPlaces[j].dy + kPlaces[k].dy);
        shifted[j] = from >= 0 ? old[from] : kBlack;
    }
    return shifted;
}

} // namespace kelvara
