#pragma once
// frmHelp: the help of the adjacent-sheet search, a tall picture moved by a scroll bar. Closing it
// shows the search window again.

#include "ui/picture_box.h"

#include <QScrollBar>
#include <QWidget>

namespace kelvara {

class MapMain;

class frmHelp : public QWidget {
    Q_OBJECT
public:
    frmHelp(MapMain &main, QWidget *parent);

    // Fills the picture and the scroll bar and places the window; whoever opens it shows it.
    void Load();
    void VScroll1_Change(int value);

    PictureBox *Picture1 = nullptr;
    QScrollBar *VScroll1 = nullptr;

    static constexpr int kPictureWidth = 500;
    static constexpr int kPictureHeight = 1500;
    static constexpr int kBottomMargin = 16; // below the last line when scrolled to the end

protected:
    // A wheel turned anywhere over the window moves the picture as the bar does.
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    MapMain &main_;
};

} // namespace kelvara
