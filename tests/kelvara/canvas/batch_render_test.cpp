/*
 * Runs the real program with its render command and judges it from outside, by exit code, printed
 * tint table, error text and bitmap. Render starts a fresh process for each run, so no state
 * passes from one run to the next. The table has one line per tint, with five fields: number,
 * level, red, green and blue.
 */
#include "canvas/sheet_painter.h"
#include "ui/bitmap_file.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvara;

namespace batch_render_test {
namespace {

// What a finished run leaves behind, with both output streams decoded as UTF-8.
struct RenderRun {
    int exitCode;
    QString out;
    QString err;
};

RenderRun Render(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KELVARA_BINARY), QStringList{QStringLiteral("render")} + arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives the path alone; callers put the slot in front, as in "0:" + Sheet("533805").
QString Sheet(const char *code)
{
    return QStringLiteral(KELVARA_SAMPLE_DATA "/mem/%1.mem").arg(QLatin1String(code));
}

TEST(BatchRender, DrawsTheMosaicAndPrintsTheTintTable)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath("m.bmp");
    const RenderRun run = Render({"--interval", "100", "--out", bmp, "0:" + Sheet("533805"), "8:" + Sheet("523876")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 20);
    // Starts below any level, so the first row passes and later rows must rise strictly, which
    // also rules out duplicates.
    int previous = INT32_MIN;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(' ');
        ASSERT_EQ(f.size(), 5) << lines[i].toStdString();
        EXPECT_EQ(f[0].toInt(), i + 1);
        EXPECT_EQ(f[1].toInt() % 100, 0);
        EXPECT_GT(f[1].toInt(), previous);
        previous = f[1].toInt();
        TintScale scale;
        // Ties the printed colour to the painter's own function, so the table cannot drift from
        // what that function returns.
        EXPECT_EQ(Rgb(f[2].toInt(), f[3].toInt(), f[4].toInt()), DefaultColour(f[1].toInt())) << lines[i].toStdString();
    }
    const auto image = LoadBitmap(bmp);
    ASSERT_TRUE(image.has_value());
    // Three by three cells of 200 x 160 pixels.
    EXPECT_EQ(image->size(), QSize(600, 480));
    EXPECT_EQ(image->pixel(0, 0), qRgb(255, 255, 255));     // no sheet in slot 1
    EXPECT_NE(image->pixel(300, 240), qRgb(255, 255, 255)); // centre sheet
    EXPECT_NE(image->pixel(599, 479), qRgb(255, 255, 255)); // slot 8
}

TEST(BatchRender, AFineIntervalKeepsEveryDrawnColourInTheTable)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath("fine.bmp");
    const RenderRun run = Render({"--interval", "10", "--out", bmp, "0:" + Sheet("533805"), "5:" + Sheet("533806")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A successful run must not print warnings either.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    QSet<QRgb> listed;
    for (const QString &line : run.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ');
        listed.insert(qRgb(f[2].toInt(), f[3].toInt(), f[4].toInt()));
    }
    // The set counts rows of equal colour once. Sheet 533805 alone runs from 721 to 3750 m, about
    // 303 steps of 10 m.
    EXPECT_GT(listed.size(), 300);
    const QImage image = LoadBitmap(bmp).value();
    // x 200 to 599 and y 160 to 319 cover the centre cell and the one to its right, the two slots
    // filled here. The white cells around them would fail the check.
    for (int y = 160; y < 320; ++y)
        for (int x = 200; x < 600; ++x) {
            // Black is let through although it need not have a row in the table.
            const QRgb c = image.pixel(x, y);
            ASSERT_TRUE(c == qRgb(0, 0, 0) || listed.contains(c)) << "drawn but not listed at " << x << "," << y;
        }
}

TEST(BatchRender, WideRampUsesTheRangeOfTheDefaultPass)
{
    const RenderRun plain = Render({"--interval", "100", "0:" + Sheet("533805")});
    // 1.0 is the lowest factor accepted, as the range message in the bad input test shows.
    const RenderRun wide = Render({"--interval", "100", "--wide", "1.0", "0:" + Sheet("533805")});
    ASSERT_EQ(wide.exitCode, 0) << wide.err.toStdString();
    // The default pass's colours stay in the table, as they would in the window; the wide pass adds its own.
    EXPECT_GT(wide.out.count('\n'), plain.out.count('\n'));
}

TEST(BatchRender, BadInputIsAClearMessageAndAFailure)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath("never.bmp");
    // Pairs a faulty command line with a fragment its error text must contain. Slots end at 8, so
    // 9 is refused. "nan" has its own case because it compares false with both limits, so a plain
    // "below 1 or above 2" test would let it pass.
    struct { QStringList arguments; const char *message; } cases[] = {
        {{"--interval", "50", "--out", bmp, "0:" + dir.filePath("none.mem")}, "cannot read"},
        {{"--interval", "0", "0:" + Sheet("533805")}, "interval"},
        {{"--interval", "x", "0:" + Sheet("533805")}, "interval"},
        {{"0:" + Sheet("533805")}, "--interval is missing"},
        {{"--interval", "50", "9:" + Sheet("533805")}, "SLOT"},
        {{"--interval", "50", "--wide", "2.5", "0:" + Sheet("533805")}, "1.0 to 2.0"},
        {{"--interval", "50", "--wide", "nan", "0:" + Sheet("533805")}, "1.0 to 2.0"},
        {{"--interval", "50"}, "no sheet"},
    };
    for (const auto &c : cases) {
        const RenderRun run = Render(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        // Failure must leave no partial table for a caller that reads the standard output.
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The first case alone names this file; its unreadable sheet must stop the run before a bitmap
    // is written.
    EXPECT_FALSE(QFile::exists(bmp));
}

} // namespace
} // namespace batch_render_test
