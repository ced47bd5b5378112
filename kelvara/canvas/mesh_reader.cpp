/*
 * Loads an elevation sheet in two stages. ReadMeshLines checks the file and collects raw lines,
 * then ParseMeshRows turns them into a grid by way of ParseMeshRow and MeshFieldValue. Errors are
 * found in the first stage; the second reports none and reads absent data as 0. The two text
 * functions put a MeshFileError into words for the user.
 */
#include "canvas/mesh_reader.h"

#include "common/numbers.h"

#include <QFile>
#include <QFileInfo>

namespace kelvara {

namespace {
constexpr size_t kFieldWidth = 5;
constexpr size_t kDataWidth = kFieldWidth * kMeshSize;
// A sheet is about 200 KB with records of 1009 characters; these leave room for any header.
constexpr qint64 kLargestMeshFile = 64 << 20;
constexpr size_t kLongestMeshLine = 16384;
} // namespace

int32_t MeshFieldValue(std::string_view line, int column)
{
    // Only the last 1000 characters count, so a longer record header reads the same.
    const std::string_view data = line.size() > kDataWidth ? line.substr(line.size() - kDataWidth) : line;
    // Columns count from 1: column 3 starts at offset 10 and column 200 at 995.
    const size_t start = (static_cast<size_t>(column) - 1) * kFieldWidth;
    // A line under 1000 characters is read from its start. With 12 characters, column 3 gets the
    // last two and columns from 4 on read 0.
    if (start >= data.size()) return 0;
    const int32_t tenths = LeadingInteger(data.substr(start, kFieldWidth));
    // Dividing by 10.0 keeps the fraction for the rounding; integer division would cut 1236 tenths
    // to 123 first.
    return RoundHalfEven(tenths / 10.0);
}

void ParseMeshRow(std::string_view line, MeshGrid &grid, int row)
{
    for (int column = 1; column <= kMeshSize; ++column) grid.at(row, column) = MeshFieldValue(line, column);
}

// After an error, lines may still hold what was read up to that point.
MeshFileError ReadMeshLines(const QString &path, std::vector<std::string> &lines)
{
    lines.clear();
    const QFileInfo info(path);
    // Has to come first, since a missing path is not a regular file either and would be reported
    // as NotAFile.
    if (!info.exists()) return MeshFileError::Missing;
    if (info.isDir()) return MeshFileError::Folder;
    if (!info.isFile()) return MeshFileError::NotAFile; // a device or a pipe would never end
    if (info.size() > kLargestMeshFile) return MeshFileError::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.error() == QFileDevice::PermissionsError ? MeshFileError::NoPermission : MeshFileError::CannotOpen;
    lines.reserve(kMeshLines);
    std::string line;
    // Lives outside the chunk loop so that a CR ending one chunk and the LF opening the next still
    // count as one line end.
    bool afterCr = false;
    char chunk[65536];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) return MeshFileError::CannotOpen;
        if (n == 0) break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = chunk[i];
            if (c == '\n' && afterCr) { // the LF of a CR LF
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                lines.push_back(std::move(line));
                // A moved-from string has no specified content, so it is cleared before reuse.
                line.clear();
                if (static_cast<int>(lines.size()) == kMeshLines) return MeshFileError::None;
                continue;
            }
            // Tested before the append: 16384 characters pass and the next is refused, which
            // bounds memory for a file without line ends.
            if (line.size() >= kLongestMeshLine) return MeshFileError::LineTooLong;
            line.push_back(c);
        }
    }
    // A last line without a line end counts, but nothing is added after a final line end.
    if (!line.empty()) lines.push_back(std::move(line));
    return static_cast<int>(lines.size()) < kMeshLines ? MeshFileError::TooFewLines : MeshFileError::None;
}

QString MeshFileErrorText(MeshFileError error)
{
    switch (error) {
    case MeshFileError::None: return QString();
    case MeshFileError::Missing: return QStringLiteral("ファイルがありません。");
    case MeshFileError::Folder: return QStringLiteral("ファイルではなくフォルダーです。");
    case MeshFileError::NotAFile: return QStringLiteral("普通のファイルではありません。");
    case MeshFileError::NoPermission: return QStringLiteral("読み込む権限がありません。");
    case MeshFileError::TooLarge: return QStringLiteral("標高データにしては大きすぎます。");
    case MeshFileError::CannotOpen: return QStringLiteral("読み込めません。");
    case MeshFileError::TooFewLines: return QStringLiteral("標高データではありません（201行に足りません）。");
    case MeshFileError::LineTooLong: return QStringLiteral("標高データではありません（長すぎる行があります）。");
    }
    return QString();
}

// These are predicates that need a subject, as in "cannot read a.mem: it is missing".
QString MeshFileErrorEnglish(MeshFileError error)
{
    switch (error) {
    case MeshFileError::None: return QString();
    case MeshFileError::Missing: return QStringLiteral("is missing");
    case MeshFileError::Folder: return QStringLiteral("is a folder");
    case MeshFileError::NotAFile: return QStringLiteral("is not a regular file");
    case MeshFileError::NoPermission: return QStringLiteral("cannot be read: no permission");
    case MeshFileError::TooLarge: return QStringLiteral("is too large to be an elevation file");
    case MeshFileError::CannotOpen: return QStringLiteral("cannot be read");
    case MeshFileError::TooFewLines: return QStringLiteral("is not an elevation file (fewer than 201 lines)");
    case MeshFileError::LineTooLong: return QStringLiteral("is not an elevation file (a line is far too long)");
    }
    return QString();
}

int ParseMeshRows(const std::vector<std::string> &lines, MeshGrid &grid, const std::function<bool(int row)> &afterRow)
{
    for (int row = 1; row <= kMeshSize; ++row) {
        // Index 0 is the header, so row numbers match line indexes. A row beyond the lines parses
        // as empty and fills with 0.
        const std::string_view line = static_cast<size_t>(row) < lines.size() ? std::string_view(lines[row]) : std::string_view();
        ParseMeshRow(line, grid, row);
        // The row just parsed is included: stopping after row 50 returns 50 and leaves later rows
        // as they were.
        if (afterRow && !afterRow(row)) return row;
    }
    return kMeshSize;
}

} // namespace kelvara
