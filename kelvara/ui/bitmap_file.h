#pragma once
// Windows bitmap files: written as 24-bit bottom-up BMP so every colour survives exactly.

#include <QImage>
#include <QString>
#include <optional>

namespace kelvara {

// The file's bytes: 24-bit bottom-up BMP.
QByteArray BitmapBytes(const QImage &image);

// Returns false when the file cannot be written.
bool SaveBitmap(const QImage &image, const QString &path);

// The picture of a bitmap file as RGB32, or nothing when the file is missing or not a bitmap.
std::optional<QImage> LoadBitmap(const QString &path);

struct BitmapRead {
    QImage image;
    QString error; // empty when the picture was read
    bool ok() const { return error.isEmpty(); }
};

// The picture, or a message naming the file and saying whether it is missing or not a bitmap;
// what names the picture in the message ("型紙の画像").
BitmapRead ReadBitmap(const QString &path, const QString &what);

} // namespace kelvara
