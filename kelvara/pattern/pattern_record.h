#pragma once
// A pattern: the levels found in a range with the numbers that describe its printed master, and the
// text record in which the program keeps it beside its bitmaps.

#include "common/colour.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvara {

struct PatternLevel {
    Colour colour = kBlack;
    int32_t elevation = 0;
    bool operator==(const PatternLevel &) const = default;
};

struct PatternRecord {
    // As many levels as the tint table holds colours.
    static constexpr int kMaxLevels = 300;

    QString name;
    // Slots 1..n of the level list, ascending by elevation, stored from index 0.
    std::vector<PatternLevel> levels;
    int32_t contourInterval = 50;
    int32_t magnification = 1;
    bool contoursShown = false;
    int32_t scaleDenominator = 0;

    int levelCount() const { return static_cast<int>(levels.size()); }
    // Slot k of the level list, 1-based as the rules count them.
    const PatternLevel &level(int k) const { return levels[static_cast<size_t>(k - 1)]; }
    // The elevation of the colour, or nothing when no level has it.
    std::optional<int32_t> elevationOf(Colour c) const;
    bool operator==(const PatternRecord &) const = default;
};

// The name the program gives a pattern whose name was left empty.
inline const QString kUntitledPattern = QStringLiteral("無題");

// A pattern name names files (its sheets' bitmaps) and stands quoted in the record, so the characters
// that no file name may hold are refused; the double quote among them. So is any character Shift-JIS
// cannot hold, since the record is a Shift-JIS file. Empty text when the name is fine.
QString PatternNameProblem(const QString &name);

// The record's text: the name quoted, then count, interval, magnification, contour flag and scale,
// then one line of colour and elevation per level; CR LF after each line.
QString PatternRecordText(const PatternRecord &record);

struct PatternRecordRead {
    PatternRecord record;
    QString error; // empty when the record was read whole
    bool ok() const { return error.isEmpty(); }
};

// Reads the fields in order, commas and line ends alike separating them. Nothing in the text is
// trusted: a missing or non-numeric field, a count outside 0..300 or a name no file could carry
// gives an error saying what is wrong.
PatternRecordRead ReadPatternRecord(const QString &text);

} // namespace kelvara
