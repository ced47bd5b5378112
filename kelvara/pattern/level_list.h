#pragma once
// The levels of a range and what the side panel says about the pattern they make: the scale of the
// A4 master, the card thickness of one level and the number of cards.

#include "canvas/readouts.h"
#include "canvas/tint_table.h"
#include "pattern/pattern_record.h"

#include <QImage>
#include <functional>
#include <vector>

namespace kelvara {

// Every colour of the master that is neither white nor black, with the level the tint table gives
// it, in order of first appearance row by row, then sorted. A colour the table does not know makes
// no level. afterRow(y) runs after each row.
std::vector<PatternLevel> BuildLevelList(const QImage &master, const TintTable &tints,
                                         const std::function<void(int y, int height)> &afterRow = {});

// Ascending by elevation with the exchange loop over every pair, which fixes the order of equal
// elevations.
void SortLevels(std::vector<PatternLevel> &levels);

// Side-panel read-outs of the lowest and highest level of a level list (at least one level).
Readout LowestPatternReadout(const std::vector<PatternLevel> &levels);
Readout HighestPatternReadout(const std::vector<PatternLevel> &levels);

// Why a range cannot become a pattern: no map in it, a square with no longer side, only sea, or
// more levels than a pattern keeps.
// Empty text when it can.
QString PatternRangeProblem(const QImage &master, const std::vector<PatternLevel> &levels);

// 225 x the longer side / magnification, rounded: a 200-pixel side gives 1:45000.
int32_t ScaleDenominatorFor(int width, int height, int magnification);

// The ground under one canvas pixel at the latitude, in metres: 2.25″ of longitude across and 1.875″
// of latitude down (a sheet's 7′30″ by 5′ drawn 200 by 160 pixels), on the GRS80 ellipsoid.
struct PixelGround {
    double across = 0;
    double down = 0;
};
PixelGround PixelGroundMetres(double latitudeDeg);

// The scale at which the card really shows the ground: the range's longer side measured on the
// ground at the latitude, over the card's long side (2000/9 mm). The scale caption's number takes a
// pixel as 50 m; every millimetre promised of boards, heights and models is worked out at this one.
double TrueScaleDenominator(int width, int height, int magnification, double latitudeDeg);

// "実寸 約 1/51,100": the true scale to the hundred.
QString TrueScaleCaption(double scaleDenominator);

// The contour interval whose cards, at the scale, are boards thicknessMm thick with the heights
// exaggerated the given times: thickness x denominator / 1000 / exaggeration metres, rounded, at least 1.
int32_t IntervalForThickness(double thicknessMm, double exaggeration, double scaleDenominator);

QString ScaleCaption(int32_t scaleDenominator);
// One interval at the scale (the true one where it is known) in millimetres, cut (not rounded) to
// four characters.
QString ThicknessCaption(int32_t contourInterval, double scaleDenominator);
// The cards from the lowest land level to the highest, when the range is fixed.
QString SheetCountCaption(const std::vector<PatternLevel> &levels, int32_t contourInterval);
// The count shown for a loaded record, which takes the lowest level as 0 m when it is at or below sea level.
QString LoadedSheetCountCaption(const std::vector<PatternLevel> &levels, int32_t contourInterval);

} // namespace kelvara
