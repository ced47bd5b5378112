#include "common/message_language.h"

#include <QByteArray>
#include <QtGlobal>

namespace kelvara {

namespace {
MessageLanguage language = MessageLanguage::Japanese;
}

MessageLanguage CurrentMessageLanguage() { return language; }

void SetMessageLanguage(MessageLanguage chosen) { language = chosen; }

MessageLanguage SystemMessageLanguage()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (value.isEmpty()) continue;
        return value.startsWith("ja") ? MessageLanguage::Japanese : MessageLanguage::English;
    }
    return MessageLanguage::English;
}

QString Say(const QString &japanese, const QString &english)
{
    return language == MessageLanguage::Japanese ? japanese : english;
}

} // namespace kelvara
