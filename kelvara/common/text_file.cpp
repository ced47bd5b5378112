#include "common/text_file.h"

#include "common/sjis_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
QString WriteBytesAtomically(const QString &path, const QByteArray &bytes)
{
    // A file the user made read-only stays as it is, also for a user whom the system would let write.
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner))
        return FileErrorText(path, QStringLiteral("読み取り専用のファイルなので書き込みませんでした。"));
    QSaveFile file(path);
    // Unbuffered, so that a failed write reports its own reason rather than one found at commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return FileErrorText(path, file.errorString());
    // A short write carries no reason; writing the rest again makes the system say why.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return FileErrorText(path, reason);
        }
        written += n;
    }
    if (!file.commit()) return FileErrorText(path, file.errorString());
    return QString();
}
} // namespace

QString WriteSjisFileAtomically(const QString &path, const QString &text)
{
    const SjisEncoded encoded = EncodeSjis(text);
    if (!encoded.ok()) return FileErrorText(path, encoded.error);
    return WriteBytesAtomically(path, encoded.bytes);
}

void RemoveLeftoverTemporaries(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        const QString suffix = name.mid(prefix.size());
        bool plain = true;
        for (QChar c : suffix) plain = plain && c.isLetterOrNumber() && c.unicode() < 128;
        if (plain) QFile::remove(folder.filePath(name));
    }
}

QString CopyFileAtomically(const QString &source, const QString &target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) return FileErrorText(source, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return FileErrorText(source, file.errorString());
    return WriteBytesAtomically(target, bytes);
}

} // namespace kelvara
