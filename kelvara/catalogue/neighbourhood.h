#pragma once
// The nine sheets of the current search and the colours their labels take on the two grids.

#include "catalogue/sheet_catalog.h"
#include "catalogue/sheet_code.h"
#include "common/colour.h"

#include <QString>
#include <array>
#include <optional>

namespace kelvara {

inline const QString kNoSheetName = QStringLiteral("なし");

struct SheetNeighbourhood {
    // Index by NeighbourCell. A code with no catalogue row has the name "なし" and an empty flag.
    std::array<QString, kCellCount> codes;
    std::array<QString, kCellCount> names;
    std::array<QString, kCellCount> owned;

    // What a cell's label carries for opening and for the viewer: the code followed by ".mem".
    QString Tag(int cell) const { return SheetFileName(codes[cell]); }
};

// The neighbourhood of centreCode, names and flags from the first catalogue row with each code.
SheetNeighbourhood ComputeNeighbours(const SheetCatalog &catalog, const QString &centreCode);

struct CellColours {
    Colour background;
    Colour text;
};

// A search-window cell that is not marked: white with black text when owned, else grey with white text.
CellColours PlainCellColours(const QString &ownedFlag);

inline constexpr Colour kDesignCellBackground = Rgb(192, 255, 192); // before the first search
inline constexpr Colour kMarkedCellText = Rgb(255, 0, 0);
inline constexpr Colour kUnmarkedCellText = kBlack; // also on a grey cell, until the next recolouring

// Re-centring on cell k moves the drawn mosaic one tile against k's direction, so that each
// sheet stays under its own name. The rectangle of the canvas's backing copy that survives
// and where it goes; nothing for the centre.
struct TileShift {
    int sourceX;
    int sourceY;
    int width;
    int height;
    int destX;
    int destY;
};
std::optional<TileShift> TileShiftFor(int k);

// The main window's grid colours after that move: each cell takes the colour of the cell one
// step further in k's direction, black where that lies outside the old grid.
std::array<Colour, kCellCount> ShiftedTileColours(int k, const std::array<Colour, kCellCount> &old);

} // namespace kelvara
