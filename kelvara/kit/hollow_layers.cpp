#include "kit/hollow_layers.h"

#include <algorithm>

namespace kelvara::kit {

namespace {

// Mitred offsets add no point where a contour bends gently, so the openings cost no more points than
// the cards (the same choice the nesting makes).
Geom Offset(GeosSession &g, const GEOSGeometry *shape, double distance)
{
    constexpr double kMitreLimit = 1.1;
    constexpr int kQuadrantSegments = 8;
    return g.own(GEOSBufferWithStyle_r(g.h, shape, distance, kQuadrantSegments, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_MITRE,
                                       kMitreLimit));
}

// Slivers left by clipping, far below anything a cutter could cut.
constexpr double kSliverMm2 = 1e-4;
// Far below what a cutter resolves.
constexpr double kPartMm = 0.01;

} // namespace

double RimWidth(double rimMm, double minFeatureMm) { return std::max(rimMm, minFeatureMm); }

HollowLevels Hollowed(GeosSession &g, const std::vector<Geom> &levels, double rimMm, double minFeatureMm)
{
    const double rim = RimWidth(rimMm, minFeatureMm);
    const double feature = std::max(minFeatureMm, 0.0) / 2;
    HollowLevels out;
    for (size_t k = 0; k < levels.size(); ++k) {
        Geom opening = g.own(GEOSGeom_createEmptyCollection_r(g.h, GEOS_MULTIPOLYGON));
        if (k + 1 < levels.size() && !GEOSisEmpty_r(g.h, levels[k + 1].get())) {
            // Shrunk by the rim and half the feature, grown back by half the feature: the next card's
            // area at least the rim inside its outline, less every part narrower than the feature.
            const Geom core = Offset(g, levels[k + 1].get(), -(rim + feature));
            opening = feature > 0 && !GEOSisEmpty_r(g.h, core.get()) ? g.polygons(Offset(g, core.get(), feature))
                                                                      : g.polygons(g.clone(core.get()));
            // Only what lies on card k is cut out of it (the growth may reach past a lake's shore by
            // rounding).
            opening = g.polygons(g.own(GEOSIntersection_r(g.h, opening.get(), levels[k].get())));
            // Mitred corners may leave two parts of an opening touching in a point, a lake that touches
            // itself, which no cutter file should hold: a hair less, rounded, parts them.
            opening = g.withoutSmall(g.polygons(g.buffer(opening.get(), -kPartMm)), kSliverMm2);
            // Round joins put points closer than any file's precision; they go.
            opening = g.polygons(g.own(GEOSTopologyPreserveSimplify_r(g.h, opening.get(), kPartMm)));
        }
        Geom material = GEOSisEmpty_r(g.h, opening.get())
                            ? g.clone(levels[k].get())
                            : g.withoutSmall(g.valid(g.polygons(g.own(GEOSDifference_r(g.h, levels[k].get(), opening.get())))),
                                             kSliverMm2);
        out.material.push_back(std::move(material));
        out.openings.push_back(std::move(opening));
    }
    return out;
}

} // namespace kelvara::kit
