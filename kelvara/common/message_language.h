#pragma once
// The language of the program's messages. The window speaks Japanese. A batch command speaks the
// language of the system's locale: Japanese where it is Japanese, English elsewhere, and every
// message of one run in that one language.

#include <QString>

namespace kelvara {

enum class MessageLanguage { Japanese, English };

// Japanese until a batch command sets it.
MessageLanguage CurrentMessageLanguage();
void SetMessageLanguage(MessageLanguage language);

// Japanese when the first of LC_ALL, LC_MESSAGES and LANG that is set names a Japanese locale; on
// Windows, when the user's display language is Japanese.
MessageLanguage SystemMessageLanguage();

// The message in the current language.
QString Say(const QString &japanese, const QString &english);

} // namespace kelvara
