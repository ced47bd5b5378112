#include "kit/hollow_sections.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvara::kit {

namespace {

// Far below what a cutter resolves, and ten times what the cut files tell apart (placed on a board too).
constexpr double kGridMm = 0.01;

struct Bounds {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};

// The point s along the box's edge, clockwise on screen (y down) from its upper left corner.
Point OnEdge(const Bounds &b, double s)
{
    const double w = b.w(), h = b.h(), round = 2 * (w + h);
    s = std::fmod(s, round);
    if (s < 0) s += round;
    if (s <= w) return {b.x0 + s, b.y0};
    if (s <= w + h) return {b.x1, b.y0 + s - w};
    if (s <= 2 * w + h) return {b.x1 - (s - w - h), b.y1};
    return {b.x0, b.y1 - (s - 2 * w - h)};
}

double SegmentDistance(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Where along the box's edge the four joints' rays end: at the corners on odd cards, kJointShiftMm
// clockwise on even ones, each moved the least either way along its edge that takes it clear of the
// holes (a hole cut through by a joint would hold no pin).
std::array<double, 4> JointPlaces(const Bounds &b, Point centre, int k, const JointClearance &clear)
{
    const double w = b.w(), h = b.h();
    const std::array<double, 4> corners{0, w, w + h, 2 * w + h};
    const std::array<double, 4> sides{w, h, w, h}; // the edge each corner starts, clockwise
    const double shift = k % 2 == 0 ? std::min(kJointShiftMm, std::min(w, h) / 4) : 0;
    const auto clearAt = [&](double s) {
        const Point end = OnEdge(b, s);
        return std::none_of(clear.holes.begin(), clear.holes.end(),
                            [&](Point hole) { return SegmentDistance(hole, centre, end) < clear.reachMm; });
    };
    constexpr double kStepMm = 0.5;
    std::array<double, 4> places;
    for (size_t i = 0; i < 4; ++i) {
        const double at = corners[i] + shift;
        places[i] = at;
        for (double d = 0; d <= sides[i] / 4; d += kStepMm) {
            if (clearAt(at + d)) {
                places[i] = at + d;
                break;
            }
            if (clearAt(at - d)) {
                places[i] = at - d;
                break;
            }
        }
    }
    return places;
}

double SharedEdge(GeosSession &g, const GEOSGeometry *a, const GEOSGeometry *b)
{
    const Geom ea = g.own(GEOSBoundary_r(g.h, a)), eb = g.own(GEOSBoundary_r(g.h, b));
    const Geom shared = g.own(GEOSIntersection_r(g.h, ea.get(), eb.get()));
    double length = 0;
    GEOSLength_r(g.h, shared.get(), &length);
    return length;
}

// Each section too small to stand alone joins the neighbour it shares most edge with, smallest first.
void JoinSmall(GeosSession &g, std::vector<Geom> &parts, double minFeatureMm)
{
    const auto area = [&](const Geom &part) {
        double a = 0;
        GEOSArea_r(g.h, part.get(), &a);
        return a;
    };
    const auto small = [&](const Geom &part) {
        if (area(part) < kLeastSectionMm2) return true;
        return minFeatureMm > 0 && GEOSisEmpty_r(g.h, g.buffer(part.get(), -minFeatureMm / 2).get()) == 1;
    };
    std::vector<bool> alone(parts.size(), false); // small, but touching no other along an edge
    for (;;) {
        int pick = -1;
        for (size_t i = 0; i < parts.size(); ++i)
            if (!alone[i] && small(parts[i]) && (pick < 0 || area(parts[i]) < area(parts[pick])))
                pick = static_cast<int>(i);
        if (pick < 0) return;
        int best = -1;
        double longest = 0;
        for (size_t j = 0; j < parts.size(); ++j) {
            if (static_cast<int>(j) == pick) continue;
            const double shared = SharedEdge(g, parts[pick].get(), parts[j].get());
            if (shared > longest) longest = shared, best = static_cast<int>(j);
        }
        if (best < 0) {
            alone[pick] = true;
            continue;
        }
        parts[best] = g.polygons(g.own(GEOSUnion_r(g.h, parts[best].get(), parts[pick].get())));
        if (GEOSGetNumGeometries_r(g.h, parts[best].get()) == 1)
            parts[best] = g.clone(GEOSGetGeometryN_r(g.h, parts[best].get(), 0));
        parts.erase(parts.begin() + pick);
        alone.erase(alone.begin() + pick);
    }
}

} // namespace

std::vector<Geom> Sections(GeosSession &g, const GEOSGeometry *piece, const GEOSGeometry *opening, int k,
                           const JointClearance &clear, double minFeatureMm)
{
    std::vector<Geom> whole;
    whole.push_back(g.clone(piece));
    if (!opening || GEOSGetNumInteriorRings_r(g.h, piece) < 1 || GEOSIntersects_r(g.h, piece, opening) != 1)
        return whole;
    Bounds b;
    g.bounds(piece, b.x0, b.y0, b.x1, b.y1);
    double area = 0;
    GEOSArea_r(g.h, piece, &area);
    if (b.w() <= 0 || b.h() <= 0 || area >= kSectionedShare * b.w() * b.h()) return whole;

    const Point c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    const std::array<double, 4> places = JointPlaces(b, c, k, clear);
    // The piece's edges and the rays, noded together: the faces they bound share their edges point
    // for point, so the sections fit back together exactly.
    std::vector<Geom> lines;
    lines.push_back(g.own(GEOSBoundary_r(g.h, piece)));
    for (const double s : places) {
        const Point end = OnEdge(b, s);
        lines.push_back(g.lineString({c, {c.x + 2 * (end.x - c.x), c.y + 2 * (end.y - c.y)}}));
    }
    const Geom all = g.collect(GEOS_GEOMETRYCOLLECTION, lines);
    const Geom noded = g.own(GEOSUnaryUnion_r(g.h, all.get()));
    const GEOSGeometry *edges[] = {noded.get()};
    const Geom faces = g.own(GEOSPolygonize_r(g.h, edges, 1));
    const auto material = g.prepare(piece);
    std::vector<Geom> parts;
    for (int i = 0, n = GEOSGetNumGeometries_r(g.h, faces.get()); i < n; ++i) {
        const GEOSGeometry *face = GEOSGetGeometryN_r(g.h, faces.get(), i);
        const Geom inside = g.own(GEOSPointOnSurface_r(g.h, face));
        if (GEOSisEmpty_r(g.h, inside.get()) || GEOSPreparedContains_r(g.h, material.get(), inside.get()) != 1) continue;
        // Where a ray crosses the outline beside one of its points, the two lie closer than the files
        // tell apart: each section goes on the files' grid, the edges they share alike.
        const Geom onGrid = g.polygons(g.own(GEOSGeom_setPrecision_r(g.h, face, kGridMm, 0)));
        for (int p = 0, m = GEOSGetNumGeometries_r(g.h, onGrid.get()); p < m; ++p)
            parts.push_back(g.clone(GEOSGetGeometryN_r(g.h, onGrid.get(), p)));
    }
    // Should the library have failed, or the rays not crossed the rim, the piece stays whole.
    if (!g.error.empty() || parts.size() < 2) return whole;
    JoinSmall(g, parts, minFeatureMm);
    if (parts.size() < 2) return whole;
    return parts;
}

std::vector<Polyline> SplitAtJoints(GeosSession &g, const Polyline &line, const std::vector<Geom> &sections)
{
    const Geom l = g.lineString(line);
    if (!l || sections.size() < 2) return {line};
    std::vector<Polyline> parts;
    int crossed = 0;
    for (const Geom &section : sections) {
        if (GEOSIntersects_r(g.h, section.get(), l.get()) != 1) continue;
        const Geom within = g.own(GEOSIntersection_r(g.h, l.get(), section.get()));
        const Geom merged = g.own(GEOSLineMerge_r(g.h, within.get()));
        bool any = false;
        for (Polyline &part : g.lines(merged.get()))
            if (part.size() >= 2) parts.push_back(std::move(part)), any = true;
        crossed += any;
    }
    if (crossed <= 1) return {line};
    return parts;
}

} // namespace kelvara::kit
