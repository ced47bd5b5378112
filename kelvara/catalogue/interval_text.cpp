/*
 * Supplies the contour-interval list and checks an interval typed by the user. The last entry has
 * no interval of its own; its value comes from ParseTypedInterval.
 */
#include "catalogue/interval_text.h"

#include "common/numbers.h"

#include <cmath>
#include <limits>

namespace kelvara {

QStringList IntervalListTexts()
{
    return {QStringLiteral("等高間隔"), QStringLiteral("    25m"), QStringLiteral("    50m"), QStringLiteral("    75m"),
            QStringLiteral("   100m"), QStringLiteral("   200m"), QStringLiteral("   500m"), QStringLiteral("君が決定")};
}

int32_t IntervalOfEntry(int index)
{
    // Parallel to IntervalListTexts: a change of order in one needs the same change in the other.
    static constexpr int32_t kIntervals[kIntervalEntryCount] = {0, 25, 50, 75, 100, 200, 500, 0};
    if (index < 0 || index >= kIntervalEntryCount) return 0;
    return kIntervals[index];
}

TypedInterval ParseTypedInterval(const QString &answer)
{
    if (answer.isEmpty()) return {};
    const double number = LeadingNumber(answer);
    // Anything at or above 2^31 - 0.5 would not round into a 32-bit interval.
    if (!std::isfinite(number) || number <= 0 || number >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 0.5)
        return {};
    const int32_t interval = RoundHalfEven(number);
    // Small positive numbers can still round to nothing: 0.5 goes to the even 0 and is refused.
    if (interval == 0) return {};
    // The label keeps the unrounded number, so 2.5 is shown as typed while the interval is 2.
    return {true, interval, RealText(number) + QStringLiteral("m← ")};
}

} // namespace kelvara
