#pragma once
// A label that reports mouse and drop events to hooks, as the program's labels do.

#include <QLabel>
#include <functional>

namespace kelvara {

class ControlLabel : public QLabel {
    Q_OBJECT
public:
    ControlLabel(QWidget *parent, const QString &name, const QString &caption = QString());

    // Tag: free text kept with the label (a sheet label keeps its file name here).
    QString tag;

    std::function<void(int button, int x, int y)> onMouseDown;
    std::function<void(int button, int x, int y)> onMouseUp;
    std::function<void(int buttons, int x, int y)> onMouseMove;
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

    // Text colour of the caption.
    void setForeColour(const QColor &colour);
    QColor foreColour() const;
    // Background colour; an invalid colour makes the label transparent.
    void setBackColour(const QColor &colour);
    QColor backColour() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};

} // namespace kelvara
