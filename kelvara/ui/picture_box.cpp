/*
 * Draws a bordered picture from an image surface and reports mouse events in surface pixels. The
 * surface and a transparent client widget share the area inside the border, and fitSurface keeps
 * both in step when the border or size changes. Changes to the surface ask for a repaint through
 * its listener, and paintEvent draws the border and then the image.
 */
#include "ui/picture_box.h"

#include "ui/qt_colour.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvara {

// A container that is not a picture box, null included, comes back unchanged.
QWidget *Inside(QWidget *container)
{
    if (auto *picture = qobject_cast<PictureBox *>(container)) return picture->client();
    return container;
}

PictureBox::PictureBox(QWidget *parent, const QString &name, int x, int y, int outerWidth, int outerHeight,
                       Border border, Colour background)
    : QWidget(Inside(parent)), surface_(0, 0, background), border_(border)
{
    // Must exist before fitSurface, which sets its geometry.
    client_ = new QWidget(this); // transparent; mouse events it ignores reach the picture
    client_->setMouseTracking(true); // so that hover moves reach a picture that tracks the mouse
    setObjectName(name);
    // Qt no longer erases the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    PlaceControl(this, x, y, outerWidth, outerHeight);
    fitSurface();
    surface_.clear();
    // Attached last, so the set-up above triggers no updates through it.
    surface_.setChangeListener([this] { update(); });
}

int PictureBox::borderWidth() const
{
    switch (border_) {
    case Border::None: return 0;
    case Border::Single: return 1;
    case Border::Sunken: return 2;
    }
    return 0;
}

void PictureBox::fitSurface()
{
    const int b = borderWidth();
    // The border takes its width on both sides: a sunken box 100 pixels wide has a 96-pixel
    // surface starting at 2.
    surface_.resize(width() - 2 * b, height() - 2 * b);
    client_->setGeometry(b, b, width() - 2 * b, height() - 2 * b);
}

void PictureBox::setBorder(Border border)
{
    border_ = border;
    fitSurface();
    update();
}

int PictureBox::left() const
{
    return x();
}

int PictureBox::top() const
{
    return y();
}

void PictureBox::moveTo(int x, int y)
{
    move(x, y);
}

void PictureBox::resizeOuter(int outerWidth, int outerHeight)
{
    resize(outerWidth, outerHeight);
    fitSurface();
    update();
}

void PictureBox::refreshNow()
{
    // Paints at once, where update() would wait for the event loop; a long loop can show its
    // progress this way.
    repaint();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int b = borderWidth();
    if (border_ == Border::Single) {
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel beyond the given size, hence the - 1.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    } else if (border_ == Border::Sunken) {
        // The white fill is what remains as the outer right and bottom edges; the strips below
        // draw the dark top and left edges and the inner light ones over it.
        painter.fillRect(0, 0, width(), height(), QColor(255, 255, 255));
        painter.fillRect(0, 0, width() - 1, 1, QColor(128, 128, 128));
        painter.fillRect(0, 0, 1, height() - 1, QColor(128, 128, 128));
        painter.fillRect(1, 1, width() - 3, 1, QColor(64, 64, 64));
        painter.fillRect(1, 1, 1, height() - 3, QColor(64, 64, 64));
        painter.fillRect(1, height() - 2, width() - 2, 1, QColor(212, 208, 200));
        painter.fillRect(width() - 2, 1, 1, height() - 2, QColor(212, 208, 200));
    }
    painter.drawImage(b, b, surface_.image());
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    pressed_ = true;
    // Takes off the border: in a sunken box a press at (10, 5) is reported as (8, 3). A press on
    // the border itself gives values outside the surface, such as -2, so hooks must allow for
    // them.
    const QPoint p = event->position().toPoint() - QPoint(borderWidth(), borderWidth());
    if (onMouseDown) onMouseDown(event->button(), p.x(), p.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint() - QPoint(borderWidth(), borderWidth());
    if (onMouseMove) onMouseMove(event->buttons(), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint() - QPoint(borderWidth(), borderWidth());
    if (onMouseUp) onMouseUp(event->button(), p.x(), p.y());
    // Click and double-click are left-button events; other buttons only press and release.
    if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
    pressed_ = false;
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event); // a second press of another button is just a press
        return;
    }
    // pressed_ stays false here, so the release that follows reports onMouseUp but no second
    // click.
    if (onDoubleClick) onDoubleClick();
    event->accept();
}

} // namespace kelvara
