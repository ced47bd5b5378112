#include "canvas/mesh_reader.h"

#include "common/numbers.h"

#include <QFile>

namespace kelvara {

namespace {
constexpr size_t kFieldWidth = 5;
constexpr size_t kDataWidth = kFieldWidth * kMeshSize;
} // namespace

int32_t MeshFieldValue(std::string_view line, int column)
{
    // Only the last 1000 characters count, so a longer record header reads the same.
    const std::string_view data = line.size() > kDataWidth ? line.substr(line.size() - kDataWidth) : line;
    const size_t start = (static_cast<size_t>(column) - 1) * kFieldWidth;
    if (start >= data.size()) return 0;
    const int32_t tenths = LeadingInteger(data.substr(start, kFieldWidth));
    return RoundHalfEven(tenths / 10.0);
}

void ParseMeshRow(std::string_view line, MeshGrid &grid, int row)
{
    for (int column = 1; column <= kMeshSize; ++column) grid.at(row, column) = MeshFieldValue(line, column);
}

MeshFileError ReadMeshLines(const QString &path, std::vector<std::string> &lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return MeshFileError::CannotOpen;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return MeshFileError::CannotOpen;
    lines.reserve(kMeshLines);
    qsizetype start = 0;
    while (start < data.size() && static_cast<int>(lines.size()) < kMeshLines) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
        lines.emplace_back(data.constData() + start, static_cast<size_t>(end - start));
        if (end < data.size() && data[end] == '\r') ++end;
        if (end < data.size() && data[end] == '\n') ++end;
        start = end;
    }
    if (static_cast<int>(lines.size()) < kMeshLines) return MeshFileError::TooFewLines;
    return MeshFileError::None;
}

int ParseMeshRows(const std::vector<std::string> &lines, MeshGrid &grid, const std::function<bool(int row)> &afterRow)
{
    for (int row = 1; row <= kMeshSize; ++row) {
        const std::string_view line = static_cast<size_t>(row) < lines.size() ? std::string_view(lines[row]) : std::string_view();
        ParseMeshRow(line, grid, row);
        if (afterRow && !afterRow(row)) return row;
    }
    return kMeshSize;
}

} // namespace kelvara
