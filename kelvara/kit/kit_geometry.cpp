/*
 * Measures rings and tests points against them by walking their edges, wrapping round from the
 * last point to the first.
 */
#include "kit/kit_geometry.h"

#include <cmath>

namespace kelvara::kit {

double TwiceSignedArea(const Ring &ring)
{
    double twice = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Point &a = ring[i];
        const Point &b = ring[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

bool RingContains(const Ring &ring, Point p)
{
    bool inside = false;
    for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
        const Point &a = ring[i];
        const Point &b = ring[j];
        // The first test holds only when the edge's ends lie on different sides of p.y, so the
        // division never meets a zero b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

double RegionArea(const Region &region)
{
    double twice = 0;
    for (const Piece &piece : region) {
        twice += std::abs(TwiceSignedArea(piece.outer));
        for (const Ring &lake : piece.lakes) twice -= std::abs(TwiceSignedArea(lake));
    }
    return twice / 2;
}

} // namespace kelvara::kit
