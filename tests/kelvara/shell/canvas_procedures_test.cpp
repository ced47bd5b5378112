/*
 * Drives the sheet loader, the painter and the contrast controls of the main window, and checks
 * the grid, the progress strip, the menus and the canvas afterwards. The fixture writes an
 * elevation file whose values follow from row and column, so a test can say what a cell must hold.
 * LoadElevationMesh takes its path from main, fills main.ElevationGrid row by row and lets events
 * through at tenth rows, where a waiting click on Command1 stops it. Drawing comes after a
 * complete load and QuantiseLevels.
 */
#include "shell/canvas_procedures.h"
#include "shell/main_window_fixture.h"
#include "support/mesh_fixture.h"

#include <QTemporaryDir>
#include <QTimer>

using namespace kelvara;

namespace canvas_procedures_test {
namespace {

class SheetWindowTest : public kelvara::test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main.MeshPath = dir.filePath("533805.mem");
        // The file holds tenths of a metre: row 200, column 200 is written as 20200 and read as
        // 2020 m.
        ASSERT_TRUE(test::WriteFile(main.MeshPath, test::MeshText([](int r, int c) { return r * 100 + c; })));
        // Set before each load, so that a cancel can be seen to clear it and a full read to leave
        // it.
        main.ReadingActive = true;
    }
    QTemporaryDir dir;
};

TEST_F(SheetWindowTest, ReadsTheWholeFileAndPutsTheStripAway)
{
    EXPECT_EQ(LoadElevationMesh(main), MeshLoadResult::Complete);
    EXPECT_TRUE(main.ReadingActive);
    EXPECT_FALSE(main.LoadBusy);
    EXPECT_EQ(main.ElevationGrid.at(200, 200), 2020);
    EXPECT_EQ(main.ElevationGrid.at(3, 5), 30); // 30.5 m, halves to even
    EXPECT_FALSE(window->Picture9->isVisible());
    EXPECT_FALSE(window->Command1->isVisible());
    EXPECT_FALSE(window->MenuEnabled("mnuBack")); // the caller enables the menus
    const Surface &strip = window->Picture9->surface();
    EXPECT_EQ(strip.pixel(88, 16), Rgb(0, 0, 255)); // full after row 200
}

TEST_F(SheetWindowTest, CancelIsSeenAtTheNextEventPoint)
{
    // The file's smallest value is 101, read as 10 m, so a cell still at -7 was not stored by this
    // load.
    main.ElevationGrid.fill(-7);
    // The click waits in the event queue until the reader lets events through after row 10.
    QTimer::singleShot(0, window.get(), [this] { window->Command1->click(); });
    EXPECT_EQ(LoadElevationMesh(main), MeshLoadResult::Cancelled);
    EXPECT_FALSE(main.ReadingActive);
    EXPECT_EQ(main.ElevationGrid.at(10, 1), 100);
    EXPECT_EQ(main.ElevationGrid.at(11, 1), -7); // rows after the cancel keep the previous sheet
    EXPECT_FALSE(window->Command1->isVisible());
    EXPECT_FALSE(window->Picture9->isVisible());
    EXPECT_TRUE(window->Label15->isVisible());
}

TEST_F(SheetWindowTest, ACancelInTheMiddleStopsAtTheNextTenthRow)
{
    main.ElevationGrid.fill(-7);
    Surface &strip = window->Picture9->surface();
    // The strip keeps changing after the bar has reached the column; the flag lets only the first
    // such change post a click.
    bool clicked = false;
    // The bar first reaches column 16 at row 36 (18 per cent); the click then waits for the next event point.
    strip.setChangeListener([&] {
        if (!clicked && strip.pixel(16, 8) == Rgb(0, 0, 255)) {
            clicked = true;
            QTimer::singleShot(0, window.get(), [this] { window->Command1->click(); });
        }
    });
    EXPECT_EQ(LoadElevationMesh(main), MeshLoadResult::Cancelled);
    EXPECT_TRUE(clicked);
    // The click posted at row 36 is taken at row 40, which is already stored: 4001 tenths, read as
    // 400 m.
    EXPECT_EQ(main.ElevationGrid.at(40, 1), 400);
    EXPECT_EQ(main.ElevationGrid.at(41, 1), -7);
}

TEST_F(SheetWindowTest, AMissingOrShortFileFailsAndLeavesTheGrid)
{
    main.ElevationGrid.fill(5);
    main.MeshPath = dir.filePath("none.mem");
    EXPECT_EQ(LoadElevationMesh(main), MeshLoadResult::Failed);
    // A header and one value, far less than a row. Had that value been stored, cell (1, 1) would
    // hold 12 instead of 5.
    ASSERT_TRUE(test::WriteFile(dir.filePath("short.mem"), "header\r\n  125\r\n"));
    main.MeshPath = dir.filePath("short.mem");
    EXPECT_EQ(LoadElevationMesh(main), MeshLoadResult::Failed);
    EXPECT_EQ(main.ElevationGrid.at(1, 1), 5);
    EXPECT_FALSE(main.LoadBusy);
    EXPECT_FALSE(window->Command1->isVisible());
}

TEST_F(SheetWindowTest, RenderedSheetUpdatesSnapshotsHintAndMenus)
{
    ASSERT_EQ(LoadElevationMesh(main), MeshLoadResult::Complete);
    main.ContourInterval = 50;
    // Needs the grid and the interval set above: with 50 m steps the top of the sheet, 2020 m,
    // falls to the 2000 m level checked below.
    QuantiseLevels(main);
    main.SheetSlot = 0;
    // Enabled by hand, so that finding it disabled later shows RenderSheet did it.
    window->mnuTokonasi->setEnabled(true);
    RenderSheet(main);
    const Surface &canvas = window->Picture1->surface();
    EXPECT_NE(canvas.pixel(200, 160), kWhite);
    EXPECT_EQ(canvas.pixel(199, 160), kWhite);
    // Picture8 holds the centre sheet alone, so its (10, 10) is the canvas at (200 + 10, 160 +
    // 10); Picture5 shares the canvas coordinates.
    EXPECT_EQ(window->Picture8->surface().pixel(10, 10), canvas.pixel(210, 170));
    EXPECT_EQ(window->Picture5->surface().pixel(300, 300), canvas.pixel(300, 300));
    EXPECT_EQ(window->Label15->text(), QStringLiteral("図名ｸﾘｯｸで読込み"));
    EXPECT_TRUE(window->Label15->isVisible());
    EXPECT_TRUE(window->frmColor->isVisible());
    EXPECT_TRUE(window->mnuToko->isEnabled());
    EXPECT_FALSE(window->mnuTokonasi->isEnabled());
    EXPECT_FALSE(window->mnuRittai->isEnabled());
    EXPECT_EQ(main.Tints.elevation(1), 0);
    EXPECT_EQ(main.Tints.elevation(main.Tints.count()), 2000); // row 199 reaches 2010 m
}

TEST_F(SheetWindowTest, ContrastControls)
{
    // The scroll bar counts in tenths: 15 gives a factor of 1.5.
    window->HScCont->setValue(15);
    EXPECT_FLOAT_EQ(main.Scale.ContrastFactor, 1.5f);

    dialogs.ExpectMessage(QStringLiteral("地図のコントラストを高くします"), MsgAnswer::Ok);
    window->optWide->click();
    EXPECT_TRUE(window->optWide->isChecked());

    // Refusing the question brings a second message, puts the choice back on optKeep and drops the
    // loaded pattern flag, set here so that the change shows.
    dialogs.ExpectMessage(QStringLiteral("地図のコントラストを高くします"), MsgAnswer::Cancel)
        .ExpectMessage(QStringLiteral("地図のコントラストをデフォルトに戻します"));
    main.PatternFileLoaded = true;
    window->optKeep->setChecked(false);
    window->optWide->click();
    EXPECT_TRUE(window->optKeep->isChecked());
    EXPECT_FALSE(main.PatternFileLoaded);
    // Entry 0 is the question accepted above; the refused one and its confirmation are 1 and 2.
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("段彩を拡張しますか？"));
    EXPECT_EQ(dialogs.asked()[2].title, QStringLiteral("確認"));
}

} // namespace
} // namespace canvas_procedures_test
