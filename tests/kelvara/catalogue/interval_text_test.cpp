/*
 * Checks how a typed contour interval becomes a whole number of metres with a label, and which
 * texts and intervals the selection list offers. A rejected answer gives interval 0 and an empty
 * label.
 */
#include "catalogue/interval_text.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace interval_text_test {
namespace {

TEST(IntervalText, TypedIntervals)
{
    // Halves round to the even neighbour, so 12.5 gives 12 and 13.5 gives 14, while the label
    // keeps the number as typed. The range is checked after rounding: 0.6 passes as 1, 0.5 fails
    // as 0, and 2147483647 is the largest value an int32_t holds.
    struct { const char *answer; bool accepted; int32_t interval; const char *label; } cases[] = {
        {"12.5", true, 12, "12.5m← "},
        {"13.5", true, 14, "13.5m← "},
        {"30m", true, 30, "30m← "},
        {"  40", true, 40, "40m← "},
        {"0.5", false, 0, ""}, // rounds to the even 0
        {"0.6", true, 1, "0.6m← "},
        {"0.4", false, 0, ""},
        {"0", false, 0, ""},
        {"-25", false, 0, ""},
        {"", false, 0, ""},
        {"m", false, 0, ""},
        {"2147483647", true, 2147483647, "2147483647m← "},
        {"2147483648", false, 0, ""},
        {"1e999", false, 0, ""},
    };
    for (const auto &c : cases) {
        const TypedInterval typed = ParseTypedInterval(QString::fromUtf8(c.answer));
        EXPECT_EQ(typed.accepted, c.accepted) << c.answer;
        EXPECT_EQ(typed.interval, c.interval) << c.answer;
        EXPECT_EQ(typed.label, QString::fromUtf8(c.label)) << c.answer;
    }
}

TEST(IntervalText, ListEntries)
{
    const QStringList texts = IntervalListTexts();
    ASSERT_EQ(texts.size(), kIntervalEntryCount);
    EXPECT_EQ(texts[kNoIntervalEntry], QStringLiteral("等高間隔"));
    EXPECT_EQ(texts[4], QStringLiteral("   100m"));
    EXPECT_EQ(texts[kTypedIntervalEntry], QStringLiteral("君が決定"));
    // 0 marks the entries that carry no fixed interval of their own.
    const int32_t intervals[] = {0, 25, 50, 75, 100, 200, 500, 0};
    for (int i = 0; i < kIntervalEntryCount; ++i) EXPECT_EQ(IntervalOfEntry(i), intervals[i]) << i;
}

} // namespace
} // namespace interval_text_test
