#pragma once
// Hollow layers: card k keeps what card k + 1 leaves in sight and a rim inside card k + 1's outline
// for it to rest on; the rest of card k under card k + 1 is cut out. The model seen from above is
// the same; the board it takes is a fraction. Only kit sources include it.

#include "kit/geos_session.h"

#include <vector>

namespace kelvara::kit {

// The rim a hollow card keeps: never narrower than the minimum feature, or it would not survive the cut.
double RimWidth(double rimMm, double minFeatureMm);

struct HollowLevels {
    std::vector<Geom> material; // each card less its opening
    std::vector<Geom> openings; // cut out of each card; empty on the top cards of every peak
};

// levels nest (card k + 1 inside card k). An opening narrower than the minimum feature is left
// in the card, as a sliver of waste would only jam the cutter.
HollowLevels Hollowed(GeosSession &g, const std::vector<Geom> &levels, double rimMm, double minFeatureMm);

} // namespace kelvara::kit
