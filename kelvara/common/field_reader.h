#pragma once
// Fields of the program's comma-separated text files. Reading is a stream of fields, not of
// lines: a record's fields may stand on one line or on several, and a quoted field may run
// across line ends. Writing puts one record per line, texts quoted, numbers bare, CR LF.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace kelvara {

class FieldReader {
public:
    explicit FieldReader(const QString &text) : text_(text) {}

    // The next field, or nothing at the end of the text. Blanks before a field are skipped; a
    // field that begins with a double quote runs to the next double quote (the quotes are not part
    // of the value, anything between the closing quote and the separator is dropped); any other
    // field runs to the next comma or line end. Empty lines between records are skipped.
    std::optional<QString> Next();

    // Up to count further fields; fewer when the text ends first.
    QStringList Take(int count);

    bool AtEnd();

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    void SkipBlanks();
    void SkipEmptyLines();

    QString text_;
    qsizetype pos_ = 0;
    bool afterComma_ = false; // an empty field can only follow a comma
};

class RecordWriter {
public:
    RecordWriter &Text(const QString &value);
    RecordWriter &Number(int32_t value);
    // Ends the record with CR LF.
    RecordWriter &EndRecord();

    const QString &Result() const { return out_; }

    // A text holding a double quote cannot be read back as one field; such a record is still
    // written (the quote would end the field) but HasUnreadableText() tells the caller.
    bool HasUnreadableText() const { return unreadable_; }

private:
    void Separate();

    QString out_;
    bool inRecord_ = false;
    bool unreadable_ = false;
};

} // namespace kelvara
