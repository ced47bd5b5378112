// Files that come from elsewhere, opened as a file manager hands them over: a pattern copied from a
// stick with its pieces beside it, a pattern opened while the search window is up, and a sheet from
// a download folder while a mosaic or a pattern is on the canvas.

#include "canvas/sheet_painter.h"
#include "shell/open_file_commands.h"
#include "shell/range_window_fixture.h"
#include "ui/bitmap_file.h"

#include <QDir>
#include <QFile>

using namespace kelvara;
using namespace kelvara::test::range_texts;

namespace files_from_outside_test {
namespace {

class FilesFromOutside : public test::RangeWindowTest {
protected:
    QString MapFile(const QString &name) const { return dir.filePath(QStringLiteral("map/") + name); }

    // A fixed pattern of the centre sheet expanded as map/富士.kpx, then moved whole into folder:
    // nothing of it is left in the map folder.
    void PatternMovedTo(const QString &folder)
    {
        OpenCentre();
        FixLastSheet(QStringLiteral("富士"));
        dialogs.ExpectSaveFile(MapFile(QStringLiteral("富士.kpx"))).ExpectMessage(QStringLiteral("時間が掛かります。"), MsgAnswer::No);
        conter->mnuPrint1->trigger();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QStringList pieces = QDir(dir.filePath(QStringLiteral("map"))).entryList(QDir::Files);
        ASSERT_EQ(pieces.size(), 5) << pieces.join(' ').toStdString(); // .kpx .cat .elx and two cards
        for (const QString &piece : pieces) ASSERT_TRUE(QFile::rename(MapFile(piece), folder + QLatin1Char('/') + piece));
    }

    QString CopyOfSample(const QString &folder, const char *code)
    {
        const QString path = folder + QStringLiteral("/%1.mem").arg(QLatin1String(code));
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KELVARA_SAMPLE_DATA "/mem/%1.mem").arg(QLatin1String(code)), path));
        return path;
    }
};

TEST_F(FilesFromOutside, APatternFromAStickOpensWithItsPiecesWhileTheSearchWindowIsUp)
{
    const QString stick = dir.filePath(QStringLiteral("stick"));
    PatternMovedTo(stick);
    const QImage card1 = LoadBitmap(stick + QStringLiteral("/富士1.bmp")).value_or(QImage());
    ASSERT_FALSE(card1.isNull());

    // Back at the search, the main window's menus are off while the search window is up.
    conter->mnuBack->trigger();
    ASSERT_TRUE(rinsetu->isVisible());
    ASSERT_FALSE(conter->MenuEnabled("mnuFile"));

    OpenOutsideFile(main, stick + QStringLiteral("/富士.kpx"));
    EXPECT_EQ(main.Pattern.name, QStringLiteral("富士"));
    EXPECT_EQ(conter->Picture7->surface().height(), 3 * 150) << "the master and both cards are listed";
    EXPECT_TRUE(main.PatternElevations.has_value()) << "the elevations beside it came along";
    EXPECT_FALSE(rinsetu->isVisible());
    for (const char *menu : {"mnuBack", "mnuFile", "mnuSousa", "mnuMokei", "mnuEnd"})
        EXPECT_TRUE(conter->MenuEnabled(QLatin1String(menu))) << menu;
    dialogs.ExpectMessage(QStringLiteral("印刷もします"), MsgAnswer::No);
    Mouse(conter->Picture7, QEvent::MouseButtonPress, QPoint(60, 150 + 40), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Canvas().image(), card1) << "card 1 read from the stick";

    // 隣接図検索 leads back to the search window, and a sheet from there gets the range menus again.
    conter->mnuBack->trigger();
    EXPECT_TRUE(rinsetu->isVisible());
    OpenCentre();
    EXPECT_TRUE(conter->MenuEnabled("mnuHanbai"));
}

TEST_F(FilesFromOutside, APatternWithoutItsRecordNamesTheRecordBesideIt)
{
    const QString lone = dir.filePath(QStringLiteral("lone"));
    PatternMovedTo(dir.filePath(QStringLiteral("stick")));
    ASSERT_TRUE(QDir().mkpath(lone));
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("stick/富士.kpx")), lone + QStringLiteral("/富士.kpx")));
    conter->mnuBack->trigger();
    dialogs.ExpectMessage(QDir::toNativeSeparators(lone + QStringLiteral("/富士.cat")));
    OpenOutsideFile(main, lone + QStringLiteral("/富士.kpx"));
    EXPECT_FALSE(main.PatternFixed);
    EXPECT_TRUE(rinsetu->isVisible()) << "the search goes on as it was";
}

TEST_F(FilesFromOutside, ASheetFromOutsideGetsItsOwnNeighboursAfterTheUserLetsTheMosaicGo)
{
    OpenCentre(); // 富士山, 533805
    const QString downloads = dir.filePath(QStringLiteral("downloads"));
    const QString sheet = CopyOfSample(downloads, "523875");
    CopyOfSample(downloads, "523876");

    dialogs.ExpectMessage(QStringLiteral("いまの地図を消して、523875.mem を開きますか？"), MsgAnswer::No);
    OpenOutsideFile(main, sheet);
    EXPECT_EQ(main.CentreCode, QStringLiteral("533805"));
    EXPECT_EQ(main.SheetsDrawn, 1);

    dialogs.ExpectMessage(QStringLiteral("いまの地図を消して"), MsgAnswer::Yes);
    OpenOutsideFile(main, sheet);
    EXPECT_EQ(main.CentreCode, QStringLiteral("523875"));
    EXPECT_EQ(main.SheetsDrawn, 1) << "the old mosaic went";
    EXPECT_EQ(conter->Label14[kUp]->tag, QStringLiteral("533805.mem"));
    EXPECT_EQ(rinsetu->Label3[kUp]->tag, QStringLiteral("533805.mem"));
    EXPECT_EQ(conter->Label14[kRight]->tag, QStringLiteral("523876.mem"));

    // 富士山 from the map folder lands above, its sea quarter where the sheet's west edge is.
    QTest::mouseClick(conter->Label14[kUp], Qt::LeftButton);
    EXPECT_EQ(main.MeshPath, dir.filePath(QStringLiteral("mem/533805.mem")));
    const QPoint up = CellOrigin(kUp);
    EXPECT_EQ(Canvas().pixel(up.x() + 10, up.y() + 40), kSea);
    EXPECT_NE(Canvas().pixel(up.x() + 150, up.y() + 40), kSea);
    // A neighbour missing from the map folder is read from beside the sheet that came from outside.
    QTest::mouseClick(conter->Label14[kRight], Qt::LeftButton);
    EXPECT_EQ(QFileInfo(main.MeshPath), QFileInfo(downloads + QStringLiteral("/523876.mem")));
    EXPECT_EQ(main.SheetsDrawn, 3);
}

TEST_F(FilesFromOutside, ASheetFromOutsideAsksBeforeAPatternGoes)
{
    OpenCentre();
    FixLastSheet(QStringLiteral("富士"));
    const QString sheet = CopyOfSample(dir.filePath(QStringLiteral("downloads")), "523875");

    dialogs.ExpectMessage(QStringLiteral("型紙「富士」を消して"), MsgAnswer::No);
    OpenOutsideFile(main, sheet);
    EXPECT_TRUE(main.PatternFixed);
    EXPECT_EQ(conter->Label15->text(), QStringLiteral("富士"));

    dialogs.ExpectMessage(QStringLiteral("型紙「富士」を消して"), MsgAnswer::Yes);
    OpenOutsideFile(main, sheet);
    EXPECT_FALSE(main.PatternFixed);
    EXPECT_EQ(main.CentreCode, QStringLiteral("523875"));
    EXPECT_EQ(main.SheetsDrawn, 1);
    EXPECT_EQ(conter->Label14[kUp]->tag, QStringLiteral("533805.mem"));
}

TEST_F(FilesFromOutside, ASheetNotNamedByACodeHasNoNeighbours)
{
    const QString sheet = dir.filePath(QStringLiteral("downloads/mine.mem"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(sheet).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELVARA_SAMPLE_DATA "/mem/523875.mem"), sheet));
    OpenOutsideFile(main, sheet);
    EXPECT_EQ(main.SheetsDrawn, 1);
    EXPECT_EQ(conter->Label14[kCentre]->text(), QStringLiteral("mine"));
    for (int cell = 0; cell < kCellCount; ++cell) EXPECT_TRUE(conter->Label14[cell]->tag.isEmpty()) << cell;
    QTest::mouseClick(conter->Label14[kUp], Qt::LeftButton);
    EXPECT_EQ(main.SheetsDrawn, 1);
}

} // namespace
} // namespace files_from_outside_test
