/*
 * Shows a tall help picture through a shorter window of fixed size. The constructor builds the
 * picture and the scroll bar; Load must follow, because it draws the text, sets the scroll range
 * from where the drawing ended and shows the window. Scrolling shifts the finished picture without
 * drawing it again.
 */
#include "shell/form1.h"

#include "help/help_texts.h"
#include "shell/help_windows.h"
#include "ui/fonts.h"
#include "ui/qt_colour.h"

#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelvara {

Form1::Form1(MapMain &main, QWidget *parent) : QWidget(parent, Qt::Window), main_(main)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("このフォームのご説明"));
    setFixedSize(kPictureWidth + 14, kDesignedHeight);
    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), 0, 0, kPictureWidth, kDesignedHeight,
                              PictureBox::Border::None, FromQColor(palette().color(QPalette::Base)));
    // Without tracking, Qt reports moves only while a button is held, and the cursor would not
    // change over the link.
    Picture1->setMouseTracking(true);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(kPictureWidth - 1, 0, 14 + 1, kDesignedHeight);
    Picture1->onMouseMove = [this](int, int x, int y) { Picture1_MouseMove(x, y); };
    Picture1->onMouseDown = [this](int, int x, int y) { Picture1_MouseDown(x, y); };
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
}

void Form1::Load()
{
    VScroll1->setSingleStep(10);
    VScroll1->setPageStep(100);
    Picture1->resizeOuter(kPictureWidth, kPictureHeight);
    Surface &s = Picture1->surface();
    s.setFont(ProportionalGothic(11));
    s.clear();
    DrawMainHelp(s);
    // The bar goes as far as the text does, as in the search help.
    const int drawn = static_cast<int>(std::ceil(s.currentY())) + kBottomMargin;
    // Text ending at 900.2 gives 901 + 16 = 917, less the window's 553 leaves a range of 364.
    // Short text gives 0, and the upper limit 1500 - 553 = 947 keeps the view inside the picture.
    VScroll1->setRange(0, std::clamp(drawn - height(), 0, kPictureHeight - height()));
    PlaceTopRight(this);
    show();
}

void Form1::Picture1_MouseMove(int x, int y)
{
    setCursor(InsideSearchHelpLink(x, y) ? Qt::UpArrowCursor : Qt::ArrowCursor);
}

void Form1::Picture1_MouseDown(int x, int y)
{
    if (!InsideSearchHelpLink(x, y)) return;
    ShowSearchHelp(main_);
    setCursor(Qt::ArrowCursor);
}

void Form1::wheelEvent(QWheelEvent *event)
{
    ScrollWithWheel(VScroll1, event);
}

void Form1::VScroll1_Change(int value)
{
    Picture1->moveTo(0, -value);
}

} // namespace kelvara
