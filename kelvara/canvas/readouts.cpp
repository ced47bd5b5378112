/*
 * Turns levels and colours into the captions and label colours of the side panel. The lowest and
 * highest read-outs take the ends of a TintTable, so the table must already be sorted. For the
 * pointer, TableLevelOf maps a pixel's colour back to a level and PointReadoutFor formats a level
 * with its colour. No state is kept between calls.
 */
#include "canvas/readouts.h"

#include "common/numbers.h"

namespace kelvara {

namespace {
// The same components as the sea colour in DefaultColour and WideTint; change them together or the
// panel stops matching the canvas.
constexpr Colour kSeaColour = Rgb(51, 51, 255);
// Colour values below this read as dark: the read-out writes white on them.
constexpr Colour kDarkBelow = 20001;

Colour TextOnColour(Colour background)
{
    return background < kDarkBelow ? kWhite : kBlack;
}
} // namespace

Readout LowestLevelReadout(const TintTable &table)
{
    // An empty table falls back to entry 0, which is black at level 0.
    const Colour shown = table.colour(table.count() > 0 ? 1 : 0);
    const int32_t level = table.elevation(table.count() > 0 ? 1 : 0);
    Readout r;
    r.background = shown <= 0 ? kSeaColour : shown;
    r.text = level > 0 ? kBlack : kWhite;
    r.caption = level < 0 ? QStringLiteral("0m") : ReadoutNumber(level);
    return r;
}

Readout HighestLevelReadout(const TintTable &table, HighestTextRule rule)
{
    const int k = table.count();
    Readout r;
    r.background = table.colour(k);
    r.caption = ReadoutNumber(table.elevation(k));
    // By level, 1999 still gets black text and 2000 gets white, whatever the background colour is.
    if (rule == HighestTextRule::ByColour)
        r.text = TextOnColour(r.background);
    else
        r.text = table.elevation(k) < 2000 ? kBlack : kWhite;
    return r;
}

Readout PointReadoutFor(Colour c, int32_t level, int32_t contourInterval, LevelSource source)
{
    Readout r;
    r.background = c;
    // Level 0 covers heights below the first contour, so an interval of 50 is captioned as less
    // than 50.
    if (level == 0)
        r.caption = QStringLiteral("<") + ReadoutNumber(contourInterval);
    else if (level < 0)
        r.caption = QStringLiteral("海だな");
    else
        r.caption = ReadoutNumber(level);
    if (source == LevelSource::PatternLevels)
        r.text = level > 0 && level < 2000 ? kBlack : kWhite;
    else
        r.text = TextOnColour(c);
    return r;
}

std::optional<int32_t> TableLevelOf(const TintTable &table, Colour c)
{
    // Starts at 1 so that the fixed black entry 0 is never reported as a level.
    for (int k = 1; k <= table.count(); ++k)
        if (table.colour(k) == c) return table.elevation(k);
    return std::nullopt;
}

} // namespace kelvara
