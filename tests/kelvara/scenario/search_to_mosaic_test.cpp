// A user's road through both windows on the sample sheets: a search by name, a walk across the map,
// an owned flag changed by drag and drop, nine sheets opened with contours, the canvas kept and wiped,
// and the catalogue saved at the end.

#include "canvas/sheet_painter.h"
#include "catalogue/neighbourhood.h"
#include "shell/search_window_fixture.h"
#include "common/text_file.h"
#include "ui/bitmap_file.h"
#include "ui/qt_colour.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace kelvara;

namespace search_to_mosaic_test {
namespace {

const char *const kNine[9] = {"533805", "533814", "533815", "533816", "533804",
                              "533806", "523874", "523875", "523876"}; // by cell, 0 centre .. 8 lower right

class SearchToMosaicScenario : public test::SearchWindowTest {
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mem")));
        for (const char *code : kNine) {
            const QString name = QStringLiteral("/mem/%1.mem").arg(QLatin1String(code));
            ASSERT_TRUE(QFile::copy(QStringLiteral(KELVARA_SAMPLE_DATA) + name, dir.path() + name));
        }
    }

    QImage BatchMosaicWithContours()
    {
        QStringList arguments{"render", "--interval", "50", "--contours", "--out", dir.filePath("batch.bmp")};
        for (int cell = 0; cell < 9; ++cell)
            arguments << QStringLiteral("%1:%2/mem/%3.mem").arg(cell).arg(dir.path()).arg(QLatin1String(kNine[cell]));
        QProcess batch;
        batch.start(QStringLiteral(KELVARA_BINARY), arguments);
        batch.waitForFinished(60000);
        EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
        return LoadBitmap(dir.filePath("batch.bmp")).value_or(QImage());
    }

    void ExpectPlainColours(int cell, const QString &owned)
    {
        const CellColours plain = PlainCellColours(owned);
        EXPECT_EQ(rinsetu->Label3[cell]->backColour(), ToQColor(plain.background)) << "search grid cell " << cell;
        EXPECT_EQ(rinsetu->Label3[cell]->foreColour(), ToQColor(plain.text)) << "search grid cell " << cell;
    }

    const Surface &Canvas() { return conter->Picture1->surface(); }
};

TEST_F(SearchToMosaicScenario, FromANameToNineSheetsWithContoursAndBack)
{
    // The search button leaves the title screen; the first search asks nothing.
    conter->cmdRinsetu->click();
    Search(QStringLiteral("富士山"));
    for (int cell = 0; cell < 9; ++cell) {
        const QString expected = cell == 0 ? QStringLiteral("富士山") : QString::fromLatin1(kNine[cell]);
        EXPECT_EQ(rinsetu->Label3[cell]->text(), expected) << "cell " << cell;
        EXPECT_EQ(conter->Label14[cell]->text(), expected) << "cell " << cell;
        EXPECT_EQ(conter->Label14[cell]->tag.trimmed(), QString::fromLatin1(kNine[cell]) + ".mem");
        ExpectPlainColours(cell, kOwnedFlag);
    }

    // A walk up and back down again by double-clicks.
    DoubleClick(rinsetu->Label3[2]);
    EXPECT_EQ(main.CentreCode.trimmed(), QStringLiteral("533815"));
    EXPECT_EQ(rinsetu->Label3[7]->text(), QStringLiteral("富士山"));
    DoubleClick(rinsetu->Label3[7]);
    EXPECT_EQ(main.CentreCode.trimmed(), QStringLiteral("533805"));

    // The sheet above is not owned after all: dropped on "持ってない地図".
    Drag(2, {rinsetu->Label5});
    ExpectPlainColours(2, kNotOwnedFlag);

    // 50 m, all nine marked, opened together.
    rinsetu->Combo1->setCurrentIndex(2);
    for (int cell : {1, 2, 3, 4, 0, 5, 6, 7, 8}) RightClick(cell);
    EXPECT_EQ(main.MarkedCount(), 9);
    rinsetu->Label10_DblClick();
    EXPECT_EQ(main.SheetsDrawn, 9);
    for (ControlLabel *name : conter->Label14) EXPECT_EQ(name->foreColour(), QColor(255, 0, 0)); // drawn tiles
    EXPECT_TRUE(conter->isVisible());
    EXPECT_FALSE(rinsetu->isVisible());
    EXPECT_EQ(conter->Label7->text().trimmed(), QStringLiteral("50m"));
    EXPECT_TRUE(conter->MenuEnabled("mnuSousa"));
    EXPECT_TRUE(conter->mnuToko->isEnabled());
    const QImage withoutContours = Canvas().snapshot();
    EXPECT_EQ(main.Tints.elevation(1), 100);   // 523874 starts at 122.5 m
    EXPECT_EQ(main.Tints.elevation(main.Tints.count()), 3700); // the 3750 m summit cell lies in a skipped row
    EXPECT_EQ(conter->Label3->text(), QStringLiteral(" 100m"));
    EXPECT_EQ(conter->Label4->text(), QStringLiteral(" 3700m"));

    dialogs.ExpectMessage(QStringLiteral("範囲指定前に等高線を付けた画像は"), MsgAnswer::Ok);
    conter->mnuToko->trigger();
    ASSERT_TRUE(main.ContoursShown);
    EXPECT_FALSE(conter->mnuToko->isEnabled());
    EXPECT_TRUE(conter->mnuTokonasi->isEnabled());
    // The window and the batch mode draw the same picture, contours included.
    const QImage batch = BatchMosaicWithContours();
    ASSERT_EQ(batch.size(), QSize(kCanvasWidth, kCanvasHeight));
    int differing = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x) differing += FromQRgb(batch.pixel(x, y)) != Canvas().pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Canvas().pixel(599, 300), kBlack); // the mosaic's outer edge

    // A new search, keeping the mosaic: it comes back without contours.
    dialogs.ExpectMessage(QStringLiteral("チャラ"), MsgAnswer::No);
    conter->mnuBack->trigger();
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_FALSE(main.ContoursShown);
    EXPECT_EQ(Canvas().snapshot(), withoutContours);
    EXPECT_EQ(main.SheetsDrawn, 9);

    // "やりなおし", wiping everything.
    dialogs.ExpectMessage(QStringLiteral("チャラ"), MsgAnswer::Yes);
    rinsetu->mnuHide->trigger();
    EXPECT_EQ(Canvas().pixel(300, 240), kWhite);
    EXPECT_EQ(main.SheetsDrawn, 0);
    EXPECT_EQ(main.Tints.count(), 0);
    EXPECT_EQ(main.Scale.LevelMin, 4000);

    // "全終了" saves the catalogue with the changed flag, every field quoted.
    rinsetu->mnuOwari->trigger();
    EXPECT_EQ(ended, 1);
    const TextFileRead saved = ReadSjisFile(CatalogPath());
    ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
    const QString &text = saved.text;
    EXPECT_TRUE(text.contains(QStringLiteral("\"533815\",\"533815\",\"ない\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"533805\",\"富士山\",\"いる\"\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 4663);
}

} // namespace
} // namespace search_to_mosaic_test
