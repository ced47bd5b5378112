// The road a model maker takes: nine sheets at 25 m, a landscape sheet frame dropped on the mosaic,
// the pattern fixed and named, saved as *.kpm, loaded into a fresh program, expanded into cards with
// printing, the *.kpx loaded again and every card printed from the list; and the batch command
// making the same files.

#include "pattern/pattern_files.h"
#include "shell/search_window_fixture.h"
#include "ui/bitmap_file.h"
#include "ui/qt_colour.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace kelvara;

namespace range_to_cards_test {
namespace {

const char *const kNine[9] = {"533805", "533814", "533815", "533816", "533804",
                              "533806", "523874", "523875", "523876"}; // by cell, 0 centre .. 8 lower right

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages of a PDF written by Qt, counted from its page objects.
int PdfPages(const QString &path)
{
    const QString text = QString::fromLatin1(Bytes(path));
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s])"))));
}

// A second program on the same folder: its own state and main window, past the title screen.
struct FreshProgram {
    FreshProgram(Dialogs &dialogs, Platform &platform, const QString &appFolder) : main(dialogs, platform)
    {
        main.AppFolder = appFolder;
        window = std::make_unique<frmConter>(main);
        window->Load();
        window->show();
        window->LeaveTitleScreen();
    }
    MapMain main;
    std::unique_ptr<frmConter> window;
};

class RangeToCardsScenario : public test::SearchWindowTest {
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mem")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("map")));
        for (const char *code : kNine) {
            const QString name = QStringLiteral("/mem/%1.mem").arg(QLatin1String(code));
            ASSERT_TRUE(QFile::copy(QStringLiteral(KELVARA_SAMPLE_DATA) + name, dir.path() + name));
        }
    }

    // A mouse event on the canvas at a drawing-area pixel.
    void CanvasMouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const int b = conter->Picture1->borderWidth();
        Mouse(conter->Picture1, type, QPoint(x + b, y + b), button, held);
    }

    QString MapFile(const QString &name) const { return dir.filePath(QStringLiteral("map/") + name); }
};

TEST_F(RangeToCardsScenario, FromNineSheetsToPrintedCardsAndTheSameFilesFromTheBatch)
{
    conter->cmdRinsetu->click();
    Search(QStringLiteral("富士山"));
    rinsetu->Combo1->setCurrentIndex(1); // 25 m
    for (int cell : {1, 2, 3, 4, 0, 5, 6, 7, 8}) RightClick(cell);
    rinsetu->Label10_DblClick();
    ASSERT_EQ(main.SheetsDrawn, 9);
    const QImage mosaic = conter->Picture1->surface().snapshot();

    // A landscape sheet frame, dragged from the upper left and dropped on the centre cell.
    dialogs.ExpectMessage(QStringLiteral("ドラッグ＆ドロップで範囲を決めて下さい"), MsgAnswer::No);
    conter->mnuHan1->trigger();
    ASSERT_TRUE(main.RangeArmed);
    EXPECT_FALSE(conter->Label14[0]->isEnabled());
    CanvasMouse(QEvent::MouseButtonPress, 120, 100, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(conter->DragOutline->isVisible());
    CanvasMouse(QEvent::MouseMove, 300, 240, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(conter->DragOutline->geometry(), QRect(199, 159, 202, 162)) << "outer size, centred on the pointer";
    dialogs.ExpectMessage(QStringLiteral("これでよろしか？"), MsgAnswer::Yes)
        .ExpectMessage(QStringLiteral("この範囲を型紙にしますか？"), MsgAnswer::Yes)
        .ExpectInput(QStringLiteral("型紙名をど～ぞ"), QStringLiteral("富士"));
    CanvasMouse(QEvent::MouseButtonRelease, 300, 240, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(main.PatternFixed);
    EXPECT_FALSE(conter->DragOutline->isVisible());

    // The side panel, and the range turned a quarter clockwise and doubled to 320 x 400: pattern pixel
    // (px, py) is range pixel (py / 2, 159 - px / 2), the range being the mosaic's centre cell.
    EXPECT_EQ(conter->Label8->text(), QStringLiteral("約　1/45000"));
    // A card is one interval thick at the true scale: 25 m at 1/51,114 (the centre sheet's 7′30″ at
    // 35°22′30″ N on the card's 2000/9 mm), not at the caption's 1/45000 (0.55 mm).
    EXPECT_EQ(conter->Label5->text(), QStringLiteral("約　0.48mm"));
    EXPECT_TRUE(conter->Label1->isVisible());
    EXPECT_EQ(conter->Label15->text(), QStringLiteral("富士"));
    EXPECT_EQ(conter->Picture1->geometry(), QRect(140, 30, 324, 404));
    const Surface &canvas = conter->Picture1->surface();
    ASSERT_EQ(canvas.width(), 320);
    int wrong = 0;
    for (int py = 0; py < 400; py += 7)
        for (int px = 0; px < 320; px += 5)
            wrong += canvas.pixel(px, py) != FromQRgb(mosaic.pixel(200 + py / 2, 160 + 159 - px / 2));
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(conter->MenuEnabled("mnuHanbai"));
    EXPECT_TRUE(conter->mnuPrint1->isEnabled());
    const PatternRecord fixed = main.Pattern;
    const int cards = static_cast<int>(fixed.levels.size()) - (fixed.levels.front().elevation < 0 ? 1 : 0);
    ASSERT_GT(cards, 100) << "700 to 3700 m at 25 m";
    const QImage pattern = canvas.snapshot();

    // Saved as 富士.kpm beside the program: the bitmap and map/富士.dat.
    const QString kpm = dir.filePath(QStringLiteral("富士.kpm"));
    dialogs.ExpectSaveFile(kpm);
    conter->mnuSaveThis->trigger();
    ASSERT_TRUE(QFile::exists(MapFile(QStringLiteral("富士.dat"))));

    // A fresh program loads it: the same pixels and the same record.
    FreshProgram second(dialogs, platform, main.AppFolder);
    dialogs.ExpectOpenFile(kpm);
    second.window->mnuLoad_kpm->trigger();
    EXPECT_EQ(second.main.Pattern, fixed);
    EXPECT_EQ(second.window->Picture1->surface().snapshot(), pattern);
    EXPECT_TRUE(second.window->mnuPrint1->isEnabled());
    EXPECT_EQ(second.window->Label8->text(), QStringLiteral("約　1/45000"));

    // Expanded with printing: one bitmap and one page per card.
    const QString kpx = MapFile(QStringLiteral("富士.kpx"));
    const QString printed = dir.filePath(QStringLiteral("expansion.pdf"));
    dialogs.ExpectSaveFile(kpx).ExpectMessage(QStringLiteral("時間が掛かります。"), MsgAnswer::Yes).ExpectPrinter(printed);
    second.window->mnuPrint1->trigger();
    for (int k = 1; k <= cards; ++k) ASSERT_TRUE(QFile::exists(MapFile(QStringLiteral("富士%1.bmp").arg(k)))) << k;
    EXPECT_FALSE(QFile::exists(MapFile(QStringLiteral("富士%1.bmp").arg(cards + 1))));
    EXPECT_EQ(PdfPages(printed), cards);
    EXPECT_TRUE(second.window->Picture6->isVisible());
    EXPECT_EQ(second.window->Picture1->geometry().topLeft(), QPoint(100, 30));
    // Each card keeps only its level's colour.
    const QImage card1 = LoadBitmap(MapFile(QStringLiteral("富士1.bmp"))).value();
    const Colour first = fixed.levels[fixed.levels.front().elevation < 0 ? 1 : 0].colour;
    for (int y = 0; y < 400; y += 3)
        for (int x = 0; x < 320; x += 3) {
            const Colour c = FromQRgb(card1.pixel(x, y));
            ASSERT_TRUE(c == kWhite || c == first || c == Rgb(104, 104, 255)) << x << "," << y;
        }

    // A third program loads the *.kpx: the same list, and entry 0 with Yes prints every card.
    FreshProgram third(dialogs, platform, main.AppFolder);
    dialogs.ExpectOpenFile(kpx);
    third.window->mnuLoad_kpx->trigger();
    EXPECT_EQ(third.main.Pattern, fixed);
    EXPECT_EQ(third.window->Picture7->surface().height(), (cards + 1) * 150);
    EXPECT_EQ(third.window->Picture7->surface().image(), second.window->Picture7->surface().image());
    EXPECT_FALSE(third.window->mnuPrint1->isEnabled());
    const QString all = dir.filePath(QStringLiteral("all.pdf"));
    dialogs.ExpectMessage(QStringLiteral("印刷もします"), MsgAnswer::Yes).ExpectPrinter(all);
    Mouse(third.window->Picture7, QEvent::MouseButtonPress, QPoint(60, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(PdfPages(all), cards);
    // Entry 3 with No only shows card 3.
    dialogs.ExpectMessage(QStringLiteral("印刷もします"), MsgAnswer::No);
    Mouse(third.window->Picture7, QEvent::MouseButtonPress, QPoint(60, 3 * 150 + 40), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(third.window->Picture1->surface().image(), LoadBitmap(MapFile(QStringLiteral("富士3.bmp"))).value());

    // The batch command on the same road writes the same files, byte for byte.
    QTemporaryDir batchDir;
    ASSERT_TRUE(QDir(batchDir.path()).mkdir(QStringLiteral("map")));
    QStringList arguments{"cards", "--interval", "25", "--frame", "1@300,240", "--name", "富士",
                          "--app", batchDir.path(), "--kpm", batchDir.filePath(QStringLiteral("富士.kpm")),
                          "--kpx", batchDir.filePath(QStringLiteral("map/富士.kpx"))};
    for (int cell = 0; cell < 9; ++cell)
        arguments << QStringLiteral("%1:%2/mem/%3.mem").arg(cell).arg(dir.path()).arg(QLatin1String(kNine[cell]));
    QProcess batch;
    batch.start(QStringLiteral(KELVARA_BINARY), arguments);
    ASSERT_TRUE(batch.waitForFinished(120000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    const QStringList out = QString::fromUtf8(batch.readAllStandardOutput()).split(QLatin1Char('\n'));
    EXPECT_EQ(out.value(0), conter->Label8->text());
    EXPECT_EQ(out.value(1), conter->Label5->text());
    EXPECT_EQ(out.value(2), conter->Label1->text());
    EXPECT_EQ(Bytes(batchDir.filePath(QStringLiteral("富士.kpm"))), Bytes(kpm));
    QStringList files{QStringLiteral("富士.dat"), QStringLiteral("富士.cat"), QStringLiteral("富士.kpx"),
                      QStringLiteral("富士.elm"), QStringLiteral("富士.elx")}; // the range's elevations too
    for (int k = 1; k <= cards; ++k) files << QStringLiteral("富士%1.bmp").arg(k);
    for (const QString &name : files) {
        const QByteArray window = Bytes(MapFile(name));
        ASSERT_FALSE(window.isEmpty()) << name.toStdString();
        EXPECT_EQ(Bytes(batchDir.filePath(QStringLiteral("map/") + name)), window) << name.toStdString();
    }
}

} // namespace
} // namespace range_to_cards_test
