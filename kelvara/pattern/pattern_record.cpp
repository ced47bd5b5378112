/*
 * Checks pattern names and converts a pattern record to and from its text. PatternRecordText and
 * ReadPatternRecord must agree on the order of the fields, since the text holds no field names.
 * The reader applies the same name check that saving uses, and it validates each number before
 * storing it. At the first bad field it gives up with a message that says which one is wrong.
 */
#include "pattern/pattern_record.h"

#include "common/message_language.h"

#include "common/field_reader.h"
#include "common/numbers.h"
#include "common/sjis_codec.h"

#include <cmath>

namespace kelvara {

namespace {
const QString kForbiddenInNames = QStringLiteral("\\/:*?\"<>|");

std::optional<int32_t> WholeNumber(const QString &field)
{
    bool ok = false;
    const qlonglong value = field.trimmed().toLongLong(&ok);
    // The number is parsed in 64 bits and then checked, so "3000000000" is refused instead of
    // wrapping round to a negative value. "12.5" already fails in the parse.
    if (!ok || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}
} // namespace

std::optional<int32_t> PatternRecord::elevationOf(Colour c) const
{
    // If two levels share a colour, the first one in the list wins.
    for (const PatternLevel &l : levels)
        if (l.colour == c) return l.elevation;
    return std::nullopt;
}

QString PatternNameProblem(const QString &name)
{
    for (QChar c : name) {
        // Control characters below 0x20 are refused too, among them CR and LF, which would split
        // the first line of the record.
        if (kForbiddenInNames.contains(c) || c.unicode() < 0x20)
            return Say(QStringLiteral("型紙名に次の文字は使えません。\r\n%1"),
                       QStringLiteral("A pattern name cannot hold these characters:\r\n%1"))
                .arg(QStringLiteral("\\ / : * ? \" < > |"));
    }
    // The record is a Shift-JIS file: a name it cannot hold would leave a pattern that never loads.
    if (const SjisEncoded encoded = EncodeSjis(name); !encoded.ok())
        return Say(QStringLiteral("型紙名に使えない文字があります。\r\n%1"),
                   QStringLiteral("The pattern name holds a character it cannot hold:\r\n%1"))
            .arg(encoded.error);
    return QString();
}

QString PatternRecordText(const PatternRecord &record)
{
    RecordWriter w;
    w.Text(record.name).EndRecord();
    // These five numbers are what the reader fetches with Take(5). A number added here or moved
    // needs the same change there.
    w.Number(record.levelCount())
        .Number(record.contourInterval)
        .Number(record.magnification)
        .Number(record.contoursShown ? 1 : 0)
        .Number(record.scaleDenominator)
        .EndRecord();
    for (const PatternLevel &l : record.levels) w.Number(l.colour).Number(l.elevation).EndRecord();
    return w.Result();
}

PatternRecordRead ReadPatternRecord(const QString &text)
{
    PatternRecordRead result;
    PatternRecord &r = result.record;
    FieldReader fields(text);
    // The returned copy still holds the fields read before the failure, so a caller must look at
    // ok() and not at whether the record seems filled.
    const auto fail = [&result](const QString &what) {
        result.error = Say(QStringLiteral("型紙データが壊れています（%1）。"), QStringLiteral("The pattern record is damaged (%1).")).arg(what);
        return result;
    };
    const std::optional<QString> name = fields.Next();
    if (!name) return fail(Say(QStringLiteral("型紙名がありません"), QStringLiteral("the pattern name is missing")));
    r.name = *name;
    if (!PatternNameProblem(r.name).isEmpty()) return fail(Say(QStringLiteral("型紙名に使えない文字があります"), QStringLiteral("the pattern name holds a character it cannot hold")));

    const QStringList head = fields.Take(5);
    if (head.size() < 5) return fail(Say(QStringLiteral("2行目の数が足りません"), QStringLiteral("the second line has too few numbers")));
    const std::optional<int32_t> count = WholeNumber(head[0]);
    // Zero levels is a valid record. The upper limit is checked here, before the count is used to
    // reserve memory and to drive the loop below.
    if (!count || *count < 0 || *count > PatternRecord::kMaxLevels)
        return fail(Say(QStringLiteral("段数は0から%1までです"), QStringLiteral("the number of levels is from 0 to %1")).arg(PatternRecord::kMaxLevels));
    const std::optional<int32_t> interval = WholeNumber(head[1]);
    if (!interval || *interval < 1) return fail(Say(QStringLiteral("等高線間隔が正しくありません"), QStringLiteral("the contour interval is wrong")));
    r.contourInterval = *interval;
    bool magnificationOk = false;
    const double magnification = head[2].trimmed().toDouble(&magnificationOk);
    if (!magnificationOk || !std::isfinite(magnification) || magnification < 0.5 || magnification > 100)
        return fail(Say(QStringLiteral("倍率が正しくありません"), QStringLiteral("the magnification is wrong")));
    r.magnification = RoundHalfEven(magnification);
    const std::optional<int32_t> contours = WholeNumber(head[3]);
    // Both 1 and -1 mean that contours are shown. Writing the record again always stores 1, so a
    // -1 does not survive a save.
    if (!contours || (*contours != 0 && *contours != 1 && *contours != -1))
        return fail(Say(QStringLiteral("等高線の有無が正しくありません"), QStringLiteral("the contour switch is wrong")));
    r.contoursShown = *contours != 0;
    const std::optional<int32_t> scale = WholeNumber(head[4]);
    if (!scale || *scale < 1) return fail(Say(QStringLiteral("縮尺が正しくありません"), QStringLiteral("the scale is wrong")));
    r.scaleDenominator = *scale;

    r.levels.reserve(static_cast<size_t>(*count));
    for (int k = 1; k <= *count; ++k) {
        const QStringList pair = fields.Take(2);
        if (pair.size() < 2) return fail(Say(QStringLiteral("%1段目がありません"), QStringLiteral("level %1 is missing")).arg(k));
        const std::optional<int32_t> colour = WholeNumber(pair[0]);
        const std::optional<int32_t> elevation = WholeNumber(pair[1]);
        // A colour must fit in 24 bits, 0 to 0xFFFFFF. The elevation may be any 32-bit number,
        // including a negative one for ground below sea level.
        if (!colour || *colour < 0 || *colour > 0xFFFFFF || !elevation)
            return fail(Say(QStringLiteral("%1段目の色か標高が正しくありません"), QStringLiteral("the colour or elevation of level %1 is wrong")).arg(k));
        r.levels.push_back({*colour, *elevation});
    }
    // Levels keep the order of the text and are not sorted here, so the text must already list
    // them by rising elevation. Fields after the last level are ignored.
    return result;
}

} // namespace kelvara
