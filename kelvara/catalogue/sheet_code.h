#pragma once
// Sheet codes: six digits, the regional mesh code of one 1:25,000 sheet (latitude band, longitude
// band, row 0-7 from the south, column 0-7 from the west). North is row + 1, east column + 1.

#include <QString>
#include <array>
#include <optional>

namespace kelvara {

inline constexpr int kCellCount = 9;

// Neighbour cells, also the index of both label grids and of the mosaic cells.
enum NeighbourCell : int {
    kCentre = 0,
    kUpperLeft = 1,
    kUp = 2,
    kUpperRight = 3,
    kLeft = 4,
    kRight = 5,
    kLowerLeft = 6,
    kDown = 7,
    kLowerRight = 8,
};

// The nine codes around a centre code, index by NeighbourCell, repaired where a neighbour lies
// in the next band, the band corners included. A centre that is not six digits (empty before the
// first search) counts as its leading number and gives codes that match no sheet.
std::array<QString, kCellCount> NeighbourCodes(const QString &centreCode);

// A sheet's elevation file name: its code followed by ".mem".
inline QString SheetFileName(const QString &code) { return code + QStringLiteral(".mem"); }

// Whether a code is a sheet's: six digits.
bool IsSixDigits(const QString &code);
// The latitude of the sheet's southern edge in degrees: the first two digits over 1.5, and 5′ a row.
// Nothing when the code (blanks removed) is not six digits or its row is not 0-7.
std::optional<double> SheetSouthLatitude(const QString &code);

// The code of a file name as a cell's Tag holds it: its first six characters, blanks removed.
QString CodeOfFileName(const QString &fileName);

} // namespace kelvara
