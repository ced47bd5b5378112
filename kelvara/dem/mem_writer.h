#pragma once
// Writing a sheet in the layout of the survey agency's 50 m files (*.mem): a header record, then
// 200 data records of the sheet code, the record number and 200 five-character fields in tenths of
// a metre, north row first; Shift-JIS, CR LF.

#include <QByteArray>
#include <QString>
#include <vector>

namespace kelvara {

struct MemSheet {
    QString code;    // six digits
    QString name;    // the sheet's name; written as ten full-width characters
    int year = 0;    // survey, revision and digitising year
    QString comment; // ASCII, up to 80 characters
    std::vector<int32_t> tenths; // 200 x 200, row 1 first
};

// The file's bytes; the error is set (and nothing returned) for a code or grid that cannot be written.
QByteArray MemSheetBytes(const MemSheet &sheet, QString &error);

// The name field: ASCII turned full-width, cut or padded with U+3000 to ten characters.
QString MemNameField(const QString &name);

} // namespace kelvara
