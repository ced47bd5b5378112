#pragma once
// The whole-file targets read what libFuzzer gives them from a real file, as the program does.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <unistd.h>

namespace fuzz {

// A file of this process's own, filled with the input.
inline QString FileWith(const uint8_t *data, size_t size, const char *name)
{
    static const QString folder = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/kelvara-fuzz-%1").arg(getpid());
        QDir().mkpath(path);
        return path + QLatin1Char('/');
    }();
    const QString path = folder + QString::fromLatin1(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

} // namespace fuzz
