/*
 * Keeps one message language for the whole process and lets Say pick between two ready texts. The
 * system's language is only reported; it takes effect once passed to SetMessageLanguage.
 */
#include "common/message_language.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvara {

namespace {
MessageLanguage language = MessageLanguage::Japanese;
}

MessageLanguage CurrentMessageLanguage() { return language; }

void SetMessageLanguage(MessageLanguage chosen) { language = chosen; }

MessageLanguage SystemMessageLanguage()
{
#ifdef _WIN32
    // Windows keeps the user's language in its settings, not in the environment.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? MessageLanguage::Japanese : MessageLanguage::English;
#else
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        // A variable set to nothing counts as unset.
        if (value.isEmpty()) continue;
        // The first variable with a value decides alone: LC_ALL=C with LANG=ja_JP.UTF-8 gives
        // English.
        return value.startsWith("ja") ? MessageLanguage::Japanese : MessageLanguage::English;
    }
    return MessageLanguage::English;
#endif
}

QString Say(const QString &japanese, const QString &english)
{
    return language == MessageLanguage::Japanese ? japanese : english;
}

} // namespace kelvara
