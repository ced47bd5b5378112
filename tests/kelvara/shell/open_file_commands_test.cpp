// Files given from outside (the command line, a file manager, a second start): a sheet opens as the
// centre cell, a pattern as 型紙ロード would load it, without a file dialog.

#include "shell/mosaic.h"
#include "support/kelvara_process.h"
#include "shell/open_file_commands.h"
#include "shell/search_window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace kelvara;

namespace open_file_commands_test {
namespace {

// No search is run here, unlike in the mosaic tests, so the title screen is still up and
// OpenOutsideFile has to leave it by itself.
class OpenFileFromOutside : public test::SearchWindowTest {
protected:
    // The copy lies outside the map folder and has its extension in capitals, so a path built from
    // the map folder would not lead to it. QFile::copy does not replace an existing file, so this
    // can succeed only once per test.
    QString SampleSheetElsewhere()
    {
        const QString path = dir.filePath(QStringLiteral("downloads/533805.MEM"));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KELVARA_SAMPLE_DATA "/mem/533805.mem"), path));
        return path;
    }
    int DrawnPixels()
    {
        // Looks at every fourth pixel in both directions, one in 16, so 1000 hits stand for about
        // 16000 coloured pixels.
        const QImage canvas = conter->Picture5->surface().snapshot();
        int drawn = 0;
        for (int y = 0; y < canvas.height(); y += 4)
            for (int x = 0; x < canvas.width(); x += 4) drawn += canvas.pixel(x, y) != qRgb(255, 255, 255);
        return drawn;
    }
};

TEST_F(OpenFileFromOutside, ASheetOpensAsTheCentreCellAtTheChosenOrTheSheetsOwnInterval)
{
    const QString sheet = SampleSheetElsewhere();
    OpenOutsideFile(main, sheet);
    EXPECT_EQ(rinsetu->Combo1->currentIndex(), 2) << "no interval was chosen: the sheets' 50 m";
    EXPECT_EQ(main.ContourInterval, 50);
    EXPECT_GT(DrawnPixels(), 1000);
    EXPECT_FALSE(rinsetu->isVisible());
    EXPECT_TRUE(conter->isVisible());
    EXPECT_TRUE(conter->mnuFile->menuAction()->isEnabled()) << "the title screen was left";
}

TEST_F(OpenFileFromOutside, AnIntervalTheUserChoseIsKept)
{
    // Entry 4 is 100 m. It is chosen before the file arrives, and the 50 m used without a choice
    // must not replace it.
    rinsetu->Combo1->setCurrentIndex(4);
    OpenOutsideFile(main, SampleSheetElsewhere());
    EXPECT_EQ(main.ContourInterval, 100);
    EXPECT_GT(DrawnPixels(), 1000);
}

TEST_F(OpenFileFromOutside, AnExpandedPatternOpensWithItsCardList)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("map")));
    const QString kpx = dir.filePath(QStringLiteral("map/富士.kpx"));
    QProcess batch;
    // The program's own batch command makes the pattern, and its output tells how many cards the
    // window has to show.
    batch.start(QStringLiteral(KELVARA_BINARY),
                {"cards", "--interval", "100", "--last", "--name", "富士", "--app", dir.path(), "--kpx", kpx,
                 "0:" KELVARA_SAMPLE_DATA "/mem/533805.mem"});
    ASSERT_TRUE(batch.waitForFinished(120000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    const int cards = test::CardsLevelLines(QString::fromUtf8(batch.readAllStandardOutput()));
    ASSERT_GT(cards, 5);

    OpenOutsideFile(main, kpx);
    EXPECT_EQ(main.Pattern.name, QStringLiteral("富士"));
    EXPECT_EQ(conter->Label15->text(), QStringLiteral("富士"));
    // The list has a strip of 150 pixels for each card and one more: 6 cards would give (6 + 1) *
    // 150 = 1050.
    EXPECT_EQ(conter->Picture7->surface().height(), (cards + 1) * 150);
    EXPECT_FALSE(conter->mnuPrint1->isEnabled());
    EXPECT_TRUE(conter->mnuRittai->isEnabled());
    EXPECT_FALSE(rinsetu->isVisible());

    // A sheet handed over now replaces the pattern with a mosaic of that sheet, once the user agrees.
    dialogs.ExpectMessage(QStringLiteral("型紙「富士」を消して"), MsgAnswer::Yes);
    OpenOutsideFile(main, SampleSheetElsewhere());
    EXPECT_FALSE(conter->Picture7->isVisible());
    EXPECT_FALSE(main.PatternOnCanvas);
    const QImage canvas = conter->Picture1->surface().snapshot();
    EXPECT_GE(canvas.width(), 600) << "the mosaic's canvas, not the pattern's";
    EXPECT_GT(DrawnPixels(), 1000);
}

TEST_F(OpenFileFromOutside, AMissingPatternIsReportedAndNothingChanges)
{
    dialogs.ExpectMessage(QStringLiteral("ない"));
    OpenOutsideFile(main, dir.filePath(QStringLiteral("map/ない.kpm")));
    // The name is still empty, so the failed load has not left a partly filled record behind.
    EXPECT_TRUE(main.Pattern.name.isEmpty());
}

} // namespace
} // namespace open_file_commands_test
