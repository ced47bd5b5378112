/*
 * Reads whole CP932 files and replaces files by way of a pending file beside the target. A
 * replacement has two steps, writing the pending file and moving it over the target; the
 * single-file functions run them back to back, while the staged set writes all its files first and
 * moves them at its commit. The pending name is derived from the target's path alone, so any step
 * can find it again without shared state. Errors come back as text, and an empty string means
 * success.
 */
#include "common/text_file.h"

#include "common/message_language.h"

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

QString MissingFileText(const QString &what, const QString &path)
{
    // Both values go in with one arg call, so a "%2" that happens to be in the first is not taken
    // for a placeholder.
    return Say(QStringLiteral("%1が見つかりません。\r\n%2"), QStringLiteral("%1 not found:\r\n%2"))
        .arg(what, QDir::toNativeSeparators(path));
}

QString OpenFailureReason(const QString &path, const QString &fallback)
{
    // The toolkit names the common failures in English under any locale; the system speaks the user's language.
    errno = 0;
#ifdef _WIN32
    std::FILE *file = _wfopen(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), L"rb");
#else
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
#endif
    // Taken before fclose, which may change errno itself. When this second attempt opens the file
    // after all, the caller's fallback is used.
    const int error = errno;
    if (file != nullptr) std::fclose(file);
    return file == nullptr && error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : fallback;
}

TextFileRead ReadSjisFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QString(), FileErrorText(path, OpenFailureReason(path, file.errorString()))};
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so without this check a partly read file would
    // pass for a whole one.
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
    // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever the target exists; rename on
    // the other systems replaces it by itself.
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}
} // namespace

namespace {

QString ReadOnlyText()
{
    return Say(QStringLiteral("読み取り専用のファイルなので書き込みませんでした。"),
               QStringLiteral("The file is read-only, so it was not written."));
}

// A file the user made read-only stays as it is, also for a user whom the system would let write.
bool ReadOnlyFile(const QFileInfo &existing)
{
    return existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner);
}

// Writes the bytes to path's pending file; the error names path.
QString WritePending(const QString &path, const QByteArray &bytes)
{
    const QFileInfo existing(path);
    if (ReadOnlyFile(existing)) return FileErrorText(path, ReadOnlyText());
    const QString pending = PendingName(path);
    QFile file(pending);
    // Unbuffered, so that a failed write reports its own reason rather than one found at closing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileErrorText(path, file.errorString());
    // A short write carries no reason; writing the rest again makes the system say why.
    qsizetype written = 0;
    // Goes on from where the last write stopped: if 6000 of 10000 bytes were taken, the next call
    // offers the remaining 4000. Empty content skips the loop and leaves an empty pending file.
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            // The reason is fetched before the file is closed and removed, since closing may
            // change the error.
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
    // The pending file is about to become the target, so it takes over the old file's permissions
    // here, after its content is complete.
    if (existing.exists()) QFile::setPermissions(pending, existing.permissions());
    return QString();
}

// Moves path's pending file over path; the error names path.
QString CommitPending(const QString &path)
{
    const QString pending = PendingName(path);
    // A failed move drops the pending file; the target has not been touched.
    if (!MoveOver(pending, path)) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(pending);
        return FileErrorText(path, reason);
    }
    return QString();
}

} // namespace

QString ReplaceFileWithBytes(const QString &path, const QByteArray &bytes)
{
    if (QString error = WritePending(path, bytes); !error.isEmpty()) return error;
    return CommitPending(path);
}

StagedFiles::~StagedFiles()
{
    // After a commit the list is empty, so this removes nothing.
    Discard();
}

QString StagedFiles::Write(const QString &path, const QByteArray &bytes)
{
    QString error = WritePending(path, bytes);
    // Remembered only once it is written; a path whose write failed does not join the set through
    // this call.
    if (error.isEmpty()) Remember(path);
    return error;
}

QString StagedFiles::WriteSjis(const QString &path, const QString &text)
{
    const SjisEncoded encoded = EncodeSjis(text);
    if (!encoded.ok()) return FileErrorText(path, encoded.error);
    return Write(path, encoded.bytes);
}

QString StagedFiles::Reserve(const QString &path, QString &pendingPath)
{
    // An outside writer does not pass through WritePending, so the read-only check is made here.
    // On refusal pendingPath is left unchanged.
    if (ReadOnlyFile(QFileInfo(path))) return FileErrorText(path, ReadOnlyText());
    // Remembered before anything is written, so that Discard also removes a file its writer left
    // half done.
    Remember(path);
    pendingPath = PendingName(path);
    return QString();
}

void StagedFiles::Remember(const QString &path)
{
    // A path staged twice must be listed once: with two entries Commit would move the file for the
    // first, find none for the second and report it as not written.
    if (!targets_.contains(path)) targets_ << path;
}

QString StagedFiles::Commit()
{
    QString error;
    // Moves the files in the order they were staged. From the first error on, the remaining
    // pending files are removed instead of moved.
    for (const QString &path : std::as_const(targets_)) {
        if (error.isEmpty()) {
            const QFileInfo pending(PendingName(path));
            // Catches a reserved path whose writer produced no file.
            if (!pending.isFile()) {
                error = FileErrorText(path, Say(QStringLiteral("書き込まれていません。"), QStringLiteral("It was not written.")));
                continue;
            }
            const QFileInfo existing(path);
            // Files from Write already carry these permissions; a reserved file was made by
            // someone else and gets them here.
            if (existing.exists()) QFile::setPermissions(PendingName(path), existing.permissions());
            error = CommitPending(path);
        } else {
            QFile::remove(PendingName(path));
        }
    }
    targets_.clear();
    return error;
}

void StagedFiles::Discard()
{
    for (const QString &path : std::as_const(targets_)) QFile::remove(PendingName(path));
    targets_.clear();
}

void RemoveLeftoverTemporaries(const QString &path)
{
    // Not to be called while a StagedFiles still holds this path, as it would remove the staged
    // content. When there is no such file, nothing happens.
    QFile::remove(PendingName(path));
}

QString WriteSjisFileAtomically(const QString &path, const QString &text)
{
    // Encoding comes first, so text that does not fit the code page fails before the disk is
    // touched.
    const SjisEncoded encoded = EncodeSjis(text);
    if (!encoded.ok()) return FileErrorText(path, encoded.error);
    return ReplaceFileWithBytes(path, encoded.bytes);
}


QString CopyFileAtomically(const QString &source, const QString &target)
{
    QFile file(source);
    // Errors in reading name the source; those in writing come from ReplaceFileWithBytes and name
    // the target.
    if (!file.open(QIODevice::ReadOnly)) return FileErrorText(source, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return FileErrorText(source, file.errorString());
    return ReplaceFileWithBytes(target, bytes);
}

} // namespace kelvara
