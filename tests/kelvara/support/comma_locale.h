#pragma once
// A locale whose decimal mark is a comma, for tests that must not depend on the locale. Where the
// system has not generated it, it is compiled once into a folder of its own and found through LOCPATH.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <clocale>
#include <cstdlib>

namespace kelvara::test {

inline constexpr char kCommaLocale[] = "de_DE.UTF-8";

// The LOCPATH under which kCommaLocale exists ("" when the system has it), or a null string when it
// cannot be had.
inline QString CommaLocalePath()
{
    static const QString path = [] {
        const char *before = std::setlocale(LC_NUMERIC, nullptr);
        const std::string saved = before ? before : "C";
        const bool system = std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr;
        std::setlocale(LC_NUMERIC, saved.c_str());
        if (system) return QStringLiteral("");
        const QString folder = QDir::temp().filePath(QStringLiteral("kelvara-test-locales"));
        QDir().mkpath(folder);
        if (!QDir(folder).exists(QLatin1String(kCommaLocale))) {
            const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
            if (localedef.isEmpty()) return QString();
            QProcess::execute(localedef, {"-i", "de_DE", "-f", "UTF-8", QDir(folder).filePath(QLatin1String(kCommaLocale))});
        }
        return QDir(folder).exists(QLatin1String(kCommaLocale)) ? folder : QString();
    }();
    return path;
}

// The environment of a program run under the comma locale.
inline QProcessEnvironment CommaEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QLatin1String(kCommaLocale));
    if (!CommaLocalePath().isEmpty()) env.insert(QStringLiteral("LOCPATH"), CommaLocalePath());
    return env;
}

// Switches this process's numbers to the comma locale until destroyed.
class CommaNumbers {
public:
    CommaNumbers()
    {
        if (!CommaLocalePath().isEmpty()) setenv("LOCPATH", CommaLocalePath().toLocal8Bit().constData(), 1);
        active = std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr;
    }
    ~CommaNumbers() { std::setlocale(LC_NUMERIC, "C"); }
    bool active = false;

private:
    CommaNumbers(const CommaNumbers &) = delete;
    CommaNumbers &operator=(const CommaNumbers &) = delete;
};

} // namespace kelvara::test
