#pragma once
// Sections: a hollow card's piece that is mostly opening is cut across its rim into bars, as a
// picture frame is made, so that the bars lie side by side on the boards and in other pieces'
// openings, where the whole ring would take a board's width for a few strips of material. Only kit
// sources include it.

#include "kit/geos_session.h"

#include <vector>

namespace kelvara::kit {

// A piece with an opening is cut when its material covers less than this share of its bounding box:
// below it a ring's opening holds too little of the kit to pay for the board round it (on the
// nine-sheet pattern, a quarter leaves a fourth board).
inline constexpr double kSectionedShare = 0.4;
// On even cards the joints stand this far clockwise along the box's edge from its corners (at most a
// quarter of the shorter side), so that no joint rests on the joint of the card below or above.
inline constexpr double kJointShiftMm = 20;
// A section smaller than this (or narrower than the minimum feature) is joined to a neighbour.
inline constexpr double kLeastSectionMm2 = 25;

// What a joint keeps clear of: alignment holes, with their margin.
struct JointClearance {
    std::vector<Point> holes;
    double reachMm = 0;
};

// The sections of one piece of card k (1 first), or the piece alone when it is not to be cut: it
// touches no part of opening (the card's cut-out, empty on solid cards) or its material fills
// kSectionedShare of its box or more. Rays from the middle of the piece's box to its corners (odd cards) or
// to points kJointShiftMm on (even cards) part it; every connected part is a section, except those
// too small to stand alone, which join the neighbour they share most edge with. The sections
// together are the piece, each edge they share the same in both.
std::vector<Geom> Sections(GeosSession &g, const GEOSGeometry *piece, const GEOSGeometry *opening, int k,
                           const JointClearance &clear, double minFeatureMm);

// The line cut where it crosses from one of the sections to another, each part within one; the line
// itself when it lies in no more than one.
std::vector<Polyline> SplitAtJoints(GeosSession &g, const Polyline &line, const std::vector<Geom> &sections);

} // namespace kelvara::kit
