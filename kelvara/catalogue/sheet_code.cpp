/*
 * Does the arithmetic on six-digit sheet codes: checks them, derives a southern latitude and finds
 * the eight codes around a centre. Neighbours are first computed as if the code were a plain
 * number, then corrected where a row or column would leave 0-7. Results go back to text at the
 * end, in NeighbourCell order.
 */
#include "catalogue/sheet_code.h"

#include "common/numbers.h"

namespace kelvara {

bool IsSixDigits(const QString &code)
{
    if (code.size() != 6) return false;
    for (QChar c : code) {
        // The comparison admits ASCII digits only; QChar::isDigit would also accept full-width
        // ones.
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

namespace {

int Digits(const QString &code, int from, int count)
{
    return code.mid(from, count).toInt();
}

int MakeCode(int latitudeBand, int longitudeBand, int row, int column)
{
    return latitudeBand * 10000 + longitudeBand * 100 + row * 10 + column;
}

QString CodeText(int code)
{
    // Padding keeps leading zeros, so 7 becomes "000007". Negative numbers, which arise around a
    // centre of 0, are printed as they are.
    if (code >= 0 && code <= 999999) return QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'));
    return QString::number(code);
}

} // namespace

std::optional<double> SheetSouthLatitude(const QString &code)
{
    const QString c = code.trimmed();
    if (!IsSixDigits(c) || Digits(c, 4, 1) > 7) return std::nullopt;
    // For "533945" this is 53 / 1.5 = 35.333 plus 4 * 5 / 60 = 0.333, so about 35.667 degrees.
    return Digits(c, 0, 2) / 1.5 + Digits(c, 4, 1) * 5.0 / 60;
}

std::array<QString, kCellCount> NeighbourCodes(const QString &centreCode)
{
    const QString centre = centreCode.trimmed();
    std::array<int, kCellCount> n{};
    const int c0 = IsSixDigits(centre) ? centre.toInt() : LeadingInteger(centre.toStdString());

    n[kCentre] = c0;
    n[kUp] = c0 + 10;
    n[kUpperLeft] = n[kUp] - 1;
    n[kUpperRight] = n[kUp] + 1;
    n[kLeft] = c0 - 1;
    n[kRight] = c0 + 1;
    n[kDown] = c0 - 10;
    n[kLowerLeft] = n[kDown] - 1;
    n[kLowerRight] = n[kDown] + 1;

    if (IsSixDigits(centre)) {
        const int lat = Digits(centre, 0, 2);
        const int lon = Digits(centre, 2, 2);
        const int row = Digits(centre, 4, 1);
        const int col = Digits(centre, 5, 1);
        // Later repairs overwrite earlier ones; the corner steps settle the diagonal cells.
        if (row == 7) {
            // From 533975 the plain sum gives 533985, whose row 8 does not exist; the next band's
            // row 0 gives 543905. The two upper diagonals follow from the corrected cell.
            n[kUp] = MakeCode(lat + 1, lon, 0, col);
            n[kUpperLeft] = n[kUp] - 1;
            n[kUpperRight] = n[kUp] + 1;
        }
        if (row == 0) {
            n[kDown] = MakeCode(lat - 1, lon, 7, col);
            n[kLowerLeft] = n[kDown] - 1;
            n[kLowerRight] = n[kDown] + 1;
        }
        if (col == 7) {
            n[kRight] = MakeCode(lat, lon + 1, row, 0);
            n[kLowerRight] = n[kRight] - 10;
            n[kUpperRight] = n[kRight] + 10;
        }
        if (col == 0) {
            n[kLeft] = MakeCode(lat, lon - 1, row, 7);
            n[kLowerLeft] = n[kLeft] - 10;
            n[kUpperLeft] = n[kLeft] + 10;
        }
        // At 533970 the column step has just set the upper left to 533877 + 10 = 533887, again a
        // row 8. Both bands change here, giving 543807, so these four lines must come last.
        if (row == 7 && col == 0) n[kUpperLeft] = MakeCode(lat + 1, lon - 1, 0, 7);
        if (row == 7 && col == 7) n[kUpperRight] = MakeCode(lat + 1, lon + 1, 0, 0);
        if (row == 0 && col == 0) n[kLowerLeft] = MakeCode(lat - 1, lon - 1, 7, 7);
        if (row == 0 && col == 7) n[kLowerRight] = MakeCode(lat - 1, lon + 1, 7, 0);
    }

    std::array<QString, kCellCount> codes;
    for (int i = 0; i < kCellCount; ++i) codes[i] = CodeText(n[i]);
    return codes;
}

QString CodeOfFileName(const QString &fileName)
{
    QString compact = fileName;
    // Blanks go before the cut, so they do not use up any of the six characters.
    compact.remove(u' ');
    return compact.left(6);
}

} // namespace kelvara
