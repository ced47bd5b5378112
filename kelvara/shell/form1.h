#pragma once
// Form1: the help of the main window, a tall picture moved by a scroll bar, with a link to the
// help of the search window.

#include "ui/picture_box.h"

#include <QScrollBar>
#include <QWidget>

namespace kelvara {

class MapMain;

class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1(MapMain &main, QWidget *parent);

    // Fills the picture and the scroll bar, places the window and shows it.
    void Load();

    void Picture1_MouseMove(int x, int y);
    void Picture1_MouseDown(int x, int y);
    void VScroll1_Change(int value);

    PictureBox *Picture1 = nullptr;
    QScrollBar *VScroll1 = nullptr;

    static constexpr int kPictureWidth = 633;
    static constexpr int kDesignedHeight = 553; // 8295 twips
    static constexpr int kPictureHeight = 1500;
    static constexpr int kBottomMargin = 16; // below the last line when scrolled to the end

protected:
    // A wheel turned anywhere over the window moves the picture as the bar does.
    void wheelEvent(QWheelEvent *event) override;

private:
    MapMain &main_;
};

} // namespace kelvara
