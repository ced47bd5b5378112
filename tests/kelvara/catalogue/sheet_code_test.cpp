/*
 * Checks the arithmetic on six-digit sheet codes: the codes of the eight neighbours, the change
 * between code and file name, and the latitude of a sheet's southern edge. A code is three pairs
 * of digits. The first counts blocks northwards, the second eastwards, and the last holds the row
 * and column inside the block, each from 0 to 7.
 */
#include "catalogue/sheet_code.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace sheet_code_test {
namespace {

// Three pairs as the examples write them: 53-39-77 is "533977".
QString Code(const char *pairs)
{
    return QString::fromLatin1(pairs).remove(u'-');
}

// Leaving the block carries into the other pairs. Up from 53-39-77, row 7 wraps to 0 and 53
// becomes 54, giving 54-39-07. To the right, column 7 wraps to 0 and 39 becomes 40, giving
// 53-40-70. The upper right does both: 54-40-00. Southwards and westwards the pairs are lowered by
// one instead.
TEST(SheetCode, NeighboursAcrossEveryBandEdgeAndCorner)
{
    // Order of the columns: centre, upper left, up, upper right, left, right, lower left, down, lower right.
    struct { const char *name; std::array<const char *, kCellCount> codes; } cases[] = {
        {"inside the band", {"53-39-34", "53-39-43", "53-39-44", "53-39-45", "53-39-33", "53-39-35", "53-39-23", "53-39-24", "53-39-25"}},
        {"north-east corner", {"53-39-77", "54-39-06", "54-39-07", "54-40-00", "53-39-76", "53-40-70", "53-39-66", "53-39-67", "53-40-60"}},
        {"north-west corner", {"53-39-70", "54-38-07", "54-39-00", "54-39-01", "53-38-77", "53-39-71", "53-38-67", "53-39-60", "53-39-61"}},
        {"south-west corner", {"53-39-00", "53-38-17", "53-39-10", "53-39-11", "53-38-07", "53-39-01", "52-38-77", "52-39-70", "52-39-71"}},
        {"south-east corner", {"53-39-07", "53-39-16", "53-39-17", "53-40-10", "53-39-06", "53-40-00", "52-39-76", "52-39-77", "52-40-70"}},
        {"top row", {"53-39-74", "54-39-03", "54-39-04", "54-39-05", "53-39-73", "53-39-75", "53-39-63", "53-39-64", "53-39-65"}},
        {"bottom row", {"53-39-04", "53-39-13", "53-39-14", "53-39-15", "53-39-03", "53-39-05", "52-39-73", "52-39-74", "52-39-75"}},
        {"east column", {"53-39-47", "53-39-56", "53-39-57", "53-40-50", "53-39-46", "53-40-40", "53-39-36", "53-39-37", "53-40-30"}},
        {"west column", {"53-39-40", "53-38-57", "53-39-50", "53-39-51", "53-38-47", "53-39-41", "53-38-37", "53-39-30", "53-39-31"}},
    };
    for (const auto &c : cases) {
        const std::array<QString, kCellCount> codes = NeighbourCodes(Code(c.codes[kCentre]));
        for (int i = 0; i < kCellCount; ++i) EXPECT_EQ(codes[i], Code(c.codes[i])) << c.name << ", cell " << i;
    }
}

TEST(SheetCode, CentreWithBlanksAndFileNames)
{
    // The blanks are dropped before the digits are taken apart, or every pair would be read one
    // place off.
    EXPECT_EQ(NeighbourCodes(QStringLiteral(" 533977 "))[kUpperRight], QStringLiteral("544000"));
    EXPECT_EQ(CodeOfFileName(QStringLiteral(" 533805.mem")), QStringLiteral("533805"));
    EXPECT_EQ(SheetFileName(QStringLiteral("533805")), QStringLiteral("533805.mem"));
}

TEST(SheetCode, TheSouthernEdgeLiesAtTheBandPlusFiveMinutesARow)
{
    // The first pair times two thirds gives degrees, and the fifth digit adds five minutes a row.
    // For 644142 that is 42 degrees 40 minutes plus 4 * 5 minutes, so 43. Row 8 in 533885 does not
    // exist, and short or non-numeric codes have no latitude either.
    struct {
        const char *code;
        double latitude; // negative: no latitude
    } cases[] = {
        {"533805", 35 + 20 / 60.0}, {"533815", 35 + 25 / 60.0}, {" 644142 ", 43}, {"392720", 26 + 10 / 60.0},
        {"533875", 35 + 55 / 60.0}, {"533885", -1}, {"5338", -1}, {"53380x", -1}, {"", -1},
    };
    for (const auto &c : cases) {
        const std::optional<double> south = SheetSouthLatitude(QString::fromLatin1(c.code));
        if (c.latitude < 0) {
            EXPECT_FALSE(south) << c.code;
        } else {
            // ASSERT ends the test here, so the empty optional is not dereferenced below.
            ASSERT_TRUE(south) << c.code;
            EXPECT_NEAR(*south, c.latitude, 1e-9) << c.code;
        }
    }
}

} // namespace
} // namespace sheet_code_test
