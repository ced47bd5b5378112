#include "common/text_file.h"

#include "common/sjis_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvara {

QString FileErrorText(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral("\n") + reason;
}

TextFileRead ReadSjisFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QString(), FileErrorText(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {QString(), FileErrorText(path, file.errorString())};
    SjisDecoded decoded = DecodeSjis(bytes);
    if (!decoded.ok()) return {QString(), FileErrorText(path, decoded.error)};
    return {decoded.text, QString()};
}

namespace {
// The new content's own file beside the old one, under a name nothing else uses, so that what a
// killed save leaves behind can be found and removed.
QString PendingName(const QString &path)
{
    return path + QStringLiteral(".kelvara-new");
}

bool MoveOver(const QString &from, const QString &to)
{
#ifdef _WIN32
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}
} // namespace

QString ReplaceFileWithBytes(const QString &path, const QByteArray &bytes)
{
    // A file the user made read-only stays as it is, also for a user whom the system would let write.
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner))
        return FileErrorText(path, QStringLiteral("読み取り専用のファイルなので書き込みませんでした。"));
    const QString pending = PendingName(path);
    QFile file(pending);
    // Unbuffered, so that a failed write reports its own reason rather than one found at closing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileErrorText(path, file.errorString());
    // A short write carries no reason; writing the rest again makes the system say why.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.close();
            QFile::remove(pending);
            return FileErrorText(path, reason);
        }
        written += n;
    }
    const bool flushed = file.flush();
    file.close();
    if (!flushed || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        QFile::remove(pending);
        return FileErrorText(path, reason);
    }
    if (existing.exists()) QFile::setPermissions(pending, existing.permissions());
    if (!MoveOver(pending, path)) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(pending);
        return FileErrorText(path, reason);
    }
    return QString();
}

void RemoveLeftoverTemporaries(const QString &path)
{
    QFile::remove(PendingName(path));
}

QString WriteSjisFileAtomically(const QString &path, const QString &text)
{
    const SjisEncoded encoded = EncodeSjis(text);
    if (!encoded.ok()) return FileErrorText(path, encoded.error);
    return ReplaceFileWithBytes(path, encoded.bytes);
}


QString CopyFileAtomically(const QString &source, const QString &target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) return FileErrorText(source, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return FileErrorText(source, file.errorString());
    return ReplaceFileWithBytes(target, bytes);
}

} // namespace kelvara
