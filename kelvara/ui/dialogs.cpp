/*
 * Shows the program's questions as modal Qt dialogs with Japanese button captions. Each method
 * builds its dialog on the window Owner picks, runs it through Show, and reduces the outcome to an
 * answer, a path, a text or a flag. Message also uses up the rectangle left by
 * KeepNextMessageClearOf and has PlaceBeside find a spot that leaves it visible.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace kelvara {

namespace {

// The texts a Japanese system gives the standard buttons.
const QString kYes = QStringLiteral("はい");
const QString kNo = QStringLiteral("いいえ");
const QString kCancel = QStringLiteral("キャンセル");
const QString kOk = QStringLiteral("OK");

// A question belongs to the window the user is working in; with none active, to a window kept on
// top, which would otherwise cover it.
QWidget *Owner(QWidget *fallback)
{
    // A modal window comes first because it blocks input to the others.
    if (QWidget *modal = QApplication::activeModalWidget()) return modal;
    if (QWidget *active = QApplication::activeWindow()) return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return window;
    return fallback;
}

// Every dialog opens above whatever stays on top, and takes the keyboard.
int Show(QDialog &dialog)
{
    // Set before the dialog is shown, since Qt hides a visible window when its flags change.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec();
}

// A path that names a file opens its folder with the file chosen, as the save questions offer a name.
void StartAt(QFileDialog &dialog, const QString &path)
{
    const QFileInfo info(path);
    // For an empty path or an existing folder the dialog's own starting folder is right already.
    if (path.isEmpty() || info.isDir()) return;
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

} // namespace

QString DefaultTitle()
{
    return QStringLiteral("Kelvara");
}

// Tries right, left, below and above, and takes the first place where the whole box fits. With a
// 1920 by 1080 screen at the origin, a 300 by 150 box and a 200 by 100 rectangle at (100, 100),
// the right side gives x = 299 + 1 + 12 = 312 and y = 149 - 75 = 74. With the rectangle at x =
// 1500 the box would start at 1712 and end past the screen, so it goes left, to 1500 - 12 - 300 =
// 1188.
QPoint PlaceBeside(const QRect &keepClear, const QSize &box, const QRect &screen)
{
    constexpr int kGap = 12;
    const auto within = [](int start, int length, int low, int high) {
        // high is the last pixel that belongs to the screen, hence the + 1. The lower bound is
        // applied last, so a box longer than the screen starts at low.
        return std::max(low, std::min(start, high - length + 1));
    };
    const int besideY = within(keepClear.center().y() - box.height() / 2, box.height(), screen.top(), screen.bottom());
    const int aboveOrBelowX = within(keepClear.center().x() - box.width() / 2, box.width(), screen.left(), screen.right());
    const QPoint candidates[] = {
        {keepClear.right() + 1 + kGap, besideY},
        {keepClear.left() - kGap - box.width(), besideY},
        {aboveOrBelowX, keepClear.bottom() + 1 + kGap},
        {aboveOrBelowX, keepClear.top() - kGap - box.height()},
    };
    for (const QPoint &at : candidates)
        if (screen.contains(QRect(at, box))) return at;
    return screen.topLeft();
}

MsgAnswer QtDialogs::Message(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    QMessageBox box(Owner(parent_));
    box.setWindowTitle(title.isEmpty() ? DefaultTitle() : title);
    // Multi-line texts are joined with CR; Qt breaks lines at LF only.
    QString shown = text;
    // The pair is replaced first; otherwise each CR LF would turn into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}, {QMessageBox::Cancel, kCancel}, {QMessageBox::Ok, kOk}};
    // button() gives null for a button this box does not have, so the whole table can be tried on
    // every set.
    for (const auto &[which, caption] : captions)
        if (QAbstractButton *button = box.button(which)) {
            button->setText(caption);
            button->setIcon(QIcon());
        }
    // Taking the rectangle clears it, so it affects this message alone; an invalid one means no
    // request was made.
    if (const QRect keepClear = TakeClearOf(); keepClear.isValid()) {
        // The box has not been shown yet, so its size must be worked out before it can be placed.
        box.adjustSize();
        // The window manager adds its frame around the box: room for a title bar and borders.
        const QSize framed = box.size() + QSize(8, 36);
        // screenAt gives null when the centre lies on no screen, for instance in a gap between
        // monitors.
        const QScreen *screen = QGuiApplication::screenAt(keepClear.center());
        if (screen == nullptr) screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) box.move(PlaceBeside(keepClear, framed, screen->availableGeometry()));
    }
    Show(box);
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Ok: return MsgAnswer::Ok;
    // Cancel lands here, as does a box that ends without a known button. A yes/no box has no
    // Cancel to report, so its callers get No.
    default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
}

QString QtDialogs::Input(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog dialog(Owner(parent_));
    dialog.setWindowTitle(title.isEmpty() ? DefaultTitle() : title);
    QString shown = prompt;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    dialog.setLabelText(shown);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    // Cancel and an accepted empty text give the same result, so a caller cannot tell them apart.
    return Show(dialog) == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtDialogs::OpenFile(const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(Owner(parent_), title, folder, filter);
    // folder may name a file, which the constructor's directory argument does not cover; StartAt
    // splits it into folder and preselected name.
    StartAt(dialog, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // value(0) gives an empty text rather than failing if the list is empty.
    return Show(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::SaveFile(const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(Owner(parent_), title, folder, filter);
    StartAt(dialog, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, which ExistingFile would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    return Show(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::ChooseFolder(const QString &title, const QString &folder)
{
    // StartAt is not needed here, as the path is itself the folder to start in.
    QFileDialog dialog(Owner(parent_), title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return Show(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool QtDialogs::ChoosePrinter(QPrinter &printer)
{
    // The dialog works on the caller's printer, so the accepted choices are in that object when
    // this returns true.
    QPrintDialog dialog(&printer, Owner(parent_));
    return Show(dialog) == QDialog::Accepted;
}

} // namespace kelvara
