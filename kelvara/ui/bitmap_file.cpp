/*
 * Turns pictures into BMP bytes and back. Writing builds the whole file in memory and then passes
 * it on to replace the target; reading normalises to RGB32, and ReadBitmap adds a message to a
 * failed LoadBitmap.
 */
#include "ui/bitmap_file.h"

#include "common/message_language.h"
#include "common/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace kelvara {

namespace {
void PutLe32(QByteArray &out, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, out.data() + offset);
}
void PutLe16(QByteArray &out, int offset, quint16 value)
{
    qToLittleEndian<quint16>(value, out.data() + offset);
}
} // namespace

QByteArray BitmapBytes(const QImage &source)
{
    // RGB32 guarantees four bytes a pixel, so the rows below can be read as QRgb.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int headerBytes = 14 + 40;
    // The zero fill also supplies the row padding and the header fields not set below, among them
    // compression, where zero means none.
    QByteArray data(headerBytes + rowBytes * height, '\0');
    data[0] = 'B';
    data[1] = 'M';
    PutLe32(data, 2, static_cast<quint32>(data.size()));
    PutLe32(data, 10, headerBytes);
    PutLe32(data, 14, 40);
    PutLe32(data, 18, static_cast<quint32>(width));
    // A positive height tells readers that the bottom row comes first.
    PutLe32(data, 22, static_cast<quint32>(height));
    PutLe16(data, 26, 1);
    PutLe16(data, 28, 24);
    PutLe32(data, 34, static_cast<quint32>(rowBytes * height));
    PutLe32(data, 38, 3780); // 96 dots per inch
    PutLe32(data, 42, 3780);
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(height - 1 - y));
        char *out = data.data() + headerBytes + y * rowBytes;
        int x = 0;
        // The fast loop leaves out the last pixel, whose fourth byte could pass the row's end: at
        // width 4 a row is 12 bytes, and the last copy would touch bytes 9 to 12.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // A pixel lies in memory as blue, green, red, unused: its first three bytes are the
            // file's. Four are copied at a time and the fourth is overwritten by the next pixel.
            for (; x + 1 < width; ++x) std::memcpy(out + 3 * x, &row[x], 4);
        }
        for (; x < width; ++x) {
            out[3 * x] = static_cast<char>(qBlue(row[x]));
            out[3 * x + 1] = static_cast<char>(qGreen(row[x]));
            out[3 * x + 2] = static_cast<char>(qRed(row[x]));
        }
    }
    return data;
}

bool SaveBitmap(const QImage &image, const QString &path)
{
    return ReplaceFileWithBytes(path, BitmapBytes(image)).isEmpty();
}

std::optional<QImage> LoadBitmap(const QString &path)
{
    QImage image;
    if (!QFile::exists(path) || !image.load(path, "BMP")) return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

BitmapRead ReadBitmap(const QString &path, const QString &what)
{
    BitmapRead read;
    if (std::optional<QImage> image = LoadBitmap(path); image && !image->isNull()) {
        read.image = *image;
        return read;
    }
    // A folder at this path is not a file, so it is reported as missing.
    if (QFileInfo(path).isFile())
        read.error = FileErrorText(path, Say(QStringLiteral("%1として読めません（BMP 形式の画像ではないか、壊れています）。"),
                                                   QStringLiteral("%1 cannot be read (it is not a BMP picture, or it is damaged)."))
                                                   .arg(what));
    else
        read.error = MissingFileText(what, path);
    return read;
}

} // namespace kelvara
