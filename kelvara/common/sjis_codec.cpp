/*
 * Converts between CP932 bytes and QString, with one implementation on the Win32 conversion calls
 * and another on iconv. Both follow the same contract: the whole input converts, or the result
 * carries an error text and no content. When the bulk conversion fails, each side works out where,
 * so that the message can name a byte position or a character. The two message builders at the top
 * are shared by both, which keeps the wording the same on each platform.
 */
#include "common/sjis_codec.h"

#include "common/message_language.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace kelvara {

namespace {

QString UndecodableText(qsizetype offset)
{
    // A negative offset means that the bulk conversion failed but the search character by
    // character found no culprit, so no position is given.
    if (offset < 0)
        return Say(QStringLiteral("Shift-JIS として読めないバイトがあります。"), QStringLiteral("It holds bytes that are not Shift-JIS."));
    // Offsets count from 0 and the message counts from 1: offset 3 is reported as byte 4.
    return Say(QStringLiteral("Shift-JIS として読めないバイトがあります（%1 バイト目）。"),
               QStringLiteral("It holds bytes that are not Shift-JIS (byte %1)."))
        .arg(offset + 1);
}

QString UnencodableText(const QString &character)
{
    return Say(QStringLiteral("「%1」は Shift-JIS で書けない文字です。"), QStringLiteral("\"%1\" cannot be written in Shift-JIS."))
        .arg(character);
}

} // namespace

#ifdef _WIN32

namespace {

bool Decodes(const char *bytes, int size)
{
    // With no output buffer the call only measures; MB_ERR_INVALID_CHARS makes it return 0 on a
    // bad sequence instead of putting in a replacement character.
    return MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0) > 0;
}

int CharacterLength(unsigned char lead)
{
    // Lead bytes of two-byte characters lie in 0x81-0x9f and 0xe0-0xfc. 0x82 gives 2; 0x41 and the
    // half-width katakana 0xb1 give 1.
    return (lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc) ? 2 : 1;
}

// Windows maps these bytes to control or private characters; no Shift-JIS text holds them, and
// iconv refuses them, so they are refused here too.
bool UnusedByte(unsigned char byte)
{
    // Ask this of a character's first byte only: 0x80 and 0xa0 are valid as second bytes.
    return byte == 0x80 || byte == 0xa0 || byte >= 0xfd;
}

// The offset of the first character that does not decode, as iconv names it; -1 when none does.
qsizetype FirstUndecodable(const QByteArray &bytes, bool askWindows)
{
    // Steps by whole characters, so a second byte is not mistaken for a first one. For 41 82 a0 80
    // it visits offsets 0, 1 and 3 and returns 3. A two-byte lead at the very end, with nothing
    // after it, is reported at its own offset.
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const int length = CharacterLength(lead);
        if (UnusedByte(lead) || i + length > bytes.size()) return i;
        if (askWindows && !Decodes(bytes.constData() + i, length)) return i;
        i += length;
    }
    return -1;
}

} // namespace

SjisDecoded DecodeSjis(const QByteArray &bytes)
{
    if (bytes.isEmpty()) return {};
    // The first scan does without Windows and catches the bytes that Windows would accept but
    // iconv refuses. The slower scan, with a call per character, runs only after the bulk
    // conversion has failed.
    const qsizetype unused = FirstUndecodable(bytes, false);
    if (unused >= 0) return {QString(), UndecodableText(unused)};
    const int size = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(), size, nullptr, 0);
    if (wide <= 0) return {QString(), UndecodableText(FirstUndecodable(bytes, true))};
    std::wstring buffer(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(), size, buffer.data(), wide);
    return {QString::fromWCharArray(buffer.data(), wide), QString()};
}

namespace {

bool FitsCodePage932(const std::wstring &wide)
{
    // WC_NO_BEST_FIT_CHARS keeps Windows from writing a look-alike for a character the code page
    // lacks. The default character is used instead, and usedDefault reveals it.
    BOOL usedDefault = FALSE;
    const int needed = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, &usedDefault);
    return needed > 0 && !usedDefault;
}

} // namespace

SjisEncoded EncodeSjis(const QString &text)
{
    if (text.isEmpty()) return {};
    const std::wstring wide = text.toStdWString();
    if (!FitsCodePage932(wide)) {
        // The bulk check says only that something does not fit, so each character is tried alone
        // to find which. A surrogate pair is tested as one character; a high surrogate at the end
        // of the text counts as one unit.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            if (!FitsCodePage932(character.toStdWString())) return {QByteArray(), UnencodableText(character)};
            i += length;
        }
        return {QByteArray(), UnencodableText(text)};
    }
    const int size = static_cast<int>(wide.size());
    const int needed = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(needed, '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), needed, nullptr, nullptr);
    return {bytes, QString()};
}

#else

namespace {

// Converts all of input or stops at the first sequence iconv rejects; returns the offset of
// that sequence in input, -1 when everything converted, kNoConverter when iconv lacks code page 932.
constexpr qsizetype kNoConverter = -2;

qsizetype Convert(const char *to, const char *from, const QByteArray &input, QByteArray *output)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return kNoConverter;
    output->clear();
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    QByteArray chunk(4096, '\0');
    qsizetype failedAt = -1;
    // Each pass fills at most one 4096-byte chunk. E2BIG only means that the chunk is full, so
    // 10000 bytes of ASCII take three passes: 4096, 4096 and 1808.
    while (inLeft > 0) {
        char *out = chunk.data();
        size_t outLeft = static_cast<size_t>(chunk.size());
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output->append(chunk.constData(), chunk.size() - static_cast<qsizetype>(outLeft));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            // iconv leaves the input pointer at the start of the sequence it rejected, so the
            // distance from the beginning is the offset. An incomplete sequence at the end stops
            // here too.
            failedAt = in - input.constData();
            break;
        }
    }
    if (failedAt < 0) {
        // Flush any pending shift state (none for these encodings, but the call is cheap).
        char *out = chunk.data();
        size_t outLeft = static_cast<size_t>(chunk.size());
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        output->append(chunk.constData(), chunk.size() - static_cast<qsizetype>(outLeft));
    }
    iconv_close(cd);
    return failedAt;
}

QString NoConverterText()
{
    return Say(QStringLiteral("この環境では Shift-JIS (CP932) の変換が使えません。"),
               QStringLiteral("This system cannot convert Shift-JIS (CP932)."));
}

} // namespace

SjisDecoded DecodeSjis(const QByteArray &bytes)
{
    QByteArray utf8;
    const qsizetype failedAt = Convert("UTF-8", "CP932", bytes, &utf8);
    // This test has to stand by itself: kNoConverter is negative, so the check for failedAt >= 0
    // would let it pass as success.
    if (failedAt == kNoConverter) return {QString(), NoConverterText()};
    if (failedAt >= 0) return {QString(), UndecodableText(failedAt)};
    return {QString::fromUtf8(utf8), QString()};
}

SjisEncoded EncodeSjis(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray bytes;
    const qsizetype failedAt = Convert("CP932", "UTF-8", utf8, &bytes);
    if (failedAt == kNoConverter) return {QByteArray(), NoConverterText()};
    if (failedAt >= 0) {
        // iconv counted UTF-8 bytes, while QString counts UTF-16 units. Decoding the part before
        // the failure gives the index: for "あ😀" the failure is at byte 3, the prefix decodes to
        // one unit, and the two units from index 1 are named.
        const qsizetype index = QString::fromUtf8(utf8.left(failedAt)).size();
        const qsizetype length = index + 1 < text.size() && text.at(index).isHighSurrogate() ? 2 : 1;
        return {QByteArray(), UnencodableText(text.mid(index, length))};
    }
    return {bytes, QString()};
}

#endif

} // namespace kelvara
