/*
 * Builds the bytes of a fixed-width sheet file from a code, a name and 200 by 200 heights.
 * MemSheetBytes checks the code and grid size, then joins one header record and the data records.
 * Columns are found by position, so each helper pads its value to a set width.
 */
#include "dem/mem_writer.h"

#include "canvas/mesh_grid.h"
#include "common/message_language.h"
#include "common/sjis_codec.h"
#include "dem/gml_dem.h"

#include <algorithm>

namespace kelvara {

namespace {

constexpr int kNameChars = 10;
// Ten full-width characters at two Shift-JIS bytes each.
constexpr int kNameBytes = 20;
constexpr int kCommentWidth = 80;

// DDDMMSS of a whole number of seconds.
QByteArray Dms(int64_t seconds)
{
    // 502650 seconds become 139, 37 and 30, written "1393730".
    const int64_t d = seconds / 3600;
    const int64_t m = seconds / 60 % 60;
    const int64_t s = seconds % 60;
    return QByteArray::number(d).rightJustified(3, '0') + QByteArray::number(m).rightJustified(2, '0') +
           QByteArray::number(s).rightJustified(2, '0');
}

// Padding does not shorten: a value outside -9999 to 99999 would push the later fields out of
// place.
QByteArray Field5(int32_t value) { return QByteArray::number(value).rightJustified(5, ' '); }

} // namespace

QString MemNameField(const QString &name)
{
    QString field;
    for (const QChar c : name) {
        if (field.size() == kNameChars) break;
        const ushort u = c.unicode();
        // The offset below would turn a blank into U+FF00, so it is mapped separately; "A" (0x41)
        // becomes U+FF21.
        if (u == ' ') field += QChar(0x3000);
        else if (u > 0x20 && u < 0x7f) field += QChar(u + 0xfee0);
        else field += c;
    }
    while (field.size() < kNameChars) field += QChar(0x3000);
    return field;
}

QByteArray MemSheetBytes(const MemSheet &sheet, QString &error)
{
    MeshFootprint f;
    // MeshCodeFootprint accepts eight digits too, hence the length test.
    if (sheet.code.size() != 6 || !MeshCodeFootprint(sheet.code, f)) {
        error = Say(QStringLiteral("図葉コード「%1」が正しくありません"),
            QStringLiteral("the sheet code \"%1\" is wrong")).arg(sheet.code);
        return {};
    }
    if (sheet.tenths.size() != static_cast<size_t>(kMeshSize * kMeshSize)) {
        error = Say(QStringLiteral("格子が 200 × 200 ではありません"),
            QStringLiteral("the grid is not 200 × 200"));
        return {};
    }
    SjisEncoded name = EncodeSjis(MemNameField(sheet.name));
    // A name that cannot be encoded or is too long gives way to the code in full-width digits.
    if (!name.ok() || name.bytes.size() > kNameBytes) name = EncodeSjis(MemNameField(sheet.code));
    const QByteArray code = sheet.code.toLatin1();
    // Clamped so the field stays four characters wide.
    const QByteArray year = QByteArray::number(std::clamp(sheet.year, 0, 9999)).rightJustified(4, '0');
    QByteArray header = code + "25000" + year + year + year + "200" + "200";
    header += Dms(f.south / kUnitsPerSecond) + Dms(f.west / kUnitsPerSecond) +
              Dms((f.south + f.height) / kUnitsPerSecond) + Dms((f.west + f.width) / kUnitsPerSecond);
    header += "1" + name.bytes.leftJustified(kNameBytes, ' ') + "0" + QByteArray(63, ' ') + "200";
    header += sheet.comment.toLatin1().left(kCommentWidth).leftJustified(kCommentWidth, ' ');
    header += QByteArray(kMeshSize, '1');

    QByteArray bytes;
    // Each data record is 9 + 1000 characters plus CR LF.
    bytes.reserve(header.size() + 2 + kMeshSize * (9 + 5 * kMeshSize + 2));
    bytes += header + "\r\n";
    for (int row = 1; row <= kMeshSize; ++row) {
        bytes += code + QByteArray::number(row).rightJustified(3, '0');
        const int32_t *values = sheet.tenths.data() + (row - 1) * kMeshSize;
        for (int column = 0; column < kMeshSize; ++column) bytes += Field5(values[column]);
        bytes += "\r\n";
    }
    // Clears any message left in the caller's string.
    error.clear();
    return bytes;
}

} // namespace kelvara
