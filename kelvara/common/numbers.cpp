/*
 * Converts between numbers and text, and from reals to 32-bit integers, without depending on the
 * locale. Parsing reads as much of the front of a text as forms a number and yields 0 when there
 * is none. Formatting rests on std::to_chars, with trailing zeros trimmed afterwards. RealText is
 * the base for captions and printed numbers, which add only their blanks.
 */
#include "common/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelvara {

namespace {
// A real outside the integers, or no number at all, must not reach a conversion: it saturates, NaN is 0.
int32_t Saturate(double whole)
{
    // NaN fails both range comparisons below and would reach the cast, where a value outside the
    // target type is undefined behaviour.
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483647.0) return INT32_MAX;
    if (whole <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(whole);
}
} // namespace

int32_t RoundHalfEven(double value)
{
    return Saturate(std::nearbyint(value)); // default rounding mode is to-nearest-even
}

int32_t IntFloor(double value)
{
    // Flooring differs from a cast for negatives: -0.5 gives -1, not 0.
    return Saturate(std::floor(value));
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

double LeadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    size_t digits = i - digitsStart;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const size_t fractionStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        // Digits on both sides of the point are counted together, so ".5" and "5." are numbers
        // while a lone "." is not.
        digits += i - fractionStart;
    }
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent is taken only if a digit follows it; otherwise i stays before the letter,
        // and "2e+" reads as 2.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    // from_chars takes no plus sign and ignores the locale, which strtod follows.
    size_t from = start;
    // The index is valid because at least one digit was found at or after start.
    if (text[from] == '+') ++from;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + i, value);
    if (error == std::errc::result_out_of_range) {
        // Too small for a double is 0, too large is infinite, as strtod gives them.
        const std::string_view number = text.substr(from, i - from);
        if (number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos) return 0.0;
        return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

double LeadingNumber(const QString &text)
{
    const QByteArray latin = text.toLatin1(); // non-Latin characters end the number anyway
    return LeadingNumber(std::string_view(latin.constData(), static_cast<size_t>(latin.size())));
}

int32_t LeadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // Accumulation stops once the value has 12 digits, far beyond 32 bits but well inside 64.
        // Further digits are passed over, and the limits below then saturate the result.
        if (value < 100000000000LL) value = value * 10 + (text[i] - '0');
        ++i;
    }
    // The sign is applied in 64 bits, so -2147483648 is reached without overflow.
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string FileNumber(double value, int decimals)
{
    // The largest double has 309 digits before the point, which leaves room for a sign, the point
    // and dozens of decimals.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // If the text does not fit, the result is an empty string.
    std::string s(buffer, error == std::errc() ? end : buffer);
    // Zeros are cut only behind a point, so "240" written with no decimals keeps its zero. With
    // three decimals "240.000" shrinks to "240." and then to "240".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.0004 with three decimals arrives here as "-0".
    if (s == "-0") s = "0";
    return s;
}

QString RealText(double value)
{
    // Negative zero also compares equal, so it loses its sign.
    if (value == 0.0) return QStringLiteral("0");
    char buffer[64];
    char *end = buffer;
    // Precision grows until the text reads back as the same double. If 15 digits do not suffice,
    // the 15-digit text stands: 0.1 + 0.2 gives "0.3".
    for (int precision = 1; precision <= 15; ++precision) {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr;
        double back = 0;
        std::from_chars(buffer, end, back);
        if (back == value) break;
    }
    QString text = QString::fromLatin1(buffer, end - buffer);
    // Plain decimal text for the sizes this program meets; the exponent form stays for the rest.
    if (text.contains(QLatin1Char('e'))) {
        const double magnitude = std::fabs(value);
        if (magnitude >= 1e-5 && magnitude < 1e15) {
            // Round values get here too: 240 first reads back at two digits, as "2.4e+02". Fixed
            // notation gives "240.000000000000000", which the trimming turns into "240".
            text = QString::number(value, 'f', 15);
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        }
    }
    return text;
}

QString CaptionNumber(double value)
{
    return RealText(value);
}

QString PrintNumber(double value)
{
    const QString text = RealText(value);
    return (value < 0 ? text : QStringLiteral(" ") + text) + QStringLiteral(" ");
}

QString ReadoutNumber(int32_t value)
{
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + QStringLiteral("m");
}

QString GroupedNumber(int64_t value)
{
    // Negating as unsigned gives the right magnitude even for the smallest 64-bit value, whose
    // signed negation would overflow.
    const std::string digits = std::to_string(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: in "51100" that
        // is before index 2. The test on i keeps "100" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return QString::fromStdString(out);
}

} // namespace kelvara
