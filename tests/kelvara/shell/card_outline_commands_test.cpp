// "切り抜き線の書き出し(*.svg)…": offered once cards exist, and writing what the batch command writes.

#include "shell/main_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kelvara::test {
namespace {

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CutLinesWindowTest : public MainWindowTest {
protected:
    bool Offered()
    {
        emit window->mnuFile->aboutToShow();
        return window->mnuCutLines->isEnabled();
    }
    QTemporaryDir dir;
};

TEST_F(CutLinesWindowTest, OfferedForALoadedKpxAndWritingTheBatchFiles)
{
    EXPECT_EQ(window->mnuCutLines->text(), QStringLiteral("切り抜き線の書き出し(*.svg)…"));
    window->LeaveTitleScreen();
    EXPECT_FALSE(Offered());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString batchSvg = dir.filePath(QStringLiteral("batch-svg"));
    QProcess batch;
    batch.start(QStringLiteral(KELVARA_BINARY),
                {"cards", "--interval", "100", "--last", "--name", "富士", "--app", dir.path(), "--kpx",
                 dir.filePath(QStringLiteral("map/富士.kpx")), "--outline", "pixel", "--svg", batchSvg,
                 QStringLiteral("0:" KELVARA_SAMPLE_DATA "/mem/533805.mem")});
    ASSERT_TRUE(batch.waitForFinished(120000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();

    main.AppFolder = dir.path() + QStringLiteral("/");
    dialogs.ExpectOpenFile(dir.filePath(QStringLiteral("map/富士.kpx")));
    window->mnuLoad_kpx->trigger();
    ASSERT_TRUE(Offered());

    // The loaded pattern's name names the files here; the contents match the batch's, card by card.
    const QString chosen = dir.filePath(QStringLiteral("window-svg"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    dialogs.ExpectFolder(chosen).ExpectMessage(QStringLiteral("31 枚のカードの切り抜き線"));
    window->mnuCutLines->trigger();
    for (int k = 1; k <= 31; ++k) {
        const QByteArray written = Bytes(chosen + QStringLiteral("/富士_%1.svg").arg(k));
        ASSERT_FALSE(written.isEmpty()) << k;
        EXPECT_EQ(written, Bytes(batchSvg + QStringLiteral("/富士_%1.svg").arg(k))) << k;
    }
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/富士_cut.pdf")));

    // Cancel in the folder dialog writes nothing more.
    dialogs.ExpectFolder(QString());
    window->mnuCutLines->trigger();
}

} // namespace
} // namespace kelvara::test
