#pragma once
// A Dialogs double: answers questions in the order scripted and fails the test on any question
// it was not told to expect.

#include "ui/dialogs.h"

#include <QStringList>
#include <deque>

namespace kelvara::test {

class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, ChooseFolder, ChoosePrinter };

    struct Asked {
        Kind kind;
        QString text;  // message text or prompt
        QString title;
        MsgButtons buttons = MsgButtons::Ok;
        QRect clearOf; // what a message was to leave in sight
        QString folder; // where a file or folder dialog started
    };

    // Expect a message whose text contains `contains` and answer it.
    ScriptedDialogs &ExpectMessage(const QString &contains, MsgAnswer answer = MsgAnswer::Ok);
    ScriptedDialogs &ExpectInput(const QString &contains, const QString &typed);
    ScriptedDialogs &ExpectOpenFile(const QString &path);
    ScriptedDialogs &ExpectSaveFile(const QString &path);
    ScriptedDialogs &ExpectFolder(const QString &path);
    // The printer prints into this PDF file; an empty path cancels.
    ScriptedDialogs &ExpectPrinter(const QString &pdfPath);

    bool AllAnswered() const { return script_.empty(); }
    const std::vector<Asked> &asked() const { return asked_; }

    MsgAnswer Message(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;
    QString Input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString OpenFile(const QString &title, const QString &folder, const QString &filter) override;
    QString SaveFile(const QString &title, const QString &folder, const QString &filter) override;
    QString ChooseFolder(const QString &title, const QString &folder) override;
    bool ChoosePrinter(QPrinter &printer) override;

private:
    struct Step {
        Kind kind;
        QString contains;
        MsgAnswer answer = MsgAnswer::Ok;
        QString value;
    };
    const Step *Next(Kind kind, const QString &text, const QString &title, MsgButtons buttons);

    std::deque<Step> script_;
    Step current_;
    std::vector<Asked> asked_;
};

} // namespace kelvara::test
