/*
 * Checks the conversion between Unicode text and Shift-JIS bytes in both directions. Good texts
 * must give exact bytes and return unchanged; bad input must give an error that says where or
 * what, and no partial text from decoding.
 */
#include "common/sjis_codec.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace sjis_codec_test {
namespace {

TEST(SjisCodec, RoundTripsTheProgramsTexts)
{
    struct { const char *utf8; QByteArray sjis; } cases[] = {
        {"富士山", QByteArray("\x95\x78\x8e\x6d\x8e\x52")},
        {"いる", QByteArray("\x82\xa2\x82\xe9")},
        {"ｶｼﾐｰﾙ", QByteArray("\xb6\xbc\xd0\xb0\xd9")},
        {"C:\\Data\\5338~", QByteArray("C:\\Data\\5338~")},
        {"\"533805\",\"x\"\r\n", QByteArray("\"533805\",\"x\"\r\n")},
        {"～", QByteArray("\x81\x60")},
        {"表ソ\"", QByteArray("\x95\x5c\x83\x5c\"")}, // trail bytes that look like a backslash
        {"", QByteArray()},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        const SjisEncoded encoded = EncodeSjis(text);
        // Asserted before the bytes are compared: the empty text gives empty bytes too, so only
        // ok() tells success from failure.
        ASSERT_TRUE(encoded.ok()) << c.utf8 << ": " << encoded.error.toStdString();
        EXPECT_EQ(encoded.bytes, c.sjis) << c.utf8;
        // Decodes the expected bytes, not the encoder's result, so that two matching mistakes
        // cannot hide each other.
        const SjisDecoded decoded = DecodeSjis(c.sjis);
        ASSERT_TRUE(decoded.ok()) << c.utf8 << ": " << decoded.error.toStdString();
        EXPECT_EQ(decoded.text, text) << c.utf8;
    }
}

TEST(SjisCodec, RefusesWhatItCannotConvert)
{
    // Positions count from 1 and name the byte where the bad character begins: in x 82 20 the
    // trail byte is wrong, but the error says 2, the lead byte.
    struct { const char *name; QByteArray bytes; const char *where; } undecodable[] = {
        {"byte never used", QByteArray("ab\x80", 3), "3"},
        {"lead byte cut off at the end", QByteArray("\x95\x78\x8e", 3), "3"},
        {"bad trail byte", QByteArray("x\x82\x20", 3), "2"},
    };
    for (const auto &c : undecodable) {
        const SjisDecoded decoded = DecodeSjis(c.bytes);
        EXPECT_FALSE(decoded.ok()) << c.name;
        EXPECT_TRUE(decoded.text.isEmpty()) << c.name;
        EXPECT_TRUE(decoded.error.contains(QString::fromLatin1(c.where))) << c.name << ": " << decoded.error.toStdString();
    }

    // This character takes two UTF-16 units in a QString, and the error must show both together to
    // be readable.
    const SjisEncoded emoji = EncodeSjis(QStringLiteral("山🗻"));
    EXPECT_FALSE(emoji.ok());
    EXPECT_TRUE(emoji.error.contains(QStringLiteral("🗻"))) << emoji.error.toStdString();
    const SjisEncoded accent = EncodeSjis(QStringLiteral("café"));
    EXPECT_FALSE(accent.ok());
    EXPECT_TRUE(accent.error.contains(QStringLiteral("é"))) << accent.error.toStdString();
}

} // namespace
} // namespace sjis_codec_test
