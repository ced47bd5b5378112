/*
 * Turns a landscape picture a quarter clockwise and stretches a picture to the fixed pattern size,
 * two separate steps that the caller combines.
 */
#include "pattern/pattern_shape.h"

#include "ui/surface.h"

namespace kelvara {

QImage TurnClockwise(const QImage &source, const std::function<void(int column, int width)> &afterColumn)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    QImage turned(h, w, QImage::Format_RGB32);
    for (int i = 0; i < w; ++i) {
        // In a 3 x 2 picture the bottom-left pixel (0, 1) lands at (0, 0) and the top-left (0, 0)
        // at (1, 0).
        for (int j = h - 1; j >= 0; --j) turned.setPixel(h - 1 - j, i, image.pixel(i, j));
        if (afterColumn) afterColumn(i, w);
    }
    return turned;
}

QImage StretchToPattern(const QImage &image)
{
    Surface target(kPatternWidth, kPatternHeight);
    target.paint(image, 0, 0, kPatternWidth, kPatternHeight);
    return target.snapshot();
}

} // namespace kelvara
