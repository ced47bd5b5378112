#pragma once
// A picture control: shows a Surface inside an optional border. Its position is given in the client
// coordinates of its container, which for a picture inside a picture means inside the outer border.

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
    QPoint containerOffset() const;
    void fitSurface();

    Surface surface_;
    Border border_;
    bool pressed_ = false;
};

// The client-area offset of a container: a picture's border, nothing for other widgets.
QPoint ClientOrigin(const QWidget *container);

// Places any control at client coordinates of its container.
void PlaceControl(QWidget *control, int x, int y, int width, int height);

} // namespace kelvara
