#pragma once
// The program's number rules. Nothing else in the program rounds or formats numbers.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvara {

// Nearest integer, halves to the even integer (12.5 -> 12, 13.5 -> 14, -999.9 -> -1000). Both
// conversions saturate at the 32-bit limits and give 0 for NaN.
int32_t RoundHalfEven(double value);

// Largest integer not above value (towards minus infinity).
int32_t IntFloor(double value);

// The leading number of a text, read with a decimal point whatever the locale: leading blanks skipped, an optional sign, digits with an
// optional decimal part and exponent; reading stops at the first other character. No number gives 0.
double LeadingNumber(std::string_view text);
double LeadingNumber(const QString &text);

// Integer variant used for fixed-width numeric fields: sign and digits only.
int32_t LeadingInteger(std::string_view text);

// Shortest decimal text of a real with at most 15 significant digits, no blanks ("12.5", "0.1", "-3"),
// whatever the locale: the text of captions, records and files.
QString RealText(double value);

// A number written into a file: at most `decimals` decimals, trailing zeros dropped ("177.778",
// "240", "-3.5", never "-0"). The decimal mark is a point whatever the locale says.
std::string FileNumber(double value, int decimals);

// A number joined into a caption: no blanks.
QString CaptionNumber(double value);

// A number printed item by item onto a picture or the printer: leading blank or minus sign, one trailing blank.
QString PrintNumber(double value);

// A number in a read-out label: one leading blank when not negative, then "m".
QString ReadoutNumber(int32_t value);

// A whole number with its thousands set apart by commas, whatever the locale ("51,100", "-1,234").
QString GroupedNumber(int64_t value);

} // namespace kelvara
