/*
 * Passes a label's mouse events to optional hooks and keeps its colours in the palette. A plain
 * click reports press, release, then click. The second press of a left double-click reports only
 * the double-click, so its release brings no second click.
 */
#include "ui/control_label.h"

#include "ui/picture_box.h"

#include <QMouseEvent>

namespace kelvara {

// Inside puts a label meant for a picture box on that box's inner area, so its position counts
// from inside the border.
ControlLabel::ControlLabel(QWidget *parent, const QString &name, const QString &caption) : QLabel(caption, Inside(parent))
{
    setObjectName(name);
}

void ControlLabel::setForeColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor ControlLabel::foreColour() const
{
    return palette().color(QPalette::WindowText);
}

void ControlLabel::setBackColour(const QColor &colour)
{
    QPalette p = palette();
    if (colour.isValid()) {
        p.setColor(QPalette::Window, colour);
        setAutoFillBackground(true);
    } else {
        setAutoFillBackground(false);
    }
    setPalette(p);
}

QColor ControlLabel::backColour() const
{
    // The invalid colour stands for transparent, so the result can be given back to setBackColour
    // unchanged.
    return autoFillBackground() ? palette().color(QPalette::Window) : QColor();
}

void ControlLabel::mousePressEvent(QMouseEvent *event)
{
    pressed_ = true;
    if (onMouseDown) onMouseDown(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void ControlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (onMouseUp) onMouseUp(event->button(), event->position().toPoint().x(), event->position().toPoint().y());
    // Click and double-click are left-button events; other buttons only press and release.
    if (pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
    // Cleared on release of whichever button, so a click needs a fresh press on this label.
    pressed_ = false;
}

void ControlLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (onMouseMove) onMouseMove(event->buttons(), event->position().toPoint().x(), event->position().toPoint().y());
}

void ControlLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event); // a second press of another button is just a press
        return;
    }
    if (onDoubleClick) onDoubleClick();
    event->accept();
}

} // namespace kelvara
