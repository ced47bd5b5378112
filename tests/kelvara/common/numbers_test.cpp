/*
 * Pins down how numbers are rounded, read from the start of a text and turned into text, each with
 * tables or single values. The last test repeats part of this under a locale with a decimal comma,
 * because the C library's own formatting follows the locale and these functions must not.
 */
#include "common/numbers.h"
#include "support/comma_locale.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kelvara;

namespace numbers_test {
namespace {

TEST(Numbers, RoundHalfEvenAndFloor)
{
    // Halves separate the two functions: 12.5 and 13.5 go to the even neighbours 12 and 14, while
    // the floors are 12 and 13. Below zero -12.5 gives -12 and -13.
    struct { double in; int32_t even; int32_t floor; } cases[] = {
        {12.5, 12, 12}, {13.5, 14, 13}, {-999.9, -1000, -1000}, {0.5, 0, 0}, {1.5, 2, 1},
        {-0.5, 0, -1}, {-12.5, -12, -13}, {249.75, 250, 249}, {-1000.0, -1000, -1000},
        // Outside the integers: saturated, and NaN is 0, never undefined.
        {1e300, INT32_MAX, INT32_MAX}, {-1e300, INT32_MIN, INT32_MIN}, {std::nan(""), 0, 0},
        {HUGE_VAL, INT32_MAX, INT32_MAX}, {2147483647.4, INT32_MAX, INT32_MAX},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RoundHalfEven(c.in), c.even) << c.in;
        EXPECT_EQ(IntFloor(c.in), c.floor) << c.in;
    }
}

TEST(Numbers, LeadingNumberReadsUpToTheFirstOtherCharacter)
{
    // No digits at the start means 0, even after a sign. An exponent counts only when digits
    // follow: "1e3" is 1000, but "1e" is 1 with the e left over.
    struct { const char *text; double value; } cases[] = {
        {"  125", 125}, {"-9999", -9999}, {"30m", 30}, {"12.5m← ", 12.5}, {"", 0}, {"m30", 0},
        {"  -", 0}, {"+7x", 7}, {" .5", 0.5}, {"1e3", 1000}, {"1e", 1}, {"0.4", 0.4},
    };
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view(c.text)), c.value) << c.text;
    EXPECT_EQ(LeadingInteger("  125"), 125);
    EXPECT_EQ(LeadingInteger("-9999"), -9999);
    EXPECT_EQ(LeadingInteger(" 12.5"), 12);
    EXPECT_EQ(LeadingInteger("   "), 0);
}

TEST(Numbers, GroupedNumbersSetThousandsApartWithCommas)
{
    EXPECT_EQ(GroupedNumber(0), QStringLiteral("0"));
    EXPECT_EQ(GroupedNumber(999), QStringLiteral("999"));
    EXPECT_EQ(GroupedNumber(1000), QStringLiteral("1,000"));
    EXPECT_EQ(GroupedNumber(51100), QStringLiteral("51,100"));
    EXPECT_EQ(GroupedNumber(-1234567), QStringLiteral("-1,234,567"));
}

TEST(Numbers, Texts)
{
    EXPECT_EQ(RealText(12.5), "12.5");
    EXPECT_EQ(RealText(0.1), "0.1");
    EXPECT_EQ(RealText(-3), "-3");
    // Fifteen significant digits, which is also why 0.1 does not show its binary remainder.
    EXPECT_EQ(RealText(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(PrintNumber(25), " 25 ");
    EXPECT_EQ(PrintNumber(-5), "-5 ");
    // A blank stands where the minus would be, so readouts of either sign keep the same width.
    EXPECT_EQ(ReadoutNumber(1250), " 1250m");
    EXPECT_EQ(ReadoutNumber(-1000), "-1000m");
    EXPECT_EQ(FileNumber(177.77777, 3), "177.778");
    EXPECT_EQ(FileNumber(240, 3), "240");
    // Rounded to three places this is zero, and the minus must go with the digits. Trailing zeros
    // go too, as 240 shows.
    EXPECT_EQ(FileNumber(-0.0001, 3), "0");
    EXPECT_EQ(FileNumber(-3.5, 3), "-3.5");
}

TEST(Numbers, ACommaLocaleChangesNoNumber)
{
    // The window and the batch commands run under the user's locale, as Qt sets it.
    kelvara::test::CommaNumbers comma;
    // Without such a locale the checks below would pass and prove nothing, so the test fails here
    // instead.
    ASSERT_TRUE(comma.active) << "no " << kelvara::test::kCommaLocale << " locale, nor localedef to make one";
    char mark[8];
    // The plain C function must write a comma now; only then do the points below mean anything.
    std::snprintf(mark, sizeof mark, "%.1f", 0.5);
    ASSERT_STREQ(mark, "0,5") << "the locale is in force";
    EXPECT_EQ(RealText(12.5), "12.5");
    EXPECT_EQ(RealText(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(CaptionNumber(2.22), "2.22");
    EXPECT_EQ(PrintNumber(-0.25), "-0.25 ");
    EXPECT_EQ(FileNumber(177.77777, 3), "177.778");
    EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view("12.5m")), 12.5);
    EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view("-1.5e2")), -150);
    // Too large for a double: infinity, not an error or 0.
    EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view("1e999")), HUGE_VAL);
}

} // namespace
} // namespace numbers_test
