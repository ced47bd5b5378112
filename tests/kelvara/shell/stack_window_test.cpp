// "切り抜き部品を積み重ねて見る…": offered once cards exist; the stack turns when dragged and comes
// apart with the slider.

#include "shell/frm_stack.h"
#include "shell/main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace kelvara::test::stack_window_test {
namespace {

class StackWindowTest : public MainWindowTest {
protected:
    // The item's state is brought up to date when its menu is about to open, so the signal is sent
    // by hand before the state is read.
    bool Offered()
    {
        emit window->mnuSousa->aboutToShow();
        return window->mnuStack->isEnabled();
    }
    QTemporaryDir dir;
};

TEST_F(StackWindowTest, TurnsWhenDraggedAndComesApartWithTheSlider)
{
    window->LeaveTitleScreen();
    EXPECT_FALSE(Offered());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    QProcess batch;
    // The program itself makes the cards in a process of its own, with dir as its folder, so the
    // window loads a real .kpx file. If it can't start, waitForFinished returns false and the test
    // stops there.
    batch.start(QStringLiteral(KELVARA_BINARY),
                QStringList{"cards", "--interval", "100", "--last", "--name", "富士", "--app", dir.path(), "--kpx",
                            dir.filePath(QStringLiteral("map/富士.kpx")), QStringLiteral("0:" KELVARA_SAMPLE_DATA "/mem/533805.mem")});
    ASSERT_TRUE(batch.waitForFinished(120000));
    ASSERT_EQ(batch.exitCode(), 0);
    main.AppFolder = dir.path() + QStringLiteral("/");
    dialogs.ExpectOpenFile(dir.filePath(QStringLiteral("map/富士.kpx")));
    window->mnuLoad_kpx->trigger();
    ASSERT_TRUE(Offered());

    bool seen = false;
    auto *timer = new QTimer(window.get());
    timer->setInterval(10);
    // The stack window keeps trigger() from returning until it is closed, so the checks run from a
    // timer inside its event loop. The timer has to be started before the trigger.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<frmStack *>(w);
            if (!dialog || !dialog->isVisible()) continue;
            // Stopped before the checks so that it can't tick again during them. deleteLater waits
            // until this lambda has returned; deleting the timer at once would destroy the lambda
            // while it runs.
            timer->stop();
            timer->deleteLater();
            seen = true;
            // 100 m at 1/45000 is 100000 / 45000 = 2.22 mm a layer.
            EXPECT_TRUE(dialog->lblLayers->text().startsWith(QStringLiteral("31 層、1 層 2.22 mm")))
                << dialog->lblLayers->text().toStdString();
            const QImage closed = dialog->picStack->grab().toImage();
            const double azimuth = dialog->picStack->angles.azimuthDeg;
            QTest::mousePress(dialog->picStack, Qt::LeftButton, {}, QPoint(100, 100));
            QTest::mouseMove(dialog->picStack, QPoint(140, 120));
            // This event states explicitly that the left button is held. Both moves end at the
            // same point, so the turn counts once: 40 pixels to the right give 20 degrees, half a
            // degree a pixel.
            QMouseEvent move(QEvent::MouseMove, QPointF(140, 120), dialog->picStack->mapToGlobal(QPointF(140, 120)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dialog->picStack, &move);
            EXPECT_DOUBLE_EQ(dialog->picStack->angles.azimuthDeg, azimuth + 20);
            const QImage turned = dialog->picStack->grab().toImage();
            EXPECT_NE(turned, closed);
            dialog->sldExplode->setValue(10);
            EXPECT_DOUBLE_EQ(dialog->picStack->angles.explodeMm, 10);
            // Compared with the turned picture, not the closed one, so that only the slider can
            // account for the difference.
            EXPECT_NE(dialog->picStack->grab().toImage(), turned);
            // Closes the window and lets trigger() return.
            dialog->reject();
            return;
        }
    });
    timer->start();
    window->mnuStack->trigger();
    // Without this the test would pass with none of the checks above run if the window never
    // appeared.
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace kelvara::test::stack_window_test
