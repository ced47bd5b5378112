#include "common/text_file.h"

#include "common/sjis_codec.h"

#include <QDir>
#include <QFile>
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

QString CopyFileAtomically(const QString &source, const QString &target)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) return FileErrorText(source, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return FileErrorText(source, file.errorString());
    return WriteBytesAtomically(target, bytes);
}

} // namespace kelvara
