/*
 * Checks the sheet search window together with the main window that mirrors its results. A search
 * sets main.CentreCode and fills the nine Label3 cells, whose texts and tags are repeated in
 * Label14 on the main window; clicks, drags and the interval list then act on those cells. Both
 * windows share the state in main, so the tests read the outcome there, in the widgets or in the
 * saved files. Dialogs are scripted in advance and program starts are recorded. Most actions on
 * cells need a search before them, because it gives the cells their sheets.
 */
#include "catalogue/frm_kensaku.h"
#include "catalogue/interval_text.h"
#include "catalogue/neighbourhood.h"
#include "catalogue/viewer_launch.h"
#include "search_window_fixture.h"
#include "ui/qt_colour.h"

#include <QDir>
#include <QToolTip>
#include <cstring>

using namespace kelvara;
using namespace kelvara::test;

namespace frm_rinsetu_test {
namespace {

// Widgets hold a QColor while the expected values are Colour, so both helpers convert before the
// comparison.
Colour Fore(const ControlLabel *label) { return FromQColor(label->foreColour()); }
Colour Back(const ControlLabel *label) { return FromQColor(label->backColour()); }

TEST_F(SearchWindowTest, LoadLeavesTheDesignStateAndTheIntervalListOnItsFirstEntry)
{
    EXPECT_EQ(rinsetu->windowTitle(), QStringLiteral("隣接図検索"));
    EXPECT_EQ(rinsetu->Combo1->count(), kIntervalEntryCount);
    EXPECT_EQ(rinsetu->Combo1->currentIndex(), kNoIntervalEntry);
    EXPECT_FALSE(rinsetu->Label10->isEnabled());
    EXPECT_TRUE(rinsetu->Label12->text().isEmpty());
    EXPECT_FALSE(rinsetu->Label6->isVisible());
    EXPECT_EQ(rinsetu->Label3[kCentre]->text(), QStringLiteral("中央図"));
    EXPECT_EQ(rinsetu->Label3[kLowerRight]->text(), QStringLiteral("右下"));
    EXPECT_EQ(Back(rinsetu->Label3[kUp]), Rgb(192, 255, 192));
    EXPECT_EQ(rinsetu->Label3[kLeft]->objectName(), QStringLiteral("Label3_4"));
    EXPECT_EQ(main.Catalog.codes.size(), kCatalogRows);
    EXPECT_EQ(main.Settings.ViewerPath, QStringLiteral("/opt/kash/kash.exe"));
    EXPECT_TRUE(main.CentreCode.isEmpty());
}

TEST_F(SearchWindowTest, LoadStopsWithTheSystemsTextWhenAFileIsMissingOrShort)
{
    QFile::remove(CatalogPath());
    // The expected text is taken from the system for ENOENT and decoded in the local encoding, so
    // the check holds whatever language the system reports errors in.
    dialogs.ExpectMessage(QString::fromLocal8Bit(std::strerror(ENOENT)));
    frmRinsetu missingCatalogue(main);
    EXPECT_FALSE(missingCatalogue.Load());

    // The catalogue has to be whole again before the second half. Otherwise Load would stop there
    // once more and never show what it does with a settings line of only two fields.
    ASSERT_TRUE(files::PutFileBytes(CatalogPath(), files::FileBytes(files::SamplePath(kCatalogFileName))));
    ASSERT_TRUE(files::PutFileBytes(SettingsPath(), "\"kash.exe\",\"mem\"\r\n"));
    dialogs.ExpectMessage(QDir::toNativeSeparators(SettingsPath()));
    frmRinsetu shortSettings(main);
    EXPECT_FALSE(shortSettings.Load());
    // Nothing was written over either file.
    EXPECT_EQ(files::FileBytes(SettingsPath()), QByteArray("\"kash.exe\",\"mem\"\r\n"));
    // The two windows made above are locals and are destroyed when this body ends. Both shared
    // pointers are set to the fixture's window so that neither can be left on one of them.
    main.rinsetu = rinsetu.get();
    main.searchWindow = rinsetu.get();
}

TEST_F(SearchWindowTest, GoShowsTheSheetWithItsNeighboursOnBothGrids)
{
    Search(QStringLiteral("533807")); // east of the sample sheets: some owned, some not
    EXPECT_EQ(main.CentreCode, QStringLiteral("533807"));
    EXPECT_EQ(rinsetu->Label2->text(), QStringLiteral("533807"));
    EXPECT_TRUE(rinsetu->Text1->text().isEmpty());
    EXPECT_TRUE(rinsetu->Label6->isVisible());

    // The last two digits of a code are row and column. One up and one left of 533807 is row 1,
    // column 6, so 533816.
    const ControlLabel *owned = rinsetu->Label3[kUpperLeft]; // 533816
    EXPECT_EQ(owned->text(), QStringLiteral("533816"));
    EXPECT_EQ(owned->tag, QStringLiteral("533816.mem"));
    EXPECT_EQ(Back(owned), kWhite);
    EXPECT_EQ(Fore(owned), kBlack);
    const ControlLabel *notOwned = rinsetu->Label3[kCentre];
    EXPECT_EQ(Back(notOwned), Rgb(128, 128, 128));
    EXPECT_EQ(Fore(notOwned), kWhite);

    // The same index means the same cell in both arrays, so the grids can be compared pairwise,
    // tag included.
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_EQ(conter->Label14[i]->text(), rinsetu->Label3[i]->text()) << i;
        EXPECT_EQ(conter->Label14[i]->tag, rinsetu->Label3[i]->tag) << i;
        EXPECT_FALSE(conter->Label14[i]->isHidden()) << i;
    }
    // Below row 0 the first pair of digits drops by one and the row wraps to 7, so 533807 leads to
    // 523877.
    EXPECT_EQ(conter->Label14[kDown]->tag, QStringLiteral("523877.mem"));
}

TEST_F(SearchWindowTest, PartOfANameOrACodeFindsTheSheet)
{
    for (const char *typed : {"富士", "士山", "533805", "５３３８０５"}) {
        // Moving the centre away on each pass is what makes the check real. Without it the later
        // spellings would pass on the centre left by the first one.
        Search(QStringLiteral("533807"));
        Search(QString::fromUtf8(typed));
        EXPECT_EQ(main.CentreCode, QStringLiteral("533805")) << typed;
        EXPECT_EQ(rinsetu->Label3[kCentre]->text(), QStringLiteral("富士山")) << typed;
        EXPECT_EQ(rinsetu->Kensaku(), nullptr) << typed << ": one sheet needs no list";
    }
}

TEST_F(SearchWindowTest, SeveralSheetsAreListedAndADoubleClickChoosesOne)
{
    Search(QStringLiteral("52387")); // 523870 .. 523877: the user picks
    EXPECT_TRUE(main.CentreCode.isEmpty()) << "nothing chosen yet";
    ASSERT_NE(rinsetu->Kensaku(), nullptr);
    frmKensaku *list = rinsetu->Kensaku();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("こんなん出ました"));
    ASSERT_EQ(list->List1->count(), 8);
    EXPECT_EQ(list->List1->item(5)->text(), QStringLiteral("523875"));

    // A click puts the name into the name box and leaves the list open.
    QListWidget *items = list->List1;
    // visualItemRect answers in viewport coordinates, so the clicks have to go to the viewport and
    // not to the list widget. The position is worked out at each call, so it follows the current
    // layout.
    const auto at = [items](int row) { return items->visualItemRect(items->item(row)).center(); };
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, at(5));
    EXPECT_EQ(rinsetu->Text1->text(), QStringLiteral("523875"));
    EXPECT_TRUE(list->isVisible());
    // A double-click (its first click included) chooses the sheet: no GO needed.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, at(4));
    QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, at(4));
    EXPECT_EQ(main.CentreCode, QStringLiteral("523874"));
    EXPECT_EQ(rinsetu->Label2->text(), QStringLiteral("523874"));
    EXPECT_EQ(conter->Label14[kCentre]->text(), QStringLiteral("523874"));
    EXPECT_TRUE(rinsetu->Text1->text().isEmpty());
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SearchWindowTest, TheCandidateListOpensBesideTheSearchWindowWithItsWholeTitle)
{
    rinsetu->move(300, 200);
    Search(QStringLiteral("52387"));
    ASSERT_NE(rinsetu->Kensaku(), nullptr);
    const QRect search = rinsetu->frameGeometry();
    const QRect list = rinsetu->Kensaku()->frameGeometry();
    // frameGeometry includes the window frame, so the two windows must clear each other with their
    // title bars and borders counted.
    EXPECT_GT(list.left(), search.right()) << "right of the search window";
    EXPECT_LT(list.left() - search.right(), 40);
    EXPECT_EQ(list.top(), search.top());
    // The title in a bold window font, with room for a window manager's icon and three buttons.
    QFont title = QApplication::font();
    title.setBold(true);
    EXPECT_GE(list.width(), QFontMetrics(title).horizontalAdvance(QStringLiteral("こんなん出ました")) + 80);

    // No room on the right: on the left.
    rinsetu->Kensaku()->close();
    // The search window is put about 10 pixels from the right end of the usable screen area. The
    // list cannot fit into that gap, so it has to open on the left side.
    const QRect area = rinsetu->screen()->availableGeometry();
    rinsetu->move(area.right() - search.width() - 10, 200);
    Search(QStringLiteral("52387"));
    ASSERT_NE(rinsetu->Kensaku(), nullptr);
    EXPECT_LT(rinsetu->Kensaku()->frameGeometry().right(), rinsetu->frameGeometry().left());
}

TEST_F(SearchWindowTest, AnUnknownNameOffersTheNamesWithItsFirstCharacter)
{
    Search(QStringLiteral("富士山"));
    // Yes to the question lists the names that share the first character of what was typed. 富士見 is
    // unknown, but its 富 brings up 富士山 as the one entry.
    dialogs.ExpectMessage(QStringLiteral("その図名は見当たりません。"), MsgAnswer::Yes);
    Search(QStringLiteral("富士見"));
    EXPECT_EQ(main.CentreCode, QStringLiteral("533805")) << "the last centre stays";
    ASSERT_NE(rinsetu->Kensaku(), nullptr);
    frmKensaku *list = rinsetu->Kensaku();
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->List1->count(), 1);
    // Choosing from this list only fills the name box; the centre does not follow until a search
    // is run.
    list->List1_Click(0);
    EXPECT_EQ(rinsetu->Text1->text(), QStringLiteral("富士山"));

    // No name begins with 谷 either, so a second message follows the Yes and the list that was open
    // is hidden.
    dialogs.ExpectMessage(QStringLiteral("頭の一文字"), MsgAnswer::Yes).ExpectMessage(QStringLiteral("やっぱり無いようじゃ。"));
    Search(QStringLiteral("谷川岳"));
    EXPECT_FALSE(list->isVisible()) << "nothing to show";

    dialogs.ExpectMessage(QStringLiteral("頭の一文字"), MsgAnswer::Yes);
    Search(QString());
    ASSERT_NE(rinsetu->Kensaku(), nullptr);
    EXPECT_EQ(rinsetu->Kensaku()->List1->count(), kCatalogRows) << "an empty name box lists every name";

    // The count still being kCatalogRows shows that No did not rebuild the list, since the 富 list
    // would have a single entry.
    dialogs.ExpectMessage(QStringLiteral("頭の一文字"), MsgAnswer::No);
    Search(QStringLiteral("富士見"));
    EXPECT_EQ(rinsetu->Kensaku()->List1->count(), kCatalogRows) << "No leaves the list alone";
}

TEST_F(SearchWindowTest, RightClicksMarkAndUnmarkInOrder)
{
    Search(QStringLiteral("富士山"));
    RightClick(3);
    RightClick(5);
    EXPECT_EQ(Fore(rinsetu->Label3[3]), Rgb(255, 0, 0));
    RightClick(3);
    // The marks are kept in the order they were made. Cells 3 and 5 are marked, and a second right
    // click on 3 takes out just that one and leaves 5.
    EXPECT_EQ(main.MarkedCells, QList<int>({5}));
    EXPECT_EQ(Fore(rinsetu->Label3[3]), kBlack);

    Search(QStringLiteral("533807"));
    EXPECT_TRUE(main.MarkedCells.isEmpty()) << "a search empties the marks";
    RightClick(kCentre);
    RightClick(kDown);
    RightClick(kCentre);
    EXPECT_EQ(main.MarkedCells, QList<int>({kDown}));
    // This grey cell had white text before it was marked. Taking the mark away sets black and does
    // not bring the white back.
    EXPECT_EQ(Fore(rinsetu->Label3[kCentre]), kBlack) << "black also on a grey cell";
    EXPECT_EQ(main.MarkedCount(), 1);
}

TEST_F(SearchWindowTest, DoubleClickRecentresAlsoOntoACellWithoutSheet)
{
    Search(QStringLiteral("富士山"));
    RightClick(kRight);
    // The centre moves from 533805 up one row to 533815, so the old centre sheet turns up in the
    // lower cell. Recentring also empties the marks, here the one on the right cell.
    DoubleClick(rinsetu->Label3[kUp]);
    EXPECT_EQ(main.CentreCode, QStringLiteral("533815"));
    EXPECT_EQ(rinsetu->Label3[kDown]->text(), QStringLiteral("富士山"));
    EXPECT_TRUE(main.MarkedCells.isEmpty());

    DoubleClick(rinsetu->Label3[kCentre]);
    EXPECT_EQ(main.CentreCode, QStringLiteral("533815"));

    // Setting the code directly skips the search, so ComputeNeighbours has to be called to refill
    // the cells. The cell above has no name but still has a code, 300010, and recentring goes by
    // that code.
    main.CentreCode = QStringLiteral("300000"); // open sea south of every catalogued sheet
    rinsetu->ComputeNeighbours();
    EXPECT_EQ(rinsetu->Label3[kUp]->text(), kNoSheetName);
    DoubleClick(rinsetu->Label3[kUp]);
    EXPECT_EQ(main.CentreCode, QStringLiteral("300010"));
    EXPECT_EQ(rinsetu->Label3[kCentre]->text(), kNoSheetName);
    EXPECT_EQ(rinsetu->Label3[kDown]->tag, QStringLiteral("300000.mem"));
}

TEST_F(SearchWindowTest, RecentringMovesTheDrawnMosaicOneTile)
{
    Search(QStringLiteral("富士山"));
    Surface &canvas = conter->Picture1->surface();
    // Tile origins by cell index on the 600 x 480 canvas, three by three tiles of 200 x 160. Index
    // 0 is the middle tile at (200, 160); the others run row by row from the top left.
    const int originX[kCellCount] = {200, 0, 200, 400, 0, 400, 0, 200, 400};
    const int originY[kCellCount] = {160, 0, 0, 0, 160, 160, 320, 320, 320};
    // Gives a different colour for each index, for instance (30, 100, 190) for 1, so a sampled
    // pixel tells which tile it came from.
    const auto tileColour = [](int i) { return Rgb(20 * i + 10, 100, 200 - 10 * i); };
    for (int i = 0; i < kCellCount; ++i) {
        canvas.fillBox(originX[i], originY[i], originX[i] + 199, originY[i] + 159, tileColour(i));
        conter->Label14[i]->setForeColour(ToQColor(Rgb(0, 0, i)));
    }
    conter->Picture5->surface().setBackgroundPicture(canvas.snapshot());
    // With its border the outer size 604 x 484 gives a 600 x 480 surface, as for Picture1. At its
    // design size Picture4 could not hold the whole canvas picture.
    conter->Picture4->resizeOuter(604, 484);
    conter->Picture4->surface().paint(canvas.snapshot(), 0, 0);
    // Together with the painted pictures these two values describe a finished mosaic: nine sheets
    // drawn and contours on it.
    main.ContoursAdded = true;
    main.SheetsDrawn = 9;

    // Choosing the upper-left cell shifts the picture 200 right and 160 down. The tile pixel at
    // (100, 80) goes to (300, 240) and the one at (300, 240) to (500, 400); the top row and left
    // column have nothing to take over and turn white.
    DoubleClick(rinsetu->Label3[kUpperLeft]);
    EXPECT_EQ(main.CentreCode, QStringLiteral("533814"));
    // The old upper-left tile is now the centre; the old centre went to the lower right.
    EXPECT_EQ(canvas.pixel(300, 240), tileColour(kUpperLeft));
    EXPECT_EQ(canvas.pixel(500, 400), tileColour(kCentre));
    EXPECT_EQ(canvas.pixel(100, 80), kWhite);
    EXPECT_EQ(canvas.pixel(500, 80), kWhite);
    EXPECT_EQ(conter->Picture5->surface().pixel(300, 240), tileColour(kUpperLeft)) << "the copy without contours follows";
    EXPECT_EQ(conter->Picture4->surface().pixel(500, 400), tileColour(kCentre)) << "so does the copy with contours";
    EXPECT_EQ(conter->Picture4->surface().pixel(100, 80), kWhite);
    // The label colours travel with their tiles. Four cells inherit one from the cell up and left
    // of them, and the five in the vacated row and column fall back to black.
    EXPECT_EQ(Fore(conter->Label14[kCentre]), Rgb(0, 0, kUpperLeft));
    EXPECT_EQ(Fore(conter->Label14[kRight]), Rgb(0, 0, kUp));
    EXPECT_EQ(Fore(conter->Label14[kDown]), Rgb(0, 0, kLeft));
    EXPECT_EQ(Fore(conter->Label14[kLowerRight]), Rgb(0, 0, kCentre));
    for (int i : {kUpperLeft, kUp, kUpperRight, kLeft, kLowerLeft}) EXPECT_EQ(Fore(conter->Label14[i]), kBlack) << i;

    const QImage before = canvas.snapshot();
    DoubleClick(rinsetu->Label3[kCentre]);
    EXPECT_EQ(canvas.snapshot(), before) << "the centre leaves the canvas alone";
}

TEST_F(SearchWindowTest, DraggingShowsTheIconOfWhatIsUnderThePointer)
{
    Search(QStringLiteral("富士山"));
    ControlLabel *source = rinsetu->Label3[kCentre];
    // The press alone shows no icon. It takes a move with the button held, here 12 pixels, to
    // begin the drag.
    Mouse(source, QEvent::MouseButtonPress, source->rect().center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(rinsetu->DragIcon(), nullptr);
    Mouse(source, QEvent::MouseMove, source->rect().center() + QPoint(12, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(rinsetu->DragIcon(), rinsetu->Image3);
    const struct { QWidget *over; ControlLabel *icon; } steps[] = {
        {rinsetu->Label4, rinsetu->Image5}, {rinsetu->Label9, rinsetu->Image3}, {rinsetu->Text1, rinsetu->Image4},
        {rinsetu->Label7, rinsetu->Image5}, {rinsetu->Label10, rinsetu->Image5}, {rinsetu->Label5, rinsetu->Image5},
        {rinsetu->Label3[kUp], rinsetu->Image3},
    };
    for (const auto &step : steps) {
        // Move events go on reaching the widget where the button was pressed, so they are sent to
        // the source cell with positions translated from the widget under the pointer.
        Mouse(source, QEvent::MouseMove, Over(kCentre, step.over), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(rinsetu->DragIcon(), step.icon) << step.over->objectName().toStdString();
    }
    Mouse(source, QEvent::MouseButtonRelease, Over(kCentre, rinsetu->Label3[kUp]), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rinsetu->DragIcon(), nullptr);
    // A null override cursor means that the drag has given back the cursors it set. One left over
    // would stay in force for the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    for (ControlLabel *icon : {rinsetu->Image3, rinsetu->Image4, rinsetu->Image5}) {
        // The three icon labels are never shown themselves; they only hold the 32 x 32 pictures
        // used while dragging.
        EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
        EXPECT_TRUE(icon->isHidden());
    }
    EXPECT_NE(rinsetu->Image3->pixmap().toImage(), rinsetu->Image5->pixmap().toImage());
}

TEST_F(SearchWindowTest, DropsOnTheOwnedTargetsChangeTheFirstRowWithThatName)
{
    Search(QStringLiteral("富士山"));
    const int fuji = main.Catalog.FindName(QStringLiteral("富士山"));
    RightClick(kUp);
    // Label5 marks the sheet as not owned and Label4 as owned. Such a drop also empties the marks,
    // here the one made on the upper cell just before.
    Drag(kCentre, {rinsetu->Label5});
    EXPECT_EQ(main.Catalog.owned[fuji], kNotOwnedFlag);
    EXPECT_EQ(Back(rinsetu->Label3[kCentre]), Rgb(128, 128, 128));
    EXPECT_TRUE(main.MarkedCells.isEmpty());
    // The list is the path of the drag and its last entry is where the button is released. Passing
    // over Text1 therefore has no effect.
    Drag(kCentre, {rinsetu->Text1, rinsetu->Label4});
    EXPECT_EQ(main.Catalog.owned[fuji], kOwnedFlag);
    EXPECT_EQ(Back(rinsetu->Label3[kCentre]), kWhite);

    // The same name higher up: that row changes, the sheet's own row does not.
    main.Catalog.names[3] = QStringLiteral("富士山");
    // fuji was looked up before row 3 got the same name, so it still points at the sheet's own
    // row. The drop looks the name up again and stops at row 3, the first match.
    Drag(kCentre, {rinsetu->Label5});
    EXPECT_EQ(main.Catalog.owned[3], kNotOwnedFlag);
    EXPECT_EQ(main.Catalog.owned[fuji], kOwnedFlag);

    // Dropped on the name box or anywhere else: nothing.
    const QStringList before = main.Catalog.owned;
    Drag(kUp, {rinsetu->Text1});
    Drag(kUp, {rinsetu->Label9});
    EXPECT_EQ(main.Catalog.owned, before);
    EXPECT_TRUE(platform.started.empty());
}

TEST_F(SearchWindowTest, DropOnTheViewerStartsItWithTheSheetAsOneArgument)
{
    // The blanks and the semicolon in these paths would split a command line. Program and argument
    // are handed over separately, so they must arrive unchanged, with the folder and the tag
    // 523875.mem joined by a slash.
    main.Settings.ViewerPath = QStringLiteral("/opt/my viewer/kash");
    main.Settings.MapFolder = QStringLiteral("/home/me/地図 データ; ls");
    Search(QStringLiteral("富士山"));
    Drag(kDown, {rinsetu->Label7});
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_EQ(platform.started[0].first, QStringLiteral("/opt/my viewer/kash"));
    EXPECT_EQ(platform.started[0].second, QStringList{QStringLiteral("/home/me/地図 データ; ls/523875.mem")});
    EXPECT_FALSE(rinsetu->isMinimized()) << "the viewer opens over our windows, which stay where they can be found";

    // A refused start is still recorded, which is why the count reaches 2. The user gets a message
    // and the search window stays open.
    platform.startSucceeds = false;
    dialogs.ExpectMessage(kViewerFolderMessage);
    Drag(kCentre, {rinsetu->Label7});
    EXPECT_EQ(platform.started.size(), 2u);
    EXPECT_TRUE(rinsetu->isVisible());
}

TEST_F(SearchWindowTest, TheOpenMapsButtonHandsSheetsToTheCanvas)
{
    std::vector<std::pair<int, QString>> dropped;
    int openedMarked = 0;
    // These recorders take the place of the calls into the main window, so the test sees what is
    // handed over without drawing any sheet.
    main.OpenDroppedSheet = [&](int slot, const QString &tag) { dropped.emplace_back(slot, tag); };
    main.OpenMarkedSheets = [&] { ++openedMarked; };
    Search(QStringLiteral("富士山"));
    RightClick(kCentre);

    // With no interval chosen Label10 is disabled and the double click has no effect. Choosing an
    // entry of the list enables it.
    DoubleClick(rinsetu->Label10);
    EXPECT_EQ(openedMarked, 0) << "disabled until an interval is chosen";
    rinsetu->Combo1->setCurrentIndex(2);
    EXPECT_TRUE(rinsetu->Label10->isEnabled());
    DoubleClick(rinsetu->Label10);
    EXPECT_EQ(openedMarked, 1);

    // A drop hands over the index of the dragged cell and its tag. It works on that one sheet,
    // while the double click above stands for all the marked ones.
    Drag(kLowerLeft, {rinsetu->Label10});
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], std::make_pair(int(kLowerLeft), QStringLiteral("523874.mem")));
}

TEST_F(SearchWindowTest, TheOpenMapsButtonSaysWhatToMarkFirst)
{
    conter->cmdRinsetu->click();
    Search(QStringLiteral("富士山"));
    rinsetu->Combo1->setCurrentIndex(2);

    // A click says it, and so does a double-click with nothing marked, which leaves the window as it was.
    QTest::mouseClick(rinsetu->Label10, Qt::LeftButton);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("右クリック"))) << QToolTip::text().toStdString();
    dialogs.ExpectMessage(QStringLiteral("右クリックして赤く"));
    DoubleClick(rinsetu->Label10);
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_EQ(main.SheetsDrawn, 0);

    RightClick(kUp);
    RightClick(kCentre);
    // The hint depends on the marks: with none it explains the right click, with two it gives
    // their number.
    QTest::mouseClick(rinsetu->Label10, Qt::LeftButton);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("2 枚"))) << QToolTip::text().toStdString();
}

TEST_F(SearchWindowTest, TypedContourInterval)
{
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user.
    // Emitting it by hand also covers an entry chosen again while it is current, where the index
    // does not change.
    const auto choose = [&](int entry) {
        rinsetu->Combo1->setCurrentIndex(entry);
        emit rinsetu->Combo1->activated(entry);
    };
    dialogs.ExpectInput(QStringLiteral("等高線間隔を入力して下さい。"), QStringLiteral("12.5"));
    choose(kTypedIntervalEntry);
    // The interval is rounded to a whole number, halves to the even one: 12.5 gives 12 here and
    // 13.5 gives 14 below. The label keeps the text as typed.
    EXPECT_EQ(main.ContourInterval, 12);
    EXPECT_EQ(rinsetu->Label12->text(), QStringLiteral("12.5m← "));
    EXPECT_TRUE(rinsetu->Label10->isEnabled());
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("君が決定"));

    dialogs.ExpectInput(QStringLiteral("[m]は不要です。"), QStringLiteral("30m"));
    choose(kTypedIntervalEntry); // chosen again while it is selected
    // The number at the front is used and the trailing m is ignored, although the prompt says that
    // it is not needed.
    EXPECT_EQ(main.ContourInterval, 30);

    // 0.4 would round to 0, which is no usable interval. A refusal puts the list back on its first
    // entry, disables Label10 and clears the label, but leaves main.ContourInterval at 30.
    dialogs.ExpectInput(QString(), QStringLiteral("0.4")).ExpectMessage(kTypedIntervalRefused);
    choose(kTypedIntervalEntry);
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("エラー"));
    EXPECT_EQ(rinsetu->Combo1->currentIndex(), kNoIntervalEntry);
    EXPECT_FALSE(rinsetu->Label10->isEnabled());
    EXPECT_TRUE(rinsetu->Label12->text().isEmpty());
    EXPECT_EQ(main.ContourInterval, 30) << "the last interval is kept";

    dialogs.ExpectInput(QString(), QString()).ExpectMessage(kTypedIntervalRefused);
    choose(kTypedIntervalEntry); // Cancel

    dialogs.ExpectInput(QString(), QStringLiteral("13.5"));
    choose(kTypedIntervalEntry);
    EXPECT_EQ(main.ContourInterval, 14);
    // An entry from the list needs no typed text, so Label12 is cleared while Label10 stays
    // enabled.
    choose(4);
    EXPECT_TRUE(rinsetu->Label12->text().isEmpty());
    EXPECT_TRUE(rinsetu->Label10->isEnabled());
    rinsetu->ResetIntervalList();
    EXPECT_EQ(rinsetu->Combo1->currentIndex(), kNoIntervalEntry);
    EXPECT_FALSE(rinsetu->Label10->isEnabled());
}

TEST_F(SearchWindowTest, QuittingSavesTheCatalogueInQuotedForm)
{
    Search(QStringLiteral("富士山"));
    Drag(kCentre, {rinsetu->Label5});
    rinsetu->mnuOwari->trigger();
    EXPECT_EQ(ended, 1);
    // The file is read back through the normal loader, which proves both that the ownership change
    // was written and that the quoted form can be loaded again.
    const CatalogLoad saved = LoadCatalog(CatalogPath());
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(saved.catalog.owned[saved.catalog.FindName(QStringLiteral("富士山"))], kNotOwnedFlag);
    EXPECT_EQ(saved.catalog.owned, main.Catalog.owned);
    EXPECT_TRUE(files::FileBytes(CatalogPath()).startsWith("\"303650\",\"303650\",\"")) << "quoted fields";
    // Quitting writes the catalogue but must leave the settings file byte for byte as it was,
    // because nothing in this session loaded the settings window.
    EXPECT_EQ(files::FileBytes(SettingsPath()), SettingsLine()) << "the settings window was never loaded";
}

TEST_F(SearchWindowTest, MenusWithoutTheirWindowsDoNothingVisible)
{
    // With no function connected the menu items must check before calling and do nothing. Once one
    // is set, mnuHelp calls it and hides the search window.
    main.ShowSearchHelp = nullptr; // the main window connects the help windows
    main.ShowViewerAbout = nullptr;
    rinsetu->mnuHelp->trigger();
    rinsetu->mnuKashmir->trigger();
    EXPECT_TRUE(rinsetu->isVisible());
    int cleared = 0;
    main.ClearOrKeepCanvas = [&] { ++cleared; };
    rinsetu->mnuHide->trigger();
    EXPECT_EQ(cleared, 1);
    int helped = 0;
    main.ShowSearchHelp = [&] { ++helped; };
    rinsetu->mnuHelp->trigger();
    EXPECT_EQ(helped, 1);
    EXPECT_FALSE(rinsetu->isVisible());
}

} // namespace
} // namespace frm_rinsetu_test
