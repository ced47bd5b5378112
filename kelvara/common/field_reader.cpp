/*
 * Reads comma-separated text as one run of fields and writes records in the same form. The reader
 * keeps a position and a flag telling whether the last separator was a comma; together they decide
 * if a line end means an empty field or just a gap between records. The writer appends to one
 * string and puts the comma before each field but the first of a record.
 */
#include "common/field_reader.h"

namespace kelvara {

namespace {
constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';
constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
} // namespace

bool FieldReader::AtLineEnd() const
{
    return pos_ < text_.size() && (text_[pos_] == kCr || text_[pos_] == kLf);
}

void FieldReader::SkipLineEnd()
{
    // CR LF, a lone CR or a lone LF each end one line.
    if (pos_ < text_.size() && text_[pos_] == kCr) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == kLf) ++pos_;
}

void FieldReader::SkipBlanks()
{
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

void FieldReader::SkipEmptyLines()
{
    for (;;) {
        SkipBlanks();
        if (!AtLineEnd()) return;
        SkipLineEnd();
    }
}

bool FieldReader::AtEnd()
{
    // After a trailing comma one more field is due, even if no text is left.
    if (afterComma_) return false;
    SkipEmptyLines();
    return pos_ >= text_.size();
}

std::optional<QString> FieldReader::Next()
{
    // After a comma only blanks are skipped, so the line end in "a," closes an empty second field.
    // Skipping lines here would pull in the next record's first field instead.
    if (afterComma_) {
        SkipBlanks();
    } else {
        SkipEmptyLines();
        if (pos_ >= text_.size()) return std::nullopt;
    }
    afterComma_ = false;

    QString value;
    if (pos_ < text_.size() && text_[pos_] == kQuote) {
        const qsizetype start = pos_ + 1;
        qsizetype close = text_.indexOf(kQuote, start);
        // Without a closing quote the rest of the text becomes the value.
        if (close < 0) close = text_.size();
        value = text_.mid(start, close - start);
        pos_ = close < text_.size() ? close + 1 : close;
        while (pos_ < text_.size() && text_[pos_] != kComma && !AtLineEnd()) ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != kComma && !AtLineEnd()) ++pos_;
        value = text_.mid(start, pos_ - start);
    }

    if (pos_ < text_.size() && text_[pos_] == kComma) {
        ++pos_;
        afterComma_ = true;
    } else {
        // At the end of the text this moves nothing, and the next call returns no field.
        SkipLineEnd();
    }
    return value;
}

QStringList FieldReader::Take(int count)
{
    QStringList fields;
    for (int i = 0; i < count; ++i) {
        std::optional<QString> field = Next();
        // Running out is no error here; callers compare the size with the count they asked for.
        if (!field) break;
        fields.append(*field);
    }
    return fields;
}

void RecordWriter::Separate()
{
    if (inRecord_) out_ += kComma;
    inRecord_ = true;
}

RecordWriter &RecordWriter::Text(const QString &value)
{
    Separate();
    // The mark is never cleared, so one check after the last record covers them all.
    if (value.contains(kQuote)) unreadable_ = true;
    out_ += kQuote;
    out_ += value;
    out_ += kQuote;
    return *this;
}

RecordWriter &RecordWriter::Number(int32_t value)
{
    Separate();
    out_ += QString::number(value);
    return *this;
}

RecordWriter &RecordWriter::EndRecord()
{
    out_ += QStringLiteral("\r\n");
    inRecord_ = false;
    return *this;
}

} // namespace kelvara
