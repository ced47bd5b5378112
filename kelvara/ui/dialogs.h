#pragma once
// Every question the program asks goes through this interface: Qt dialogs in the program,
// a scripted double in tests.

#include <QRect>
#include <QString>
#include <utility>

class QPrinter;
class QWidget;

namespace kelvara {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Warning, Question, Information, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The title of a box that states none.
QString DefaultTitle();

// Where a box of the given size opens so that it leaves keepClear (screen pixels) in sight: beside
// it on the right, else on the left, else below, else above, centred on it the other way and kept
// on the screen; where none has room, at the screen's top left corner.
QPoint PlaceBeside(const QRect &keepClear, const QSize &box, const QRect &screen);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgAnswer Message(const QString &text, MsgButtons buttons = MsgButtons::Ok,
                              MsgIcon icon = MsgIcon::None, const QString &title = QString()) = 0;
    // The typed text, or the empty text on Cancel.
    virtual QString Input(const QString &prompt, const QString &title = QString(),
                          const QString &defaultText = QString()) = 0;
    // A chosen path, or the empty text on Cancel. filter is Qt's "Name (*.ext)" form.
    virtual QString OpenFile(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString SaveFile(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString ChooseFolder(const QString &title, const QString &folder) = 0;
    // Lets the user choose and set up the printer; false on Cancel.
    virtual bool ChoosePrinter(QPrinter &printer) = 0;

    // The next message opens beside this rectangle of the screen, not over it: for a question
    // about what the rectangle shows.
    void KeepNextMessageClearOf(const QRect &screenRect) { clearOf_ = screenRect; }

protected:
    // The rectangle for the message being shown, once.
    QRect TakeClearOf() { return std::exchange(clearOf_, QRect()); }

private:
    QRect clearOf_;
};

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : parent_(parent) {}
    void setParent(QWidget *parent) { parent_ = parent; }

    MsgAnswer Message(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;
    QString Input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString OpenFile(const QString &title, const QString &folder, const QString &filter) override;
    QString SaveFile(const QString &title, const QString &folder, const QString &filter) override;
    QString ChooseFolder(const QString &title, const QString &folder) override;
    bool ChoosePrinter(QPrinter &printer) override;

private:
    QWidget *parent_;
};

} // namespace kelvara
