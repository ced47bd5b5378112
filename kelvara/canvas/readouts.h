#pragma once
// The side panel's read-outs: the lowest and highest level on the canvas, and the level under the
// mouse pointer. Each is a caption with the colours of an opaque label.

#include "canvas/tint_table.h"
#include "common/colour.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace kelvara {

struct Readout {
    QString caption;
    Colour background;
    Colour text;
};

// Lowest level (first entry of the sorted table): sea reads "0m" in white on the sea colour.
Readout LowestLevelReadout(const TintTable &table);

// How the highest-level read-out chooses its text colour: after a click on the sheet grid by the
// colour value of its background, after opening from the search window by the level.
enum class HighestTextRule { ByColour, ByLevel };
Readout HighestLevelReadout(const TintTable &table, HighestTextRule rule);

// Where the pointed colour was found: the canvas's tint table, or a fixed pattern's level list.
enum class LevelSource { TintTable, PatternLevels };

// The read-out of a pixel of colour c standing for level: below one interval, the sea, or the level.
Readout PointReadoutFor(Colour c, int32_t level, int32_t contourInterval, LevelSource source);

// The level the table gives the colour, entries 1..count; nothing for white, black and other colours.
std::optional<int32_t> TableLevelOf(const TintTable &table, Colour c);

} // namespace kelvara
