// The Qt dialogs as a user meets them: Japanese buttons, and above every window kept on top.

#include "ui/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kelvara;

namespace dialogs_test {
namespace {

// What the timer callback saw of a dialog, kept for checking after the dialog has closed.
struct Seen {
    QStringList buttons;
    bool onTop = false;
    QWidget *owner = nullptr;
};

// Looks at the dialog once it is open, then presses the button with the given text.
void InspectAndPress(Seen &seen, const QString &press)
{
    // The dialog call blocks, so the timer is set first and fires inside the dialog's own event
    // loop. The callback holds a reference, so seen must outlive the call.
    QTimer::singleShot(0, [&seen, press] {
        QWidget *dialog = QApplication::activeModalWidget();
        // A failed ASSERT leaves only this callback, not the test around it.
        ASSERT_NE(dialog, nullptr);
        seen.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.owner = dialog->parentWidget();
        QPushButton *target = nullptr;
        // All texts are gathered before the click, which closes the dialog.
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            seen.buttons << b->text();
            if (b->text() == press) target = b;
        }
        ASSERT_NE(target, nullptr) << press.toStdString();
        target->click();
    });
}

TEST(QtDialogsOnScreen, ButtonsReadAsOnAJapaneseSystemAndTheBoxStaysOnTop)
{
    QWidget main;
    main.show();
    QWidget search;
    search.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    search.show();
    QtDialogs qt(&main);
    // Called through the base type, with the shorter argument lists it accepts.
    Dialogs &dialogs = qt;

    Seen seen;
    InspectAndPress(seen, QStringLiteral("いいえ"));
    EXPECT_EQ(dialogs.Message(QStringLiteral("この画面を消しますか？"), MsgButtons::YesNoCancel), MsgAnswer::No);
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("はい")));
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("キャンセル")));
    EXPECT_TRUE(seen.onTop);

    Seen input;
    InspectAndPress(input, QStringLiteral("キャンセル"));
    EXPECT_EQ(dialogs.Input(QStringLiteral("横ピクセル")), QString());
    EXPECT_TRUE(input.buttons.contains(QStringLiteral("OK")));
    EXPECT_TRUE(input.onTop);
}

TEST(MessagePlacement, BesideWhatItAsksAboutAndOnTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize box(200, 120);
    // The expected points leave a gap of 12 pixels. On the right x is 100 + 202 + 12 = 314, and y
    // centres the box: the middle of 300..461 is 380, less 60 gives 320. At x = 800 the box would
    // end at 1214, past 1024, so it goes left to 800 - 12 - 200 = 588. Below is 100 + 300 + 12 =
    // 412, above 500 - 12 - 120 = 368. Near the top, centring gives 29 - 60 = -31, held at 0.
    struct {
        const char *name;
        QRect keepClear;
        QPoint at;
    } cases[] = {
        {"room on the right", QRect(100, 300, 202, 162), QPoint(314, 320)},
        {"at the right edge: on the left", QRect(800, 300, 202, 162), QPoint(588, 320)},
        {"wide: below", QRect(0, 100, 1000, 300), QPoint(399, 412)},
        {"wide and low: above", QRect(0, 500, 1000, 268), QPoint(399, 368)},
        {"near the top: kept on the screen", QRect(100, 0, 202, 60), QPoint(314, 0)},
        {"no room anywhere", QRect(0, 0, 1024, 768), QPoint(0, 0)},
    };
    for (const auto &c : cases) {
        const QPoint at = PlaceBeside(c.keepClear, box, screen);
        EXPECT_EQ(at, c.at) << c.name;
        // When the rectangle fills the screen, overlap cannot be avoided and only the position is
        // checked.
        if (c.keepClear != screen) {
            EXPECT_FALSE(QRect(at, box).intersects(c.keepClear)) << c.name;
            EXPECT_TRUE(screen.contains(QRect(at, box))) << c.name;
        }
    }
}

TEST(QtDialogsOnScreen, AMessageAskedBesideARectangleLeavesItInSight)
{
    QtDialogs dialogs;
    const QRect frame(40, 40, 202, 162);
    QRect opened;
    QTimer::singleShot(0, [&opened] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Read while the dialog is still open, with the window frame included, since the frame
        // could cover the rectangle too.
        opened = dialog->frameGeometry();
        dialog->close();
    });
    // Must come before the message it applies to.
    dialogs.KeepNextMessageClearOf(frame);
    dialogs.Message(QStringLiteral("これでよろしか？"), MsgButtons::YesNo, MsgIcon::None, QString());
    // An empty rectangle intersects nothing, so without this check the next one would pass even if
    // no dialog had been seen.
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_FALSE(opened.intersects(frame)) << opened.x() << "," << opened.y();
}

} // namespace
} // namespace dialogs_test
