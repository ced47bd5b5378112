/*
 * Finds a map sheet by name in a catalogue and shows it with its eight neighbours in a grid of
 * nine labels. A typed name, a choice from the candidate list or a double click on a cell sets
 * main.CentreCode, from which ComputeNeighbours refills the grid. Cells are marked with the right
 * button to be opened together, or dragged onto other labels to act on one sheet. Load has to run
 * first, as it fills the catalogue and the settings in main, which the other windows share.
 * Closing saves the catalogue and ends the program.
 */
#include "shell/frm_rinsetu.h"
#include "common/text_file.h"

#include "catalogue/drag_icons.h"
#include "catalogue/folder_settings.h"
#include "catalogue/frm_kensaku.h"
#include "shell/frm_settei.h"
#include "shell/dem_import_commands.h"
#include "catalogue/interval_text.h"
#include "catalogue/neighbourhood.h"
#include "catalogue/sheet_catalog.h"
#include "catalogue/viewer_launch.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/fonts.h"
#include "ui/picture_box.h"
#include "ui/platform.h"
#include "ui/qt_colour.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace kelvara {

namespace {

const Colour kWindowBackground = Rgb(128, 255, 255);
const Colour kDarkGreen = Rgb(0, 128, 0);
const Colour kButtonYellow = Rgb(255, 255, 128);

const QString kMarkSheetsFirst = QStringLiteral("開く図がまだ選ばれていません。\r"
                                                "上の升目の図名を右クリックして赤くしてから、\r"
                                                "ここをダブルクリックしてください。\r"
                                                "１枚だけなら、図名をここへドラッグ＆ドロップしても開けます。");

// Messages break their lines with CR, tips with LF.
QString AsTipText(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Cell places on the grid, by cell index; cell 8 sits two pixels higher, as designed.
constexpr int kCellX[kCellCount] = {96, 16, 96, 176, 16, 176, 16, 96, 176};
constexpr int kCellY[kCellCount] = {128, 104, 104, 104, 128, 128, 152, 152, 150};
// Index 0 is the centre and 1 to 8 run row by row from the upper left, so cell 5 is the right-hand
// neighbour at (176, 128). The three tables share this order with the names and flags of
// main.Neighbourhood, which are read by the same index.
const char *const kCellCaptions[kCellCount] = {"中央図", "左上", "上", "右上", "左", "右", "左下", "下", "右下"};

} // namespace

frmRinsetu::frmRinsetu(MapMain &main_)
    // A fixed border with no minimise, maximise or close box. It keeps its task-bar button, so that
    // it can always be found again.
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main(main_)
{
    setObjectName(QStringLiteral("frmRinsetu"));
    setWindowTitle(QStringLiteral("隣接図検索"));
    QFont font = ProportionalGothic(9.75);
    font.setBold(true);
    // Set before BuildControls, which copies font() to derive the fonts of the hint and of the two
    // large buttons.
    setFont(font);
    BuildControls();
    // The menus have to exist before the size is fixed below, since the height of the bar is added
    // to that of the client area.
    BuildMenus();
    // A window whose size cannot change gets no resize handles and no maximise from a window manager.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

frmRinsetu::~frmRinsetu()
{
    // The override cursor belongs to the whole application, so a drag cut short by the end of this
    // window has to give it back here.
    EndDrag();
    // The candidate list is created without a parent, so nothing else in Qt's object tree would
    // delete it.
    delete kensaku_;
    delete settei_;
    // Cleared only while they still point here, so that a window registered later keeps its place.
    if (main.rinsetu == this) main.rinsetu = nullptr;
    if (main.searchWindow == this) main.searchWindow = nullptr;
}

frmKensaku *frmRinsetu::Kensaku() const
{
    return kensaku_;
}

frmSettei *frmRinsetu::Settei() const
{
    return settei_;
}

// A width of 0 lets the caption and the font decide the size, as for Label9; h is ignored then.
ControlLabel *frmRinsetu::MakeLabel(const QString &name, int x, int y, int w, int h, const QString &caption)
{
    auto *label = new ControlLabel(centralWidget(), name, caption);
    if (w > 0) {
        PlaceControl(label, x, y, w, h);
    } else {
        label->move(x, y);
        label->adjustSize();
    }
    return label;
}

void frmRinsetu::BuildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, ToQColor(kWindowBackground));
    client->setPalette(palette);
    setCentralWidget(client);

    Label1 = MakeLabel(QStringLiteral("Label1"), 11, 14, 60, 14, QStringLiteral("図名入力"));

    Text1 = new QLineEdit(QStringLiteral("IMEはON済み"), client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    QFont typed = FixedGothic(9.75); // half-width letters: "IMEはON済み" fits the box
    typed.setBold(true);
    Text1->setFont(typed);
    Text1->setAttribute(Qt::WA_InputMethodEnabled, true);
    PlaceControl(Text1, 68, 6, 80, 20);
    // A default button answers Enter typed in another control only inside a QDialog. This is a
    // main window, so the text box starts the search itself.
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });

    Command1 = new QPushButton(QStringLiteral("GO！"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    PlaceControl(Command1, 156, 6, 42, 20);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Label2 = MakeLabel(QStringLiteral("Label2"), 204, 8, 51, 16, QStringLiteral("中央図番"));
    Label2->setBackColour(ToQColor(Rgb(128, 255, 128)));
    Label2->setAlignment(Qt::AlignCenter);

    Label12 = MakeLabel(QStringLiteral("Label12"), 12, 32, 57, 17, QString());
    Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Combo1 = new QComboBox(client);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    PlaceControl(Combo1, 68, 30, 81, 21);
    // Choosing the typed entry asks for a number, also when it is chosen again; every other
    // change, by the user or by the program, only sets the label and the open-maps button.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != kTypedIntervalEntry) Combo1_Click();
    });
    // activated is emitted for the user's choices alone, even when the entry stays the same. Such
    // a choice can also emit currentIndexChanged, and the test above keeps the question from being
    // asked twice.
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        if (index == kTypedIntervalEntry) Combo1_Click();
    });

    Label11 = MakeLabel(QStringLiteral("Label11"), 148, 32, 113, 25, QStringLiteral("←立体地図作成時に　は先に設定してネ　　"));
    Label11->setForeColour(ToQColor(Rgb(0, 0, 255)));
    Label11->setWordWrap(true);
    // A smaller size keeps the hint on two lines, clear of the cells below.
    QFont hint = font();
    hint.setPixelSize(10);
    Label11->setFont(hint);

    Label4 = MakeLabel(QStringLiteral("Label4"), 16, 70, 89, 16, QStringLiteral("持っている地図"));
    Label4->setBackColour(ToQColor(kWhite));
    Label4->setAlignment(Qt::AlignCenter);
    Label5 = MakeLabel(QStringLiteral("Label5"), 161, 70, 87, 16, QStringLiteral("持ってない地図"));
    Label5->setBackColour(ToQColor(Rgb(160, 160, 160)));
    Label5->setAlignment(Qt::AlignCenter);
    Label9 = MakeLabel(QStringLiteral("Label9"), 47, 88, 0, 0, QStringLiteral("↑図名をＤ＆Ｄで有無変更↑"));
    Label9->setForeColour(ToQColor(kDarkGreen));

    for (int cell = 0; cell < kCellCount; ++cell) {
        Label3[cell] = MakeLabel(QStringLiteral("Label3_%1").arg(cell), kCellX[cell], kCellY[cell], 70, 15,
                                 QString::fromUtf8(kCellCaptions[cell]));
        Label3[cell]->setBackColour(ToQColor(kDesignCellBackground));
        Label3[cell]->setForeColour(ToQColor(kBlack));
        Label3[cell]->setAlignment(Qt::AlignCenter);
        WireCell(cell);
    }

    Label6 = MakeLabel(QStringLiteral("Label6"), 40, 172, 0, 0, QStringLiteral("図名 Ｗクリックでその隣接図"));
    Label6->hide();
    Label8 = MakeLabel(QStringLiteral("Label8"), 52, 196, 0, 0, QStringLiteral("↓図名をﾄﾞﾗｯｸﾞ＆ﾄﾞﾛｯﾌﾟ↓"));
    Label8->setForeColour(ToQColor(kDarkGreen));

    QFont big = font();
    big.setPixelSize(15);
    big.setBold(true);
    Label7 = MakeLabel(QStringLiteral("Label7"), 12, 212, 99, 21, QStringLiteral("ｶｼﾐｰﾙ起動"));
    Label10 = MakeLabel(QStringLiteral("Label10"), 148, 212, 99, 21, QStringLiteral("Kelvara"));
    for (ControlLabel *button : {Label7, Label10}) {
        button->setFont(big);
        button->setBackColour(ToQColor(kButtonYellow));
        button->setAlignment(Qt::AlignCenter);
        button->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    Label10->onDoubleClick = [this] { Label10_DblClick(); };
    Label10->onClick = [this] { Label10_Click(); };
    Label10->setToolTip(AsTipText(kMarkSheetsFirst));

    // These labels stay hidden. They hold the pixmaps that SetDragIcon turns into cursors, and
    // their pointers tell it which cursor is showing.
    const auto icon = [this](const QString &name, const QPixmap &pixmap) {
        ControlLabel *image = MakeLabel(name, 0, 0, 32, 32, QString());
        image->setPixmap(pixmap);
        image->hide();
        return image;
    };
    Image3 = icon(QStringLiteral("Image3"), CarryingSheetIcon());
    Image4 = icon(QStringLiteral("Image4"), NoEntryIcon());
    Image5 = icon(QStringLiteral("Image5"), DroppingSheetIcon());
}

void frmRinsetu::BuildMenus()
{
    mnuFolder = menuBar()->addAction(QStringLiteral("設定"));
    mnuFolder->setObjectName(QStringLiteral("mnuFolder"));
    connect(mnuFolder, &QAction::triggered, this, [this] { mnuFolder_Click(); });
    // A short caption on the bar: the window is too narrow for the item's own.
    mnuImportMenu = menuBar()->addMenu(QStringLiteral("取込"));
    mnuImportMenu->setObjectName(QStringLiteral("mnuImportMenu"));
    mnuDemImport = mnuImportMenu->addAction(QStringLiteral("基盤地図DEMの取り込み…"));
    mnuDemImport->setObjectName(QStringLiteral("mnuDemImport"));
    connect(mnuDemImport, &QAction::triggered, this, [this] { mnuDemImport_Click(); });

    mnuHelpMenu = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    mnuHelpMenu->setObjectName(QStringLiteral("mnuHelpMenu"));
    mnuHelp = mnuHelpMenu->addAction(QStringLiteral("隣接図検索の説明"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
    mnuKashmir = mnuHelpMenu->addAction(QStringLiteral("ｶｼﾐｰﾙとは？"));
    mnuKashmir->setObjectName(QStringLiteral("mnuKashmir"));
    connect(mnuKashmir, &QAction::triggered, this, [this] { mnuKashmir_Click(); });

    mnuEndMenu = menuBar()->addMenu(QStringLiteral("終了"));
    mnuEndMenu->setObjectName(QStringLiteral("mnuEndMenu"));
    mnuOwari = mnuEndMenu->addAction(QStringLiteral("全終了"));
    mnuOwari->setObjectName(QStringLiteral("mnuOwari"));
    connect(mnuOwari, &QAction::triggered, this, [this] { mnuOwari_Click(); });
    mnuHide = mnuEndMenu->addAction(QStringLiteral("やりなおし"));
    mnuHide->setObjectName(QStringLiteral("mnuHide"));
    connect(mnuHide, &QAction::triggered, this, [this] { mnuHide_Click(); });
}

// Registers the window in main, then reads the catalogue and after it the settings. A failed read
// is reported and ends the method with false at once, so main.Settings, and after a failed
// catalogue main.Catalog as well, keep what they held before.
bool frmRinsetu::Load()
{
    main.rinsetu = this;
    main.searchWindow = this;

    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }

    Combo1->clear();
    Combo1->addItems(IntervalListTexts());
    Combo1->setCurrentIndex(kNoIntervalEntry);
    Combo1_Click(); // also when the list was already on entry 0

    main.ResetCanvasStatistics();

    for (const QString &file : {kCatalogFileName, kSettingsFileName}) RemoveLeftoverTemporaries(main.AppFolder + file);
    const CatalogLoad catalog = LoadCatalog(main.AppFolder + kCatalogFileName);
    if (!catalog.ok()) {
        main.dialogs.Message(catalog.error);
        return false;
    }
    main.Catalog = catalog.catalog;
    // Told now rather than at every end: such a catalogue is used but never written back.
    if (const QString problem = CatalogSaveProblem(main.Catalog, main.AppFolder + kCatalogFileName); !problem.isEmpty())
        main.dialogs.Message(problem, MsgButtons::Ok, MsgIcon::Warning);
    const SettingsLoad settings = LoadSettings(main.AppFolder + kSettingsFileName);
    if (!settings.ok()) {
        main.dialogs.Message(settings.error);
        return false;
    }
    main.Settings = settings.settings;

    Text1->setFocus();
    Text1->selectAll();
    return true;
}

// Refills all nine cells from main.CentreCode. The tag of a cell is what a double click, a drop or
// the viewer later reads to know its sheet. The colours are set back to plain, which wipes the red
// of marked cells, so callers empty main.MarkedCells first. An open conter window gets the same
// names and tags.
void frmRinsetu::ComputeNeighbours()
{
    // The namespace is written out because the member of the same name hides the free function
    // here.
    main.Neighbourhood = kelvara::ComputeNeighbours(main.Catalog, main.CentreCode);
    const SheetNeighbourhood &cells = main.Neighbourhood;
    for (int i = 0; i < kCellCount; ++i) {
        const CellColours colours = PlainCellColours(cells.owned[i]);
        Label3[i]->setBackColour(ToQColor(colours.background));
        Label3[i]->setForeColour(ToQColor(colours.text));
        Label3[i]->tag = cells.Tag(i);
        Label3[i]->setText(cells.names[i]);
        if (main.conter != nullptr) {
            main.conter->Label14[i]->setText(cells.names[i]);
            main.conter->Label14[i]->tag = cells.Tag(i);
        }
    }
    Label2->setText(main.CentreCode);
}

// Touches the colours only: names, tags and main.MarkedCells stay as they are, so a caller that
// wants the marks gone has to empty the list itself.
void frmRinsetu::ShowPlainCellColours()
{
    for (int i = 0; i < kCellCount; ++i) {
        const CellColours colours = PlainCellColours(main.Neighbourhood.owned[i]);
        Label3[i]->setBackColour(ToQColor(colours.background));
        Label3[i]->setForeColour(ToQColor(colours.text));
    }
}

void frmRinsetu::ResetIntervalList()
{
    // setCurrentIndex emits nothing when the index stays the same, so the handler is called
    // directly in that case. Both ways clear Label12 and disable Label10.
    if (Combo1->currentIndex() == kNoIntervalEntry) {
        Combo1_Click();
    } else {
        Combo1->setCurrentIndex(kNoIntervalEntry);
    }
}

// Tries the narrowest match first: one sheet is taken at once, several are listed, and none leads
// to the offer of a wider search by the first character.
void frmRinsetu::Command1_Click()
{
    const QString text = Text1->text();
    const int row = main.Catalog.FindTyped(text);
    if (row >= 0) {
        ChooseCode(main.Catalog.codes[row]);
        return;
    }
    // Several sheets share the text: the user picks one of them.
    if (const QList<int> rows = main.Catalog.RowsMatching(text); !rows.isEmpty()) {
        ShowCandidates(rows);
    } else {
        const QString question = QStringLiteral("その図名は見当たりません。確認の上、再入力して下さい。\r"
                                                "その近くの図名を入力してみるのも手です。\r"
                                                "頭の一文字を含む図名を念のため検索してみますか？");
        if (main.dialogs.Message(question, MsgButtons::YesNo, MsgIcon::None, DefaultTitle()) == MsgAnswer::Yes)
            SearchByFirstCharacter();
    }
    // No single sheet was found, so the present centre is chosen again, which empties the text box
    // and drops the marks. This has to come last, because SearchByFirstCharacter still reads the
    // typed text.
    ChooseCode(main.CentreCode);
}

void frmRinsetu::ChooseCode(const QString &code)
{
    main.CentreCode = code;
    // Marks are cell indexes, not sheets: once the centre moves, index 3 stands for another sheet,
    // so old marks would open the wrong ones.
    main.MarkedCells.clear();
    ComputeNeighbours();
    Text1->clear();
    Label6->show();
    if (main.conter != nullptr) {
        for (ControlLabel *label : main.conter->Label14) label->show();
    }
}

void frmRinsetu::SearchByFirstCharacter()
{
    const QString text = Text1->text();
    // A character outside the basic plane takes two UTF-16 units, and cutting after one would
    // leave half of it. "𠮷野" gives a length of 2, "富士" a length of 1.
    const qsizetype length = text.size() > 1 && text.at(0).isHighSurrogate() ? 2 : 1;
    const QString first = text.left(length);
    const QList<int> rows = main.Catalog.RowsContaining(first);
    if (rows.isEmpty()) {
        // A list from an earlier search would otherwise stay open beside the message that nothing
        // was found.
        if (kensaku_ != nullptr) kensaku_->close();
        main.dialogs.Message(QStringLiteral("やっぱり無いようじゃ。"));
        return;
    }
    ShowCandidates(rows);
}

void frmRinsetu::ShowCandidates(const QList<int> &rows)
{
    // Created on first use and kept for later searches. Picking a row only copies its name into
    // the text box, while choosing one moves the centre to its code.
    if (kensaku_ == nullptr) {
        kensaku_ = new frmKensaku();
        kensaku_->setFont(font());
        kensaku_->onPick = [this](const QString &name) { Text1->setText(name); };
        kensaku_->onChoose = [this](const QString &code) { ChooseCode(code); };
    }
    // A list left open from an earlier search starts afresh rather than growing.
    kensaku_->ShowRows(main.Catalog, rows);
    kensaku_->PlaceBeside(*this);
    kensaku_->show();
    kensaku_->raise();
}

void frmRinsetu::Combo1_Click()
{
    const int entry = Combo1->currentIndex();
    if (entry == kTypedIntervalEntry) {
        const TypedInterval typed = ParseTypedInterval(main.dialogs.Input(kTypedIntervalPrompt, kTypedIntervalTitle));
        if (!typed.accepted) {
            Label12->clear();
            main.dialogs.Message(kTypedIntervalRefused, MsgButtons::Ok, MsgIcon::Warning, kTypedIntervalRefusedTitle);
            // This change of index calls Combo1_Click again through currentIndexChanged. The inner
            // call disables Label10, so the outer one can return without doing so.
            Combo1->setCurrentIndex(kNoIntervalEntry);
            return;
        }
        main.ContourInterval = typed.interval;
        Label12->setText(typed.label);
    } else {
        Label12->clear();
    }
    // An empty list has index -1, as happens when Load clears it, and counts as no interval.
    Label10->setEnabled(entry != kNoIntervalEntry && entry >= 0);
}

// Sets from code what the user would otherwise type, through the same parser, so a number refused
// there changes nothing. Selecting the typed entry from code does not reach Combo1_Click, which is
// why the interval, the label and the button are set here.
void frmRinsetu::SetTypedInterval(int32_t interval)
{
    const TypedInterval typed = ParseTypedInterval(QString::number(interval));
    if (!typed.accepted) return;
    Combo1->setCurrentIndex(kTypedIntervalEntry);
    main.ContourInterval = typed.interval;
    Label12->setText(typed.label);
    Label10->setEnabled(true);
}

void frmRinsetu::ToggleMark(int cell)
{
    if (cell < 0 || cell >= kCellCount) return;
    ControlLabel *label = Label3[cell];
    // The text colour decides whether a click marks or unmarks; main.MarkedCells keeps the marked
    // cells in the order they were marked.
    if (FromQColor(label->foreColour()) == kMarkedCellText) {
        label->setForeColour(ToQColor(kUnmarkedCellText));
        main.MarkedCells.removeOne(cell);
    } else {
        // The colours can be reset without the list, by ShowPlainCellColours, so this test keeps a
        // cell from being listed twice.
        if (!main.MarkedCells.contains(cell)) main.MarkedCells.append(cell);
        label->setForeColour(ToQColor(kMarkedCellText));
    }
}

void frmRinsetu::Label3_DblClick(int cell)
{
    if (cell < 0 || cell >= kCellCount) return;
    // The tag has to be read before ComputeNeighbours, which gives this cell the tag of another
    // sheet.
    main.CentreCode = CodeOfFileName(Label3[cell]->tag);
    main.MarkedCells.clear();
    ComputeNeighbours();
    // The centre is already in its place, and without drawn sheets there is no mosaic to move.
    if (cell == kCentre || main.SheetsDrawn < 1) return;
    ShiftMosaic(cell);
}

// Makes the drawn mosaic follow the new centre, which stood in cell k until now. After a double
// click on cell 5, the right-hand neighbour, the drawn sheets belong one place further left.
// Without a conter window or a shift for k nothing is changed.
void frmRinsetu::ShiftMosaic(int k)
{
    frmConter *conter = main.conter;
    const std::optional<TileShift> shift = TileShiftFor(k);
    if (conter == nullptr || !shift) return;

    // The colours of the names go with the sheets, not with the places. All nine are read before
    // the first is overwritten at the end.
    std::array<Colour, kCellCount> colours{};
    for (int i = 0; i < kCellCount; ++i) colours[i] = FromQColor(conter->Label14[i]->foreColour());

    const QRect source(shift->sourceX, shift->sourceY, shift->width, shift->height);
    Surface &canvas = conter->Picture1->surface();
    // The source and target areas can overlap, so the sheets are painted from a copy. Clearing in
    // between empties the strip that no sheet moves into.
    const QImage before = canvas.snapshot();
    canvas.clear();
    canvas.paint(before, shift->destX, shift->destY, shift->width, shift->height, source);

    // The kept copies of the mosaic move with the canvas, so that redrawing one of them later
    // puts each sheet back under its own name: the copy without contours always, the two
    // copies of the contour commands once contours were added.
    const auto moved = [&](const Surface &surface) {
        const QImage old = surface.snapshot();
        QImage image(old.size(), old.format());
        // A new QImage starts with undefined pixels, and the shifted part does not cover all of
        // it.
        image.fill(ToQColor(surface.backgroundColour()));
        QPainter painter(&image);
        painter.drawImage(QPoint(shift->destX, shift->destY), old, source);
        return image;
    };
    Surface &plain = conter->Picture5->surface();
    plain.setBackgroundPicture(moved(plain));
    if (main.ContoursAdded) {
        for (PictureBox *kept : {conter->Picture2, conter->Picture4}) {
            const QImage image = moved(kept->surface());
            kept->surface().clear();
            kept->surface().paint(image, 0, 0);
        }
    }

    const std::array<Colour, kCellCount> shifted = ShiftedTileColours(k, colours);
    for (int i = 0; i < kCellCount; ++i) conter->Label14[i]->setForeColour(ToQColor(shifted[i]));
}

// Changes the flag in memory only; closeEvent writes the catalogue to disk. A cell whose name is
// not in the catalogue changes no flag, but the marks are dropped and the grid is refilled all the
// same.
void frmRinsetu::SetOwned(int cell, const QString &flag)
{
    const int row = main.Catalog.FindName(Label3[cell]->text());
    if (row >= 0) main.Catalog.owned[row] = flag;
    main.MarkedCells.clear();
    ComputeNeighbours();
}

// Carries out a drop by the label it ended on. A null target, or the text box, which TargetAt also
// reports, leaves everything as it was.
void frmRinsetu::DropOn(QWidget *target, int cell)
{
    if (cell < 0 || cell >= kCellCount || target == nullptr) return;
    if (target == Label4) {
        SetOwned(cell, kOwnedFlag);
    } else if (target == Label5) {
        SetOwned(cell, kNotOwnedFlag);
    } else if (target == Label7) {
        LaunchViewerFor(cell);
    } else if (target == Label10) {
        if (main.OpenDroppedSheet) main.OpenDroppedSheet(cell, Label3[cell]->tag);
    }
}

void frmRinsetu::LaunchViewerFor(int cell)
{
    SetPointer(Pointer::Normal);
    // The viewer opens its own window over ours; minimising ours could leave nothing to come back to.
    const StartProgramFunction start = [this](const QString &program, const QStringList &arguments) {
        return main.platform.StartProgram(program, arguments);
    };
    if (!LaunchViewer(main.Settings, Label3[cell]->tag, start)) {
        main.dialogs.Message(kViewerFolderMessage, MsgButtons::Ok, MsgIcon::None, DefaultTitle());
    }
}

void frmRinsetu::Label10_Click()
{
    const QString hint = main.MarkedCells.isEmpty()
                             ? kMarkSheetsFirst
                             : QStringLiteral("ダブルクリックで、赤い図名の %1 枚を開きます。").arg(main.MarkedCells.size());
    QToolTip::showText(Label10->mapToGlobal(QPoint(0, Label10->height())), AsTipText(hint), Label10);
}

void frmRinsetu::Label10_DblClick()
{
    if (main.MarkedCells.isEmpty()) {
        main.dialogs.Message(kMarkSheetsFirst, MsgButtons::Ok, MsgIcon::Information, DefaultTitle());
        return;
    }
    if (main.OpenMarkedSheets) main.OpenMarkedSheets();
}

// Builds drag and drop from plain mouse events: a press notes the cell and the point, a move far
// enough starts the drag, and the release drops. dragCell_ is -1 while nothing is dragged, so a
// press without such a move stays an ordinary click.
void frmRinsetu::WireCell(int cell)
{
    ControlLabel *label = Label3[cell];
    label->onMouseDown = [this, cell](int button, int x, int y) {
        if (button == Qt::LeftButton) {
            pressedCell_ = cell;
            pressPoint_ = QPoint(x, y);
        }
    };
    label->onMouseMove = [this, cell](int buttons, int x, int y) {
        if ((buttons & Qt::LeftButton) == 0) return;
        if (dragCell_ < 0) {
            if (pressedCell_ != cell) return;
            // Keeps a slightly shaky click from becoming a drag. With Qt's default of 10 pixels, a
            // move by (4, 5) adds up to 9 and is ignored, while (5, 5) starts the drag.
            if ((QPoint(x, y) - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
            dragCell_ = cell;
        }
        QWidget *target = TargetAt(Label3[cell], x, y);
        // The text box is looked for only to show the no-entry icon over it; open ground keeps the
        // carrying icon.
        SetDragIcon(target == nullptr ? Image3 : target == Text1 ? Image4 : Image5);
    };
    label->onMouseUp = [this, cell](int button, int x, int y) {
        if (button == Qt::LeftButton) {
            pressedCell_ = -1;
            if (dragCell_ < 0) return;
            // EndDrag resets dragCell_, so the cell is kept first. The drag ends before the drop
            // is carried out, so that a message opened by the drop appears with the normal cursor.
            const int dragged = dragCell_;
            QWidget *target = TargetAt(Label3[cell], x, y);
            EndDrag();
            DropOn(target, dragged);
            return;
        }
        // Moving off the cell before letting go of the right button leaves the mark as it was.
        if (button == Qt::RightButton && Label3[cell]->rect().contains(x, y)) ToggleMark(cell);
    };
    label->onDoubleClick = [this, cell] { Label3_DblClick(cell); };
}

// While a button is held, Qt sends the moves to the label that was pressed, so x and y are
// relative to source and may lie far outside it. They are mapped to the client area, and the walk
// up the parents also finds a target when the pointer is over a child of it.
QWidget *frmRinsetu::TargetAt(QWidget *source, int x, int y) const
{
    QWidget *client = centralWidget();
    QWidget *hit = client->childAt(source->mapTo(client, QPoint(x, y)));
    for (QWidget *w = hit; w != nullptr && w != client; w = w->parentWidget()) {
        if (w == Label4 || w == Label5 || w == Label7 || w == Label10 || w == Text1) return w;
    }
    return nullptr;
}

// Override cursors form a stack. The first icon of a drag pushes one and later icons only replace
// it, so the single restore in EndDrag is enough however often the icon changed.
void frmRinsetu::SetDragIcon(ControlLabel *icon)
{
    if (icon == dragIcon_) return;
    const QCursor cursor(icon->pixmap(), 8, 8);
    if (dragIcon_ == nullptr) {
        QApplication::setOverrideCursor(cursor);
    } else {
        QApplication::changeOverrideCursor(cursor);
    }
    dragIcon_ = icon;
}

// May be called when nothing is dragged, as closing and the destructor do: the cursor is restored
// only if SetDragIcon had set one.
void frmRinsetu::EndDrag()
{
    if (dragIcon_ != nullptr) QApplication::restoreOverrideCursor();
    dragIcon_ = nullptr;
    dragCell_ = -1;
}

void frmRinsetu::mnuFolder_Click()
{
    if (settei_ == nullptr) settei_ = new frmSettei(main, *this);
    settei_->Open();
}

void frmRinsetu::mnuDemImport_Click() { DemImport_Click(main); }

void frmRinsetu::UnloadSettei()
{
    if (settei_ == nullptr) return;
    frmSettei *settei = settei_;
    // Cleared before the window is asked to write, so that a call coming back here meanwhile finds
    // nothing to unload. deleteLater then keeps the object alive until control is back in the
    // event loop, even if one of its own handlers led here.
    settei_ = nullptr;
    settei->WriteSettings();
    settei->hide();
    settei->deleteLater();
}

void frmRinsetu::mnuHelp_Click()
{
    // The help window arrives later; until then the search window stays where it is.
    if (!main.ShowSearchHelp) return;
    hide();
    main.ShowSearchHelp();
}

void frmRinsetu::mnuKashmir_Click()
{
    // Tested before hiding: with no window to open, nothing would bring the hidden search window
    // back.
    if (!main.ShowViewerAbout) return;
    hide();
    main.ShowViewerAbout();
}

void frmRinsetu::mnuOwari_Click()
{
    // Ends by way of closeEvent, so that the menu saves the catalogue like any other close.
    close();
}

void frmRinsetu::mnuHide_Click()
{
    if (main.ClearOrKeepCanvas) main.ClearOrKeepCanvas();
}

void frmRinsetu::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Ending the program can close this window a second time; the flag keeps the saving and the
    // ending to one run.
    if (closed_) return;
    closed_ = true;
    EndDrag();
    // Also a close from the system saves: the owned flags of this session are the user's work,
    // and the replacement is atomic, so a late write cannot leave half a file.
    const QString error = SaveCatalog(main.Catalog, main.AppFolder + kCatalogFileName);
    // A spontaneous close comes from the window system, as at the end of a session, and a message
    // waiting for an answer would hold it up.
    if (!error.isEmpty() && !event->spontaneous()) main.dialogs.Message(error);
    // Unloading writes the settings, so it has to happen before the program is ended below.
    UnloadSettei();
    if (kensaku_ != nullptr) kensaku_->close();
    if (main.EndProgram) {
        main.EndProgram();
    } else {
        QCoreApplication::quit();
    }
}

} // namespace kelvara
