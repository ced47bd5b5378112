// The Qt dialogs as a user meets them: Japanese buttons, and above every window kept on top.

#include "ui/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kelvara;

namespace {
struct Seen {
    QStringList buttons;
    bool onTop = false;
    QWidget *owner = nullptr;
};

// Looks at the dialog once it is open, then presses the button with the given text.
void InspectAndPress(Seen &seen, const QString &press)
{
    QTimer::singleShot(0, [&seen, press] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        seen.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.owner = dialog->parentWidget();
        QPushButton *target = nullptr;
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            seen.buttons << b->text();
            if (b->text() == press) target = b;
        }
        ASSERT_NE(target, nullptr) << press.toStdString();
        target->click();
    });
}
} // namespace

TEST(QtDialogsOnScreen, ButtonsReadAsOnAJapaneseSystemAndTheBoxStaysOnTop)
{
    QWidget main;
    main.show();
    QWidget search;
    search.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    search.show();
    QtDialogs qt(&main);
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
