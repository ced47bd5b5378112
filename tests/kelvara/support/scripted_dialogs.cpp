/*
 * Plays a scripted user. The Expect methods queue steps and return the object for chaining; each
 * dialog call goes through Next, which logs the question, takes the front step and compares it. A
 * mismatch or an empty queue fails the test but still returns, and the caller then falls back to a
 * refusing or empty answer so that the program under test can go on.
 */
#include "support/scripted_dialogs.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace kelvara::test {

namespace {
const char *KindName(ScriptedDialogs::Kind kind)
{
    switch (kind) {
    case ScriptedDialogs::Kind::Message: return "message";
    case ScriptedDialogs::Kind::Input: return "input box";
    case ScriptedDialogs::Kind::OpenFile: return "open-file dialog";
    case ScriptedDialogs::Kind::SaveFile: return "save-file dialog";
    case ScriptedDialogs::Kind::ChooseFolder: return "folder dialog";
    case ScriptedDialogs::Kind::ChoosePrinter: return "printer dialog";
    }
    return "?";
}
} // namespace

ScriptedDialogs &ScriptedDialogs::ExpectMessage(const QString &contains, MsgAnswer answer)
{
    script_.push_back({Kind::Message, contains, answer, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::ExpectInput(const QString &contains, const QString &typed)
{
    script_.push_back({Kind::Input, contains, MsgAnswer::Ok, typed});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::ExpectOpenFile(const QString &path)
{
    // The empty text matches any title, so only the kind of dialog and its place in the order are
    // checked.
    script_.push_back({Kind::OpenFile, {}, MsgAnswer::Ok, path});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::ExpectSaveFile(const QString &path)
{
    script_.push_back({Kind::SaveFile, {}, MsgAnswer::Ok, path});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::ExpectFolder(const QString &path)
{
    script_.push_back({Kind::ChooseFolder, {}, MsgAnswer::Ok, path});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::ExpectPrinter(const QString &pdfPath)
{
    script_.push_back({Kind::ChoosePrinter, {}, MsgAnswer::Ok, pdfPath});
    return *this;
}

const ScriptedDialogs::Step *ScriptedDialogs::Next(Kind kind, const QString &text, const QString &title,
                                                   MsgButtons buttons)
{
    // Logged before any check, so asked() also shows unexpected questions, and callers can add
    // details to asked_.back() afterwards.
    asked_.push_back({kind, text, title, buttons});
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(kind) << ": " << text.toStdString();
        return nullptr;
    }
    // Copied out because pop_front destroys the element. The returned pointer therefore holds only
    // until the next call of Next.
    current_ = script_.front();
    // The step is used up even when it does not match, so one wrong question also shifts what the
    // later ones are compared with.
    script_.pop_front();
    if (current_.kind != kind || !text.contains(current_.contains)) {
        ADD_FAILURE() << "expected " << KindName(current_.kind) << " containing \""
                      << current_.contains.toStdString() << "\", got " << KindName(kind) << ": "
                      << text.toStdString();
        return nullptr;
    }
    return &current_;
}

MsgAnswer ScriptedDialogs::Message(const QString &text, MsgButtons buttons, MsgIcon, const QString &title)
{
    const Step *step = Next(Kind::Message, text, title, buttons);
    // Taken for each message, failed or not, and stored on the entry Next has just added.
    asked_.back().clearOf = TakeClearOf();
    // After a failure the answer is one the buttons offer and the least committing: No for YesNo,
    // Cancel where there is a choice to cancel.
    if (step == nullptr) return buttons == MsgButtons::Ok ? MsgAnswer::Ok
                              : buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    return step->answer;
}

QString ScriptedDialogs::Input(const QString &prompt, const QString &title, const QString &)
{
    const Step *step = Next(Kind::Input, prompt, title, MsgButtons::OkCancel);
    // An unscripted prompt gets a null string, which compares equal to an empty one.
    return step ? step->value : QString();
}

QString ScriptedDialogs::OpenFile(const QString &title, const QString &folder, const QString &)
{
    const Step *step = Next(Kind::OpenFile, title, title, MsgButtons::OkCancel);
    asked_.back().folder = folder;
    return step ? step->value : QString();
}

QString ScriptedDialogs::SaveFile(const QString &title, const QString &folder, const QString &)
{
    const Step *step = Next(Kind::SaveFile, title, title, MsgButtons::OkCancel);
    asked_.back().folder = folder;
    return step ? step->value : QString();
}

QString ScriptedDialogs::ChooseFolder(const QString &title, const QString &folder)
{
    const Step *step = Next(Kind::ChooseFolder, title, title, MsgButtons::OkCancel);
    asked_.back().folder = folder;
    return step ? step->value : QString();
}

bool ScriptedDialogs::ChoosePrinter(QPrinter &printer)
{
    const Step *step = Next(Kind::ChoosePrinter, {}, {}, MsgButtons::OkCancel);
    // Returns before the printer is touched, so a cancelled dialog leaves its settings as they
    // were.
    if (step == nullptr || step->value.isEmpty()) return false;
    // Output goes to a PDF file, so no real printer is needed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(step->value);
    return true;
}

} // namespace kelvara::test
