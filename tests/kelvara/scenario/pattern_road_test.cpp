// The pattern road walked with detours a user takes: the pseudo-3D view between fixing and
// expanding, a card looked at before saving, a *.kpx under a name of its own, names and folders
// that cannot take the files. Every card must keep its level, and no command may leave a file
// that can never be loaded.

#include "pattern/keep_colour.h"
#include "pattern/sheets.h"
#include "shell/range_commands.h"
#include "shell/range_window_fixture.h"
#include "ui/bitmap_file.h"
#include "ui/qt_colour.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

using namespace kelvara;
using namespace kelvara::test::range_texts;

namespace pattern_road_test {
namespace {

// Every file and folder under the folder with a digest of its bytes: what a user would find there.
QStringList Listing(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>");
        files << QDir(folder).relativeFilePath(path) + QLatin1Char(' ') +
                     QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(8));
    }
    files.sort();
    return files;
}

// How many pixels of the card have its level's colour; any other colour than white or the kept
// blue fails the test.
int LevelPixels(const QImage &card, Colour level)
{
    int count = 0;
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x) {
            const Colour c = FromQRgb(card.pixel(x, y));
            if (c == level) ++count;
            else if (c != kWhite && c != kKeptOnCards) ADD_FAILURE() << "a foreign colour at " << x << "," << y;
        }
    return count;
}

class PatternRoad : public test::RangeWindowTest {
protected:
    QString MapFile(const QString &name) const { return dir.filePath(QStringLiteral("map/") + name); }
    QImage Bitmap(const QString &path) const { return LoadBitmap(path).value_or(QImage()); }

    // 型紙の色別展開保存 into kpx without printing.
    void Expand(const QString &kpx)
    {
        dialogs.ExpectSaveFile(kpx).ExpectMessage(QStringLiteral("時間が掛かります。"), MsgAnswer::No);
        conter->mnuPrint1->trigger();
    }
    void PressListEntry(int e, MsgAnswer answer)
    {
        dialogs.ExpectMessage(QStringLiteral("印刷もします"), answer);
        Mouse(conter->Picture7, QEvent::MouseButtonPress, QPoint(60, e * 150 + 40), Qt::LeftButton, Qt::LeftButton);
    }
    // Both cards of the fixed centre sheet (100 m and 300 m) hold a good part of land of their level.
    void ExpectBothCardsKeepTheirLevel(const QString &base)
    {
        ASSERT_EQ(CardCount(main.Pattern), 2);
        for (int k = 1; k <= 2; ++k) {
            EXPECT_EQ(CardLevel(main.Pattern, k).elevation, k == 1 ? 100 : 300);
            const QImage card = Bitmap(MapFile(base + QStringLiteral("%1.bmp").arg(k)));
            EXPECT_GT(LevelPixels(card, CardLevel(main.Pattern, k).colour), 10000) << base.toStdString() << k;
        }
    }
};

TEST_F(PatternRoad, AfterThePseudo3DViewAFixedPatternStillExpandsIntoItsCards)
{
    OpenCentreAndRight();
    FixLastSheet(QStringLiteral("富士"));
    const QImage pattern = Canvas().snapshot();
    conter->mnuRittai->trigger();
    conter->Command2->click();
    conter->Command3->click();
    EXPECT_EQ(Canvas().snapshot(), pattern);
    EXPECT_FALSE(conter->MenuEnabled("mnuHanbai")) << "a fixed pattern keeps the range items off";

    // Armed all the same (as the menu used to allow), a press on the pattern drops no frame.
    dialogs.ExpectMessage(kHelp, MsgAnswer::No);
    mnuHan1_Click(main);
    DragAndDrop(160, 200);
    EXPECT_FALSE(conter->Picture2->isVisible());
    EXPECT_TRUE(main.PatternFixed);

    Expand(MapFile(QStringLiteral("富士.kpx")));
    EXPECT_EQ(Bitmap(MapFile(QStringLiteral("富士.kpx"))), pattern);
    ExpectBothCardsKeepTheirLevel(QStringLiteral("富士"));
}

TEST_F(PatternRoad, SavesAndExpansionsKeepTheFixedPatternWhateverTheCanvasShows)
{
    OpenCentre();
    FixLastSheet(QStringLiteral("富士"));
    const QImage pattern = Canvas().snapshot();
    Expand(MapFile(QStringLiteral("a.kpx")));
    ExpectBothCardsKeepTheirLevel(QStringLiteral("a"));
    EXPECT_EQ(Canvas().snapshot(), pattern) << "the expansion ends on the pattern";

    // Card 1 looked at from the list, then saved: the master is the pattern, not the card.
    PressListEntry(1, MsgAnswer::No);
    ASSERT_EQ(Canvas().image(), Bitmap(MapFile(QStringLiteral("a1.bmp"))));
    dialogs.ExpectSaveFile(dir.filePath(QStringLiteral("b.kpm")));
    conter->mnuSaveThis->trigger();
    EXPECT_EQ(Bitmap(dir.filePath(QStringLiteral("b.kpm"))), pattern);

    // Through the pseudo-3D view and into a second expansion, the card still on the canvas.
    conter->mnuRittai->trigger();
    conter->Command3->click();
    ASSERT_EQ(Canvas().image(), Bitmap(MapFile(QStringLiteral("a1.bmp"))));
    Expand(MapFile(QStringLiteral("c.kpx")));
    EXPECT_EQ(Bitmap(MapFile(QStringLiteral("c.kpx"))), pattern);
    for (const char *card : {"1.bmp", "2.bmp"})
        EXPECT_EQ(Bitmap(MapFile(QStringLiteral("c") + QLatin1String(card))), Bitmap(MapFile(QStringLiteral("a") + QLatin1String(card))))
            << card;
}

TEST_F(PatternRoad, AKpxSavedUnderAnotherNameListsItsOwnCards)
{
    OpenCentre();
    FixLastSheet(QStringLiteral("富士"));
    Expand(MapFile(QStringLiteral("fuji.kpx")));
    const QImage card1 = Bitmap(MapFile(QStringLiteral("fuji1.bmp")));
    ASSERT_FALSE(card1.isNull());
    const QImage list = conter->Picture7->surface().snapshot();

    dialogs.ExpectOpenFile(MapFile(QStringLiteral("fuji.kpx")));
    conter->mnuLoad_kpx->trigger();
    EXPECT_EQ(main.Pattern.name, QStringLiteral("富士"));
    EXPECT_EQ(conter->Picture7->surface().snapshot(), list);

    // Another pattern called 富士 with cards in the same folder changes nothing.
    QImage other(320, 400, QImage::Format_RGB32);
    other.fill(qRgb(255, 0, 255));
    for (const char *name : {"富士1.bmp", "富士2.bmp"}) ASSERT_TRUE(SaveBitmap(other, MapFile(QString::fromUtf8(name))));
    ASSERT_TRUE(SaveBitmap(other, MapFile(QStringLiteral("富士.kpx"))));
    dialogs.ExpectOpenFile(MapFile(QStringLiteral("fuji.kpx")));
    conter->mnuLoad_kpx->trigger();
    EXPECT_EQ(conter->Picture7->surface().snapshot(), list);
    PressListEntry(1, MsgAnswer::No);
    EXPECT_EQ(Canvas().image(), card1);
    PressListEntry(0, MsgAnswer::No);
    EXPECT_EQ(Canvas().image(), Bitmap(MapFile(QStringLiteral("fuji.kpx"))));
}

TEST_F(PatternRoad, AFrameIsDroppedOnlyOnTheMosaic)
{
    OpenCentreAndRight();
    dialogs.ExpectMessage(kHelp, MsgAnswer::No);
    conter->mnuHan1->trigger();
    conter->mnuRittai->trigger();
    conter->Command2->click();
    const QImage drawing = Canvas().snapshot();
    DragAndDrop(300, 240);
    EXPECT_FALSE(conter->DragOutline->isVisible());
    EXPECT_FALSE(conter->Picture2->isVisible());
    EXPECT_FALSE(main.RangeChosen);
    EXPECT_EQ(Canvas().snapshot(), drawing);

    // Back on the mosaic the armed frame drops as ever, and the question leaves it in sight.
    conter->Command3->click();
    dialogs.ExpectMessage(kConfirm, MsgAnswer::No);
    DragAndDrop(300, 240);
    EXPECT_EQ(dialogs.asked().back().clearOf, QRect(conter->Picture2->mapToGlobal(QPoint(0, 0)), QSize(202, 162)));
    EXPECT_FALSE(main.RangeArmed);
    EXPECT_TRUE(ShowsTheMosaic());
}

TEST_F(PatternRoad, ANameShiftJisCannotHoldIsAskedForAgain)
{
    OpenCentre();
    dialogs.ExpectMessage(kMakePattern, MsgAnswer::Yes)
        .ExpectInput(kName, QStringLiteral("Zürich"))
        .ExpectMessage(QStringLiteral("「ü」は Shift-JIS で書けない文字です"))
        .ExpectInput(kName, QStringLiteral("富士"));
    conter->mnuMama->trigger();
    EXPECT_EQ(main.Pattern.name, QStringLiteral("富士"));
    EXPECT_EQ(conter->Label15->text(), QStringLiteral("富士"));
}

// A file in the way that cannot be replaced (read-only, which holds for every user) stands for any
// destination that cannot be written.
TEST_F(PatternRoad, ASaveOrExpansionThatCannotWriteEverythingWritesNothing)
{
    OpenCentre();
    FixLastSheet(QStringLiteral("x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    const auto readOnly = [this](const QString &name) {
        const QString path = MapFile(name);
        ASSERT_TRUE(SaveBitmap(QImage(2, 2, QImage::Format_RGB32), path));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    };

    // The master saved into another folder; its record cannot go into the map folder.
    readOnly(QStringLiteral("x.dat"));
    auto before = Listing(dir.path());
    dialogs.ExpectSaveFile(dir.filePath(QStringLiteral("out/x.kpm"))).ExpectMessage(QStringLiteral("x.dat"));
    conter->mnuSaveThis->trigger();
    EXPECT_EQ(Listing(dir.path()), before);

    // An expansion whose second card cannot be written.
    readOnly(QStringLiteral("x2.bmp"));
    before = Listing(dir.path());
    dialogs.ExpectSaveFile(dir.filePath(QStringLiteral("out/x.kpx")))
        .ExpectMessage(QStringLiteral("時間が掛かります。"), MsgAnswer::No)
        .ExpectMessage(QStringLiteral("x2.bmp"));
    conter->mnuPrint1->trigger();
    EXPECT_EQ(Listing(dir.path()), before);
    EXPECT_FALSE(conter->Picture7->isVisible()) << "no list of cards that are not there";

    // Cancel at the expansion's question: no *.kpx without its cards either.
    dialogs.ExpectSaveFile(dir.filePath(QStringLiteral("out/y.kpx")))
        .ExpectMessage(QStringLiteral("時間が掛かります。"), MsgAnswer::Cancel);
    conter->mnuPrint1->trigger();
    EXPECT_EQ(Listing(dir.path()), before);
}

} // namespace
} // namespace pattern_road_test
