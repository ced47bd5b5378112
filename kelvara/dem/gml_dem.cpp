/*
 * Turns one elevation GML stream into a grid of centimetre heights with its place on the map.
 * ReadDemGml makes a single pass over the XML, collecting the mesh code, extent, grid size and
 * start point in local variables while the point list is parsed piece by piece into a TupleSink.
 * Checks that need several elements together wait until the pass is over, and then the values are
 * copied into the grid. MeshCodeFootprint supplies the position as whole units, against which the
 * extent in the file is compared.
 */
#include "dem/gml_dem.h"

#include "common/numbers.h"
#include "common/message_language.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace kelvara {

namespace {

// Seconds of arc of the mesh sizes: a second-level mesh is 5' by 7.5', a third-level mesh a tenth of it.
constexpr int64_t kSheetHeight = 300 * kUnitsPerSecond;
// In units this is 9000 wide by 6000 high, so a third-level mesh of 900 by 600 is still a whole
// number.
constexpr int64_t kSheetWidth = 450 * kUnitsPerSecond;

// How far a corner of gml:Envelope may lie from the corner of its mesh code: a hundredth of a second.
constexpr double kCornerToleranceDegrees = 0.01 / 3600.0;

// Points between two calls of keepGoing; the count is looked at after a whole piece of text, so
// the real gap can be longer.
constexpr int kTuplesPerCheck = 16384;

// Accepts ASCII digits alone: QChar::isDigit would also pass full-width ones, for which Digit
// gives wrong numbers.
bool AllDigits(const QString &text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

// Needs a code that AllDigits has accepted and an index inside it.
int Digit(const QString &code, int i) { return code[i].unicode() - '0'; }

// State of the point list that outlives a single piece of text; error is set whenever TakeTuple
// returns false.
struct TupleSink {
    std::vector<int32_t> values; // in file order
    int64_t valid = 0;
    // Starts at the largest grid allowed and is lowered to columns * rows once gml:high is read.
    int64_t limit = kMaxDemPoints;
    QString error;
};

// Sea surface counts as no data too, whatever number follows it.
bool IsNoDataType(QStringView type)
{
    return type == QStringLiteral("データなし") || type == QStringLiteral("海水面");
}

// One "type,value" tuple.
bool TakeTuple(QStringView token, TupleSink &sink)
{
    const qsizetype comma = token.indexOf(QLatin1Char(','));
    const int64_t number = static_cast<int64_t>(sink.values.size()) + 1;
    // Refuses a missing comma (-1) as well as an empty kind (0).
    if (comma <= 0) {
        sink.error = Say(QStringLiteral("%1 番目の点「%2」が「種別,標高」の形ではありません"),
            QStringLiteral("point %1 \"%2\" is not of the form \"kind,elevation\"")).arg(number).arg(token.left(40).toString());
        return false;
    }
    bool ok = false;
    const double metres = token.mid(comma + 1).toDouble(&ok);
    // The bound keeps metres * 100 within ten million, which fits int32_t and cannot collide with
    // kDemNoData. It is tested before the kind, so a no-data tuple must carry a number as well.
    if (!ok || !std::isfinite(metres) || std::fabs(metres) > 100000.0) {
        sink.error = Say(QStringLiteral("%1 番目の点「%2」の標高が数ではありません"),
            QStringLiteral("the elevation of point %1 \"%2\" is not a number")).arg(number).arg(token.left(40).toString());
        return false;
    }
    if (static_cast<int64_t>(sink.values.size()) >= sink.limit) {
        sink.error = Say(QStringLiteral("点の数が格子の点の数 %1 を超えています"),
            QStringLiteral("there are more points than the %1 of the grid")).arg(sink.limit);
        return false;
    }
    // -9999. is how the files write "no value" besides the two no-data types.
    if (IsNoDataType(token.left(comma)) || metres <= -9999.0) {
        // A point without a value still takes its place, because position in the list decides the
        // grid cell.
        sink.values.push_back(kDemNoData);
    } else {
        sink.values.push_back(RoundHalfEven(metres * 100.0));
        ++sink.valid;
    }
    return true;
}

// Takes every whitespace-separated token of text but a last one that may go on in the next piece.
bool TakeTuples(QString &pending, bool final, TupleSink &sink)
{
    // With "a,1.2 b,3." and final false, the first tuple is taken and "b,3." stays in pending; a
    // next piece "4" completes it to "b,3.4". After the last piece final must be true, or a tuple
    // without trailing whitespace would be lost.
    qsizetype start = 0;
    const qsizetype size = pending.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && pending[i].isSpace()) ++i;
        start = i;
        while (i < size && !pending[i].isSpace()) ++i;
        // Nothing but whitespace was left.
        if (start == i) break;
        if (i == size && !final) break;
        if (!TakeTuple(QStringView(pending).mid(start, i - start), sink)) return false;
        start = i;
    }
    // Drops what was consumed, so pending carries at most one unfinished token into the next
    // piece.
    pending.remove(0, start);
    return true;
}

// Line breaks and repeated blanks between the numbers are fine, but there must be exactly two. The
// outputs may be overwritten even when the result is false.
bool ReadTwoNumbers(const QString &text, double &a, double &b)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (parts.size() != 2) return false;
    bool okA = false, okB = false;
    a = parts[0].toDouble(&okA);
    b = parts[1].toDouble(&okB);
    return okA && okB && std::isfinite(a) && std::isfinite(b);
}

bool ReadTwoIntegers(const QString &text, int64_t &a, int64_t &b)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (parts.size() != 2) return false;
    bool okA = false, okB = false;
    a = parts[0].toLongLong(&okA);
    b = parts[1].toLongLong(&okB);
    return okA && okB;
}

// Gives the whole match, "DEM5A" for a name containing "-DEM5A-", and an empty string when there
// is none.
QString KindFromName(const QString &name)
{
    static const QRegularExpression kind(QStringLiteral("DEM(5A|5B|5C|10A|10B)"));
    const QRegularExpressionMatch m = kind.match(name);
    return m.hasMatch() ? m.captured(0) : QString();
}

} // namespace

QString DemCancelledText() { return Say(QStringLiteral("取り消しました"),
            QStringLiteral("cancelled")); }

// Code 533945 gives south 53 * 2400 + 4 * 300 = 128400 seconds (35°40') and west 139 * 3600 + 5 *
// 450 = 502650 seconds (139°37'30"), both then times 20. When the result is false, f is left
// untouched.
bool MeshCodeFootprint(const QString &code, MeshFootprint &f)
{
    if ((code.size() != 6 && code.size() != 8) || !AllDigits(code)) return false;
    const int p = Digit(code, 0) * 10 + Digit(code, 1);
    const int q = Digit(code, 2) * 10 + Digit(code, 3);
    const int r = Digit(code, 4);
    const int c = Digit(code, 5);
    // Eight sheets of 300 by 450 seconds fill the 2400 by 3600 seconds of ppqq, so these digits
    // end at 7.
    if (r > 7 || c > 7) return false;
    // Second-level mesh ppqqrc: south edge p / 1.5 degrees + r * 5', west edge (q + 100) degrees + c * 7.5'.
    f.sheetCode = code.left(6);
    f.south = (int64_t(p) * 2400 + int64_t(r) * 300) * kUnitsPerSecond;
    f.west = ((int64_t(q) + 100) * 3600 + int64_t(c) * 450) * kUnitsPerSecond;
    f.height = kSheetHeight;
    f.width = kSheetWidth;
    if (code.size() == 8) {
        // Third-level mesh: a tenth of its sheet each way, row R counted from the south, column C from the west.
        const int row = Digit(code, 6);
        // Both digits run from 0 to 9, so the small mesh stays inside its sheet; 53394511 lies 600
        // units north and 900 east of the sheet's corner.
        const int column = Digit(code, 7);
        f.height = kSheetHeight / 10;
        f.width = kSheetWidth / 10;
        f.south += row * f.height;
        f.west += column * f.width;
    }
    return true;
}

// On failure the tile may be partly filled, so ok() has to be checked before using it.
DemTileRead ReadDemGml(QIODevice &device, const QString &name, const std::function<bool()> &keepGoing)
{
    DemTileRead result;
    DemTile &tile = result.tile;
    tile.name = name;
    tile.kind = KindFromName(name);

    QXmlStreamReader xml(&device);
    bool sawDem = false;
    bool sawGrid = false;
    bool sawLower = false, sawUpper = false;
    double lowerLat = 0, lowerLon = 0, upperLat = 0, upperLon = 0;
    // If gml:low and gml:startPoint are both absent, these zeros make the tuples begin at the
    // first grid point.
    int64_t lowX = 0, lowY = 0, highX = -1, highY = -1;
    int64_t startX = 0, startY = 0;
    TupleSink sink;
    bool sawTuples = false;

    const auto fail = [&result](const QString &reason) {
        result.error = reason;
        return result;
    };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token != QXmlStreamReader::StartElement) continue;
        // The local name without its prefix, so gml:low compares equal to "low".
        const QStringView element = xml.name();
        if (element == QLatin1String("DEM")) {
            sawDem = true;
        } else if (!sawDem) {
            // Skips everything ahead of the DEM element, so a timePosition up there is not taken
            // for the date of the data.
            continue;
        } else if (element == QLatin1String("mesh")) {
            tile.mesh = xml.readElementText().trimmed();
        } else if (element == QLatin1String("timePosition")) {
            const QString date = xml.readElementText().trimmed();
            // The first date that is not empty wins.
            if (tile.date.isEmpty()) tile.date = date;
        } else if (element == QLatin1String("lowerCorner")) {
            // Latitude comes first, then longitude.
            sawLower = ReadTwoNumbers(xml.readElementText(), lowerLat, lowerLon);
            if (!sawLower) return fail(Say(QStringLiteral("範囲 (gml:lowerCorner) が読めません"),
            QStringLiteral("the extent (gml:lowerCorner) cannot be read")));
        } else if (element == QLatin1String("upperCorner")) {
            sawUpper = ReadTwoNumbers(xml.readElementText(), upperLat, upperLon);
            if (!sawUpper) return fail(Say(QStringLiteral("範囲 (gml:upperCorner) が読めません"),
            QStringLiteral("the extent (gml:upperCorner) cannot be read")));
        } else if (element == QLatin1String("low")) {
            if (!ReadTwoIntegers(xml.readElementText(), lowX, lowY))
                return fail(Say(QStringLiteral("格子の範囲 (gml:low) が読めません"),
            QStringLiteral("the grid extent (gml:low) cannot be read")));
        } else if (element == QLatin1String("high")) {
            if (!ReadTwoIntegers(xml.readElementText(), highX, highY))
                return fail(Say(QStringLiteral("格子の範囲 (gml:high) が読めません"),
            QStringLiteral("the grid extent (gml:high) cannot be read")));
            sawGrid = true;
            // Both ends are inclusive: low 0 0 and high 224 149 make 225 by 150. The size uses the
            // gml:low read so far, so that has to come first.
            const int64_t columns = highX - lowX + 1;
            const int64_t rows = highY - lowY + 1;
            // Dividing instead of multiplying avoids overflow of the product, and rows < 1 is
            // ruled out before the division. What passes also fits the int fields.
            if (columns < 1 || rows < 1 || columns > kMaxDemPoints / rows)
                return fail(Say(QStringLiteral("格子の大きさ %1 × %2 は扱えません"),
            QStringLiteral("a grid of %1 × %2 cannot be handled")).arg(columns).arg(rows));
            tile.columns = static_cast<int>(columns);
            tile.rows = static_cast<int>(rows);
            sink.limit = columns * rows;
        } else if (element == QLatin1String("sequenceRule")) {
            // Has to be fetched before readElementText moves the reader past the start tag.
            const QString order = xml.attributes().value(QLatin1String("order")).toString();
            const QString rule = xml.readElementText().trimmed();
            // The final copy relies on rows running west to east from the north; a missing order
            // or rule is taken to mean just that.
            if ((!order.isEmpty() && order != QLatin1String("+x-y")) || (!rule.isEmpty() && rule != QLatin1String("Linear")))
                return fail(Say(QStringLiteral("点の並び「%1 %2」には対応していません"),
            QStringLiteral("the point order \"%1 %2\" is not supported")).arg(rule, order));
        } else if (element == QLatin1String("startPoint")) {
            if (!ReadTwoIntegers(xml.readElementText(), startX, startY))
                return fail(Say(QStringLiteral("最初の点 (gml:startPoint) が読めません"),
            QStringLiteral("the first point (gml:startPoint) cannot be read")));
        } else if (element == QLatin1String("tupleList")) {
            sawTuples = true;
            QString pending;
            int64_t nextCheck = kTuplesPerCheck;
            // Reads the list token by token, since readElementText would gather all of it into one
            // string.
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType inner = xml.readNext();
                if (inner == QXmlStreamReader::Characters) {
                    // A piece of text may end in the middle of a tuple, hence the buffer.
                    pending += xml.text();
                    if (!TakeTuples(pending, false, sink)) return fail(sink.error);
                    if (static_cast<int64_t>(sink.values.size()) >= nextCheck) {
                        nextCheck += kTuplesPerCheck;
                        if (keepGoing && !keepGoing()) return fail(DemCancelledText());
                    }
                } else if (inner == QXmlStreamReader::EndElement) {
                    // Child elements are refused below, so this can only be the end of tupleList
                    // itself.
                    break;
                } else if (inner == QXmlStreamReader::StartElement) {
                    return fail(Say(QStringLiteral("点の並び (gml:tupleList) の中に要素があります"),
            QStringLiteral("the point list (gml:tupleList) holds an element")));
                }
            }
            if (!TakeTuples(pending, true, sink)) return fail(sink.error);
        }
    }
    // Comes before the checks for missing elements, so that a truncated file is reported as broken
    // XML.
    if (xml.hasError()) {
        return fail(Say(QStringLiteral("XML として読めません（%1 行目）").arg(xml.lineNumber()),
                        QStringLiteral("it cannot be read as XML (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString())));
    }
    if (!sawDem || tile.mesh.isEmpty()) return fail(Say(QStringLiteral("基盤地図情報の標高データ (DEM) ではありません"),
            QStringLiteral("it is not survey elevation data (DEM)")));
    if (!MeshCodeFootprint(tile.mesh, tile.footprint))
        return fail(Say(QStringLiteral("メッシュコード「%1」が正しくありません"),
            QStringLiteral("the mesh code \"%1\" is wrong")).arg(tile.mesh));
    if (!sawLower || !sawUpper) return fail(Say(QStringLiteral("範囲 (gml:Envelope) がありません"),
            QStringLiteral("the extent (gml:Envelope) is missing")));
    const MeshFootprint &f = tile.footprint;
    // 72,000 units to a degree. The tolerance absorbs decimal rounding, such as 35.666666667 for
    // 35°40'.
    const double perDegree = 3600.0 * kUnitsPerSecond;
    if (std::fabs(lowerLat - f.south / perDegree) > kCornerToleranceDegrees ||
        std::fabs(lowerLon - f.west / perDegree) > kCornerToleranceDegrees ||
        std::fabs(upperLat - (f.south + f.height) / perDegree) > kCornerToleranceDegrees ||
        std::fabs(upperLon - (f.west + f.width) / perDegree) > kCornerToleranceDegrees) {
        return fail(Say(QStringLiteral("メッシュコード %1 と範囲 (gml:Envelope) が合いません"),
            QStringLiteral("the mesh code %1 does not match the extent (gml:Envelope)")).arg(tile.mesh));
    }
    if (!sawGrid) return fail(Say(QStringLiteral("格子の範囲 (gml:GridEnvelope) がありません"),
            QStringLiteral("the grid extent (gml:GridEnvelope) is missing")));
    if (!sawTuples) return fail(Say(QStringLiteral("点の並び (gml:tupleList) がありません"),
            QStringLiteral("the point list (gml:tupleList) is missing")));
    const int64_t columns = tile.columns;
    const int64_t rows = tile.rows;
    // The start point is given in the same numbering as gml:low, so it is made relative to it.
    const int64_t sx = startX - lowX;
    const int64_t sy = startY - lowY;
    if (sx < 0 || sy < 0 || sx >= columns || sy >= rows)
        return fail(Say(QStringLiteral("最初の点 (gml:startPoint) %1 %2 が格子の外です"),
            QStringLiteral("the first point (gml:startPoint) %1 %2 is outside the grid")).arg(startX).arg(startY));
    // The tuples fill the grid row by row from the start point; points before it and after the last tuple have no value.
    const int64_t first = sy * columns + sx;
    const int64_t count = static_cast<int64_t>(sink.values.size());
    // The sink's limit knows nothing of the start point. In a 225 by 150 grid starting at 0 1,
    // first is 225 and 33,525 points remain; more would make the copy run past the vector's end.
    if (first + count > columns * rows)
        return fail(Say(QStringLiteral("点の数 %1 が最初の点から格子の終わりまでの %2 点より多いです"),
            QStringLiteral("the %1 points are more than the %2 from the first point to the end of the grid")).arg(count).arg(columns * rows - first));
    // Prefilled, so points the tuples do not reach read as no data; an empty list gives a grid
    // without any heights.
    tile.centimetres.assign(static_cast<size_t>(columns * rows), kDemNoData);
    std::copy(sink.values.begin(), sink.values.end(), tile.centimetres.begin() + first);
    tile.tuples = count;
    tile.validPoints = sink.valid;
    return result;
}

} // namespace kelvara
