#pragma once
// A persistent picture surface: what is drawn stays until cleared, and reading a pixel back gives
// exactly the colour stored there (kOutside for points outside the drawing area).

#include "common/colour.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace kelvara {

class Surface {
public:
    Surface(int width, int height, Colour background = kWhite);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // Resizing keeps what is drawn at the top left; new area shows the background.
    void resize(int width, int height);

    void setBackgroundColour(Colour colour);
    Colour backgroundColour() const { return background_; }

    // The background picture is drawn at the top left under everything; setting it erases the drawing.
    void setBackgroundPicture(const QImage &picture);
    void clearBackgroundPicture();
    bool hasBackgroundPicture() const { return !picture_.isNull(); }

    // Drawing units: by default pixels; a user scale maps scaleWidth x scaleHeight units onto the area.
    void setUserScale(double scaleWidth, double scaleHeight);
    void resetScale();

    void setPixel(double x, double y, Colour colour);
    Colour pixel(double x, double y) const;

    // Both end points and both corners are included.
    void line(double x1, double y1, double x2, double y2, Colour colour);
    void box(double x1, double y1, double x2, double y2, Colour colour);
    void fillBox(double x1, double y1, double x2, double y2, Colour colour);

    void setFont(const QFont &font);
    const QFont &font() const { return font_; }
    void setBold(bool bold);
    void setTextColour(Colour colour) { textColour_ = colour; }
    Colour textColour() const { return textColour_; }
    void setTextPosition(double x, double y);
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    // Writes the text at the text position, then moves the position to the start of the next line.
    void print(const QString &text);
    int textWidth(const QString &text) const;
    int textHeight() const;

    // Erases the drawing to the background colour and background picture.
    void clear();

    const QImage &image() const { return image_; }
    // A row of pixels (y inside the drawing area) for passes over a whole picture; call touched()
    // when done so that a window showing the surface repaints.
    QRgb *row(int y) { return reinterpret_cast<QRgb *>(image_.scanLine(y)); }
    void touched() const { notify(); }
    QImage snapshot() const { return image_; }

    // Copies source (or its rectangle) to (x, y), stretched to width x height when those are given.
    void paint(const QImage &source, double x, double y, double width = -1, double height = -1,
               const QRect &sourceRect = QRect());

    // Called after every change so that a window showing the surface can repaint.
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

private:
    int toPixelX(double x) const;
    int toPixelY(double y) const;
    void plot(int x, int y, QRgb rgb);
    void notify() const;
    void fillPixels(int x1, int y1, int x2, int y2, QRgb rgb);

    QImage image_;
    QImage picture_;
    Colour background_;
    Colour textColour_ = kBlack;
    QFont font_;
    double currentX_ = 0;
    double currentY_ = 0;
    double scaleWidth_ = 0;
    double scaleHeight_ = 0;
    std::function<void()> changed_;
};

} // namespace kelvara
