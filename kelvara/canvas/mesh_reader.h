#pragma once
// Reading the survey agency's 50 m elevation mesh files (*.mem): a header line, then 200 data lines
// whose last 1000 characters hold 200 fields of 5 characters in tenths of a metre.

#include "canvas/mesh_grid.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara {

inline constexpr int kMeshLines = 201;

// Elevation in whole metres of field `column` (1..200) of a data line; a field past the end reads 0.
int32_t MeshFieldValue(std::string_view line, int column);

// Fills row `row` of the grid from one data line.
void ParseMeshRow(std::string_view line, MeshGrid &grid, int row);

enum class MeshFileError { None, Missing, Folder, NotAFile, NoPermission, TooLarge, CannotOpen, TooFewLines, LineTooLong };

// Reads the first 201 lines of the file (CR LF, CR or LF ends a line), and nothing after them. Only a
// regular file is read; one larger than any sheet could be, or with a line far longer than a
// record, is refused unread or as soon as it shows.
MeshFileError ReadMeshLines(const QString &path, std::vector<std::string> &lines);

// Why a sheet could not be read, in the program's words (Japanese) or for the batch commands.
QString MeshFileErrorText(MeshFileError error);
QString MeshFileErrorEnglish(MeshFileError error);

// Parses data rows 1..200 into the grid. After each row, afterRow(row) decides whether to go on;
// returns the number of rows parsed.
int ParseMeshRows(const std::vector<std::string> &lines, MeshGrid &grid,
                  const std::function<bool(int row)> &afterRow = {});

} // namespace kelvara
