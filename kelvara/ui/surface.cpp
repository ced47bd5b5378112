/*
 * Keeps a drawing in a 32-bit QImage. Drawing calls take drawing units, turn them into pixels
 * through toPixelX and toPixelY, change the image and then notify the listener once. Text is drawn
 * without antialiasing and pictures are stretched without blending, so stored colours stay exact.
 * The text position is shared state: print moves it down a line and clear returns it to the
 * origin.
 */
#include "ui/surface.h"

#include "common/numbers.h"
#include "ui/qt_colour.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace kelvara {

Surface::Surface(int width, int height, Colour background)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32), background_(background)
{
    image_.fill(ToQRgb(background_));
    font_.setStyleStrategy(QFont::NoAntialias); // text pixels must keep exact colours
}

void Surface::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == image_.width() && height == image_.height()) return;
    QImage grown(width, height, QImage::Format_RGB32);
    grown.fill(ToQRgb(background_));
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = grown;
    notify();
}

// Pixels already drawn keep their colour; the new one shows after the next clear, or in area added
// by resize.
void Surface::setBackgroundColour(Colour colour)
{
    background_ = colour;
}

void Surface::setBackgroundPicture(const QImage &picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    clear();
}

void Surface::clearBackgroundPicture()
{
    picture_ = QImage();
    clear();
}

// Affects later calls only. The text position is stored in units, so its place in pixels shifts
// with the scale.
void Surface::setUserScale(double scaleWidth, double scaleHeight)
{
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
}

void Surface::resetScale()
{
    scaleWidth_ = scaleHeight_ = 0;
}

// A scale of 0 means that units are pixels. With 200 pixels for 100 units, x = 10.5 gives pixel
// 21.
int Surface::toPixelX(double x) const
{
    if (scaleWidth_ == 0) return IntFloor(x);
    return IntFloor(x * image_.width() / scaleWidth_);
}

int Surface::toPixelY(double y) const
{
    if (scaleHeight_ == 0) return IntFloor(y);
    return IntFloor(y * image_.height() / scaleHeight_);
}

void Surface::notify() const
{
    if (changed_) changed_();
}

// Points outside the image are dropped, so a line may start or end beyond the edge. It does not
// notify; the callers do so once per shape.
void Surface::plot(int x, int y, QRgb rgb)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = rgb;
}

void Surface::setPixel(double x, double y, Colour colour)
{
    plot(toPixelX(x), toPixelY(y), ToQRgb(colour));
    notify();
}

Colour Surface::pixel(double x, double y) const
{
    const int px = toPixelX(x);
    const int py = toPixelY(y);
    if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height()) return kOutside;
    return FromQRgb(reinterpret_cast<const QRgb *>(image_.constScanLine(py))[px]);
}

void Surface::line(double x1, double y1, double x2, double y2, Colour colour)
{
    int x = toPixelX(x1), y = toPixelY(y1);
    const int xEnd = toPixelX(x2), yEnd = toPixelY(y2);
    const int dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y);
    const int sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
    int error = dx + dy;
    const QRgb rgb = ToQRgb(colour);
    // Bresenham's walk: error decides whether the next step moves in x, in y or in both. From
    // (0,0) to (3,1) it starts at 2 and plots (0,0), (1,0), (2,1), (3,1). Equal end points plot
    // one pixel and stop.
    for (;;) {
        plot(x, y, rgb);
        if (x == xEnd && y == yEnd) break;
        const int e2 = 2 * error;
        if (e2 >= dy) { error += dy; x += sx; }
        if (e2 <= dx) { error += dx; y += sy; }
    }
    notify();
}

void Surface::fillPixels(int x1, int y1, int x2, int y2, QRgb rgb)
{
    // Corners may come in any order; box and fillBox pass them on unsorted.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image_.width() - 1);
    y2 = std::min(y2, image_.height() - 1);
    for (int y = y1; y <= y2; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
        std::fill(row + x1, row + x2 + 1, rgb);
    }
}

void Surface::box(double x1, double y1, double x2, double y2, Colour colour)
{
    const int l = toPixelX(x1), t = toPixelY(y1), r = toPixelX(x2), b = toPixelY(y2);
    const QRgb rgb = ToQRgb(colour);
    fillPixels(l, t, r, t, rgb);
    fillPixels(l, b, r, b, rgb);
    fillPixels(l, t, l, b, rgb);
    fillPixels(r, t, r, b, rgb);
    notify();
}

void Surface::fillBox(double x1, double y1, double x2, double y2, Colour colour)
{
    fillPixels(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), ToQRgb(colour));
    notify();
}

void Surface::setFont(const QFont &font)
{
    font_ = font;
    // The new font brings its own style strategy, so antialiasing has to be switched off again
    // here.
    font_.setStyleStrategy(QFont::NoAntialias);
}

void Surface::setBold(bool bold)
{
    font_.setBold(bold);
}

void Surface::setTextPosition(double x, double y)
{
    currentX_ = x;
    currentY_ = y;
}

int Surface::textWidth(const QString &text) const
{
    return QFontMetrics(font_).horizontalAdvance(text);
}

int Surface::textHeight() const
{
    return QFontMetrics(font_).height();
}

void Surface::print(const QString &text)
{
    QPainter painter(&image_);
    painter.setFont(font_);
    painter.setPen(ToQColor(textColour_));
    const QFontMetrics metrics(font_);
    painter.drawText(QPoint(toPixelX(currentX_), toPixelY(currentY_) + metrics.ascent()), text);
    // The painter is ended before notify, so the listener finds the image finished.
    painter.end();
    currentX_ = 0;
    // The position is in drawing units, so the line height in pixels is converted back. With 100
    // units over 400 pixels, a 16-pixel line moves it by 4.
    const double step = scaleHeight_ == 0 ? metrics.height() : metrics.height() * scaleHeight_ / image_.height();
    currentY_ += step;
    notify();
}

void Surface::clear()
{
    image_.fill(ToQRgb(background_));
    // The colour goes first because the picture may be smaller than the image or partly absent
    // from it.
    if (!picture_.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(0, 0, picture_);
    }
    currentX_ = currentY_ = 0;
    notify();
}

void Surface::paint(const QImage &source, double x, double y, double width, double height, const QRect &sourceRect)
{
    const QRect from = sourceRect.isNull() ? source.rect() : sourceRect;
    const int px = toPixelX(x), py = toPixelY(y);
    int pw = from.width(), ph = from.height();
    // The size is the distance between converted edges, so neighbouring pieces meet without a gap:
    // x = 0.5 and width 1.5 cover pixels 0 and 1, and a piece at x = 2 starts at pixel 2. A
    // negative width or height keeps the source's size in pixels, whatever the scale.
    if (width >= 0) pw = toPixelX(x + width) - px;
    if (height >= 0) ph = toPixelY(y + height) - py;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false); // stretching repeats pixels, never blends
    painter.drawImage(QRect(px, py, pw, ph), source, from);
    painter.end();
    notify();
}

} // namespace kelvara
