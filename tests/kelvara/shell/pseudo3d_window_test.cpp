// The pseudo-3D view in the main window: opening and ending it with the menu states, a draw from
// each side on a small pattern, and the window's picture against `kelvara view3d`.

#include "pattern/pattern_files.h"
#include "pattern/pseudo3d.h"
#include "shell/main_window_fixture.h"
#include "shell/pseudo3d_commands.h"
#include "ui/bitmap_file.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvara;

namespace pseudo3d_window_test {
namespace {

constexpr Colour kLow = Rgb(0, 250, 17);
constexpr Colour kHigh = Rgb(255, 255, 0);
// Two plain fills that tell the copies apart: Picture1 starts in kContoured and Picture2 in
// kClean, so a single pixel shows which of them the view started from.
constexpr Colour kContoured = Rgb(200, 0, 0);
constexpr Colour kClean = Rgb(0, 0, 200);

// Sets up the pictures the view works with: Picture3 holds the master pattern, Picture1 the
// visible canvas and Picture2 the copy without contours. They are filled directly, so no pattern
// file has to be loaded first.
class Pseudo3DWindowTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->LeaveTitleScreen();
        // A 6 x 6 pattern of one high level on a 40 x 40 canvas.
        PictureBox *master = window->Picture3;
        master->surface().clearBackgroundPicture();
        master->setBorder(PictureBox::Border::None);
        // The outer size includes the border, which was removed above, so 6 outside is also 6
        // inside. fillBox includes both corners, so 0 to 5 covers the whole surface.
        master->resizeOuter(6, 6);
        master->surface().fillBox(0, 0, 5, 5, kHigh);
        // 44 outside leaves 40 inside, with a border of 2 on each side; for Picture2 the same size
        // is worked out from its border width.
        window->Picture1->resizeOuter(44, 44);
        Fill(window->Picture1->surface(), kContoured);
        window->Picture2->surface().clearBackgroundPicture();
        window->Picture2->resizeOuter(40 + 2 * window->Picture2->borderWidth(), 40 + 2 * window->Picture2->borderWidth());
        Fill(window->Picture2->surface(), kClean);
        // kLow is in the level list but on no pixel of the master, so the columns that are drawn
        // all have the one height of 200.
        main.Pattern.levels = {{kLow, 0}, {kHigh, 200}};
        main.ContourInterval = 50;
    }

    static void Fill(Surface &s, Colour c) { s.fillBox(0, 0, s.width() - 1, s.height() - 1, c); }
    Colour Canvas(int x, int y) const { return window->Picture1->surface().pixel(x, y); }

    // Menu states a user leaves behind before opening the view: the opposite of what ending sets.
    void ScrambleMenus()
    {
        main.EnableMainMenus();
        for (QAction *item : {window->mnuKataprn, window->mnuRittai, window->mnuToko, window->mnuTokonasi,
                              window->mnuSaibyou})
            item->setEnabled(true);
        // Switched off again after the loop, because ending the view has to enable it. The contour
        // menus start enabled for the opposite reason: a disabled one at the end cannot be left
        // over from before.
        window->mnuKataprn->setEnabled(false);
        window->cmdRinsetu->setEnabled(true);
    }

    // One enabled menu is enough for true, so false proves that all six are off.
    bool AnyTopMenuEnabled() const
    {
        for (const char *name : {"mnuBack", "mnuHanbai", "mnuSousa", "mnuFile", "mnuMokei", "mnuEnd"})
            if (window->MenuEnabled(QString::fromLatin1(name))) return true;
        return false;
    }
};

TEST_F(Pseudo3DWindowTest, OpeningResetsTheControlsAndEndingRestoresCanvasAndMenus)
{
    // In the second case contours were shown on opening and the view started from the copy without
    // them. They are therefore off at the end, and mnuSaibyou is enabled to draw them again
    // instead of mnuToko.
    struct {
        const char *name;
        bool contoursShown, patternFileLoaded;
        Colour canvasAfter; // opening with contours shown starts from the clean copy
        bool toko, tokonasi, saibyou, hanbai;
    } cases[] = {
        {"without contours, a pattern made here", false, false, kContoured, true, false, false, true},
        {"with contours, a loaded pattern", true, true, kClean, false, false, true, false},
    };
    for (const auto &c : cases) {
        // Builds a new window for each case on the same MapMain. Controls and pictures start
        // afresh, but main keeps what the last case left, so both flags are set again below.
        SetUp();
        ScrambleMenus();
        main.ContoursShown = c.contoursShown;
        main.PatternFileLoaded = c.patternFileLoaded;
        // An angle and a side other than the defaults, so that the reset to 45 degrees and
        // direction 1 can be seen.
        SetBarNumber(window->VScroll3, 10);
        window->Option1[3]->click();

        window->mnuRittai->trigger();
        EXPECT_FALSE(AnyTopMenuEnabled()) << c.name;
        EXPECT_FALSE(window->cmdRinsetu->isEnabled()) << c.name;
        EXPECT_TRUE(window->Frame1->isVisible()) << c.name;
        EXPECT_TRUE(window->Option1[0]->isChecked()) << c.name;
        // Directions count from 1 and the buttons from 0: Option1[0] is direction 1, Option1[2]
        // further down is direction 3.
        EXPECT_EQ(main.ViewDirection, 1) << c.name;
        EXPECT_EQ(BarNumber(window->VScroll3), 45) << c.name;
        EXPECT_EQ(BarNumber(window->VScroll4), 20) << c.name;
        EXPECT_EQ(main.DepressionAngle, 45) << c.name;
        EXPECT_EQ(main.HeightDivisor, 20) << c.name;
        EXPECT_EQ(window->Label17->text(), QStringLiteral("45°")) << c.name;
        EXPECT_EQ(window->Label19->text(), QStringLiteral("20")) << c.name;
        EXPECT_EQ(Canvas(20, 20), c.canvasAfter) << "nothing is drawn before 描画: " << c.name;

        window->Option1[2]->click();
        SetBarNumber(window->VScroll3, 20);
        SetBarNumber(window->VScroll4, 5);
        EXPECT_EQ(main.ViewDirection, 3) << c.name;
        EXPECT_EQ(window->Label17->text(), QStringLiteral("20°")) << c.name;
        EXPECT_EQ(window->Label19->text(), QStringLiteral("5")) << c.name;
        // The bar runs against its number: a step that adds to the bar takes the angle from 20 to
        // 19. The tests therefore go through SetBarNumber and BarNumber and not through the raw
        // value of the bar.
        window->VScroll3->triggerAction(QAbstractSlider::SliderSingleStepAdd); // the down arrow
        EXPECT_EQ(main.DepressionAngle, 19) << "down lowers the angle: " << c.name;
        EXPECT_EQ(window->Label17->text(), QStringLiteral("19°")) << c.name;
        window->Command2->click();
        EXPECT_EQ(Canvas(0, 0), kViewBackground) << c.name;

        window->Command3->click();
        EXPECT_FALSE(window->Frame1->isVisible()) << c.name;
        EXPECT_EQ(Canvas(0, 0), c.canvasAfter) << "the saved canvas comes back: " << c.name;
        // The corner opposite to (0, 0), the last pixel of the 40 x 40 canvas, so the restored
        // image covers all of it.
        EXPECT_EQ(Canvas(39, 39), c.canvasAfter) << c.name;
        EXPECT_EQ(window->Picture1->surface().backgroundColour(), kWhite) << c.name;
        for (const char *name : {"mnuBack", "mnuSousa", "mnuFile", "mnuMokei", "mnuEnd"})
            EXPECT_TRUE(window->MenuEnabled(QString::fromLatin1(name))) << name << ": " << c.name;
        EXPECT_TRUE(window->mnuKataprn->isEnabled()) << c.name;
        EXPECT_TRUE(window->mnuRittai->isEnabled()) << c.name;
        EXPECT_TRUE(window->cmdRinsetu->isEnabled()) << c.name;
        EXPECT_EQ(window->mnuToko->isEnabled(), c.toko) << c.name;
        EXPECT_EQ(window->mnuTokonasi->isEnabled(), c.tokonasi) << c.name;
        EXPECT_EQ(window->mnuSaibyou->isEnabled(), c.saibyou) << c.name;
        EXPECT_EQ(window->MenuEnabled(QStringLiteral("mnuHanbai")), c.hanbai) << c.name;
    }
}

// The numbers of the 6 x 6 pattern on 40 x 40 at 45 degrees, divisor 20, interval 50: m = 4, o = 8,
// r = 1, T = 18, h = 7; far tops at 10 from below, 11 otherwise; near feet at 21.5, cut face to 24.
TEST_F(Pseudo3DWindowTest, ADrawFromEachSideFollowsTheColumnRules)
{
    window->mnuRittai->trigger();
    // The four sides are drawn one after another without ending the view, so each draw has to wipe
    // the one before. Side 0 paints row 10 in kHigh, and side 1 then expects background in that
    // same row.
    for (int index = 0; index < 4; ++index) {
        window->Option1[index]->click();
        window->Command2->click();
        const int top = index == 0 ? 10 : 11;
        EXPECT_EQ(Canvas(0, 0), kViewBackground) << "side " << index;
        EXPECT_EQ(Canvas(20, top), kHigh) << "a far column's top, side " << index;
        EXPECT_EQ(Canvas(20, top - 1), kViewBackground) << "side " << index;
        // The near feet are at 21.5, so row 22 is already cut face. It reaches 50 / 20 = 2.5
        // further down, to 24, which leaves row 25 as background.
        EXPECT_EQ(Canvas(20, 22), kCutFace) << "side " << index;
        EXPECT_EQ(Canvas(20, 24), kCutFace) << "the cut face reaches interval / divisor below, side " << index;
        EXPECT_EQ(Canvas(20, 25), kViewBackground) << "side " << index;
    }
}

// A 320 x 400 master of rings around a peak, sea in one corner and a white gap, saved as a *.kpm.
QImage RingMaster(const std::vector<PatternLevel> &levels)
{
    QImage image(320, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const double d = std::hypot(x - 150.0, y - 220.0);
            // The index falls by one for each 30 pixels from the peak: a distance of 45 gives 6 -
            // 1.5 = 4.5, cut to 4, and from 180 on it is 0. The lower limit is applied before the
            // cast, because a negative value does not fit size_t. Index 6 is reached only at the
            // peak pixel itself. The list must not be empty, or size() - 1 would wrap around.
            const size_t k = std::min<size_t>(levels.size() - 1, static_cast<size_t>(std::max(0.0, 6 - d / 30)));
            // White runs along every 97th diagonal: (97, 0) and (50, 47) both have the sum 97. It
            // belongs to no level of the record below, so the rings have gaps.
            const Colour c = (x + y) % 97 == 0 ? kWhite : levels[k].colour;
            image.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
        }
    return image;
}

TEST_F(Pseudo3DWindowTest, TheWindowDrawsWhatTheBatchCommandWrites)
{
    QTemporaryDir app;
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("map")));
    // The window gets the folder with a slash at the end, the batch command gets the same folder
    // without one.
    const QString folder = app.path() + QStringLiteral("/");
    main.AppFolder = folder;
    PatternRecord record;
    record.name = QStringLiteral("輪");
    record.contourInterval = 100;
    record.scaleDenominator = 45000;
    record.levels = {{Rgb(51, 51, 255), -1000}, {Rgb(0, 160, 60), 0},  {Rgb(120, 200, 0), 100},
                     {Rgb(220, 220, 0), 200},   {Rgb(200, 120, 0), 300}, {Rgb(140, 60, 0), 400},
                     {Rgb(90, 30, 0), 500}};
    const QString kpm = app.filePath(QStringLiteral("map/輪.kpm"));
    // An empty result means that the files were saved.
    ASSERT_EQ(SavePatternFiles(folder, kpm, PatternKind::Master, RingMaster(record.levels), record), QString());

    dialogs.ExpectOpenFile(kpm);
    window->mnuLoad_kpm->trigger();
    window->mnuRittai->trigger();
    // Side, angle and divisor have to agree with --direction 3, --angle 20 and --divisor 7 below,
    // or the two pictures would be different views.
    window->Option1[2]->click();
    SetBarNumber(window->VScroll3, 20);
    SetBarNumber(window->VScroll4, 7);
    window->Command2->click();
    const QImage drawn = window->Picture1->surface().snapshot();
    ASSERT_EQ(drawn.size(), QSize(320, 400));

    const QString out = app.filePath(QStringLiteral("view.bmp"));
    QProcess process;
    process.start(QStringLiteral(KELVARA_BINARY), {QStringLiteral("view3d"), QStringLiteral("--direction"),
                                                   QStringLiteral("3"), QStringLiteral("--angle"), QStringLiteral("20"),
                                                   QStringLiteral("--divisor"), QStringLiteral("7"), QStringLiteral("--app"),
                                                   app.path(), QStringLiteral("--out"), out, kpm});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::optional<QImage> written = LoadBitmap(out);
    ASSERT_TRUE(written.has_value());
    // Checked before the loop, which reads both images with the same coordinates.
    ASSERT_EQ(written->size(), drawn.size());
    // Counting gives one number on a mismatch and not up to 128000 separate failures. The mask
    // drops the alpha byte, so only the colours are compared.
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if ((written->pixel(x, y) & 0xFFFFFF) != (drawn.pixel(x, y) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0);
    // Two blank pictures would be equal as well, so the corner and a point near the peak must
    // differ.
    EXPECT_NE(drawn.pixel(0, 0) & 0xFFFFFF, drawn.pixel(160, 200) & 0xFFFFFF) << "something was drawn";
}

// Needs no window: the command runs as a process of its own and is judged by its exit code, its
// error text and the output file.
TEST(Pseudo3DBatch, RefusesBadValuesAndMissingFilesWithAMessage)
{
    QTemporaryDir app;
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("map")));
    const QString out = app.filePath(QStringLiteral("view.bmp"));
    // says is the part of the error text that tells which check refused the call. a.kpm is never
    // created here, yet the rows with a bad option expect that option to be named and not the
    // file. 4x must be refused as a whole and not read as 4.
    struct {
        const char *name;
        QStringList arguments;
        const char *says;
    } cases[] = {
        {"direction 5", {"--direction", "5", "--out", out, "a.kpm"}, "--direction"},
        {"angle 0", {"--angle", "0", "--out", out, "a.kpm"}, "--angle"},
        {"divisor 91", {"--divisor", "91", "--out", out, "a.kpm"}, "--divisor"},
        {"angle not a number", {"--angle", "4x", "--out", out, "a.kpm"}, "--angle"},
        {"no output", {"a.kpm"}, "--out"},
        {"no pattern", {"--out", out}, "pattern file"},
        {"not a pattern", {"--out", out, "a.bmp"}, ".kpm"},
        {"missing record", {"--app", app.path(), "--out", out, app.filePath(QStringLiteral("map/none.kpm"))}, "none"},
    };
    for (const auto &c : cases) {
        QProcess process;
        process.start(QStringLiteral(KELVARA_BINARY), QStringList{QStringLiteral("view3d")} + c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000)) << c.name;
        EXPECT_NE(process.exitCode(), 0) << c.name;
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QString::fromUtf8(c.says))) << c.name;
        // The rows share one output path, so a file written by one case would also fail the cases
        // after it.
        EXPECT_FALSE(QFile::exists(out)) << "nothing written: " << c.name;
    }
}

} // namespace
} // namespace pseudo3d_window_test
