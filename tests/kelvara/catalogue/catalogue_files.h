#pragma once
// Catalogue and settings files for the tests: the sample catalogue and variants of it written
// into a temporary folder as the program would find them.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kelvara::files {

inline QString SamplePath(const QString &name)
{
    return QStringLiteral(KELVARA_SAMPLE_DATA "/") + name;
}

inline QString FixturePath(const QString &name)
{
    return QStringLiteral(KELVARA_FIXTURES "/catalogue/") + name;
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool PutFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace kelvara::files
