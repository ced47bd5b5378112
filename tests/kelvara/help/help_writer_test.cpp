/*
 * Draws solid squares in two colours through HelpWriter and works out from the pixels where they
 * went, so the writer is checked by its ink as well as by the position it reports. Each test
 * prints on a fresh page, then asks Extent for the box around each colour. Line distances are
 * taken from the writer's own line height, not from fixed numbers.
 */
#include "help/help_writer.h"
#include "ui/fonts.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace help_writer_test {
namespace {

constexpr Colour kRed = Rgb(204, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// The box around every pixel of one colour; empty when there is none.
QRect Extent(const Surface &s, Colour c)
{
    // A null rectangle joined with a pixel gives just that pixel, so no start value is needed.
    QRect r;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == c) r |= QRect(x, y, 1, 1);
    return r;
}

Surface Page()
{
    Surface s(400, 120);
    s.setFont(ProportionalGothic(11));
    return s;
}

TEST(HelpWriter, ARunLeavesThePositionAfterItAndALineEndsIt)
{
    Surface s = Page();
    HelpWriter w(s);
    w.at(10, 20).colour(kRed).run(QStringLiteral("■■")).colour(kBlue).line(QStringLiteral("■"));
    const QRect red = Extent(s, kRed), blue = Extent(s, kBlue);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    EXPECT_GE(red.left(), 10);
    EXPECT_GT(blue.left(), red.right() - 2) << "the blue run goes on after the red one";
    EXPECT_LT(blue.left(), red.right() + 8);
    EXPECT_EQ(blue.top(), red.top()) << "in the same line";
    EXPECT_EQ(w.x(), 0) << "the next line starts at x = 0";
    EXPECT_EQ(w.y(), 20 + w.lineHeight());
}

TEST(HelpWriter, ACarriageReturnInsideARunStartsANewLineAtTheLeft)
{
    Surface s = Page();
    HelpWriter w(s);
    // The first blue square follows the red one and the second opens the next line, so the blue
    // box takes its right edge from the first and its left edge from the second.
    w.at(50, 0).colour(kRed).run(QStringLiteral("■")).colour(kBlue).run(QStringLiteral("■\r■"));
    const QRect red = Extent(s, kRed), blue = Extent(s, kBlue);
    EXPECT_LT(blue.left(), 10) << "the second line starts at x = 0";
    EXPECT_GT(blue.right(), red.right()) << "the first piece continued the red run";
    EXPECT_GE(blue.bottom() - red.bottom(), w.lineHeight() - 1);
    EXPECT_EQ(w.y(), w.lineHeight()) << "one line down";
    EXPECT_GT(w.x(), 0) << "the run keeps its position after the last piece";
}

TEST(HelpWriter, TheTextSitsInsideItsLineAndRulesAreFilledBoxes)
{
    Surface s = Page();
    HelpWriter w(s);
    w.at(0, 40).colour(kRed).line(QStringLiteral("■")).blank().colour(kBlue).line(QStringLiteral("■"));
    const QRect red = Extent(s, kRed), blue = Extent(s, kBlue);
    EXPECT_GE(red.top(), 40);
    EXPECT_LT(red.bottom(), 40 + w.lineHeight()) << "a line holds its text";
    EXPECT_EQ(blue.top() - red.top(), 2 * w.lineHeight()) << "an empty print gives an empty line";
    // Both corners belong to the rule: row 43 is filled, row 44 is not. The page ends at column
    // 399, so the part out to 550 is cut off. It comes last because its blue would stretch the box
    // measured above.
    w.rule(60, 40, 550, 43, kBlue);
    EXPECT_EQ(s.pixel(60, 40), kBlue);
    EXPECT_EQ(s.pixel(399, 43), kBlue);
    EXPECT_NE(s.pixel(60, 44), kBlue);
}

} // namespace
} // namespace help_writer_test
