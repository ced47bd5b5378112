#include "kit/cut_kit.h"

#include "kit/elevation_field.h"
#include "kit/geos_session.h"
#include "kit/hershey.h"
#include "kit/hollow_layers.h"
#include "kit/hollow_sections.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvara::kit {

namespace {

// Slivers left by clipping, far below anything a cutter could cut.
constexpr double kSliverMm2 = 1e-4;
// Room left round a label inside its part of the piece.
constexpr double kLabelPadMm = 0.25;
// Holes and labels keep this much apart.
constexpr double kLabelHoleGapMm = 0.5;
// Spacing of the spots tried for alignment holes.
constexpr double kHoleGridMm = 2.0;
// An outline this close to the range's edge lies on it.
constexpr double kOnFrameMm = 1e-3;

Geom FinishLevel(GeosSession &g, Geom level, const Geom &below, double area = kSliverMm2)
{
    if (below) level = g.polygons(g.own(GEOSIntersection_r(g.h, level.get(), below.get())));
    return g.withoutSmall(std::move(level), area);
}

// A round offset would put a point of its own at every bend of a contour line, doubling the points of
// every card; mitred joins add none where a line bends gently, and where it bends sharply they are cut
// off square no more than a tenth of the offset past the round join.
Geom Offset(GeosSession &g, const GEOSGeometry *shape, double distance)
{
    constexpr double kMitreLimit = 1.1;
    constexpr int kQuadrantSegments = 8;
    return g.own(GEOSBufferWithStyle_r(g.h, shape, distance, kQuadrantSegments, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_MITRE,
                                       kMitreLimit));
}

// Every part narrower than the feature goes, pieces, walls and spikes alike: the level shrunk by half
// the feature and grown back by as much. The range's own square corners, which that cuts off, are put
// back where the level fills them.
Geom Opened(GeosSession &g, const Geom &level, double featureMm, const Ring &frame)
{
    const double r = featureMm / 2;
    const Geom eroded = Offset(g, level.get(), -r);
    Geom opened = g.polygons(Offset(g, eroded.get(), r));
    if (frame.size() < 3 || GEOSisEmpty_r(g.h, opened.get())) return opened;
    std::vector<Geom> corners;
    const auto prepared = g.prepare(level.get());
    for (size_t i = 0; i < frame.size(); ++i) {
        const Point c = frame[i], a = frame[(i + frame.size() - 1) % frame.size()], b = frame[(i + 1) % frame.size()];
        const double la = std::hypot(a.x - c.x, a.y - c.y), lb = std::hypot(b.x - c.x, b.y - c.y);
        if (la < featureMm || lb < featureMm) continue;
        const Point ea{(a.x - c.x) / la * featureMm, (a.y - c.y) / la * featureMm};
        const Point eb{(b.x - c.x) / lb * featureMm, (b.y - c.y) / lb * featureMm};
        Geom corner = g.polygon({c, {c.x + eb.x, c.y + eb.y}, {c.x + ea.x + eb.x, c.y + ea.y + eb.y}, {c.x + ea.x, c.y + ea.y}}, {});
        if (GEOSPreparedCovers_r(g.h, prepared.get(), corner.get()) == 1) corners.push_back(std::move(corner));
    }
    if (corners.empty()) return opened;
    corners.push_back(std::move(opened));
    const Geom all = g.collect(GEOS_GEOMETRYCOLLECTION, corners);
    return g.polygons(g.own(GEOSUnaryUnion_r(g.h, all.get())));
}

// Lakes gone under an inward offset of half the feature size are filled.
Geom FillSmallLakes(GeosSession &g, const Geom &level, double featureMm)
{
    const double r = featureMm / 2;
    std::vector<Geom> pieces;
    std::vector<std::vector<Geom>> lakesOf;
    for (int i = 0, n = GEOSGetNumGeometries_r(g.h, level.get()); i < n; ++i) {
        const GEOSGeometry *piece = GEOSGetGeometryN_r(g.h, level.get(), i);
        pieces.push_back(g.own(GEOSGeom_clone_r(g.h, GEOSGetExteriorRing_r(g.h, piece))));
        std::vector<Geom> lakes;
        for (int l = 0, m = GEOSGetNumInteriorRings_r(g.h, piece); l < m; ++l)
            lakes.push_back(g.own(GEOSGeom_clone_r(g.h, GEOSGetInteriorRingN_r(g.h, piece, l))));
        lakesOf.push_back(std::move(lakes));
    }
    // Each lake alone as a polygon, eroded together.
    std::vector<Geom> lakePolygons;
    for (const auto &lakes : lakesOf)
        for (const Geom &lake : lakes)
            lakePolygons.push_back(g.own(GEOSGeom_createPolygon_r(g.h, GEOSGeom_clone_r(g.h, lake.get()), nullptr, 0)));
    const Geom lakeSet = g.collect(GEOS_MULTIPOLYGON, lakePolygons);
    const Geom erodedLakes = g.buffer(lakeSet.get(), -r);
    const auto keepLakes = g.prepare(erodedLakes.get());
    std::vector<Geom> result;
    size_t lakeIndex = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
        std::vector<GEOSGeometry *> kept;
        for (Geom &lake : lakesOf[p]) {
            const GEOSGeometry *asPolygon = GEOSGetGeometryN_r(g.h, lakeSet.get(), static_cast<int>(lakeIndex++));
            if (GEOSPreparedIntersects_r(g.h, keepLakes.get(), asPolygon)) kept.push_back(lake.release());
        }
        result.push_back(g.own(GEOSGeom_createPolygon_r(g.h, pieces[p].release(), kept.data(),
                                                        static_cast<unsigned>(kept.size()))));
    }
    return g.collect(GEOS_MULTIPOLYGON, result);
}

// What the next card must stay inside: this card less a band of the lip along its contours. Along
// the range's own edge the terrain goes on, so no lip is kept there.
Geom InsideLip(GeosSession &g, const Geom &card, const Geom &frameLine, double lipMm)
{
    if (lipMm <= 0) return g.clone(card.get());
    Geom contours = g.own(GEOSBoundary_r(g.h, card.get()));
    if (frameLine) {
        const Geom onFrame = g.buffer(frameLine.get(), kOnFrameMm);
        contours = g.own(GEOSDifference_r(g.h, contours.get(), onFrame.get()));
    }
    const Geom band = g.buffer(contours.get(), lipMm);
    return g.polygons(g.own(GEOSDifference_r(g.h, card.get(), band.get())));
}

// The level simplified within the tolerance. The simplification can return invalid polygons (a
// lake thrown outside its piece, rings crossing); then it is tried finer, and at last not at all.
Geom Simplified(GeosSession &g, const Geom &raw, double toleranceMm)
{
    for (double tolerance = toleranceMm; tolerance > toleranceMm / 200; tolerance /= 10) {
        Geom level = g.polygons(g.own(GEOSTopologyPreserveSimplify_r(g.h, raw.get(), tolerance)));
        if (GEOSisValid_r(g.h, level.get()) == 1) return level;
    }
    return g.clone(raw.get());
}

// One card's region from its raw rings: repaired, cut off at the frame, simplified, nested in the
// one below, its narrow parts removed and nested again.
Geom MakeLevel(GeosSession &g, const std::vector<Ring> &rings, const Geom &edge, const Ring &frame, const Geom &below,
               const KitOptions &o, bool simplify)
{
    Geom raw = g.valid(g.region(PiecesOfRings(rings)));
    if (edge) raw = g.polygons(g.own(GEOSIntersection_r(g.h, raw.get(), edge.get())));
    Geom level = simplify && o.simplifyMm > 0 ? Simplified(g, raw, o.simplifyMm) : std::move(raw);
    level = FinishLevel(g, std::move(level), below);
    if (o.minFeatureMm > 0)
        level = FinishLevel(g, FillSmallLakes(g, Opened(g, level, o.minFeatureMm, frame), o.minFeatureMm), below);
    return g.valid(std::move(level));
}

// The piece (1 first) of the pieces that holds the point, else the nearest one.
int PieceHolding(GeosSession &g, const std::vector<Geom> &pieces, const std::vector<GeosSession::Prepared> &prepared,
                 Point p)
{
    for (size_t j = 0; j < pieces.size(); ++j)
        if (g.containsPoint(prepared[j], p)) return static_cast<int>(j) + 1;
    const Geom at = g.point(p);
    int nearest = 0;
    double best = INFINITY;
    for (size_t j = 0; j < pieces.size(); ++j) {
        double d = INFINITY;
        GEOSDistance_r(g.h, pieces[j].get(), at.get(), &d);
        if (d < best) best = d, nearest = static_cast<int>(j) + 1;
    }
    return nearest;
}

// Largest piece first.
std::vector<Geom> BySize(GeosSession &g, std::vector<Geom> pieces)
{
    std::vector<std::pair<double, Geom>> sized;
    for (Geom &piece : pieces) {
        double area = 0;
        GEOSArea_r(g.h, piece.get(), &area);
        sized.emplace_back(area, std::move(piece));
    }
    std::stable_sort(sized.begin(), sized.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    pieces.clear();
    for (auto &s : sized) pieces.push_back(std::move(s.second));
    return pieces;
}

// The level's pieces; on a hollow card, those that are mostly opening cut into their sections.
std::vector<Geom> CardPieces(GeosSession &g, const Geom &level, const Geom *opening, const KitCard &card,
                             double minFeatureMm, Kit &kit)
{
    std::vector<Geom> pieces;
    JointClearance clear;
    for (const Hole &hole : card.holes) {
        clear.holes.push_back(hole.centre);
        clear.reachMm = std::max(clear.reachMm, hole.diameterMm / 2 + kHoleMarginMm);
    }
    for (int i = 0, n = GEOSGetNumGeometries_r(g.h, level.get()); i < n; ++i) {
        const GEOSGeometry *piece = GEOSGetGeometryN_r(g.h, level.get(), i);
        if (!opening) {
            pieces.push_back(g.clone(piece));
            continue;
        }
        std::vector<Geom> sections = Sections(g, piece, opening->get(), card.k, clear, minFeatureMm);
        if (sections.size() > 1) ++kit.sectionedPieces, kit.sections += static_cast<int>(sections.size());
        for (Geom &section : sections) pieces.push_back(std::move(section));
    }
    return BySize(g, std::move(pieces));
}

std::vector<Polyline> ScoreLines(GeosSession &g, const Geom &level, const Geom &above)
{
    const Geom outline = g.own(GEOSBoundary_r(g.h, above.get()));
    const Geom cutLine = g.own(GEOSBoundary_r(g.h, level.get()));
    const Geom band = g.buffer(cutLine.get(), kScoreGapMm);
    const Geom left = g.own(GEOSDifference_r(g.h, outline.get(), band.get()));
    const Geom merged = g.own(GEOSLineMerge_r(g.h, left.get()));
    std::vector<Polyline> lines = g.lines(merged.get());
    std::erase_if(lines, [](const Polyline &line) { return line.size() < 2; });
    return lines;
}

// A w x h rectangle centred on c, turned by the angle (radians) about it.
Geom Box(GeosSession &g, Point c, double w, double h, double angle)
{
    const double cs = std::cos(angle), sn = std::sin(angle);
    Ring ring;
    for (const auto &[dx, dy] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}})
        ring.push_back({c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs});
    return g.polygon(ring, {});
}

struct BoxSpot {
    Point centre;
    double angle = 0; // radians
};

// Where a w x h box fits wholly inside the area: level if it can, at the centre of the area's largest
// inscribed circle or else at the nearest of a grid of spots in the area shrunk by half the box's
// height; then turned, as a number along a narrow ridge or rim must be.
// An area's largest inscribed circle, found once for every size of box tried in it; only within a
// label's pad, as finer costs a long rim's number many times more and the boxes are tested exactly.
constexpr double kInscribedToleranceMm = kLabelPadMm;
struct Inscribed {
    bool found = false;
    Point centre;
    double radius = 0;
};

// A circle of radius enoughMm holds every box tried: where one is found within a coarse tolerance,
// the largest is not looked for (most of the time the kit takes on a large pattern).
Inscribed InscribedCircle(GeosSession &g, const Geom &area, double enoughMm)
{
    if (GEOSisEmpty_r(g.h, area.get())) return {};
    const auto find = [&](double tolerance) -> Inscribed {
        const Geom circle = g.own(GEOSMaximumInscribedCircle_r(g.h, area.get(), tolerance));
        const std::vector<Polyline> spoke = g.lines(circle.get());
        if (spoke.empty() || spoke[0].size() < 2) return {};
        const Point centre = spoke[0][0];
        return {true, centre, std::hypot(spoke[0][1].x - centre.x, spoke[0][1].y - centre.y)};
    };
    const double coarse = enoughMm / 4;
    if (coarse > kInscribedToleranceMm)
        if (const Inscribed found = find(coarse); found.found && found.radius >= enoughMm) return found;
    return find(kInscribedToleranceMm);
}

std::optional<BoxSpot> BoxPlace(GeosSession &g, const Geom &area, const Inscribed &inscribed, double w, double h)
{
    if (!inscribed.found || inscribed.radius + kInscribedToleranceMm < h / 2) return std::nullopt;
    const Point centre = inscribed.centre;
    const auto fits = g.prepare(area.get());
    double ax0, ay0, ax1, ay1;
    g.bounds(area.get(), ax0, ay0, ax1, ay1);
    // A box wider than the area's bounds lies in it at no spot: a bar's number is not sought level
    // across it.
    const bool level = ax1 - ax0 >= w && ay1 - ay0 >= h;
    const auto fitsAt = [&](Point c, double angle) {
        if (angle == 0 && !level) return false;
        return GEOSPreparedContains_r(g.h, fits.get(), Box(g, c, w, h, angle).get()) == 1;
    };
    if (fitsAt(centre, 0)) return BoxSpot{centre, 0};
    std::vector<Point> spots{centre};
    const Geom core = g.buffer(area.get(), -h / 2);
    if (!GEOSisEmpty_r(g.h, core.get())) {
        const auto inCore = g.prepare(core.get());
        double x0, y0, x1, y1;
        g.bounds(core.get(), x0, y0, x1, y1);
        // Fine enough to find the middle of a rim barely wider than the box is high.
        constexpr double kFinestMm = 0.2;
        const double step = std::max(kFinestMm, std::min(h / 2, std::max(x1 - x0, y1 - y0) / 40));
        for (double y = y0 + step / 2; y < y1; y += step)
            for (double x = x0 + step / 2; x < x1; x += step)
                if (g.containsPoint(inCore, {x, y})) spots.push_back({x, y});
        std::sort(spots.begin() + 1, spots.end(), [&](Point a, Point b) {
            return std::hypot(a.x - centre.x, a.y - centre.y) < std::hypot(b.x - centre.x, b.y - centre.y);
        });
    }
    constexpr size_t kSpotsTried = 400;
    if (spots.size() > kSpotsTried) spots.resize(kSpotsTried);
    for (const Point &spot : spots)
        if (fitsAt(spot, 0)) return BoxSpot{spot, 0};
    // Along the nearest edge: a number on a ring-shaped rim lies along it, at whatever angle.
    const Geom edge = g.own(GEOSBoundary_r(g.h, area.get()));
    const auto nearEdge = g.prepare(edge.get());
    for (const Point &spot : spots) {
        const Geom at = g.point(spot);
        GEOSCoordSequence *nearest = nearEdge ? GEOSPreparedNearestPoints_r(g.h, nearEdge.get(), at.get()) : nullptr;
        if (!nearest) continue;
        double ex = spot.x, ey = spot.y;
        GEOSCoordSeq_getXY_r(g.h, nearest, 0, &ex, &ey);
        GEOSCoordSeq_destroy_r(g.h, nearest);
        if (ex == spot.x && ey == spot.y) continue;
        double angle = std::atan2(ey - spot.y, ex - spot.x) + M_PI / 2;
        if (angle > M_PI / 2) angle -= M_PI; // never upside down
        if (angle <= -M_PI / 2) angle += M_PI;
        if (fitsAt(spot, angle)) return BoxSpot{spot, angle};
    }
    constexpr double kDegree = M_PI / 180;
    for (const double degrees : {90, 15, -15, 30, -30, 45, -45, 60, -60, 75, -75})
        for (const Point &spot : spots)
            if (fitsAt(spot, degrees * kDegree)) return BoxSpot{spot, degrees * kDegree};
    return std::nullopt;
}

// areas: with hidden, first where the next card hides a number; then where it stays in sight.
std::optional<Label> PlaceLabel(GeosSession &g, int k, int j, const std::vector<Geom> &areas, bool hidden)
{
    const std::string text = std::to_string(k) + "-" + std::to_string(j);
    // Hidden under the next card at any size before anywhere else; in sight, as small as it may be.
    for (size_t a = 0; a < areas.size(); ++a) {
        const Geom &area = areas[a];
        const bool inSight = !hidden || a > 0;
        double enough = 0;
        for (const double height : kLabelHeightsMm) {
            if (inSight && height != kLabelHeightsMm[std::size(kLabelHeightsMm) - 1]) continue;
            enough = std::max(enough, std::hypot(HersheyText(text, height).width + 2 * kLabelPadMm, height + 2 * kLabelPadMm) / 2);
        }
        const Inscribed inscribed = InscribedCircle(g, area, enough);
        for (const double height : kLabelHeightsMm) {
            if (inSight && height != kLabelHeightsMm[std::size(kLabelHeightsMm) - 1]) continue;
            const StrokeText strokes = HersheyText(text, height);
            const std::optional<BoxSpot> at =
                BoxPlace(g, area, inscribed, strokes.width + 2 * kLabelPadMm, height + 2 * kLabelPadMm);
            if (!at) continue;
            Label label;
            label.piece = j;
            label.text = text;
            label.heightMm = height;
            label.centre = at->centre;
            label.angleDeg = at->angle * 180 / M_PI;
            const double cs = std::cos(at->angle), sn = std::sin(at->angle);
            for (Polyline line : strokes.strokes) {
                for (Point &p : line) {
                    const double dx = p.x - strokes.width / 2, dy = p.y - height / 2;
                    p = {at->centre.x + dx * cs - dy * sn, at->centre.y + dx * sn + dy * cs};
                }
                label.strokes.push_back(std::move(line));
            }
            return label;
        }
    }
    return std::nullopt;
}

// A pin column: the hole is cut on cards first .. last (1 first), and card last + 1 hides it.
struct PinColumn {
    Point centre;
    int first = 0;
    int last = 0;
};

// Pin columns: spot p can take a pin through card k when it lies in card k + 1's region shrunk by
// the hole's radius and its margin (card k + 1 lies inside card k) and, with hollow cards, outside
// card k's opening grown as much. Both families nest, so the cards a spot serves are one run, found
// by halving.
std::vector<PinColumn> PinColumns(GeosSession &g, const std::vector<Geom> &levels, const std::vector<Geom> *openings,
                                  const KitOptions &o)
{
    const size_t n = levels.size();
    if (o.holes <= 0 || n < 2) return {};
    const double reach = o.holeDiameterMm / 2 + kHoleMarginMm;
    std::vector<Geom> shrunk(n), grown(n);
    std::vector<GeosSession::Prepared> within(n), cut(n);
    const auto contains = [&](size_t k, Point p) {
        if (!within[k]) {
            shrunk[k] = g.buffer(levels[k].get(), -reach);
            within[k] = g.prepare(shrunk[k].get());
        }
        return g.containsPoint(within[k], p);
    };
    const auto inOpening = [&](size_t k, Point p) {
        if (!openings || GEOSisEmpty_r(g.h, (*openings)[k].get())) return false;
        if (!cut[k]) {
            grown[k] = g.buffer((*openings)[k].get(), reach);
            cut[k] = g.prepare(grown[k].get());
        }
        return g.containsPoint(cut[k], p);
    };
    double x0, y0, x1, y1;
    g.bounds(levels[0].get(), x0, y0, x1, y1);
    std::vector<PinColumn> spots;
    for (double y = y0 + kHoleGridMm / 2; y < y1; y += kHoleGridMm) {
        for (double x = x0 + kHoleGridMm / 2; x < x1; x += kHoleGridMm) {
            const Point p{x, y};
            if (!contains(1, p)) continue;
            size_t lo = 1, hi = n - 1;
            while (lo < hi) {
                const size_t mid = (lo + hi + 1) / 2;
                if (contains(mid, p)) lo = mid;
                else hi = mid - 1;
            }
            // Cards 0 .. lo hold p; the openings of cards 0 .. cored - 1 do too.
            size_t cored = 0, top = lo;
            while (cored < top) {
                const size_t mid = (cored + top) / 2;
                if (inOpening(mid, p)) cored = mid + 1;
                else top = mid;
            }
            if (cored + 1 > lo) continue;
            spots.push_back({p, static_cast<int>(cored) + 1, static_cast<int>(lo)});
        }
    }
    std::vector<PinColumn> chosen;
    if (spots.empty()) return chosen;
    const auto cards = [](const PinColumn &s) { return s.last - s.first + 1; };
    // The spot through most cards first, the one nearest the middle of all such spots; then each next
    // one as far from those chosen as possible, weighed by the layers it goes through.
    int deepest = 0;
    for (const PinColumn &s : spots) deepest = std::max(deepest, cards(s));
    Point mid{0, 0};
    int count = 0;
    for (const PinColumn &s : spots)
        if (cards(s) == deepest) mid = {mid.x + s.centre.x, mid.y + s.centre.y}, ++count;
    mid = {mid.x / count, mid.y / count};
    const PinColumn *first = nullptr;
    for (const PinColumn &s : spots)
        if (cards(s) == deepest && (!first || std::hypot(s.centre.x - mid.x, s.centre.y - mid.y) <
                                                  std::hypot(first->centre.x - mid.x, first->centre.y - mid.y)))
            first = &s;
    chosen.push_back(*first);
    const double apart = o.holeDiameterMm + 2 * kHoleMarginMm;
    while (static_cast<int>(chosen.size()) < o.holes) {
        const PinColumn *best = nullptr;
        double bestScore = 0;
        for (const PinColumn &s : spots) {
            double nearest = INFINITY;
            for (const PinColumn &c : chosen)
                nearest = std::min(nearest, std::hypot(s.centre.x - c.centre.x, s.centre.y - c.centre.y));
            if (nearest < apart) continue;
            const double score = nearest * cards(s);
            if (score > bestScore) best = &s, bestScore = score;
        }
        if (!best) break;
        chosen.push_back(*best);
    }
    return chosen;
}

} // namespace

Kit BuildKit(const std::vector<std::vector<Ring>> &rings, const KitOptions &o, const Ring &givenFrame)
{
    GeosSession g;
    Kit kit;
    const size_t n = rings.size();
    // A frame of no area (a field nothing wide) leaves nothing on any card.
    const bool framed = givenFrame.size() >= 3;
    const bool nothing = framed && std::abs(TwiceSignedArea(givenFrame)) < 1e-12;
    const Ring frame = framed && !nothing ? givenFrame : Ring{};
    const Geom edge = frame.empty() ? Geom(nullptr, GeomDeleter{g.h}) : g.polygon(frame, {});
    const Geom edgeLine = edge ? g.own(GEOSBoundary_r(g.h, edge.get())) : Geom(nullptr, GeomDeleter{g.h});
    std::vector<Geom> levels(n);
    for (size_t k = 0; k < n; ++k) {
        Geom below;
        if (k > 0) below = InsideLip(g, levels[k - 1], edgeLine, o.lipMm);
        // A level the polygon library fails on is made again from its traced outline as it is; one
        // that fails even so is left empty and said, and the other cards are still made.
        g.error.clear();
        Geom level = nothing ? g.own(GEOSGeom_createEmptyCollection_r(g.h, GEOS_MULTIPOLYGON)) : MakeLevel(g, rings[k], edge, frame, below, o, true);
        if (!g.error.empty()) {
            g.error.clear();
            level = MakeLevel(g, rings[k], edge, frame, below, o, false);
        }
        if (!g.error.empty()) {
            g.error.clear();
            level = g.own(GEOSGeom_createEmptyCollection_r(g.h, GEOS_MULTIPOLYGON));
            kit.failedCards.push_back(static_cast<int>(k) + 1);
        }
        levels[k] = std::move(level);
    }
    if (edge && n > 0) {
        double whole = 0;
        GEOSArea_r(g.h, edge.get(), &whole);
        kit.noContour = std::all_of(levels.begin(), levels.end(), [&](const Geom &level) {
            double area = 0;
            GEOSArea_r(g.h, level.get(), &area);
            return std::abs(area - whole) <= 1e-9 * whole && GEOSGetNumGeometries_r(g.h, level.get()) == 1 &&
                   GEOSGetNumInteriorRings_r(g.h, GEOSGetGeometryN_r(g.h, level.get(), 0)) == 0;
        });
    }

    // Hollow cards are cut from their material; what hides a number or a hole, and where the next card
    // sits, is still the next card's whole outline.
    HollowLevels hollow;
    if (o.hollowMm > 0 && !nothing) {
        hollow = Hollowed(g, levels, o.hollowMm, o.minFeatureMm);
        for (const Geom &level : levels) kit.solidCuts.push_back(g.regionOf(level.get()));
    }
    const std::vector<Geom> &cut = hollow.material.empty() ? levels : hollow.material;
    const std::vector<PinColumn> columns = PinColumns(g, levels, hollow.material.empty() ? nullptr : &hollow.openings, o);
    for (size_t k = 0; k < n; ++k) {
        KitCard card;
        card.k = static_cast<int>(k) + 1;
        for (const PinColumn &column : columns)
            if (card.k >= column.first && card.k <= column.last) card.holes.push_back({column.centre, o.holeDiameterMm});
        if (k + 1 < n) card.score = ScoreLines(g, cut[k], levels[k + 1]);
        std::vector<Geom> holeDiscs;
        for (const Hole &hole : card.holes) {
            const Geom point = g.point(hole.centre);
            holeDiscs.push_back(g.buffer(point.get(), hole.diameterMm / 2 + kLabelHoleGapMm));
        }
        const Geom discs = g.collect(GEOS_GEOMETRYCOLLECTION, holeDiscs);
        const Geom clear = g.own(GEOSUnaryUnion_r(g.h, discs.get()));
        const std::vector<Geom> pieces =
            CardPieces(g, cut[k], hollow.openings.empty() ? nullptr : &hollow.openings[k], card, o.minFeatureMm, kit);
        // A score line crossing a joint is cut there, each part going with its own section.
        if (pieces.size() > static_cast<size_t>(GEOSGetNumGeometries_r(g.h, cut[k].get()))) {
            std::vector<Polyline> parted;
            for (const Polyline &line : card.score)
                for (Polyline &part : SplitAtJoints(g, line, pieces)) parted.push_back(std::move(part));
            card.score = std::move(parted);
        }
        // Each mark goes with the piece whose material it lies in: an island's with the island, not
        // with the piece round the lake it stands in.
        std::vector<GeosSession::Prepared> material;
        for (const Geom &piece : pieces) material.push_back(g.prepare(piece.get()));
        for (const Polyline &line : card.score) {
            const Geom l = g.lineString(line);
            const Geom mid = g.own(GEOSInterpolateNormalized_r(g.h, l.get(), 0.5));
            Point p = line.front();
            if (!GEOSisEmpty_r(g.h, mid.get())) {
                GEOSGeomGetX_r(g.h, mid.get(), &p.x);
                GEOSGeomGetY_r(g.h, mid.get(), &p.y);
            }
            card.scorePieces.push_back(PieceHolding(g, pieces, material, p));
        }
        for (Hole &hole : card.holes) hole.piece = PieceHolding(g, pieces, material, hole.centre);
        // The next card's pieces with their bounds: each piece of this card is overlaid only with
        // those that can reach it, not with the whole card.
        std::vector<std::pair<const GEOSGeometry *, std::array<double, 4>>> above;
        if (k + 1 < n)
            for (int i = 0, m = GEOSGetNumGeometries_r(g.h, levels[k + 1].get()); i < m; ++i) {
                const GEOSGeometry *piece = GEOSGetGeometryN_r(g.h, levels[k + 1].get(), i);
                std::array<double, 4> b;
                g.bounds(piece, b[0], b[1], b[2], b[3]);
                above.emplace_back(piece, b);
            }
        for (size_t j = 0; j < pieces.size(); ++j) {
            card.cut.push_back(g.pieceOf(pieces[j].get()));
            if (!o.labels) continue;
            const Geom free = g.polygons(g.own(GEOSDifference_r(g.h, pieces[j].get(), clear.get())));
            std::vector<Geom> areas;
            if (k + 1 < n) {
                double x0, y0, x1, y1;
                g.bounds(pieces[j].get(), x0, y0, x1, y1);
                std::vector<Geom> reaching;
                for (const auto &[piece, b] : above)
                    if (b[0] <= x1 && b[2] >= x0 && b[1] <= y1 && b[3] >= y0) reaching.push_back(g.clone(piece));
                const Geom next = g.collect(GEOS_MULTIPOLYGON, reaching);
                areas.push_back(g.polygons(g.own(GEOSIntersection_r(g.h, free.get(), next.get()))));
                areas.push_back(g.polygons(g.own(GEOSDifference_r(g.h, free.get(), next.get()))));
            }
            // Nothing hides the top card's numbers; and a piece with room only across the next
            // card's edge has its number there.
            areas.push_back(g.clone(free.get()));
            if (std::optional<Label> label = PlaceLabel(g, card.k, static_cast<int>(j) + 1, areas, k + 1 < n))
                card.labels.push_back(std::move(*label));
            else
                ++kit.unlabelledPieces;
        }
        kit.cards.push_back(std::move(card));
    }
    kit.error = g.error;
    return kit;
}

std::string RingFault(const Ring &ring)
{
    if (ring.size() < 3) return "fewer than three points";
    GeosSession g;
    Ring closed = ring;
    closed.push_back(ring.front());
    const Geom line = g.lineString(closed);
    if (!line) return "not a line";
    if (!GEOSisSimple_r(g.h, line.get())) return "crosses or touches itself";
    return {};
}

bool RegionWithin(const Region &inner, const Region &outer, double slackMm)
{
    GeosSession g;
    const Geom a = g.region(inner);
    const Geom b = g.buffer(g.region(outer).get(), slackMm);
    return GEOSCovers_r(g.h, b.get(), a.get()) == 1;
}

} // namespace kelvara::kit
