/*
 * Renders three sample sheets twice, once by the batch program and once through the main window of
 * the fixture, and compares the pictures. Both runs need the same sheets, slots and interval, or
 * the comparison means nothing.
 */
#include "shell/mosaic.h"
#include "shell/main_window_fixture.h"
#include "ui/bitmap_file.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace kelvara;

namespace batch_contours_test {
namespace {

using BatchContoursTest = test::MainWindowTest;

// The batch render with --contours gives the very picture the window shows after 等高線付加.
TEST_F(BatchContoursTest, MatchesTheMenuCommandPixelForPixel)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath("m.bmp");
    const QString mem = QStringLiteral(KELVARA_SAMPLE_DATA "/mem/");
    QProcess process;
    process.start(QStringLiteral(KELVARA_BINARY),
                  {"render", "--interval", "50", "--contours", "--out", bmp, "0:" + mem + "533805.mem",
                   "5:" + mem + "533806.mem", "7:" + mem + "523875.mem"});
    // Allows a minute; a hung or unstarted process ends the test here, before its exit code is
    // read.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::optional<QImage> batch = LoadBitmap(bmp);
    ASSERT_TRUE(batch.has_value());

    main.Settings.MapFolder = QStringLiteral(KELVARA_SAMPLE_DATA "/mem");
    main.ContourInterval = 50;
    window->ReleaseTitlePictures();
    // The same slot and file pairs as on the command line above.
    const std::pair<int, const char *> sheets[] = {{0, "533805.mem"}, {5, "533806.mem"}, {7, "523875.mem"}};
    for (const auto &[slot, name] : sheets) {
        window->Label14[slot]->tag = QLatin1String(name);
        window->Label14[slot]->onClick();
    }
    ASSERT_EQ(main.SheetsDrawn, 3);
    // Registered before the trigger, because the menu command asks its question while it runs.
    dialogs.ExpectMessage(QStringLiteral("範囲指定前に等高線を付けた画像は"), MsgAnswer::Ok);
    window->mnuToko->trigger();
    ASSERT_TRUE(main.ContoursShown);
    // Whole images are compared, so a single differing pixel fails.
    EXPECT_TRUE(window->Picture1->surface().snapshot() == *batch);
}

} // namespace
} // namespace batch_contours_test
