/*
 * Shows the help as one tall picture that slides behind a fixed window while the scroll bar moves.
 * The constructor builds the controls and connects the bar. Load has to follow, because the range
 * of the bar is known only once the text is drawn and its last position can be read. Wheel turns
 * are passed to the bar too, so both ways of scrolling end in VScroll1_Change. Closing the window
 * brings the search window back.
 */
#include "shell/frm_help.h"

#include "help/help_texts.h"
#include "shell/help_windows.h"
#include "ui/fonts.h"

#include <QCloseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelvara {

frmHelp::frmHelp(MapMain &main, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      main_(main)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("隣接図検索Ver.2　ＨＥＬＰ"));
    setFixedSize(kPictureWidth + 15, 512);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    Picture1 = new PictureBox(this, QStringLiteral("Picture1"), 0, 0, kPictureWidth, kPictureHeight);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(kPictureWidth, 0, 15, 512);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmHelp::VScroll1_Change);
}

void frmHelp::Load()
{
    VScroll1->setSingleStep(10);
    VScroll1->setPageStep(100);
    Picture1->resizeOuter(kPictureWidth, kPictureHeight);
    Surface &s = Picture1->surface();
    s.setFont(ProportionalGothic(10));
    s.clear();
    DrawSearchHelp(s);
    // The bar goes as far as the text does: scrolled to its end the last lines stand at the bottom
    // of the window, never a blank picture.
    const int drawn = static_cast<int>(std::ceil(s.currentY())) + kBottomMargin;
    // The picture is 1500 high and the window 512, so the bar ends at 988 at most; text that fits
    // the window gives 0.
    VScroll1->setRange(0, std::clamp(drawn - height(), 0, kPictureHeight - height()));
    PlaceTopRight(this);
}

void frmHelp::wheelEvent(QWheelEvent *event)
{
    ScrollWithWheel(VScroll1, event);
}

void frmHelp::VScroll1_Change(int value)
{
    Picture1->moveTo(0, -value);
}

void frmHelp::closeEvent(QCloseEvent *event)
{
    event->accept();
    ShowSearchWindowAgain(main_);
}

} // namespace kelvara
