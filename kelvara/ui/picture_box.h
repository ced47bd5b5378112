#pragma once
// A picture control: shows a Surface inside an optional border. Controls placed in a picture live in
// its client area, inside the border, and are clipped to it.

#include "ui/surface.h"

#include <QWidget>
#include <functional>

namespace kelvara {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, Single, Sunken };

    PictureBox(QWidget *parent, const QString &name, int x, int y, int outerWidth, int outerHeight,
               Border border = Border::None, Colour background = kWhite);

    Surface &surface() { return surface_; }
    // The parent for controls placed in this picture.
    QWidget *client() { return client_; }
    const Surface &surface() const { return surface_; }

    void setBorder(Border border);
    Border border() const { return border_; }
    int borderWidth() const;

    // Position and outer size in the container's client coordinates.
    int left() const;
    int top() const;
    void moveTo(int x, int y);
    void resizeOuter(int outerWidth, int outerHeight);

    // Paints the surface now (the program's Refresh).
    void refreshNow();

    // Mouse hooks in drawing-area pixels; button is Qt::MouseButton.
    std::function<void(int button, int x, int y)> onMouseDown;
    std::function<void(int buttons, int x, int y)> onMouseMove;
    std::function<void(int button, int x, int y)> onMouseUp;
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fitSurface();

    Surface surface_;
    Border border_;
    QWidget *client_ = nullptr;
    bool pressed_ = false;
};

// The widget that holds controls placed in a container: a picture's client area, or the container itself.
QWidget *Inside(QWidget *container);

inline void PlaceControl(QWidget *control, int x, int y, int width, int height)
{
    control->setGeometry(x, y, width, height);
}

} // namespace kelvara
