#pragma once
// The survey agency's elevation models in JPGIS GML (FG-GML-*-DEM5A|5B|5C|10A|10B-*.xml): one
// third-level mesh (8-digit code, 5 m points) or one second-level mesh (6-digit code, 10 m points)
// per file, read with a streaming reader so that a file never has to fit in memory as text.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace kelvara {

// A point without an elevation.
inline constexpr int32_t kDemNoData = INT32_MIN;

// Where a mesh lies, in twentieths of an arc-second (every mesh corner and every point centre of
// the 5 m and 10 m grids is a whole number of these).
inline constexpr int64_t kUnitsPerSecond = 20;

struct MeshFootprint {
    QString sheetCode; // the 6-digit second-level mesh (1:25,000 sheet) the mesh lies in
    int64_t south = 0; // latitude of the south edge, units
    int64_t west = 0;  // longitude of the west edge, units
    int64_t height = 0;
    int64_t width = 0;
};

// The footprint of a 6- or 8-digit mesh code; nothing for a text that is not one.
bool MeshCodeFootprint(const QString &code, MeshFootprint &footprint);

struct DemTile {
    QString name;  // the file, or the archive and its member, for messages
    QString mesh;  // 6 or 8 digits
    QString kind;  // "DEM5A", "DEM10B", ... from <type> or the file name; may be empty
    QString date;  // yyyy-mm-dd of the data, may be empty
    MeshFootprint footprint;
    int columns = 0; // points west to east
    int rows = 0;    // points north to south
    // columns * rows heights in whole centimetres, row by row from the north-west corner;
    // kDemNoData where the file has no value for the point.
    std::vector<int32_t> centimetres;
    int64_t tuples = 0;     // tuples in the file
    int64_t validPoints = 0; // of them with an elevation
};

struct DemTileRead {
    DemTile tile;
    QString error; // the reason, empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads one GML file from the device. keepGoing is asked now and then while tuples are read;
// false stops the reading with the error kDemCancelledText.
DemTileRead ReadDemGml(QIODevice &device, const QString &name, const std::function<bool()> &keepGoing = {});

// The reason given when keepGoing said stop.
QString DemCancelledText();

// Largest grid a file may declare, in points: 4 times a full 10 m sheet.
inline constexpr int64_t kMaxDemPoints = int64_t(1125) * 750 * 4;

} // namespace kelvara
