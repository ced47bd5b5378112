#pragma once
// The program's one Shift-JIS (code page 932) codec. Every text file of the map program
// passes through here; nothing else converts between bytes and text.

#include <QByteArray>
#include <QString>

namespace kelvara {

struct SjisDecoded {
    QString text;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

struct SjisEncoded {
    QByteArray bytes;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Bytes that are not valid code page 932 give an error naming the byte offset; no
// replacement characters are ever produced, so a bad file cannot be silently rewritten.
SjisDecoded DecodeSjis(const QByteArray &bytes);

// A character that code page 932 cannot hold gives an error naming it; nothing is substituted.
SjisEncoded EncodeSjis(const QString &text);

} // namespace kelvara
