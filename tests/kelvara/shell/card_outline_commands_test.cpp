// "切り抜き線の書き出し…": offered once cards exist, its choices remembered, and writing what the batch
// command writes.

#include "shell/frm_cut_lines.h"
#include "shell/main_window_fixture.h"
#include "support/kelvara_process.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace kelvara::test::card_outline_commands_test {
namespace {

// A file that is missing or can't be opened gives an empty array, the same as an empty file. Two
// missing files would therefore compare equal, so the tests assert that the window's file has
// content before they compare it with the batch's.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test runs the batch command first, loads the pattern it fixed into the window, exports
// again through the dialog and compares the files byte for byte. The dialog's settings must
// therefore mirror the batch options exactly. A new temporary folder for each test keeps
// remembered choices from leaking into the next one.
class CutLinesWindowTest : public MainWindowTest {
protected:
    // Once the choices dialog is up: lets answer set its controls, then accepts (true) or cancels it.
    void AnswerCutLines(std::function<bool(frmCutLines &)> answer)
    {
        // Call this before triggering the menu: the trigger does not return until the dialog is
        // closed, so the answer has to come from a timer running in the dialog's own event loop.
        auto *timer = new QTimer(window.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<frmCutLines *>(w);
                // The list also holds other windows and hidden ones; until the dialog is really on
                // screen the timer just tries again 10 ms later.
                if (!dialog || !dialog->isVisible()) continue;
                // Stopped before the answer runs, so one call answers one dialog. The timer is in
                // the middle of its own signal here, so it is deleted later and not at once.
                timer->stop();
                timer->deleteLater();
                if (answer(*dialog)) dialog->cmdOk->click();
                else dialog->cmdCancel->click();
                return;
            }
        });
        timer->start();
    }
    bool Offered()
    {
        // The entry is enabled or disabled when the File menu is about to open; without the signal
        // the test would read the state left from the last time.
        emit window->mnuFile->aboutToShow();
        return window->mnuCutLines->isEnabled();
    }
    // `kelvara cards` on the Fuji sheet at 100 m, fixing the pattern 富士.kpx in this folder, with the cut options.
    ProcessRun BatchCards(const QStringList &cut)
    {
        // The pattern goes into the map folder, which the tests create beforehand. The name 富士
        // also becomes the stem of the exported files, and the leading 0 puts the sheet in the
        // centre cell.
        return Kelvara(QStringList{"cards", "--interval", "100", "--last", "--name", "富士", "--app", dir.path(), "--kpx",
                                   dir.filePath(QStringLiteral("map/富士.kpx"))} +
                       cut + QStringList{QStringLiteral("0:" KELVARA_SAMPLE_DATA "/mem/533805.mem")});
    }
    // Loads that pattern as 型紙ロード does; true when the cut lines are offered then.
    bool LoadBatchPattern()
    {
        // The cut choices are kept under this folder too, so they start at their defaults in each
        // test.
        main.AppFolder = dir.path() + QStringLiteral("/");
        // Dialog answers are queued before the trigger, since the trigger asks for them while it
        // runs.
        dialogs.ExpectOpenFile(dir.filePath(QStringLiteral("map/富士.kpx")));
        window->mnuLoad_kpx->trigger();
        return Offered();
    }
    QTemporaryDir dir;
};

TEST_F(CutLinesWindowTest, OfferedForALoadedKpxAndWritingTheBatchFiles)
{
    EXPECT_EQ(window->mnuCutLines->text(), QStringLiteral("切り抜き線の書き出し…"));
    window->LeaveTitleScreen();
    // Leaving the title screen is not enough: no cards exist until a pattern is loaded.
    EXPECT_FALSE(Offered());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString batchPixel = dir.filePath(QStringLiteral("batch-pixel"));
    const QString batchSmooth = dir.filePath(QStringLiteral("batch-smooth"));
    // Both runs fix the same pattern under the same name, so one load afterwards serves to check
    // both sets of files.
    for (const QStringList &cut : {QStringList{"--outline", "pixel", "--svg", batchPixel},
                                   QStringList{"--svg", batchSmooth, "--dxf", batchSmooth, "--holes", "2", "--lip", "0.2", "--no-caption"}}) {
        const ProcessRun batch = BatchCards(cut);
        ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    }
    ASSERT_TRUE(LoadBatchPattern());

    // The pixel choice: the loaded pattern's name names the files; the contents match the batch's.
    const QString pixel = dir.filePath(QStringLiteral("window-pixel"));
    ASSERT_TRUE(QDir().mkpath(pixel));
    AnswerCutLines([](frmCutLines &d) {
        // Checks inside an answer use EXPECT: ASSERT returns without a value, which a lambda
        // returning bool can't do, and the dialog must still be closed after a failure.
        EXPECT_TRUE(d.optSmooth->isChecked()) << "smooth by default";
        d.optPixel->setChecked(true);
        return true;
    });
    dialogs.ExpectFolder(pixel).ExpectMessage(QStringLiteral("31 枚のカードの切り抜き線"));
    window->mnuCutLines->trigger();
    for (int k = 1; k <= 31; ++k) {
        const QByteArray written = Bytes(pixel + QStringLiteral("/富士_%1.svg").arg(k));
        ASSERT_FALSE(written.isEmpty()) << k;
        EXPECT_EQ(written, Bytes(batchPixel + QStringLiteral("/富士_%1.svg").arg(k))) << k;
    }
    // The PDF is checked for existence only; its bytes are not compared.
    EXPECT_TRUE(QFile::exists(pixel + QStringLiteral("/富士_cut.pdf")));

    // Smooth, from the elevations the batch kept beside the record, with holes, a lip and DXF.
    const QString smooth = dir.filePath(QStringLiteral("window-smooth"));
    ASSERT_TRUE(QDir().mkpath(smooth));
    AnswerCutLines([](frmCutLines &d) {
        EXPECT_TRUE(d.optPixel->isChecked()) << "the last choice is remembered";
        d.optSmooth->setChecked(true);
        // These settings repeat the second batch run: two holes, a lip of 0.2, DXF beside SVG, and
        // no caption. One difference would change the bytes of the files.
        d.spnHoles->setValue(2);
        d.spnLip->setValue(0.2);
        d.chkDxf->setChecked(true);
        EXPECT_TRUE(d.chkCaption->isChecked());
        d.chkCaption->setChecked(false);
        EXPECT_FALSE(d.lblPreview->pixmap().isNull());
        return true;
    });
    dialogs.ExpectFolder(smooth).ExpectMessage(QStringLiteral("標高から描いたなめらかな線"));
    window->mnuCutLines->trigger();
    for (int k = 1; k <= 31; ++k)
        for (const char *extension : {"svg", "dxf"}) {
            const QString name = QStringLiteral("/富士_%1.").arg(k) + QLatin1String(extension);
            const QByteArray written = Bytes(smooth + name);
            ASSERT_FALSE(written.isEmpty()) << k;
            EXPECT_EQ(written, Bytes(batchSmooth + name)) << k << extension;
        }

    // The choices come back as they were left; Cancel in the dialog asks nothing more.
    AnswerCutLines([](frmCutLines &d) {
        EXPECT_TRUE(d.optSmooth->isChecked());
        EXPECT_EQ(d.spnHoles->value(), 2);
        EXPECT_DOUBLE_EQ(d.spnLip->value(), 0.2);
        EXPECT_TRUE(d.chkDxf->isChecked());
        EXPECT_FALSE(d.chkCaption->isChecked());
        return false;
    });
    window->mnuCutLines->trigger();

    // A pattern saved without its elevations gets its pixel outlines smoothed, and says so.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("map/富士.elx"))));
    // Loaded again, because the window still holds the pattern that came with its elevations.
    dialogs.ExpectOpenFile(dir.filePath(QStringLiteral("map/富士.kpx")));
    window->mnuLoad_kpx->trigger();
    const QString older = dir.filePath(QStringLiteral("window-older"));
    ASSERT_TRUE(QDir().mkpath(older));
    AnswerCutLines([](frmCutLines &d) {
        EXPECT_TRUE(d.lblSource->text().contains(QStringLiteral("半画素"))) << d.lblSource->text().toStdString();
        return true;
    });
    // Left there by an earlier export of more cards and boards, beside a file of the user's.
    for (const char *name : {"/富士_32.svg", "/富士_board3.dxf", "/富士_notes.txt"}) {
        QFile file(older + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    dialogs.ExpectFolder(older).ExpectMessage(QStringLiteral("画素の輪郭を半画素以内でなめらかにした線"));
    window->mnuCutLines->trigger();
    EXPECT_TRUE(QFile::exists(older + QStringLiteral("/富士_31.svg")));
    EXPECT_FALSE(QFile::exists(older + QStringLiteral("/富士_32.svg")));
    EXPECT_FALSE(QFile::exists(older + QStringLiteral("/富士_board3.dxf")));
    EXPECT_TRUE(QFile::exists(older + QStringLiteral("/富士_notes.txt")));
    EXPECT_TRUE(dialogs.asked().back().text.contains(QStringLiteral("残りのファイル 2 個を削除しました")))
        << dialogs.asked().back().text.toStdString();

    // Cancel in the folder dialog writes nothing.
    AnswerCutLines([](frmCutLines &) { return true; });
    dialogs.ExpectFolder(QString());
    window->mnuCutLines->trigger();
}

TEST_F(CutLinesWindowTest, BoardsChosenInTheDialogAreTheBatchBoards)
{
    window->LeaveTitleScreen();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString batchBoards = dir.filePath(QStringLiteral("batch-boards"));
    const ProcessRun batch = BatchCards({"--svg", batchBoards, "--board", "300x200", "--margin", "4"});
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    // Kept to compare the batch's own board count with the one the dialog shows.
    const QString said = batch.out;
    ASSERT_TRUE(LoadBatchPattern());

    const QString windowBoards = dir.filePath(QStringLiteral("window-boards"));
    ASSERT_TRUE(QDir().mkpath(windowBoards));
    int boards = 0;
    // The count is captured by reference: the answer runs during the trigger below, while the
    // variable is still alive.
    AnswerCutLines([&boards](frmCutLines &d) {
        EXPECT_FALSE(d.grpBoards->isChecked()) << "off until chosen";
        d.grpBoards->setChecked(true);
        d.cboBoard->setCurrentIndex(3); // 300 x 200
        EXPECT_FALSE(d.spnBoardWidth->isEnabled());
        EXPECT_EQ(d.spnBoardWidth->value(), 300);
        EXPECT_EQ(d.spnBoardHeight->value(), 200);
        d.spnMargin->setValue(4);
        const QString text = d.lblBoards->text();
        // The count is the second word of the text. Anything but a number gives 0, which the
        // assertion after the export catches. It is read now, while the size is still 300 x 200.
        boards = text.section(QLatin1Char(' '), 1, 1).toInt();
        EXPECT_FALSE(d.lblBoardPreview->pixmap().isNull());
        // A board smaller than the largest piece says which piece and what board it needs.
        d.cboBoard->setCurrentIndex(static_cast<int>(std::size(kBoardPresets)));
        EXPECT_TRUE(d.spnBoardWidth->isEnabled());
        d.spnBoardWidth->setValue(100);
        EXPECT_TRUE(d.lblProblem->text().contains(QStringLiteral("収まる最小の板"))) << d.lblProblem->text().toStdString();
        // Back to the batch's 300 x 200, this time as an own size; at 100 the export would not
        // match.
        d.spnBoardWidth->setValue(300);
        return true;
    });
    dialogs.ExpectFolder(windowBoards).ExpectMessage(QStringLiteral("板 "));
    window->mnuCutLines->trigger();
    ASSERT_GT(boards, 0);
    EXPECT_TRUE(said.contains(QStringLiteral("%1 boards of 300 x 200 mm").arg(boards))) << said.toStdString();
    for (int b = 1; b <= boards; ++b) {
        const QString name = QStringLiteral("/富士_board%1.svg").arg(b);
        const QByteArray written = Bytes(windowBoards + name);
        ASSERT_FALSE(written.isEmpty()) << b;
        EXPECT_EQ(written, Bytes(batchBoards + name)) << b;
    }
    // With the loop above, this shows that the window wrote exactly as many boards as it
    // announced.
    EXPECT_FALSE(QFile::exists(windowBoards + QStringLiteral("/富士_board%1.svg").arg(boards + 1)));
    EXPECT_TRUE(LoadCutChoices(main.AppFolder).boards) << "the choice is remembered";
}

TEST_F(CutLinesWindowTest, HollowCardsChosenInTheDialogAreTheBatchCards)
{
    window->LeaveTitleScreen();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString batchHollow = dir.filePath(QStringLiteral("batch-hollow"));
    const ProcessRun batch = BatchCards({"--svg", batchHollow, "--hollow", "4"});
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    EXPECT_TRUE(batch.out.contains(QStringLiteral("hollow layers: ")));
    ASSERT_TRUE(LoadBatchPattern());

    const QString windowHollow = dir.filePath(QStringLiteral("window-hollow"));
    ASSERT_TRUE(QDir().mkpath(windowHollow));
    AnswerCutLines([](frmCutLines &d) {
        EXPECT_EQ(d.spnHollow->value(), 0) << "solid until chosen";
        // An image taken before the change, to compare with the redrawn preview.
        const QImage solid = d.lblPreview->pixmap().toImage();
        d.spnHollow->setValue(4);
        // Called directly so that the preview compared next is drawn with the 4 mm setting.
        d.Refresh();
        // Card 1's core is cut out: the preview shows it.
        EXPECT_NE(d.lblPreview->pixmap().toImage(), solid);
        d.grpBoards->setChecked(true);
        EXPECT_TRUE(d.lblBoards->text().contains(QStringLiteral("中抜き"))) << d.lblBoards->text().toStdString();
        // Switched off again, since the batch run being matched has no boards.
        d.grpBoards->setChecked(false);
        return true;
    });
    dialogs.ExpectFolder(windowHollow).ExpectMessage(QString());
    window->mnuCutLines->trigger();
    // A sample of the cards is compared here, not all 31.
    for (const char *card : {"1", "2", "5"}) {
        const QString name = QStringLiteral("/富士_%1.svg").arg(QLatin1String(card));
        const QByteArray written = Bytes(windowHollow + name);
        ASSERT_FALSE(written.isEmpty()) << card;
        EXPECT_EQ(written, Bytes(batchHollow + name)) << card;
    }
    EXPECT_EQ(LoadCutChoices(main.AppFolder).options.kit.hollowMm, 4) << "the choice is remembered";
}

} // namespace
} // namespace kelvara::test::card_outline_commands_test
