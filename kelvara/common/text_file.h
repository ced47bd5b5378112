#pragma once
// Whole Shift-JIS text files. Failures come back as values carrying the file's path and the
// system's text for the error; nothing here shows a message.

#include <QString>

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

// Removes what a replacement of path killed half way left beside it.
void RemoveLeftoverTemporaries(const QString &path);

// "<path>" and the reason on the next line: the form of every file error of the program.
QString FileErrorText(const QString &path, const QString &reason);

} // namespace kelvara
