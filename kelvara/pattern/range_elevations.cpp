#include "pattern/range_elevations.h"

#include "common/text_file.h"
#include "pattern/card_outlines.h"
#include "pattern/pattern_shape.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace kelvara {

namespace {

const QByteArray kMagic = QByteArrayLiteral("KVELV 1\n");
// Larger than any range the 600 x 480 canvas can give.
constexpr int kLargestSide = 4096;

} // namespace

QString RangeElevationsPath(const QString &appFolder, const QString &base, PatternKind kind)
{
    return MapSubFolder(appFolder) + QStringLiteral("/") + base +
           (kind == PatternKind::Master ? QStringLiteral(".elm") : QStringLiteral(".elx"));
}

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
            if (i < picture.width() && j < picture.height() && (picture.pixel(i, j) & 0xffffff) == 0xffffff) continue;
            const float v = mosaic[static_cast<size_t>(y) * mosaicWidth + x];
            if (v >= 0) field.values[static_cast<size_t>(j) * field.width + i] = v;
        }
    }
    // As NormalizeMaster: a landscape range turned a quarter clockwise, (u, v) going to (H - v, u),
    // then stretched to the card.
    const double w = field.width, h = field.height;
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
    QByteArray bytes = kMagic;
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    const kit::FieldToCard &t = field.toCard;
    out << qint32(field.width) << qint32(field.height) << t.xu << t.xv << t.x0 << t.yu << t.yv << t.y0;
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const float v : field.values) out << v;
    return bytes;
}

std::optional<kit::ElevationField> ReadRangeElevations(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMagic)) return std::nullopt;
    QDataStream in(bytes.mid(kMagic.size()));
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    kit::ElevationField field;
    qint32 w = 0, h = 0;
    kit::FieldToCard &t = field.toCard;
    in >> w >> h >> t.xu >> t.xv >> t.x0 >> t.yu >> t.yv >> t.y0;
    if (in.status() != QDataStream::Ok || w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return std::nullopt;
    for (const double c : {t.xu, t.xv, t.x0, t.yu, t.yv, t.y0})
        if (!std::isfinite(c)) return std::nullopt;
    const qint64 expected = kMagic.size() + 8 + 6 * 8 + qint64(w) * h * 4;
    if (bytes.size() != expected) return std::nullopt;
    field.width = w;
    field.height = h;
    field.values.resize(static_cast<size_t>(w) * h);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (float &v : field.values) {
        in >> v;
        if (std::isinf(v)) v = NAN;
    }
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return field;
}

QString SaveRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                            const kit::ElevationField &field)
{
    return ReplaceFileWithBytes(RangeElevationsPath(appFolder, PatternBase(path, kind), kind), RangeElevationsBytes(field));
}

QString KeepRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                            const std::optional<kit::ElevationField> &field)
{
    if (field) return SaveRangeElevations(appFolder, path, kind, *field);
    const QString stale = RangeElevationsPath(appFolder, PatternBase(path, kind), kind);
    QFile file(stale);
    if (file.exists() && !file.remove()) return FileErrorText(stale, file.errorString());
    return {};
}

std::optional<kit::ElevationField> LoadRangeElevations(const QString &appFolder, const QString &path, PatternKind kind,
                                                       QString *error)
{
    const QString file = RangeElevationsPath(appFolder, PatternBase(path, kind), kind);
    if (!QFileInfo::exists(file)) return std::nullopt;
    QFile f(file);
    // The largest field a range can have, with room for the header.
    constexpr qint64 kLargestFile = qint64(kLargestSide) * kLargestSide * 4 + 1024;
    if (f.size() > kLargestFile || !f.open(QIODevice::ReadOnly)) {
        if (error) *error = FileErrorText(file, f.errorString());
        return std::nullopt;
    }
    std::optional<kit::ElevationField> field = ReadRangeElevations(f.readAll());
    if (!field && error) *error = FileErrorText(file, QStringLiteral("標高のファイルではありません。"));
    return field;
}

} // namespace kelvara
