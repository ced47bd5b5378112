/*
 * Copies the mosaic elevations under a chosen range into a field placed on the card, and keeps
 * that field in a file named after the pattern, with a suffix that tells a master from an expanded
 * pattern. Saving goes to the map folder under appFolder, at once or staged, while loading looks
 * in the folder that the pattern's path leads to. The saving functions return an error text, empty
 * on success; loading returns an optional and sets the error for a file that exists but cannot be
 * used.
 */
#include "pattern/range_elevations.h"

#include "common/message_language.h"

#include "common/text_file.h"
#include "kit/elevation_file.h"
#include "pattern/card_outlines.h"
#include "pattern/pattern_shape.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace kelvara {

QString RangeElevationsPathIn(const QString &folder, const QString &base, PatternKind kind)
{
    return folder + QStringLiteral("/") + base + (kind == PatternKind::Master ? QStringLiteral(".elm") : QStringLiteral(".elx"));
}

QString RangeElevationsPath(const QString &appFolder, const QString &base, PatternKind kind)
{
    return RangeElevationsPathIn(MapSubFolder(appFolder), base, kind);
}

// Begins with NaN throughout and fills a sample when it lies on the mosaic, its picture pixel is
// not white and its elevation is at least 0. A NaN in the mosaic fails the v >= 0 test as a
// negative value does, so both stay NaN.
kit::ElevationField RangeElevationField(const std::vector<float> &mosaic, int mosaicWidth, int mosaicHeight,
                                        const QRect &range, const QImage &rangePicture)
{
    kit::ElevationField field;
    field.width = range.width();
    field.height = range.height();
    field.values.assign(static_cast<size_t>(field.width) * field.height, NAN);
    const QImage picture = rangePicture.convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < field.height; ++j) {
        const int y = range.y() + j;
        for (int i = 0; i < field.width; ++i) {
            const int x = range.x() + i;
            if (x < 0 || y < 0 || x >= mosaicWidth || y >= mosaicHeight) continue;
            // The mask drops the alpha byte before the comparison with white. Samples past the
            // picture's edge are not tested, so a picture smaller than the range leaves them to
            // the mosaic alone.
            if (i < picture.width() && j < picture.height() && (picture.pixel(i, j) & 0xffffff) == 0xffffff) continue;
            const float v = mosaic[static_cast<size_t>(y) * mosaicWidth + x];
            if (v >= 0) field.values[static_cast<size_t>(j) * field.width + i] = v;
        }
    }
    // As NormalizeMaster: a landscape range turned a quarter clockwise, (u, v) going to (H - v, u),
    // then stretched to the card.
    const double w = field.width, h = field.height;
    // The six numbers give x = a*u + b*v + c and y = d*u + e*v + f. For a 200 x 160 range, (0, 0)
    // lands at x = 160 * sx, the card's right edge, and (0, 160) at x = 0. A square range stays
    // upright.
    if (w > h) {
        const double sx = kPatternWidth / h * kCardPixelMm, sy = kPatternHeight / w * kCardPixelMm;
        field.toCard = {0, -sx, h * sx, sy, 0, 0};
    } else {
        const double sx = kPatternWidth / w * kCardPixelMm, sy = kPatternHeight / h * kCardPixelMm;
        field.toCard = {sx, 0, 0, 0, sy, 0};
    }
    return field;
}

QByteArray RangeElevationsBytes(const kit::ElevationField &field)
{
    return QByteArray::fromStdString(kit::ElevationFieldBytes(field));
}

std::optional<kit::ElevationField> ReadRangeElevations(const QByteArray &bytes)
{
    return kit::ReadElevationField(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QString SaveRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                            const kit::ElevationField &field)
{
    return ReplaceFileWithBytes(RangeElevationsPath(appFolder, PatternBase(path, kind), kind), RangeElevationsBytes(field));
}

QString StageRangeElevations(StagedFiles &files, const QString &appFolder, const QString &path, PatternKind kind,
                             const std::optional<kit::ElevationField> &field)
{
    // An unknown field counts as success, and a file already in place is left alone.
    if (!field) return {};
    return files.Write(RangeElevationsPath(appFolder, PatternBase(path, kind), kind), RangeElevationsBytes(*field));
}

QString KeepRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                            const std::optional<kit::ElevationField> &field)
{
    if (field) return SaveRangeElevations(appFolder, path, kind, *field);
    const QString stale = RangeElevationsPath(appFolder, PatternBase(path, kind), kind);
    QFile file(stale);
    // The file's absence is the wanted state, so a removal is tried, and can fail, only when the
    // file exists.
    if (file.exists() && !file.remove()) return FileErrorText(stale, file.errorString());
    return {};
}

std::optional<kit::ElevationField> LoadRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                                                       QString *error)
{
    const QString file = RangeElevationsPathIn(PatternPiecesFolder(appFolder, path, kind), PatternBase(path, kind), kind);
    if (!QFileInfo::exists(file)) return std::nullopt;
    QFile f(file);
    // The largest field a range can have, with room for the header.
    constexpr qint64 kLargestFile = qint64(kit::kLargestFieldSide) * kit::kLargestFieldSide * 4 + 1024;
    // The size is checked before opening, so an oversized file is never read into memory.
    if (f.size() > kLargestFile || !f.open(QIODevice::ReadOnly)) {
        if (error) *error = FileErrorText(file, f.errorString());
        return std::nullopt;
    }
    std::optional<kit::ElevationField> field = ReadRangeElevations(f.readAll());
    if (!field && error) *error = FileErrorText(file, Say(QStringLiteral("標高のファイルではありません。"), QStringLiteral("It is not an elevation file.")));
    return field;
}

} // namespace kelvara
