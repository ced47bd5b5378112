/*
 * Runs the comma-separated reader and the matching writer on short in-memory texts. Next() is
 * called until it gives nothing and the collected fields are compared, so the end of a record
 * shows only as a step from one field to the next. Take() is checked for crossing that step, and
 * the writer for keeping texts quoted and numbers bare.
 */
#include "common/field_reader.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace field_reader_test {
namespace {

TEST(FieldReader, ReadsQuotedAndUnquotedFields)
{
    struct { const char *name; const char *text; QStringList fields; } cases[] = {
        {"quoted record", "\"533805\",\"富士山\",\"いる\"\r\n", {"533805", "富士山", "いる"}},
        {"unquoted record", "533805,富士山,いる\r\n", {"533805", "富士山", "いる"}},
        {"mixed, blanks before fields skipped", "  \"a\" ,  b,\t7\r\n", {"a", "b", "7"}},
        {"blanks after an unquoted field kept", " 533805 ,x\r\n", {"533805 ", "x"}},
        {"comma inside quotes", "\"a,b\",c\r\n", {"a,b", "c"}},
        {"quoted field across lines", "\"one\r\ntwo\",3\r\n", {"one\r\ntwo", "3"}},
        {"text after the closing quote dropped", "\"a\"xyz,b\r\n", {"a", "b"}},
        {"empty field between commas", "a,,c\r\n", {"a", "", "c"}},
        {"comma before the line end", "a,\r\nb\r\n", {"a", "", "b"}},
        {"fields on separate lines", "\"kash.exe\"\r\n\"C:\\map\"\r\n0\r\n\"Q\"\r\n", {"kash.exe", "C:\\map", "0", "Q"}},
        {"empty lines skipped", "\r\n\r\na\r\n\r\nb\r\n\r\n", {"a", "b"}},
        {"lone LF and lone CR", "a\nb\rc", {"a", "b", "c"}},
        {"no final line end", "a,b", {"a", "b"}},
        {"unterminated quote runs to the end", "a,\"b,c\r\nd", {"a", "b,c\r\nd"}},
        {"empty text", "", {}},
    };
    for (const auto &c : cases) {
        FieldReader reader(QString::fromUtf8(c.text));
        // An empty field comes back as an empty string in a filled optional, so "a,,c" gives three
        // fields and does not end the loop early.
        QStringList fields;
        while (std::optional<QString> field = reader.Next()) fields.append(*field);
        EXPECT_EQ(fields, c.fields) << c.name;
        EXPECT_TRUE(reader.AtEnd()) << c.name;
    }
}

TEST(FieldReader, TakeStopsAtTheEnd)
{
    FieldReader reader(QStringLiteral("a,b\r\nc,d,e\r\n"));
    // The first record has two fields, so the third is taken from the next one: a line end
    // separates fields just as a comma does.
    EXPECT_EQ(reader.Take(3), QStringList({"a", "b", "c"}));
    // Two fields are left, and the list comes back short rather than padded.
    EXPECT_EQ(reader.Take(3), QStringList({"d", "e"}));
    EXPECT_TRUE(reader.Take(3).isEmpty());
}

TEST(RecordWriter, QuotesTextsAndLeavesNumbersBare)
{
    RecordWriter writer;
    writer.Text(QStringLiteral("C:\\Program Files\\kash.exe")).Text(QStringLiteral("地図")).Number(0).Text("Q").EndRecord();
    writer.Number(-12).EndRecord();
    EXPECT_EQ(writer.Result(), QStringLiteral("\"C:\\Program Files\\kash.exe\",\"地図\",0,\"Q\"\r\n-12\r\n"));
    EXPECT_FALSE(writer.HasUnreadableText());
    // A quote inside a text closes the field for the reader, which would give back `say ` and drop
    // the rest. The writer takes the text all the same and raises the flag.
    writer.Text(QStringLiteral("say \"hi\"")).EndRecord();
    EXPECT_TRUE(writer.HasUnreadableText());
}

} // namespace
} // namespace field_reader_test
