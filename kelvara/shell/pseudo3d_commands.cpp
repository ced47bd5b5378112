/*
 * Runs the pseudo-3D view: it builds the controls in Frame1, saves the canvas when the view opens,
 * draws on request and puts the canvas back at the end. The controls only store direction, angle
 * and height divisor in MapMain; nothing is drawn until Command2_Click reads them. Picture2 holds
 * the saved canvas from mnuRittai_Click to Command3_Click, so nothing else may paint on it in
 * between. Picture3 supplies the pattern to draw.
 */
#include "shell/pseudo3d_commands.h"

#include "pattern/pseudo3d.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "ui/events.h"
#include "ui/fonts.h"

namespace kelvara {

namespace {

// Positions in the frame are the designer's twips divided by 15.
QLabel *FrameLabel(QWidget *frame, const char *name, const char *caption, int x, int y, int w = 0, int h = 0)
{
    auto *label = new QLabel(QString::fromUtf8(caption), frame);
    label->setObjectName(QString::fromLatin1(name));
    // A width of 0 means that the label takes the size of its text; h is then ignored.
    if (w == 0) {
        label->move(x, y);
        label->adjustSize();
    } else {
        label->setGeometry(x, y, w, h);
    }
    return label;
}

QLabel *FrameReadout(QWidget *frame, const char *name, const char *caption, int y, Qt::Alignment alignment)
{
    QLabel *label = FrameLabel(frame, name, caption, 8, y, 57, 17);
    label->setFont(ProportionalGothic(12));
    label->setFrameShape(QFrame::Box);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

constexpr int kBarTop = 90;

QScrollBar *FrameBar(QWidget *frame, const char *name, int y, int number)
{
    auto *bar = new QScrollBar(Qt::Vertical, frame);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(72, y, 13, 18);
    bar->setRange(1, kBarTop);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // Set before BuildPseudo3DFrame connects valueChanged, so building the frame does not run the
    // change handlers.
    SetBarNumber(bar, number);
    return bar;
}

QPushButton *FrameButton(QWidget *frame, const char *name, const char *caption, int x)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), frame);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 140, 45, 17);
    return button;
}

} // namespace

int BarNumber(const QScrollBar *bar)
{
    // A vertical bar has its minimum at the top, so the number is mirrored within 1 to 90: bar
    // value 1 reads as 90, value 90 as 1, and value 46 as 45.
    return kBarTop + 1 - bar->value();
}

void SetBarNumber(QScrollBar *bar, int number)
{
    // The same mirror the other way: 20 puts the bar at 71. The bar clamps to its range, so a
    // number outside 1 to 90 ends at the nearest end.
    bar->setValue(kBarTop + 1 - number);
}

void BuildPseudo3DFrame(frmConter &w)
{
    QGroupBox *frame = w.Frame1;
    frame->setStyleSheet(frame->styleSheet() + QStringLiteral("QGroupBox { background: rgb(255, 255, 192); }"));
    w.Label16[0] = FrameLabel(frame, "Label16_0", "どの方向から？", 4, 16);
    static const char *const sides[4] = {"下", "上", "左", "右"};
    static const int optionX[4] = {56, 16, 16, 56};
    static const int optionY[4] = {28, 28, 44, 44};
    for (int i = 0; i < 4; ++i) {
        w.Option1[i] = new QRadioButton(QString::fromUtf8(sides[i]), frame);
        w.Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        w.Option1[i]->setGeometry(optionX[i], optionY[i], 33, 17);
        // The signal clicked comes from the user, not from setChecked, so Option1_Click can check
        // the button without calling itself. For the same reason, checking a button in code does
        // not set ViewDirection. The lambdas hold w by reference, so w must live as long as these
        // connections.
        QObject::connect(w.Option1[i], &QRadioButton::clicked, frame, [&w, i] { Option1_Click(w.main, i); });
    }
    w.Option1[0]->setChecked(true);
    w.Label18 = FrameLabel(frame, "Label18", "高さの強弱 小=強", 4, 64, 97, 13);
    w.Label19 = FrameReadout(frame, "Label19", "20", 80, Qt::AlignHCenter);
    w.VScroll4 = FrameBar(frame, "VScroll4", 80, 20);
    w.Label16[1] = FrameLabel(frame, "Label16_1", "俯角は何度？", 4, 100);
    w.Label17 = FrameReadout(frame, "Label17", "45°", 116, Qt::AlignRight);
    w.VScroll3 = FrameBar(frame, "VScroll3", 116, 45);
    w.Command2 = FrameButton(frame, "Command2", "描画", 8);
    w.Command3 = FrameButton(frame, "Command3", "終了", 52);
    QObject::connect(w.VScroll3, &QScrollBar::valueChanged, frame, [&w] { VScroll3_Change(w.main, BarNumber(w.VScroll3)); });
    QObject::connect(w.VScroll4, &QScrollBar::valueChanged, frame, [&w] { VScroll4_Change(w.main, BarNumber(w.VScroll4)); });
    QObject::connect(w.Command2, &QPushButton::clicked, frame, [&w] { Command2_Click(w.main); });
    QObject::connect(w.Command3, &QPushButton::clicked, frame, [&w] { Command3_Click(w.main); });
}

void mnuRittai_Click(MapMain &main)
{
    frmConter &w = *main.conter;
    main.DisableMainMenus();
    Surface &canvas = w.Picture1->surface();
    // This must come before Picture2 is overwritten below: while contour lines are shown, the
    // canvas first takes back the picture kept there, and that picture is what gets saved again.
    if (main.ContoursShown) {
        canvas.clear();
        canvas.paint(w.Picture2->surface().snapshot(), 0, 0);
    }
    w.cmdRinsetu->setEnabled(false);
    Surface &saved = w.Picture2->surface();
    saved.clearBackgroundPicture();
    // Picture2's own border is added on both sides so that its drawing area matches the canvas and
    // the copy loses no edge.
    w.Picture2->resizeOuter(canvas.width() + 2 * w.Picture2->borderWidth(),
                            canvas.height() + 2 * w.Picture2->borderWidth());
    saved.clear();
    saved.paint(canvas.snapshot(), 0, 0);
    w.Frame1->show();
    w.Option1[0]->setChecked(true);
    main.ViewDirection = kFromBottom;
    // A bar already at its number sends no valueChanged, as when the view is reopened with
    // unchanged settings. The fields and labels are therefore also set directly below.
    SetBarNumber(w.VScroll3, 45);
    SetBarNumber(w.VScroll4, 20);
    main.DepressionAngle = 45;
    main.HeightDivisor = 20;
    w.Label17->setText(QStringLiteral("45°"));
    w.Label19->setText(QStringLiteral("20"));
}

void Option1_Click(MapMain &main, int index)
{
    main.conter->Option1[index]->setChecked(true);
    // Directions count from 1 and buttons from 0: button 2 (左) stores 3.
    main.ViewDirection = index + 1;
}

void VScroll3_Change(MapMain &main, int value)
{
    main.DepressionAngle = value;
    main.conter->Label17->setText(QString::number(value) + QStringLiteral("°"));
}

void VScroll4_Change(MapMain &main, int value)
{
    main.HeightDivisor = value;
    main.conter->Label19->setText(QString::number(value));
}

void Command2_Click(MapMain &main)
{
    frmConter &w = *main.conter;
    SetPointer(Pointer::Hourglass);
    // Reads Picture3 and leaves the saved canvas in Picture2 alone, so the user can change the
    // settings and draw again. The callback repaints the canvas when the drawing code calls it.
    DrawPseudo3D(w.Picture1->surface(), w.Picture3->surface(), main.Pattern.levels, main.ContourInterval,
                 {main.ViewDirection, main.DepressionAngle, main.HeightDivisor}, [&w] { w.Picture1->refreshNow(); });
    SetPointer(Pointer::Normal);
}

void Command3_Click(MapMain &main)
{
    frmConter &w = *main.conter;
    w.Frame1->hide();
    Surface &canvas = w.Picture1->surface();
    canvas.setBackgroundColour(kWhite);
    canvas.clear();
    canvas.paint(w.Picture2->surface().snapshot(), 0, 0);
    w.Picture1->refreshNow();
    // The general enabling comes first; the lines after it then set the items that depend on the
    // contour and pattern state. In the other order it could undo them.
    main.EnableMainMenus();
    for (QAction *item : {w.mnuKataprn, w.mnuRittai}) item->setEnabled(true);
    w.cmdRinsetu->setEnabled(true);
    w.mnuToko->setEnabled(!main.ContoursShown);
    w.mnuTokonasi->setEnabled(false);
    w.mnuSaibyou->setEnabled(main.ContoursShown);
    // A fixed pattern keeps the range items off, as fixing it left them: a frame belongs on the mosaic.
    w.mnuHanbai->menuAction()->setEnabled(!main.PatternFileLoaded && !main.PatternFixed);
}

} // namespace kelvara
