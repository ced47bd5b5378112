/*
 * A small notice window with a text, a label that works as a link and an OK button. The
 * constructor builds and wires the controls; Load then fills in the texts, centres the window and
 * shows it. The search window is brought back by the handler of the button.
 */
#include "shell/frm_kash.h"

#include "help/help_texts.h"
#include "shell/help_windows.h"
#include "shell/map_main.h"
#include "shell/web_links.h"
#include "ui/fonts.h"
#include "ui/platform.h"

namespace kelvara {

frmKash::frmKash(MapMain &main, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      main_(main)
{
    setObjectName(QStringLiteral("frmKash"));
    setWindowTitle(QStringLiteral("カシミールについて"));
    setFixedSize(452, 108);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 192, 128));
    setPalette(p);

    Label1 = new ControlLabel(this, QStringLiteral("Label1"));
    Label1->setGeometry(16, 8, 425, 57);
    QFont text = ProportionalGothic(9.75);
    text.setBold(true);
    Label1->setFont(text);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setForeColour(QColor(0, 0, 192));

    Label3 = new ControlLabel(this, QStringLiteral("Label3"));
    QFont link = ProportionalGothic(14.25);
    link.setBold(true);
    link.setUnderline(true);
    Label3->setFont(link);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFrameShape(QFrame::Box);
    Label3->setForeColour(QColor(224, 224, 224));
    Label3->setBackColour(QColor(0, 192, 192));
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->move(85, 70);
    // The label shows its state by colour alone: red while pressed, white from the first release
    // on, no longer the light grey it starts with.
    Label3->onMouseDown = [this](int, int, int) { Label3->setForeColour(QColor(255, 0, 0)); };
    Label3->onMouseUp = [this](int, int, int) { Label3->setForeColour(QColor(255, 255, 255)); };
    Label3->onClick = [this] { main_.platform.OpenAddress(ViewerAddress()); };

    Command1 = new QPushButton(QStringLiteral("ＯＫ"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(400, 70, 41, 25);
    connect(Command1, &QPushButton::clicked, this, &frmKash::Command1_Click);
}

void frmKash::Load()
{
    Label1->setText(ViewerAboutText());
    Label3->setText(ViewerAddress());
    // The label is sized to the address, so this has to come after setText; its position was fixed
    // in the constructor.
    Label3->adjustSize();
    PlaceCentred(this);
    show();
}

void frmKash::Command1_Click()
{
    close();
    ShowSearchWindowAgain(main_);
}

} // namespace kelvara
