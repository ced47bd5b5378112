#pragma once
// The cut kit's plain geometry: points in millimetres on the card (x right, y down, origin at the
// card's upper left corner), rings, pieces and the regions of the cards. No library type leaves
// the kit's own sources.

#include <vector>

namespace kelvara::kit {

struct Point {
    double x = 0;
    double y = 0;
};

// A closed ring: the last point joins the first, which is not repeated.
using Ring = std::vector<Point>;
// An open line.
using Polyline = std::vector<Point>;

// One connected piece of a card: its outer ring and its lakes.
struct Piece {
    Ring outer;
    std::vector<Ring> lakes;
};

using Region = std::vector<Piece>;

// Twice the signed area of the ring, x * y' - x' * y summed: on the card, with y down, positive for a
// ring going clockwise on screen.
double TwiceSignedArea(const Ring &ring);

// Even-odd: whether the point lies inside the ring.
bool RingContains(const Ring &ring, Point p);

// The region's area: outer rings less their lakes.
double RegionArea(const Region &region);

} // namespace kelvara::kit
