#pragma once
// Windows bitmap files: written as 24-bit bottom-up BMP so every colour survives exactly.

#include <QImage>
#include <QString>
#include <optional>

namespace kelvara {

// Returns false when the file cannot be written.
bool SaveBitmap(const QImage &image, const QString &path);

// The picture of a bitmap file as RGB32, or nothing when the file is missing or not a bitmap.
std::optional<QImage> LoadBitmap(const QString &path);

} // namespace kelvara
