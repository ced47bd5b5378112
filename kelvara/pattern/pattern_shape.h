#pragma once
// A fixed pattern is always portrait and 320 x 400: a landscape range is turned a quarter clockwise
// (north then points right), then every range is stretched by repeating pixels, so each colour stays exact.

#include <QImage>
#include <functional>

namespace kelvara {

inline constexpr int kPatternWidth = 320;
inline constexpr int kPatternHeight = 400;

// Pixel (i, j) of a W x H image goes to (H - 1 - j, i). afterColumn(i, W) runs after each column.
QImage TurnClockwise(const QImage &image, const std::function<void(int column, int width)> &afterColumn = {});

// The image stretched to 320 x 400 by repeating pixels.
QImage StretchToPattern(const QImage &image);

} // namespace kelvara
