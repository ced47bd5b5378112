#pragma once
// Whole Shift-JIS text files. Failures come back as values carrying the file's path and the
// system's text for the error; nothing here shows a message.

#include <QString>
#include <QStringList>

namespace kelvara {

struct TextFileRead {
    QString text;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads and decodes the whole file.
TextFileRead ReadSjisFile(const QString &path);

// Encodes text and replaces the file whole (a read-only file is refused, and a replaced file keeps
// its permissions): the new content goes to a temporary file beside it
// that is renamed over the old one only when completely written, so a failure or a crash at
// any point leaves the old file as it was. Returns the error, empty on success.
QString WriteSjisFileAtomically(const QString &path, const QString &text);

// Replaces target whole with a copy of source's bytes, as WriteSjisFileAtomically replaces a file.
// Returns the error, empty on success.
QString CopyFileAtomically(const QString &source, const QString &target);

// Replaces the file whole: the bytes go to a file beside it that is moved over the old one only
// when completely written, so a failure or a crash at any point leaves the old file as it was. A
// read-only file is refused; a replaced file keeps its permissions. Returns the error, empty on success.
QString ReplaceFileWithBytes(const QString &path, const QByteArray &bytes);

// Files written together or not at all: each goes to a file of its own beside its target, and only
// when every one is written are they moved into place. What is not committed is removed when the
// set is discarded or destroyed, so a failure at any point leaves every folder as it was.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;
    ~StagedFiles();

    // Writes the bytes beside path (a read-only target is refused). Returns the error naming path.
    QString Write(const QString &path, const QByteArray &bytes);
    QString WriteSjis(const QString &path, const QString &text);
    // For a writer that opens its own file (the PDF printer): pendingPath is where it writes path's
    // content. Returns the error, empty on success.
    QString Reserve(const QString &path, QString &pendingPath);
    // Moves every file into place. Returns the error, empty on success.
    QString Commit();
    void Discard();

private:
    void Remember(const QString &path);
    QStringList targets_;
};

// Removes what a replacement of path killed half way left beside it.
void RemoveLeftoverTemporaries(const QString &path);

// "<path>" and the reason on the next line: the form of every file error of the program.
QString FileErrorText(const QString &path, const QString &reason);

// "<what>が見つかりません。" and the path: the message of every missing file the user chose or needs.
QString MissingFileText(const QString &what, const QString &path);

// The system's reason, in the locale's language, why path cannot be opened for reading; fallback
// when the system finds nothing wrong.
QString OpenFailureReason(const QString &path, const QString &fallback);

} // namespace kelvara
