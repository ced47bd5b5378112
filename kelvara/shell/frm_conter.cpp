/*
 * Builds the main window with its menus, canvas, side panel and hidden helper pictures, and
 * connects the user's actions to command functions that work on it through the shared MapMain. The
 * constructor makes the menus and controls, enters the window in main.conter and then connects the
 * handlers; Load sizes the window, paints the panel and resets the state flags. Opening pictures
 * slide over the canvas on a timer until LeaveTitleScreen frees their boxes for keeping images.
 * The closing_ flag stops closeEvent from unloading the search window again once closing has
 * begun.
 */
#include "shell/frm_conter.h"

#include "common/numbers.h"

#include "shell/canvas_procedures.h"
#include "shell/contour_commands.h"
#include "shell/mosaic.h"
#include "shell/artwork.h"
#include "shell/card_commands.h"
#include "shell/card_outline_commands.h"
#include "shell/pattern_commands.h"
#include "shell/help_windows.h"
#include "shell/pattern_file_commands.h"
#include "shell/pseudo3d_commands.h"
#include "shell/range_commands.h"
#include "shell/map_main.h"
#include "shell/web_links.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

namespace kelvara {

namespace {
const char *const kCaption =
    "00:02:14(月) 15:13:54　00:02:14(月) 11:27:48　00:02:13(日) 23:52:03　00:02:09(水) 15:22:26　Kelvara　Ver.2.10";
constexpr Colour kFormColour = Rgb(255, 255, 192);
const QString kBlackBorder = QStringLiteral("border: 1px solid black;");
// A frame's caption sits on its top edge, so controls placed from y = 12 stand clear below it.
const QString kFrameStyle = QStringLiteral(
    "QGroupBox { border: 1px solid rgb(160, 160, 160); margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }");
} // namespace

frmConter::frmConter(MapMain &main_) : main(main_)
{
    setObjectName(QStringLiteral("frmConter"));
    setWindowTitle(QString::fromUtf8(kCaption));
    // No maximise button is asked for, since Load gives the window one fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ProportionalGothic(9));
    BuildMenus();
    BuildControls();
    // Has to be set before a command can run, because commands such as DrawContours reach the
    // window through main.conter.
    main.conter = this;
    ConnectCanvasCommands();
}

ControlLabel *frmConter::MakeLabel(const QString &name, int x, int y, int w, int h, const QString &caption)
{
    auto *label = new ControlLabel(Form, name, caption);
    PlaceControl(label, x, y, w, h);
    return label;
}

void frmConter::BuildControls()
{
    // The central widget is itself a picture box: DrawSidePanel paints captions and lines on its
    // surface, and the controls stand on top of them.
    Form = new PictureBox(this, QStringLiteral("frmConterClient"), 0, 0, kClientWidth, kClientHeight,
                          PictureBox::Border::None, kFormColour);
    Form->surface().setFont(FixedGothic(9));
    setCentralWidget(Form);

    Picture1 = new PictureBox(Form, QStringLiteral("Picture1"), 8, 8, 604, 484, PictureBox::Border::Sunken);
    // Moves must arrive without a button held as well, because the point readout follows the
    // pointer.
    Picture1->setMouseTracking(true);
    // Picture2 to Picture5 are children of the canvas, so their positions count from its corner.
    // Picture3 and Picture4 start at y = 480, at the lower edge of a canvas 484 high, and are
    // practically out of sight; TitleTick brings Picture4 up from there.
    Picture2 = new PictureBox(Picture1, QStringLiteral("Picture2"), 200, 160, 200, 160);
    Picture2->surface().setBackgroundPicture(LogoPicture());
    Picture3 = new PictureBox(Picture1, QStringLiteral("Picture3"), 200, 480, 200, 160);
    Picture3->surface().setBackgroundPicture(LogoPicture());
    Picture4 = new PictureBox(Picture1, QStringLiteral("Picture4"), 100, 480, 400, 300);
    Picture4->surface().setBackgroundPicture(TitlePanelPicture());
    Label6 = new ControlLabel(Picture4, QStringLiteral("Label6"));
    PlaceControl(Label6, 312, 248, 73, 41);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->onClick = [this] { LeaveTitleScreen(); };
    // Holds the mosaic out of sight; ShowMosaicOnCanvas copies it to the canvas.
    Picture5 = new PictureBox(Picture1, QStringLiteral("Picture5"), 320, 120, 604, 484);
    Picture5->hide();

    // Only prepared here, not started; TitleTick stops it when the opening movement is done.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTitleTickMs);
    connect(Timer1, &QTimer::timeout, this, &frmConter::TitleTick);

    Picture8 = new PictureBox(Form, QStringLiteral("Picture8"), 680, 424, 200, 160);
    Picture8->hide();
    // Serves two purposes: it frames Picture7 and VScroll1, and RedrawRange uses its surface as
    // the work picture for a range too big for the canvas. The border given here is the one
    // RedrawRange allows for in its size.
    Picture6 = new PictureBox(Form, QStringLiteral("Picture6"), 672, 416, 33, 33, PictureBox::Border::Single);
    Picture7 = new PictureBox(Picture6, QStringLiteral("Picture7"), 0, 0, 33, 33);
    Picture7->surface().setFont(ProportionalGothic(9));
    VScroll1 = new QScrollBar(Qt::Vertical, Inside(Picture6));
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    PlaceControl(VScroll1, 0, 0, 33, 33);
    Picture6->hide();
    VScroll1->hide();

    // The outline that follows the pointer while a range frame is dragged.
    DragOutline = new QFrame(Inside(Picture1));
    DragOutline->setObjectName(QStringLiteral("DragOutline"));
    DragOutline->setStyleSheet(QStringLiteral("QFrame { border: 1px solid black; background: transparent; }"));
    // The outline lies under the pointer during a drag and would otherwise take the mouse events
    // the canvas needs to go on with it.
    DragOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
    DragOutline->hide();

    Frame1 = new QGroupBox(QStringLiteral("３Ｄもどき"), Inside(Form));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    PlaceControl(Frame1, 616, 360, 105, 165);
    Frame1->setStyleSheet(kFrameStyle);
    Frame1->hide();
    // The window is passed as an argument, since main.conter is not yet set while the controls are
    // being built.
    BuildPseudo3DFrame(*this);

    frmColor = new QGroupBox(QStringLiteral("ｺﾝﾄﾗｽﾄの拡張"), Inside(Form));
    frmColor->setObjectName(QStringLiteral("frmColor"));
    PlaceControl(frmColor, 628, 460, 85, 61);
    optKeep = new QRadioButton(QStringLiteral("ﾃﾞﾌｫﾙﾄ"), frmColor);
    optKeep->setObjectName(QStringLiteral("optKeep"));
    optKeep->setGeometry(8, 12, 75, 16);
    optKeep->setChecked(true);
    optWide = new QRadioButton(QStringLiteral("段彩拡張"), frmColor);
    optWide->setObjectName(QStringLiteral("optWide"));
    optWide->setGeometry(8, 28, 75, 16);
    HScCont = new QScrollBar(Qt::Horizontal, frmColor);
    HScCont->setObjectName(QStringLiteral("HScCont"));
    HScCont->setGeometry(12, 44, 61, 12);
    HScCont->setRange(10, 20);
    HScCont->setValue(10);
    auto *high = new QLabel(QStringLiteral("H"), frmColor);
    high->setGeometry(4, 43, 8, 14);
    high->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    auto *low = new QLabel(QStringLiteral("L"), frmColor);
    low->setGeometry(76, 43, 8, 14);
    low->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    // The frame is small: a smaller face and indicator keep the captions clear of the buttons.
    for (QWidget *control : std::initializer_list<QWidget *>{optKeep, optWide}) control->setFont(ProportionalGothic(8));
    frmColor->setStyleSheet(kFrameStyle + QStringLiteral("QRadioButton::indicator { width: 9px; height: 9px; }"));
    frmColor->hide();
    // Connected after the range and value are set, so building the bar runs no command. Later
    // changes of value made by code do reach the handler, unlike those of the two buttons, whose
    // clicked signal comes from a user's click and not from setChecked.
    connect(HScCont, &QScrollBar::valueChanged, this, [this](int value) { HScCont_Change(main, value); });
    connect(optKeep, &QRadioButton::clicked, this, [this] { optKeep_Click(main); });
    connect(optWide, &QRadioButton::clicked, this, [this] { optWide_Click(main); });

    cmdRinsetu = new QPushButton(QStringLiteral("隣接図 検索"), Inside(Form));
    cmdRinsetu->setObjectName(QStringLiteral("cmdRinsetu"));
    PlaceControl(cmdRinsetu, 528, 500, 83, 21);
    QFont bold = cmdRinsetu->font();
    bold.setBold(true);
    cmdRinsetu->setFont(bold);
    cmdRinsetu->setDefault(true);
    cmdRinsetu->hide();

    Picture9 = new PictureBox(Form, QStringLiteral("Picture9"), 624, 352, 89, 17, PictureBox::Border::None,
                              Rgb(0, 192, 0));
    Picture9->surface().setFont(ProportionalGothic(9));
    Picture9->surface().setTextColour(kWhite);
    Picture9->hide();
    cmdThickness = new QPushButton(QStringLiteral("板厚から間隔…"), Inside(Form));
    cmdThickness->setObjectName(QStringLiteral("cmdThickness"));
    cmdThickness->setFont(ProportionalGothic(8.25));
    PlaceControl(cmdThickness, 624, 231, 90, 16);
    Command1 = new QPushButton(QStringLiteral("キャンセル"), Inside(Form));
    Command1->setObjectName(QStringLiteral("Command1"));
    PlaceControl(Command1, 632, 376, 73, 17);
    // Shown and hidden along with the reading state: Command1_Click takes away both this button
    // and Picture9.
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &frmConter::Command1_Click);

    Label15 = MakeLabel(QStringLiteral("Label15"), 616, 338, 102, 17);
    Label15->setAlignment(Qt::AlignCenter);
    Label15->hide();

    Image1 = MakeLabel(QStringLiteral("Image1"), 632, 257, 80, 104);
    Image1->setPixmap(QPixmap::fromImage(PatternSheetPicture()));
    Image1->hide();
    Label15->raise(); // the pattern's name stands over the pattern picture

    // Index 0 is the middle cell at (650, 285); 1 to 3 are the upper row from left to right, 4 and
    // 5 the left and right neighbours, 6 to 8 the lower row. The cells are 36 by 26 but stand 35
    // and 25 apart, so adjoining borders share one pixel and the grid lines stay thin.
    // Label14_Click receives the same index.
    static const int gridX[9] = {650, 615, 650, 685, 615, 685, 615, 650, 685};
    static const int gridY[9] = {285, 260, 260, 260, 285, 285, 310, 310, 310};
    for (int i = 0; i < 9; ++i) {
        Label14[i] = MakeLabel(QStringLiteral("Label14_%1").arg(i), gridX[i], gridY[i], 36, 26);
        Label14[i]->setStyleSheet(kBlackBorder); // the frame keeps black while the text shows the load state
        Label14[i]->setAlignment(Qt::AlignCenter);
        Label14[i]->setWordWrap(true);
        Label14[i]->setFont(FixedGothic(8.25)); // half-width digits: a six-digit code fits the cell
        Label14[i]->hide();
    }

    const auto readout = [this](const QString &name, int y) {
        ControlLabel *label = MakeLabel(name, 672, y, 41, 17, QStringLiteral("m"));
        label->setStyleSheet(kBlackBorder);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(FixedGothic(9)); // half-width digits: " 3776m" fits the box as it did
        return label;
    };
    // These four rows belong to the captions DrawSidePanel paints at y = 20, 44, 68 and 92:
    // pointed height, lowest, highest and contour interval. Moving a box means moving its caption
    // too.
    Label2 = readout(QStringLiteral("Label2"), 15);
    Label3 = readout(QStringLiteral("Label3"), 40);
    Label4 = readout(QStringLiteral("Label4"), 64);
    Label7 = readout(QStringLiteral("Label7"), 88);

    Label9 = MakeLabel(QStringLiteral("Label9"), 624, 160, 90, 14, QStringLiteral("A4原図の縮尺"));
    Label8 = MakeLabel(QStringLiteral("Label8"), 632, 176, 80, 14);
    Label10 = MakeLabel(QStringLiteral("Label10"), 624, 200, 90, 14, QStringLiteral("１段の厚さ"));
    Label5 = MakeLabel(QStringLiteral("Label5"), 632, 216, 80, 14);
    Label11 = MakeLabel(QStringLiteral("Label11"), 624, 136, 48, 14, QStringLiteral("原図枚数"));
    Label1 = MakeLabel(QStringLiteral("Label1"), 672, 136, 40, 14);
    // The value labels get the fixed-pitch face, then captions and values alike are hidden.
    for (ControlLabel *label : {Label8, Label5, Label1}) label->setFont(FixedGothic(9));
    for (ControlLabel *label : {Label9, Label8, Label10, Label11, Label5, Label1}) label->hide();

    Label12 = MakeLabel(QStringLiteral("Label12"), 8, 500, 227, 22);
    Label13 = MakeLabel(QStringLiteral("Label13"), 244, 500, 261, 22);
    MakeWebLink(Label12, ElevationDataAddress());
    MakeWebLink(Label13, WebMapAddress());
}

void frmConter::MakeWebLink(ControlLabel *label, const QString &address)
{
    label->setText(address);
    QFont font = ProportionalGothic(9.75);
    font.setUnderline(true);
    label->setFont(font);
    label->setForeColour(QColor(0, 0, 255));
    label->setCursor(Qt::PointingHandCursor);
    // The link is red while the button is down and blue again on release.
    label->onMouseDown = [label](int, int, int) { label->setForeColour(QColor(255, 0, 0)); };
    label->onMouseUp = [label](int, int, int) { label->setForeColour(QColor(0, 0, 255)); };
    // Opens whatever the label shows at the time of the click, so the visible address and the
    // opened one cannot differ.
    label->onClick = [this, label] { main.platform.OpenAddress(label->text()); };
}

void frmConter::BuildMenus()
{
    QMenuBar *bar = menuBar();
    // The object name repeats the member's name, giving each entry a fixed key that does not
    // depend on its Japanese caption.
    const auto item = [](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto menu = [bar](const char *name, const char *caption) {
        QMenu *m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        // The action needs the name too, because MenuEnabled searches the actions of the menu bar
        // and not the menus themselves.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    mnuBack = bar->addAction(QStringLiteral("隣接図検索"));
    mnuBack->setObjectName(QStringLiteral("mnuBack"));

    mnuHanbai = menu("mnuHanbai", "対象範囲指定");
    mnuMama = item(mnuHanbai, "mnuMama", "最後の１枚をそのまま");
    mnuHan1 = item(mnuHanbai, "mnuHan1", "横位置2.5万図の範囲");
    mnuHan0 = item(mnuHanbai, "mnuHan0", "縦位置2.5万図の範囲");
    mnuHanbai->addSeparator()->setObjectName(QStringLiteral("mnuSep2"));
    mnuYokozuii = item(mnuHanbai, "mnuYokozuii", "横位置優先の任意");
    mnuTatezuii = item(mnuHanbai, "mnuTatezuii", "縦位置優先の任意");

    mnuSousa = menu("mnuSousa", "描画操作");
    mnuToko = item(mnuSousa, "mnuToko", "等高線付加");
    mnuTokonasi = item(mnuSousa, "mnuTokonasi", "等高線無し画像の再描画");
    mnuSaibyou = item(mnuSousa, "mnuSaibyou", "等高線付き画像の再描画");
    mnuKatagamikai = item(mnuSousa, "mnuKatagamikai", "型紙決定前の画像の再描画");
    mnuKatagamikai->setEnabled(false);
    mnuSousa->addSeparator()->setObjectName(QStringLiteral("mnuSep7"));
    mnuKataprn = item(mnuSousa, "mnuKataprn", "指定標高のみ（型紙印刷はこうなる）");
    mnuSousa->addSeparator()->setObjectName(QStringLiteral("mnuSen"));
    mnuRittai = item(mnuSousa, "mnuRittai", "３Ｄ描画もどき");
    mnuStack = item(mnuSousa, "mnuStack", "切り抜き部品を積み重ねて見る…");
    // Starts disabled; its state is worked out afresh each time the menu is about to open, as is
    // that of mnuCutLines.
    mnuStack->setEnabled(false);

    mnuFile = menu("mnuFile", "型紙ファイル");
    mnuPrint1 = item(mnuFile, "mnuPrint1", "型紙の色別展開保存(*.kpx)と印刷");
    mnuSaveThis = item(mnuFile, "mnuSaveThis", "展開まえ型紙原図の保存(*.kpm)");
    mnuCutLines = item(mnuFile, "mnuCutLines", "切り抜き線の書き出し…");
    mnuCutLines->setEnabled(false);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    mnuLoad = mnuFile->addMenu(QStringLiteral("型紙ロード"));
    mnuLoad->setObjectName(QStringLiteral("mnuLoad"));
    mnuLoad->menuAction()->setObjectName(QStringLiteral("mnuLoad"));
    mnuLoad_kpm = item(mnuLoad, "mnuLoad_kpm", "＊．ｋｐｍ ファイル");
    mnuLoad_kpx = item(mnuLoad, "mnuLoad_kpx", "＊．ｋｐｘ ファイル");

    mnuMokei = menu("mnuMokei", "ヘルプ");
    mnuSetumei = item(mnuMokei, "mnuSetumei", "ご説明申上げます");
    mnuAbout = item(mnuMokei, "mnuAbout", "立体模型について");

    mnuEnd = bar->addAction(QStringLiteral("終　了"));
    mnuEnd->setObjectName(QStringLiteral("mnuEnd"));
    connect(mnuEnd, &QAction::triggered, this, &frmConter::mnuEnd_Click);
}

void frmConter::DrawSidePanel()
{
    Surface &s = Form->surface();
    s.setTextColour(kBlack);
    const auto text = [&s](int x, int y, const char *t) {
        s.setTextPosition(x, y);
        s.print(QString::fromUtf8(t));
    };
    text(622, 20, "指示地点");
    text(622, 44, "最低標高");
    text(622, 68, "最高標高");
    text(622, 92, "等高間隔");
    s.box(618, 120, 720, 250, kBlack);
    // Paints over part of the box's top edge in a pale colour, from x = 630 to 700, to make room
    // for the 型紙情報 heading. With a text height of 12 the heading starts at y = 116 - 6 = 110 and
    // so straddles the edge.
    s.line(630, 120, 700, 120, Rgb(255, 224, 192));
    s.setTextColour(Rgb(150, 0, 150));
    s.setTextPosition(640, 116 - s.textHeight() / 2);
    s.print(QStringLiteral("型紙情報"));
    // This field lies exactly under the canvas, which at (8, 8) with 604 by 484 pixels reaches to
    // 611 and 491. The edges must follow the field, which would cover them otherwise: dark at the
    // top and left, light at the right and bottom, for a sunken look.
    s.fillBox(8, 8, 611, 491, Rgb(200, 200, 250));
    s.fillBox(8, 8, 611, 9, kBlack);
    s.fillBox(8, 8, 9, 491, kBlack);
    s.fillBox(610, 8, 611, 491, Rgb(220, 220, 220));
    s.fillBox(8, 489, 611, 491, Rgb(220, 220, 220));
}

void frmConter::Load()
{
    // An assumed outer size, used just for centring. On a screen of 1920 by 1080 the window goes
    // to ((1920 - 734) / 2, (1080 - 574) / 2) = (593, 253). Without a screen it is not moved.
    const QSize outer(734, 574);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
    }
    // The menu bar takes its height from the window, so it is added to leave the client area its
    // full kClientHeight.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    DrawSidePanel();
    for (ControlLabel *label : Label14) label->show();
    // Start state: no range armed or chosen and no contours drawn. The menus are switched off as
    // well, and LeaveTitleScreen later turns on the ones that can be used without a map.
    main.RangeArmed = false;
    main.RangeChosen = false;
    main.RangeHelpWanted = true;
    main.PatternOnCanvas = true;
    main.ContoursShown = false;
    main.ContoursAdded = false;
    main.DisableMainMenus();
    update();
}

void frmConter::TitleTick()
{
    // Picture2 rises from 160 to -160 in 64 steps of 5, and Picture4 from 480 to 100 in 76.
    // Picture4 stops the timer for both, so after a change of positions Picture2 must still be the
    // first to finish, or it stays partly in view.
    if (Picture2->top() > -Picture2->height()) Picture2->moveTo(Picture2->left(), Picture2->top() - 5);
    if (Picture4->top() > 100) Picture4->moveTo(Picture4->left(), Picture4->top() - 5);
    if (Picture4->top() <= 100) {
        // Sets the final place exactly, even if a step of 5 should pass beyond 100.
        Picture4->moveTo(Picture4->left(), 100);
        Timer1->stop();
    }
}

// The boxes are used again for images, Picture2 and Picture4 for the canvas without and with
// contours and Picture3 for the chosen range, so the opening pictures are removed from them.
void frmConter::ReleaseTitlePictures()
{
    Picture2->setBorder(PictureBox::Border::Single);
    Picture2->surface().clearBackgroundPicture();
    Picture2->hide();
    Picture3->surface().clearBackgroundPicture();
    Picture3->resizeOuter(162, 202);
    Picture3->setBorder(PictureBox::Border::Single);
    Picture3->hide();
    Picture4->hide();
    Picture4->surface().clearBackgroundPicture();
}

void frmConter::LeaveTitleScreen()
{
    ReleaseTitlePictures();
    main.PatternFileLoaded = false;
    mnuBack->setEnabled(true);
    // Choosing a range, drawing, expanding and saving all need an image to work on, so they stay
    // off here. Searching, loading a file, help and ending the program do not and are turned on.
    mnuHanbai->menuAction()->setEnabled(false);
    mnuSousa->menuAction()->setEnabled(false);
    mnuFile->menuAction()->setEnabled(true);
    mnuPrint1->setEnabled(false);
    mnuSaveThis->setEnabled(false);
    mnuMokei->menuAction()->setEnabled(true);
    mnuEnd->setEnabled(true);
}

void frmConter::PlainCanvas()
{
    Picture1->surface().clearBackgroundPicture();
    Picture1->surface().setBackgroundColour(kWhite);
}

void frmConter::ShowMosaicOnCanvas()
{
    // The background picture goes and white is set before the clearing, so that the canvas is
    // cleared to plain white.
    PlainCanvas();
    Picture1->surface().clear();
    // Place and size are set back to those of the constructor, in case the canvas was moved or
    // resized, before the mosaic is painted on it.
    Picture1->moveTo(8, 8);
    Picture1->resizeOuter(604, 484);
    Picture1->surface().paint(Picture5->surface().snapshot(), 0, 0);
}

void frmConter::ShowInterval(int interval)
{
    // The font returns to 9 points before the fitting, so each number is fitted from the same
    // size, whatever the one before it needed.
    Label7->setFont(FixedGothic(9));
    Label7->setText(ReadoutNumber(interval));
    FitTextToWidth(*Label7, Label7->text());
}

void frmConter::SetMainMenusEnabled(bool enabled)
{
    // Switches the six entries of the bar itself. The items inside the menus keep their own
    // enabled state and have it again when their menu comes back on.
    for (QAction *top : {mnuBack, mnuHanbai->menuAction(), mnuSousa->menuAction(), mnuFile->menuAction(),
                         mnuMokei->menuAction(), mnuEnd})
        top->setEnabled(enabled);
}

bool frmConter::MenuEnabled(const QString &objectName) const
{
    // Looks at the entries of the bar only: the name of an item inside a menu, or an unknown name,
    // gives false.
    for (QAction *action : menuBar()->actions())
        if (action->objectName() == objectName) return action->isEnabled();
    return false;
}

void frmConter::Command1_Click()
{
    // Cancelling just clears the flag; the work in progress has to check ReadingActive to notice
    // it. With no reading active the click changes nothing.
    if (main.ReadingActive) {
        main.ReadingActive = false;
        Picture9->hide();
        Command1->hide();
    }
}

void frmConter::mnuEnd_Click()
{
    const MsgAnswer answer = main.dialogs.Message(QStringLiteral("ホントに終了しちゃうんですか？"), MsgButtons::YesNo,
                                                  MsgIcon::None, QStringLiteral("残念だナァ"));
    if (answer != MsgAnswer::Yes) return;
    // Set before UnloadSearchWindow, so that a close event arriving during the unloading does not
    // start it a second time.
    closing_ = true;
    hide();
    main.UnloadSearchWindow();
}

void frmConter::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar comes straight here without the question mnuEnd_Click asks. The
    // event is accepted in either case, so the window itself never refuses to close.
    if (!closing_) {
        closing_ = true;
        main.UnloadSearchWindow();
    }
    event->accept();
}

void frmConter::ConnectCanvasCommands()
{
    // The index is captured by value, so each cell keeps its own number after the loop has ended.
    for (int i = 0; i < 9; ++i) Label14[i]->onClick = [this, i] { Label14_Click(main, i); };
    Picture1->onMouseDown = [this](int button, int x, int y) { Picture1_MouseDown(main, button, x, y); };
    // The range handling sees the move first, then the height readout is brought up to date; both
    // get the same canvas position.
    Picture1->onMouseMove = [this](int buttons, int x, int y) {
        Picture1_MouseMove(main, buttons, x, y);
        PointReadout(main, x, y);
    };
    Picture1->onMouseUp = [this](int button, int x, int y) { Picture1_MouseUp(main, button, x, y); };
    connect(mnuMama, &QAction::triggered, this, [this] { mnuMama_Click(main); });
    connect(mnuHan1, &QAction::triggered, this, [this] { mnuHan1_Click(main); });
    connect(mnuHan0, &QAction::triggered, this, [this] { mnuHan0_Click(main); });
    connect(mnuYokozuii, &QAction::triggered, this, [this] { mnuYokozuii_Click(main); });
    connect(mnuTatezuii, &QAction::triggered, this, [this] { mnuTatezuii_Click(main); });
    connect(mnuKatagamikai, &QAction::triggered, this, [this] { mnuKatagamikai_Click(main); });
    connect(mnuKataprn, &QAction::triggered, this, [this] { mnuKataprn_Click(main); });
    connect(mnuSaveThis, &QAction::triggered, this, [this] { SavePatternMaster(main); });
    connect(mnuLoad_kpm, &QAction::triggered, this, [this] { mnuLoad_kpm_Click(main); });
    connect(mnuLoad_kpx, &QAction::triggered, this, [this] { mnuLoad_kpx_Click(main); });
    connect(mnuPrint1, &QAction::triggered, this, [this] { ExpandPattern(main); });
    connect(mnuCutLines, &QAction::triggered, this, [this] { mnuCutLines_Click(main); });
    // Asked whenever the menu opens, so the commands that make or discard a pattern need not keep
    // this item's state up to date.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuCutLines->setEnabled(CardOutlinesAvailable(main)); });
    connect(mnuStack, &QAction::triggered, this, [this] { mnuStack_Click(main); });
    connect(cmdThickness, &QPushButton::clicked, this, [this] { cmdThickness_Click(main); });
    connect(mnuSousa, &QMenu::aboutToShow, this, [this] { mnuStack->setEnabled(CardOutlinesAvailable(main)); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) { VScroll1_Change(main, value); });
    Picture7->onMouseDown = [this](int, int, int y) { Picture7_MouseDown(main, y); };
    connect(mnuBack, &QAction::triggered, this, [this] { StartSearch(main); });
    connect(cmdRinsetu, &QPushButton::clicked, this, [this] { cmdRinsetu_Click(main); });
    connect(mnuToko, &QAction::triggered, this, [this] { mnuToko_Click(main); });
    connect(mnuTokonasi, &QAction::triggered, this, [this] { mnuTokonasi_Click(main); });
    connect(mnuSaibyou, &QAction::triggered, this, [this] { mnuSaibyou_Click(main); });
    connect(mnuRittai, &QAction::triggered, this, [this] { mnuRittai_Click(main); });
    connect(mnuSetumei, &QAction::triggered, this, [this] { ShowMainHelp(main); });
    connect(mnuAbout, &QAction::triggered, this, [this] { ShowModelAbout(main); });
    // These hooks let code that knows only MapMain reach commands that belong to this window. They
    // capture this window, so they must not be called after it is gone.
    main.ShowSearchHelp = [this] { kelvara::ShowSearchHelp(main); };
    main.ShowViewerAbout = [this] { kelvara::ShowViewerAbout(main); };
    main.OpenDroppedSheet = [this](int slot, const QString &tag) { OpenDroppedSheet(main, slot, tag); };
    main.OpenMarkedSheets = [this] { OpenMarkedSheets(main); };
    main.ClearOrKeepCanvas = [this] { kelvara::ClearOrKeepCanvas(main); };
}

} // namespace kelvara
