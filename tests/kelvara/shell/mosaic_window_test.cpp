/*
 * Checks the way from the search window to a mosaic of sheets on the canvas and back again. SetUp
 * writes three sheets and searches for the centre one; the tests then open sheets by a drop, by
 * marking and double-clicking, or by a click on the grid of the main window. MapMain holds the
 * shared state, such as SheetsDrawn and ContoursShown, which is compared with menus, labels and
 * canvas pixels. Where an image has to come back unchanged, whole snapshots are compared. An
 * interval must be chosen before a sheet can be opened, and an answer must be scripted before the
 * action that asks for it.
 */
#include "shell/mosaic.h"
#include "canvas/sheet_painter.h"
#include "shell/search_window_fixture.h"
#include "support/mesh_fixture.h"
#include "ui/qt_colour.h"

#include <QDir>
#include <QTimer>

using namespace kelvara;

namespace mosaic_window_test {
namespace {

// The colour in which heights of -9999 are drawn.
constexpr Colour kSea = Rgb(51, 51, 255);
// These are parts of the full texts; a scripted answer needs only enough of the question to
// recognise it.
const QString kWipeQuestion = QStringLiteral("チャラ");
const QString kContourQuestion = QStringLiteral("範囲指定前に等高線を付けた画像は");

// Around 富士山 (533805): the centre has sea in its left quarter, 120 m above and 300 m below; the
// sheet to its right is 300 m throughout and the one above it lies at 0 m.
class MosaicWindowTest : public test::SearchWindowTest {
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        // The settings of the fixture point to mem as the map folder. Sheets other than the three
        // written here have no file, and the tests for missing sheets rely on that.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mem")));
        // Heights are in tenths of a metre, so 1200 is 120 m and 3000 is 300 m; -9999 marks sea.
        WriteSheet("533805", [](int r, int c) { return c <= 50 ? -9999 : (r <= 100 ? 1200 : 3000); });
        WriteSheet("533806", [](int, int) { return 3000; });
        WriteSheet("533815", [](int, int) { return 0; });
        // The search button leaves the title screen; the first search clears without asking.
        conter->cmdRinsetu->click();
        Search(QStringLiteral("富士山"));
    }

    void WriteSheet(const char *code, const std::function<int(int, int)> &tenths)
    {
        ASSERT_TRUE(test::WriteFile(dir.filePath(QStringLiteral("mem/%1.mem").arg(QLatin1String(code))),
                                    test::MeshText(tenths)));
    }

    // Entry 0 means that no interval is chosen, entry 2 is 50 m.
    void ChooseInterval(int entry) { rinsetu->Combo1->setCurrentIndex(entry); }
    // Calls the drop handler itself, so a test needs no real drag with mouse events.
    void DropOnOpenMaps(int cell) { rinsetu->DropOn(rinsetu->Label10, cell); }

    // Centre and right sheet at 50 m, opened as marked cells.
    void OpenCentreAndRight()
    {
        // The interval comes first, because opening without one gives only a message. The right
        // sheet is marked before the centre, so the centre is drawn last and remains the current
        // SheetSlot.
        ChooseInterval(2);
        RightClick(kRight);
        RightClick(kCentre);
        rinsetu->Label10_DblClick();
        ASSERT_EQ(main.SheetsDrawn, 2);
    }

    void AddContours()
    {
        // Adding contours asks first, and only Ok goes on to draw them.
        dialogs.ExpectMessage(kContourQuestion, MsgAnswer::Ok);
        conter->mnuToko->trigger();
        ASSERT_TRUE(main.ContoursShown);
    }

    const Surface &Canvas() const { return conter->Picture1->surface(); }
    // Stops at the first black pixel of the cell. Contour lines are black and the tints of these
    // sheets are not, so a hit means that a line is there.
    bool CellHasBlack(int slot) const
    {
        const QPoint o = CellOrigin(slot);
        for (int y = o.y(); y < o.y() + kCellHeight; ++y)
            for (int x = o.x(); x < o.x() + kCellWidth; ++x)
                if (Canvas().pixel(x, y) == kBlack) return true;
        return false;
    }
    QColor TextOf(ControlLabel *label) const { return label->foreColour(); }
};

TEST_F(MosaicWindowTest, TheFirstSearchClearsWithoutAskingAndShowsTheSearchWindow)
{
    EXPECT_FALSE(main.PatternOnCanvas);
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_FALSE(conter->Picture4->isVisible()); // the title panel is released
    EXPECT_FALSE(conter->MenuEnabled("mnuBack"));
    EXPECT_FALSE(conter->MenuEnabled("mnuEnd"));
    EXPECT_TRUE(conter->mnuToko->isEnabled());
    EXPECT_EQ(Canvas().pixel(300, 240), kWhite);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(MosaicWindowTest, WithoutAnIntervalNothingIsOpened)
{
    // The drop and the double-click on marked cells are two separate ways in. Both have to stop at
    // the missing interval before anything is drawn or the search window is hidden.
    ChooseInterval(0);
    dialogs.ExpectMessage(QStringLiteral("等高線間隔が決まってない"));
    DropOnOpenMaps(kCentre);
    dialogs.ExpectMessage(QStringLiteral("等高線間隔が決まってない"));
    RightClick(kCentre);
    rinsetu->Label10_DblClick();

    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("ご注意"));
    EXPECT_EQ(main.SheetsDrawn, 0);
    EXPECT_EQ(Canvas().pixel(300, 240), kWhite);
    EXPECT_TRUE(rinsetu->isVisible());
}

TEST_F(MosaicWindowTest, ADroppedSheetIsDrawnWithItsReadouts)
{
    ChooseInterval(2);
    DropOnOpenMaps(kCentre);

    EXPECT_EQ(main.ContourInterval, 50);
    EXPECT_EQ(main.SheetsDrawn, 1);
    EXPECT_FALSE(rinsetu->isVisible());
    EXPECT_TRUE(conter->isVisible());
    // Two points on either side of the cell's left edge: x = 205 is in the sea quarter of the
    // centre sheet, x = 199 in the empty cell beside it.
    EXPECT_EQ(Canvas().pixel(205, 165), kSea);
    EXPECT_EQ(Canvas().pixel(199, 165), kWhite);
    // Label3 gives the lowest level, Label4 the highest and Label7 the interval. Sea counts as 0m
    // here and lends Label3 its background.
    EXPECT_EQ(conter->Label3->text(), QStringLiteral("0m"));
    EXPECT_EQ(conter->Label3->backColour(), QColor(51, 51, 255));
    EXPECT_EQ(TextOf(conter->Label3), QColor(Qt::white));
    EXPECT_EQ(conter->Label4->text(), QStringLiteral(" 300m"));
    EXPECT_EQ(TextOf(conter->Label4), QColor(Qt::black));
    EXPECT_EQ(conter->Label7->text(), QStringLiteral(" 50m"));
    for (ControlLabel *label : {conter->Label2, conter->Label3, conter->Label4, conter->Label7})
        EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
    // A sheet name in red belongs to a drawn sheet; the names of sheets that could not be read or
    // were cancelled are black in the tests below.
    EXPECT_EQ(TextOf(conter->Label14[kCentre]), QColor(255, 0, 0));
    EXPECT_EQ(conter->Label15->text(), QStringLiteral("図名ｸﾘｯｸで読込み"));
    EXPECT_TRUE(conter->cmdRinsetu->isEnabled());
    EXPECT_TRUE(conter->MenuEnabled("mnuBack"));
    EXPECT_TRUE(conter->MenuEnabled("mnuSousa"));
    // No contours have been added yet, so adding is offered while removing and redrawing are not.
    EXPECT_TRUE(conter->mnuToko->isEnabled());
    EXPECT_FALSE(conter->mnuTokonasi->isEnabled());
    EXPECT_FALSE(conter->mnuSaibyou->isEnabled());
    EXPECT_FALSE(conter->mnuSaveThis->isEnabled());
    EXPECT_FALSE(main.ReadingActive);
}

TEST_F(MosaicWindowTest, AnUnreadableSheetGivesTheFolderMessageAndLosesNothing)
{
    ChooseInterval(2);
    // This folder is never created, so no sheet can be read from it.
    main.Settings.MapFolder = dir.filePath(QStringLiteral("nowhere"));
    dialogs.ExpectMessage(kMapFolderMessage);
    DropOnOpenMaps(kCentre);
    EXPECT_EQ(dialogs.asked().back().title, DefaultTitle());
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_EQ(main.SheetsDrawn, 0);
    EXPECT_EQ(TextOf(conter->Label14[kCentre]), QColor(Qt::black));
    // The failing path has to reset the busy flag and hide the cancel button as well; another
    // sheet is opened right after this.
    EXPECT_FALSE(main.LoadBusy);
    EXPECT_FALSE(conter->Command1->isVisible());

    // With a sheet on the canvas a missing neighbour leaves the mosaic as it was, and usable.
    main.Settings.MapFolder = dir.filePath(QStringLiteral("mem"));
    DropOnOpenMaps(kCentre);
    const QImage before = Canvas().snapshot();
    dialogs.ExpectMessage(kMapFolderMessage);
    // No file was written for this neighbour. The canvas is compared as a whole, so a stray pixel
    // in another cell would show too.
    DropOnOpenMaps(kLowerRight);
    EXPECT_EQ(Canvas().snapshot(), before);
    EXPECT_EQ(main.SheetsDrawn, 1);
    EXPECT_TRUE(conter->MenuEnabled("mnuBack"));
    EXPECT_TRUE(conter->cmdRinsetu->isEnabled());
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_TRUE(conter->frmColor->isVisible()) << "the contrast choice stays with the mosaic";
    EXPECT_TRUE(conter->Label15->isVisible());

    // The same from the grid of the main window, with the contours taken off first.
    dialogs.ExpectMessage(QStringLiteral("範囲指定前に等高線を付けた画像は"), MsgAnswer::Ok);
    conter->mnuToko->trigger();
    dialogs.ExpectMessage(kMapFolderMessage);
    conter->Label14[kLowerRight]->onClick();
    // The grid click removed the contours before its read failed, so the canvas is back at the
    // image from before they were added.
    EXPECT_EQ(Canvas().snapshot(), before);
    EXPECT_TRUE(conter->MenuEnabled("mnuSousa"));
    EXPECT_TRUE(conter->mnuToko->isEnabled()) << "the contours can be added again";
}

TEST_F(MosaicWindowTest, CancellingTheReadingOfADroppedSheet)
{
    ChooseInterval(2);
    // The click waits until the reader lets events through.
    QTimer::singleShot(0, conter.get(), [this] { conter->Command1->click(); });
    // The drop runs the whole reading before it returns, which is why the click had to be queued
    // beforehand; a zero timer fires as soon as events are processed.
    DropOnOpenMaps(kCentre);
    EXPECT_TRUE(dialogs.asked().empty()) << "an empty canvas brings the search window back without a question";
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_EQ(main.SheetsDrawn, 0);
    EXPECT_EQ(TextOf(conter->Label14[kCentre]), QColor(Qt::black));
    EXPECT_FALSE(main.ReadingActive);
    EXPECT_FALSE(conter->MenuEnabled("mnuBack"));

    // With a sheet drawn the cancel asks whether to clear the canvas.
    DropOnOpenMaps(kCentre);
    QTimer::singleShot(0, conter.get(), [this] { conter->Command1->click(); });
    dialogs.ExpectMessage(kWipeQuestion, MsgAnswer::No);
    DropOnOpenMaps(kRight);
    EXPECT_EQ(main.SheetsDrawn, 1);
    // The cancelled right sheet has left nothing in its cell, while the centre sheet is still
    // counted.
    EXPECT_EQ(Canvas().pixel(450, 200), kWhite);
    EXPECT_TRUE(rinsetu->isVisible());
}

TEST_F(MosaicWindowTest, CancellingTheQuestionOnAnEmptyCanvasLeavesAWayBackToTheSearch)
{
    ChooseInterval(2);
    QTimer::singleShot(0, conter.get(), [this] { conter->Command1->click(); });
    DropOnOpenMaps(kCentre);
    // A precondition: the cancelled reading leaves this button disabled while the search window is
    // showing. Hiding that window has to enable it, or the button would give no way back to the
    // search.
    ASSERT_FALSE(conter->cmdRinsetu->isEnabled());
    dialogs.ExpectMessage(kWipeQuestion, MsgAnswer::Cancel);
    rinsetu->mnuHide_Click();
    EXPECT_FALSE(rinsetu->isVisible());
    EXPECT_TRUE(conter->cmdRinsetu->isEnabled());
    // Nothing drawn: the menus of the empty screen, the end among them.
    EXPECT_TRUE(conter->MenuEnabled("mnuEnd"));
    EXPECT_TRUE(conter->MenuEnabled("mnuBack"));
    EXPECT_FALSE(conter->MenuEnabled("mnuHanbai"));
}

TEST_F(MosaicWindowTest, MarkedSheetsThatCannotBeReadAreNamedTogetherAndTheRestDrawn)
{
    ChooseInterval(2);
    // Centre and right have files, the other two do not. In marking order the first and third
    // sheets fail, and the second and fourth must still be drawn.
    for (int cell : {kUpperLeft, kCentre, kLowerRight, kRight}) RightClick(cell); // two of them are missing
    dialogs.ExpectMessage(kMapFolderMessage);
    rinsetu->Label10_DblClick();
    // One answer is scripted for two missing files, so both names have to be in the same message.
    const QString message = dialogs.asked().back().text;
    EXPECT_TRUE(message.contains(QStringLiteral("533814.mem"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("523876.mem"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("ファイルがありません"))) << message.toStdString();
    EXPECT_EQ(main.SheetsDrawn, 2);
    EXPECT_NE(Canvas().pixel(450, 200), kWhite);
    EXPECT_EQ(TextOf(conter->Label14[kRight]), QColor(255, 0, 0));
    EXPECT_EQ(TextOf(conter->Label14[kUpperLeft]), QColor(Qt::black));
    EXPECT_TRUE(conter->MenuEnabled("mnuHanbai"));
    EXPECT_TRUE(conter->frmColor->isVisible());
}

TEST_F(MosaicWindowTest, MarkedSheetsOpenInTheOrderOfMarking)
{
    OpenCentreAndRight();
    EXPECT_EQ(main.SheetSlot, kCentre); // drawn last
    EXPECT_NE(Canvas().pixel(450, 200), kWhite);
    // Equal heights get equal tints in different sheets, because a colour belongs to a level and
    // not to a sheet.
    EXPECT_EQ(Canvas().pixel(450, 200), Canvas().pixel(300, 300)); // both at 300 m
    EXPECT_EQ(TextOf(conter->Label14[kRight]), QColor(255, 0, 0));
    EXPECT_EQ(TextOf(conter->Label14[kCentre]), QColor(255, 0, 0));
    EXPECT_TRUE(conter->Label2->isVisible());
    EXPECT_TRUE(conter->cmdRinsetu->isEnabled());
    EXPECT_TRUE(conter->MenuEnabled("mnuHanbai"));
}

TEST_F(MosaicWindowTest, ContoursAreAddedAndBothImagesComeBackExactly)
{
    OpenCentreAndRight();
    // The reference for the image without contours; a second one is taken after adding them, and
    // each later step must match one of the two exactly.
    const QImage without = Canvas().snapshot();

    dialogs.ExpectMessage(kContourQuestion, MsgAnswer::Cancel);
    conter->mnuToko->trigger();
    EXPECT_EQ(Canvas().snapshot(), without);
    EXPECT_FALSE(main.ContoursShown);
    EXPECT_FALSE(main.ContoursAdded);
    EXPECT_TRUE(conter->mnuToko->isEnabled());
    EXPECT_TRUE(conter->MenuEnabled("mnuBack"));

    AddContours();
    const QImage with = Canvas().snapshot();
    EXPECT_NE(with, without);
    EXPECT_TRUE(main.ContoursAdded);
    EXPECT_FALSE(conter->mnuToko->isEnabled());
    EXPECT_TRUE(conter->mnuTokonasi->isEnabled());
    EXPECT_TRUE(conter->MenuEnabled("mnuMokei"));
    // 300 m on both sides of the border between the centre and the right sheet: no line there.
    EXPECT_NE(Canvas().pixel(399, 300), kBlack);
    EXPECT_NE(Canvas().pixel(400, 300), kBlack);
    // Here the level changes from 100 m to 300 m and a line appears. Together with the two points
    // above this shows that lines follow a change of level, not the edge of a sheet.
    EXPECT_EQ(Canvas().pixel(399, 239), kBlack); // where the centre's 100 m band meets it

    // Enabled by hand so that the command reaches its handler whatever the menu state. No answer
    // is scripted, so the handler must return before it asks its question.
    conter->mnuToko->setEnabled(true);
    conter->mnuToko->trigger(); // ignored while contours are shown
    EXPECT_EQ(Canvas().snapshot(), with);

    conter->mnuTokonasi->trigger();
    EXPECT_EQ(Canvas().snapshot(), without);
    EXPECT_FALSE(main.ContoursShown);
    // Once added, contours can only be hidden and redrawn: mnuToko stays disabled and mnuSaibyou
    // takes its place.
    EXPECT_FALSE(conter->mnuToko->isEnabled());
    EXPECT_TRUE(conter->mnuSaibyou->isEnabled());
    EXPECT_FALSE(conter->mnuTokonasi->isEnabled());

    conter->mnuSaibyou->trigger();
    EXPECT_EQ(Canvas().snapshot(), with);
    EXPECT_TRUE(main.ContoursShown);
    EXPECT_TRUE(conter->mnuTokonasi->isEnabled());
    EXPECT_FALSE(conter->mnuSaibyou->isEnabled());
    EXPECT_FALSE(conter->mnuToko->isEnabled());
}

TEST_F(MosaicWindowTest, AGridClickWhileContoursAreShownRedrawsOnTheMosaicWithout)
{
    OpenCentreAndRight();
    AddContours();
    // A precondition: if the right cell had no line now, finding none after the click would prove
    // nothing.
    ASSERT_TRUE(CellHasBlack(kRight));
    conter->Label14[kCentre]->onClick();
    EXPECT_FALSE(main.ContoursShown);
    EXPECT_FALSE(CellHasBlack(kRight));
    EXPECT_FALSE(CellHasBlack(kCentre));
    // SheetsDrawn counts drawings and not different sheets: centre and right make 2, and the
    // centre drawn again makes 3.
    EXPECT_EQ(main.SheetsDrawn, 3);
    EXPECT_EQ(TextOf(conter->Label4), QColor(Qt::black)); // 300 m yellow-green: a bright colour value
    EXPECT_TRUE(conter->MenuEnabled("mnuSousa"));
}

TEST_F(MosaicWindowTest, PointReadoutShowsTheBandUnderTheMouse)
{
    ChooseInterval(2);
    // The sheet above is needed too, because it has the land at 0 m that gives the read-out below
    // 50 m.
    DropOnOpenMaps(kUp);
    DropOnOpenMaps(kCentre);
    // Returns the label as it is after the move, so a point that changes nothing gives back the
    // previous text.
    const auto move = [this](int x, int y) {
        conter->Picture1->onMouseMove(0, x, y);
        return conter->Label2->text();
    };
    EXPECT_EQ(move(205, 165), QStringLiteral("海だな"));
    EXPECT_EQ(conter->Label2->backColour(), QColor(51, 51, 255));
    // Label2 writes black on the sea colour while Label3 writes white on it, so the two labels do
    // not choose their text colour by the same rule.
    EXPECT_EQ(TextOf(conter->Label2), QColor(Qt::black)); // the sea colour's value is above 20000
    EXPECT_EQ(move(300, 100), QStringLiteral("< 50m"));
    // The ground is at 120 m here; with steps of 50 m it lies in the band from 100 m, and the
    // read-out names the lower bound.
    EXPECT_EQ(move(300, 165), QStringLiteral(" 100m"));
    EXPECT_EQ(move(10, 10), QStringLiteral(" 100m")) << "white leaves the read-out as it was";
    conter->Picture1->surface().setPixel(300, 170, kBlack);
    EXPECT_EQ(move(300, 170), QStringLiteral(" 100m")) << "black too";
    // With RangeArmed set the read-out stops following the mouse: the point is sea, yet the text
    // of the last band stays.
    main.RangeArmed = true;
    EXPECT_EQ(move(205, 165), QStringLiteral(" 100m"));
}

TEST_F(MosaicWindowTest, TheMouseOverTheCanvasReachesTheReadout)
{
    ChooseInterval(2);
    DropOnOpenMaps(kCentre);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(conter.get()));
    // Widget coordinates start at the outer edge of the picture, so the border is added to hit
    // canvas pixel (205, 165).
    const int border = conter->Picture1->borderWidth();
    QTest::mouseMove(conter->Picture1, QPoint(205 + border, 165 + border));
    // Lets the event loop deliver the mouse move before the label is read.
    QTest::qWait(20);
    EXPECT_EQ(conter->Label2->text(), QStringLiteral("海だな"));
}

TEST_F(MosaicWindowTest, ClearQuestionCancelGoesBackToTheMosaic)
{
    OpenCentreAndRight();
    AddContours();
    const QImage shown = Canvas().snapshot();
    dialogs.ExpectMessage(kWipeQuestion, MsgAnswer::Cancel);
    conter->mnuBack->trigger();
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("この画面を消しますか？"));
    EXPECT_EQ(dialogs.asked().back().buttons, MsgButtons::YesNoCancel);
    EXPECT_FALSE(rinsetu->isVisible());
    EXPECT_EQ(Canvas().snapshot(), shown);
    EXPECT_TRUE(main.ContoursShown) << "the contours are still on the canvas";
    EXPECT_TRUE(conter->MenuEnabled("mnuBack"));
    EXPECT_TRUE(conter->MenuEnabled("mnuSousa"));
    EXPECT_EQ(main.MarkedCount(), 0);
    EXPECT_EQ(rinsetu->Label3[kRight]->foreColour(), QColor(Qt::black)) << "the marks are gone";
}

TEST_F(MosaicWindowTest, ClearQuestionNoKeepsTheMosaicWithoutContours)
{
    OpenCentreAndRight();
    const QImage without = Canvas().snapshot();
    // Taken before the question: the tints belong to the kept mosaic, so the answer No must leave
    // their number unchanged.
    const int tints = main.Tints.count();
    AddContours();
    dialogs.ExpectMessage(kWipeQuestion, MsgAnswer::No);
    conter->mnuBack->trigger();
    EXPECT_EQ(Canvas().snapshot(), without);
    EXPECT_FALSE(main.ContoursShown);
    EXPECT_FALSE(main.ContoursAdded);
    EXPECT_EQ(main.SheetsDrawn, 2);
    EXPECT_EQ(main.Tints.count(), tints);
    EXPECT_EQ(rinsetu->Combo1->currentIndex(), 2);
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_EQ(main.MarkedCount(), 0);
    EXPECT_FALSE(conter->Label15->isVisible());

    // More sheets join the kept mosaic.
    DropOnOpenMaps(kUp);
    EXPECT_EQ(main.SheetsDrawn, 3);
    // Compared with the snapshot from before the question, so the right sheet has kept its colour
    // through both the partial clearing and the new sheet.
    EXPECT_EQ(Canvas().pixel(450, 200), FromQRgb(without.pixel(450, 200)));
}

TEST_F(MosaicWindowTest, ClearQuestionYesWipesEverything)
{
    OpenCentreAndRight();
    AddContours();
    // Moves the contrast choice away from optKeep so that the reset can be seen; the second
    // scripted message belongs to that reset.
    conter->optWide->setChecked(true);
    dialogs.ExpectMessage(kWipeQuestion, MsgAnswer::Yes);
    dialogs.ExpectMessage(QStringLiteral("デフォルトに戻します"));
    rinsetu->mnuHide_Click();
    // Looks at every seventh pixel in both directions, about one in 49. ASSERT_EQ ends the test at
    // the first coloured point and names its position.
    for (int y = 0; y < kCanvasHeight; y += 7)
        for (int x = 0; x < kCanvasWidth; x += 7) ASSERT_EQ(Canvas().pixel(x, y), kWhite) << x << ", " << y;
    EXPECT_EQ(main.Tints.count(), 0);
    EXPECT_EQ(main.SheetsDrawn, 0);
    // An empty range, with the minimum above the maximum.
    EXPECT_EQ(main.Scale.LevelMin, 4000);
    EXPECT_EQ(main.Scale.LevelMax, 0);
    EXPECT_TRUE(conter->optKeep->isChecked());
    EXPECT_FALSE(conter->frmColor->isVisible());
    EXPECT_EQ(rinsetu->Combo1->currentIndex(), 2) << "the interval is the user's choice, not part of the canvas";
    EXPECT_TRUE(rinsetu->Label10->isEnabled());
    EXPECT_FALSE(conter->Label3->isVisible());
    EXPECT_EQ(TextOf(conter->Label14[kCentre]), QColor(Qt::black));
    EXPECT_FALSE(conter->MenuEnabled("mnuBack"));
    EXPECT_TRUE(conter->mnuToko->isEnabled());
    EXPECT_FALSE(main.ContoursShown);
    EXPECT_FALSE(main.ContoursAdded);
    EXPECT_TRUE(rinsetu->isVisible());
}

} // namespace
} // namespace mosaic_window_test
