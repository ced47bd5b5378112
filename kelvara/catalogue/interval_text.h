#pragma once
// The contour-interval list of the search window and the interval the user types.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kelvara {

inline constexpr int kIntervalEntryCount = 8;
inline constexpr int kNoIntervalEntry = 0;
inline constexpr int kTypedIntervalEntry = 7;

// The eight entries as the list shows them.
QStringList IntervalListTexts();

// The interval of entries 1 to 6; 0 for the "no interval" entry, the typed entry and anything else.
int32_t IntervalOfEntry(int index);

inline const QString kTypedIntervalTitle = QStringLiteral("君が決定");
inline const QString kTypedIntervalPrompt = QStringLiteral("等高線間隔を入力して下さい。\r [m]は不要です。");
inline const QString kTypedIntervalRefused = QStringLiteral("0以上の整数を入力して下さい。");
inline const QString kTypedIntervalRefusedTitle = QStringLiteral("エラー");

struct TypedInterval {
    bool accepted = false;
    int32_t interval = 0; // rounded, halves to even
    QString label;        // the number as typed, shortest form, then "m← "
};

// The leading number of the answer (blanks skipped, "30m" gives 30). Refused when the answer is
// empty, the number is not above 0, rounds to 0, or does not fit a 32-bit interval.
TypedInterval ParseTypedInterval(const QString &answer);

} // namespace kelvara
