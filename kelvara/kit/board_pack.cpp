#include "kit/board_pack.h"

#include "kit/geos_session.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelvara::kit {

namespace {

// Rounding slack on lengths compared for fit.
constexpr double kFitSlackMm = 1e-6;
// How far a footprint may reach past its piece, placed by its real outline.
constexpr double kFootprintSlackMm = 0.2;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

struct Size {
    double w = 0, h = 0;
};

bool Fits(double w, double h, const Box &room) { return w <= room.w + kFitSlackMm && h <= room.h + kFitSlackMm; }

bool Overlap(const Box &a, const Box &b)
{
    return a.x < b.x + b.w - kFitSlackMm && b.x < a.x + a.w - kFitSlackMm && a.y < b.y + b.h - kFitSlackMm &&
           b.y < a.y + a.h - kFitSlackMm;
}

bool Within(const Box &a, const Box &b)
{
    return a.x >= b.x - kFitSlackMm && a.y >= b.y - kFitSlackMm && a.x + a.w <= b.x + b.w + kFitSlackMm &&
           a.y + a.h <= b.y + b.h + kFitSlackMm;
}

// One board's free space as its maximal empty rectangles.
class FreeSpace {
public:
    explicit FreeSpace(Box board) : free_{board} {}

    // The free rectangle wasting least area round a w x h box, either way round; false when none holds it.
    bool best(Size s, Box &at, bool &turned, double &waste) const
    {
        bool found = false;
        for (const Box &f : free_) {
            for (const bool turn : {false, true}) {
                const double w = turn ? s.h : s.w, h = turn ? s.w : s.h;
                if (!Fits(w, h, f)) continue;
                const double left = f.w * f.h - w * h;
                const double shortSide = std::min(f.w - w, f.h - h);
                const double score = left + shortSide * 1e-3;
                if (!found || score < waste) {
                    found = true;
                    waste = score;
                    at = {f.x, f.y, w, h};
                    turned = turn;
                }
            }
        }
        return found;
    }

    void take(const Box &used)
    {
        std::vector<Box> next;
        for (const Box &f : free_) {
            if (!Overlap(f, used)) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        std::erase_if(next, [](const Box &b) { return b.w <= kFitSlackMm || b.h <= kFitSlackMm; });
        free_.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j)
                inside = j != i && Within(next[i], next[j]) && (!Within(next[j], next[i]) || j < i);
            if (!inside) free_.push_back(next[i]);
        }
    }

private:
    std::vector<Box> free_;
};

// Each part's box grown by the gap; the room grown by the gap too, so boxes placed edge to edge keep it.
std::vector<Placement> MaxRects(const std::vector<Size> &sizes, const std::vector<size_t> &order, Box room)
{
    std::vector<Placement> placements(sizes.size());
    std::vector<FreeSpace> boards;
    for (const size_t i : order) {
        int chosen = -1;
        Box at;
        bool turned = false;
        for (size_t b = 0; b < boards.size() && chosen < 0; ++b) {
            double waste = 0;
            if (boards[b].best(sizes[i], at, turned, waste)) chosen = static_cast<int>(b);
        }
        if (chosen < 0) {
            boards.emplace_back(room);
            chosen = static_cast<int>(boards.size()) - 1;
            double waste = 0;
            boards.back().best(sizes[i], at, turned, waste);
        }
        boards[chosen].take(at);
        placements[i] = {chosen, at.x, at.y, turned};
    }
    return placements;
}

// Shelves: parts lying flat, tallest first, each on the first shelf of the first board with room.
std::vector<Placement> Shelves(const std::vector<Size> &sizes, Box room)
{
    struct Shelf {
        double y, h, used;
    };
    std::vector<std::vector<Shelf>> boards;
    std::vector<double> boardUsed; // height taken by shelves
    std::vector<Placement> placements(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    const auto flat = [&](size_t i) {
        // The shorter side upright when the longer one fits across.
        const Size s = sizes[i];
        const bool turn = s.h > s.w ? Fits(s.h, s.w, room) : !Fits(s.w, s.h, room);
        return std::pair{turn ? Size{s.h, s.w} : s, turn};
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return flat(a).first.h > flat(b).first.h; });
    for (const size_t i : order) {
        const auto [s, turned] = flat(i);
        bool placed = false;
        for (size_t b = 0; b < boards.size() && !placed; ++b) {
            for (Shelf &shelf : boards[b]) {
                if (s.h <= shelf.h + kFitSlackMm && shelf.used + s.w <= room.w + kFitSlackMm) {
                    placements[i] = {static_cast<int>(b), room.x + shelf.used, room.y + shelf.y, turned};
                    shelf.used += s.w;
                    placed = true;
                    break;
                }
            }
            if (!placed && boardUsed[b] + s.h <= room.h + kFitSlackMm) {
                boards[b].push_back({boardUsed[b], s.h, s.w});
                placements[i] = {static_cast<int>(b), room.x, room.y + boardUsed[b], turned};
                boardUsed[b] += s.h;
                placed = true;
            }
        }
        if (!placed) {
            boards.push_back({{0, s.h, s.w}});
            boardUsed.push_back(s.h);
            placements[i] = {static_cast<int>(boards.size()) - 1, room.x, room.y, turned};
        }
    }
    return placements;
}

int BoardCount(const std::vector<Placement> &placements)
{
    int n = 0;
    for (const Placement &p : placements) n = std::max(n, p.board + 1);
    return n;
}

// The point of a w x h box with its corner at (x0, y0) where the box, turned, has its corner at the
// placement. A quarter turn clockwise on screen (y down) makes the box's left edge its top.
Point Turned(Point p, double x0, double y0, double w, double h, const Placement &at)
{
    const double u = p.x - x0, v = p.y - y0;
    switch (at.turns & 3) {
    case 1: return {at.x + h - v, at.y + u};
    case 2: return {at.x + w - u, at.y + h - v};
    case 3: return {at.x + v, at.y + w - u};
    default: return {at.x + u, at.y + v};
    }
}

// What a part takes up on the board: its outline, and the boxes of any hole or number reaching past it.
Geom Footprint(GeosSession &g, const KitPart &part, int turns)
{
    double x0, y0, x1, y1;
    PartBounds(part, x0, y0, x1, y1);
    const Placement at{0, 0, 0, turns};
    const auto turned = [&](const Ring &ring) {
        Ring out;
        for (const Point &p : ring) out.push_back(Turned(p, x0, y0, x1 - x0, y1 - y0, at));
        return out;
    };
    std::vector<Geom> shapes;
    shapes.push_back(g.polygon(turned(part.cut.outer), {}));
    const auto box = [&](double a0, double b0, double a1, double b1) {
        shapes.push_back(g.polygon(turned({{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}}), {}));
    };
    for (const Hole &hole : part.holes) {
        const double r = hole.diameterMm / 2;
        box(hole.centre.x - r, hole.centre.y - r, hole.centre.x + r, hole.centre.y + r);
    }
    if (part.label) {
        KitPart label;
        label.label = part.label;
        double a0, b0, a1, b1;
        PartBounds(label, a0, b0, a1, b1);
        if (a1 > a0 && b1 > b0) box(a0, b0, a1, b1);
    }
    const Geom all = g.collect(GEOS_MULTIPOLYGON, shapes);
    // Contour outlines carry hundreds of points: grown a little, then thinned by less than that growth,
    // the footprint still covers the piece with far fewer points to test.
    const Geom grown = g.buffer(all.get(), kFootprintSlackMm);
    return g.own(GEOSSimplify_r(g.h, grown.get(), kFootprintSlackMm * 0.8));
}

// A shape drawn in a w x h box turned as Turned turns the box.
Geom TurnedShape(GeosSession &g, const GEOSGeometry *shape, double w, double h, int turns)
{
    struct Turn {
        double w, h;
        int turns;
    } turn{w, h, turns};
    return g.own(GEOSGeom_transformXY_r(
        g.h, shape,
        [](double *x, double *y, void *d) {
            const Turn &t = *static_cast<const Turn *>(d);
            const Point p = Turned({*x, *y}, 0, 0, t.w, t.h, Placement{0, 0, 0, t.turns});
            *x = p.x;
            *y = p.y;
            return 1;
        },
        &turn));
}

Geom Moved(GeosSession &g, const GEOSGeometry *shape, double dx, double dy)
{
    const double by[2] = {dx, dy};
    return g.own(GEOSGeom_transformXY_r(
        g.h, shape,
        [](double *x, double *y, void *d) {
            *x += static_cast<const double *>(d)[0];
            *y += static_cast<const double *>(d)[1];
            return 1;
        },
        const_cast<double *>(by)));
}

// A shape's rings with their bounds, for point tests without the polygon library, and a grid over
// the bounds that answers at once wherever no ring passes through the cell.
struct Rings {
    Region region;
    std::vector<Box> bounds; // per piece
    Box all;
    double cell = 1;
    int columns = 0, rows = 0;
    std::vector<uint8_t> cells; // kOut, kIn, or kRing: tested against the rings
};
constexpr uint8_t kOut = 0, kIn = 1, kRing = 2;
// Cells a side of the grid, at most.
constexpr int kGridCells = 64;

bool InsideRings(const Rings &r, Point p);

Rings RingsOf(GeosSession &g, const GEOSGeometry *shape)
{
    Rings r;
    r.region = g.regionOf(shape);
    double ax0 = INFINITY, ay0 = INFINITY, ax1 = -INFINITY, ay1 = -INFINITY;
    for (const Piece &piece : r.region) {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Point &p : piece.outer) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        r.bounds.push_back({x0, y0, x1 - x0, y1 - y0});
        ax0 = std::min(ax0, x0), ay0 = std::min(ay0, y0), ax1 = std::max(ax1, x1), ay1 = std::max(ay1, y1);
    }
    if (r.region.empty()) return r;
    r.all = {ax0, ay0, ax1 - ax0, ay1 - ay0};
    r.cell = std::max({r.all.w / kGridCells, r.all.h / kGridCells, 1e-3});
    r.columns = static_cast<int>(r.all.w / r.cell) + 1;
    r.rows = static_cast<int>(r.all.h / r.cell) + 1;
    r.cells.assign(static_cast<size_t>(r.columns) * r.rows, kOut);
    // Every cell a ring's segment may touch is tested point by point; the others are wholly in or out.
    const auto column = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - ax0) / r.cell)), 0, r.columns - 1); };
    const auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - ay0) / r.cell)), 0, r.rows - 1); };
    constexpr double kEdge = 1e-6;
    const auto mark = [&](const Ring &ring) {
        for (size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i], b = ring[(i + 1) % ring.size()];
            for (int c = column(std::min(a.x, b.x) - kEdge), c1 = column(std::max(a.x, b.x) + kEdge); c <= c1; ++c)
                for (int w = row(std::min(a.y, b.y) - kEdge), w1 = row(std::max(a.y, b.y) + kEdge); w <= w1; ++w)
                    r.cells[static_cast<size_t>(w) * r.columns + c] = kRing;
        }
    };
    for (const Piece &piece : r.region) {
        mark(piece.outer);
        for (const Ring &lake : piece.lakes) mark(lake);
    }
    // Row by row, even-odd along the line through the cells' centres: the pieces never overlap and
    // their lakes lie inside them.
    std::vector<double> crossings;
    for (int w = 0; w < r.rows; ++w) {
        const double y = ay0 + (w + 0.5) * r.cell;
        crossings.clear();
        const auto cross = [&](const Ring &ring) {
            for (size_t i = 0; i < ring.size(); ++i) {
                const Point a = ring[i], b = ring[(i + 1) % ring.size()];
                if ((a.y > y) != (b.y > y)) crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        };
        for (const Piece &piece : r.region) {
            cross(piece.outer);
            for (const Ring &lake : piece.lakes) cross(lake);
        }
        std::sort(crossings.begin(), crossings.end());
        size_t left = 0;
        for (int c = 0; c < r.columns; ++c) {
            const double x = ax0 + (c + 0.5) * r.cell;
            while (left < crossings.size() && crossings[left] < x) ++left;
            uint8_t &state = r.cells[static_cast<size_t>(w) * r.columns + c];
            if (state != kRing) state = left % 2 ? kIn : kOut;
        }
    }
    return r;
}

bool Inside(const Rings &r, Point p)
{
    if (r.cells.empty() || p.x < r.all.x || p.y < r.all.y || p.x > r.all.x + r.all.w || p.y > r.all.y + r.all.h) return false;
    const int c = std::min(static_cast<int>((p.x - r.all.x) / r.cell), r.columns - 1);
    const int w = std::min(static_cast<int>((p.y - r.all.y) / r.cell), r.rows - 1);
    const uint8_t state = r.cells[static_cast<size_t>(w) * r.columns + c];
    return state == kRing ? InsideRings(r, p) : state == kIn;
}

bool InsideRings(const Rings &r, Point p)
{
    for (size_t i = 0; i < r.region.size(); ++i) {
        const Box &b = r.bounds[i];
        if (p.x < b.x || p.y < b.y || p.x > b.x + b.w || p.y > b.y + b.h) continue;
        if (!RingContains(r.region[i].outer, p)) continue;
        bool inLake = false;
        for (const Ring &lake : r.region[i].lakes) inLake = inLake || RingContains(lake, p);
        if (!inLake) return true;
    }
    return false;
}

// Square cells over a board's room, about `cells` along its longer side, `spare` more each way.
struct RoomGrid {
    RoomGrid(Box r, int cells, int spare)
        : room(r), cell(std::max({r.w / cells, r.h / cells, 1e-3})), columns(static_cast<int>(r.w / cell) + spare),
          rows(static_cast<int>(r.h / cell) + spare)
    {
    }
    size_t size() const { return static_cast<size_t>(columns) * rows; }
    Box room;
    double cell;
    int columns, rows;
};

// The boxes placed on a board by the cells of a coarse grid they cover: a position is tested only
// against the boxes near it, not against every piece on the board.
class BoxGrid {
public:
    explicit BoxGrid(Box room) : g_(room, 48, 1) { cells_.resize(g_.size()); }

    void add(const Box &b, size_t index)
    {
        visit(b, [&](std::vector<size_t> &cell) { cell.push_back(index); });
    }

    // The indices of the boxes in the cells the box reaches, each once.
    void near(const Box &b, std::vector<size_t> &out)
    {
        out.clear();
        visit(b, [&](std::vector<size_t> &cell) { out.insert(out.end(), cell.begin(), cell.end()); });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    template <class F> void visit(const Box &b, F f)
    {
        const auto at = [&](double v, double from, int count) {
            return std::clamp(static_cast<int>(std::floor((v - from) / g_.cell)), 0, count - 1);
        };
        const int c0 = at(b.x, g_.room.x, g_.columns), c1 = at(b.x + b.w, g_.room.x, g_.columns);
        const int r0 = at(b.y, g_.room.y, g_.rows), r1 = at(b.y + b.h, g_.room.y, g_.rows);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) f(cells_[static_cast<size_t>(r) * g_.columns + c]);
    }

    RoomGrid g_;
    std::vector<std::vector<size_t>> cells_;
};

// Where a board is surely taken: the cells of a fine grid whose corners all lie inside a placed
// piece. Most positions on a filling board put a point of the part there, and are turned away by a
// few looks instead of a search among the placed pieces.
class Taken {
public:
    explicit Taken(Box room) : g_(room, 600, 2)
    {
        taken_.assign(g_.size(), 0);
        freeFrom_.resize(taken_.size());
        for (size_t i = 0; i < freeFrom_.size(); ++i) freeFrom_[i] = static_cast<uint16_t>(i % g_.columns);
    }

    void add(const Rings &outline)
    {
        if (outline.cells.empty()) return;
        const Box &b = outline.all;
        const int c0 = std::max(0, static_cast<int>(std::ceil((b.x - g_.room.x) / g_.cell)));
        const int r0 = std::max(0, static_cast<int>(std::ceil((b.y - g_.room.y) / g_.cell)));
        const int c1 = std::min(g_.columns - 1, static_cast<int>(std::floor((b.x + b.w - g_.room.x) / g_.cell)));
        const int r1 = std::min(g_.rows - 1, static_cast<int>(std::floor((b.y + b.h - g_.room.y) / g_.cell)));
        if (c1 <= c0 || r1 <= r0) return;
        const int n = c1 - c0 + 1;
        std::vector<uint8_t> above(n), here(n);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                here[c - c0] = Inside(outline, {g_.room.x + c * g_.cell, g_.room.y + r * g_.cell});
            if (r > r0) {
                uint8_t *row = &taken_[static_cast<size_t>(r - 1) * g_.columns];
                for (int c = c0; c < c1; ++c)
                    if (above[c - c0] && above[c - c0 + 1] && here[c - c0] && here[c - c0 + 1]) row[c] = 1;
                uint16_t *free = &freeFrom_[static_cast<size_t>(r - 1) * g_.columns];
                for (int c = c1; c >= 0; --c)
                    free[c] = row[c] && c + 1 < g_.columns ? free[c + 1] : static_cast<uint16_t>(c);
            }
            std::swap(above, here);
        }
    }

    // Whether p is surely taken, and then where the taken stretch of its row ends on the right.
    bool at(Point p, double &clearX) const
    {
        const double u = (p.x - g_.room.x) / g_.cell, v = (p.y - g_.room.y) / g_.cell;
        if (u < 0 || v < 0 || u >= g_.columns || v >= g_.rows) return false;
        const size_t i = static_cast<size_t>(v) * g_.columns + static_cast<size_t>(u);
        if (!taken_[i]) return false;
        clearX = g_.room.x + freeFrom_[i] * g_.cell;
        return true;
    }

private:
    RoomGrid g_;
    std::vector<uint8_t> taken_;
    std::vector<uint16_t> freeFrom_; // per cell, the first column at or after it that is not taken
};

// Bottom-left fill of the real outlines, largest parts first: each part at the first free position
// from the top left, in any of its four turns, on the first board with room.
// Positions are the edges of the boxes already placed and a coarse grid; a position whose box keeps
// the gap from every placed box needs no outline test.
// A fill that needs more than maxBoards boards cannot be kept, and stops there (failed).
std::vector<Placement> TrueShapes(const std::vector<KitPart> &parts, const std::vector<size_t> &order, Box room,
                                  double gap, size_t maxBoards, bool &failed)
{
    GeosSession g;
    // Placed outlines grown by the gap, a little more so the grown outline's chords stay outside it.
    const double grow = std::max(gap * 1.01, 1e-4);
    const double step = std::max(room.w, room.h) / 20;
    struct Board {
        double freeArea = 0;
        double failedArea = INFINITY; // the least area of a part that found no place here
        std::vector<Box> boxes;
        std::optional<BoxGrid> grid;
        std::optional<Taken> taken;
        std::vector<Geom> grown;
        std::vector<GeosSession::Prepared> prepared;
        std::vector<Rings> rings; // of grown, for the quick point tests
    };
    std::vector<Board> boards;
    std::vector<Placement> placements(parts.size());
    const auto axis = [&](double from, double length, double size, const std::vector<Box> &boxes, bool across) {
        std::vector<double> at;
        for (double a = from; a + size <= from + length + kFitSlackMm; a += step) at.push_back(a);
        for (const Box &b : boxes) {
            const double a0 = across ? b.x : b.y, a1 = across ? b.x + b.w : b.y + b.h;
            for (const double a : {a0, a1 + gap, a1 - size, a0 - gap - size})
                if (a >= from - kFitSlackMm && a + size <= from + length + kFitSlackMm) at.push_back(std::max(a, from));
        }
        at.push_back(std::max(from, from + length - size));
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end(), [](double a, double b) { return b - a < 1e-3; }), at.end());
        return at;
    };
    for (const size_t i : order) {
        double x0, y0, x1, y1;
        PartBounds(parts[i], x0, y0, x1, y1);
        Geom shapes[4];
        // Points inside each turned footprint: one the library gives, and those of a coarse grid.
        std::vector<Point> inside[4];
        Ring outline[4]; // the piece's outer ring, turned
        for (int t = 0; t < 4; ++t) {
            // Grown once, then turned: the same footprint as growing the turned piece.
            shapes[t] = t == 0 ? Footprint(g, parts[i], 0) : TurnedShape(g, shapes[0].get(), x1 - x0, y1 - y0, t);
            const Geom point = g.own(GEOSPointOnSurface_r(g.h, shapes[t].get()));
            Point p;
            GEOSGeomGetX_r(g.h, point.get(), &p.x);
            GEOSGeomGetY_r(g.h, point.get(), &p.y);
            inside[t].push_back(p);
            const Rings own = RingsOf(g, shapes[t].get());
            double a0, b0, a1, b1;
            g.bounds(shapes[t].get(), a0, b0, a1, b1);
            constexpr int kGrid = 4;
            for (int u = 0; u < kGrid; ++u)
                for (int v = 0; v < kGrid; ++v) {
                    const Point q{a0 + (a1 - a0) * (u + 0.5) / kGrid, b0 + (b1 - b0) * (v + 0.5) / kGrid};
                    if (Inside(own, q)) inside[t].push_back(q);
                }
            // And points of the piece's own outline, where a thin or curved piece meets its neighbours
            // long before any point of the grid does.
            for (const Point &p : parts[i].cut.outer)
                outline[t].push_back(Turned(p, x0, y0, x1 - x0, y1 - y0, Placement{0, 0, 0, t}));
            constexpr size_t kOutlinePoints = 48;
            for (size_t p = 0; p < outline[t].size(); p += std::max<size_t>(1, outline[t].size() / kOutlinePoints))
                inside[t].push_back(outline[t][p]);
        }
        std::vector<size_t> near;
        // Most positions put the part on top of another: a point of it inside a placed outline shows
        // that without the polygon library; only what no point shows is tested whole. A point on a
        // surely taken spot also says how far right the part must move at least (clearX) to clear it.
        const auto fits = [&](Board &board, const Box &at, int t, double &clearX) {
            clearX = at.x;
            for (const Point &q : inside[t])
                if (board.taken->at({at.x + q.x, at.y + q.y}, clearX)) {
                    clearX -= q.x;
                    return false;
                }
            const Box reach{at.x - gap, at.y - gap, at.w + 2 * gap, at.h + 2 * gap};
            board.grid->near(reach, near);
            std::erase_if(near, [&](size_t p) { return !Overlap(reach, board.boxes[p]); });
            if (near.empty()) return true;
            for (const Point &q : inside[t])
                for (const size_t p : near)
                    if (Inside(board.rings[p], {at.x + q.x, at.y + q.y})) return false;
            const Geom moved = Moved(g, shapes[t].get(), at.x, at.y);
            for (const size_t p : near)
                if (GEOSPreparedIntersects_r(g.h, board.prepared[p].get(), moved.get()) != 0) return false;
            return true;
        };
        bool placed = false;
        const double area = std::abs(TwiceSignedArea(parts[i].cut.outer)) / 2;
        for (size_t b = 0; !placed; ++b) {
            if (b == maxBoards) {
                failed = true;
                return placements;
            }
            if (b == boards.size()) {
                boards.emplace_back().freeArea = room.w * room.h;
                boards.back().grid.emplace(room);
                boards.back().taken.emplace(room);
            }
            Board &board = boards[b];
            // A full board is not searched again for a part no smaller than one that found no place.
            if (area > board.freeArea || area >= board.failedArea) continue;
            Box best;
            int bestTurns = -1;
            for (int t = 0; t < 4; ++t) {
                const double w = t % 2 ? y1 - y0 : x1 - x0, h = t % 2 ? x1 - x0 : y1 - y0;
                if (!Fits(w, h, room)) continue;
                bool found = false;
                const std::vector<double> xs = axis(room.x, room.w, w, board.boxes, true);
                for (const double y : axis(room.y, room.h, h, board.boxes, false)) {
                    if (bestTurns >= 0 && y > best.y) break;
                    double clearX = room.x;
                    for (auto x = xs.begin(); x != xs.end(); ++x) {
                        if (*x < clearX - kFitSlackMm) x = std::lower_bound(x, xs.end(), clearX - kFitSlackMm);
                        if (x == xs.end() || (bestTurns >= 0 && y >= best.y && *x >= best.x)) break;
                        if (fits(board, {*x, y, w, h}, t, clearX)) {
                            best = {*x, y, w, h};
                            bestTurns = t;
                            found = true;
                            break;
                        }
                    }
                    if (found) break;
                }
            }
            if (bestTurns < 0) {
                board.failedArea = area;
                continue;
            }
            board.freeArea -= area;
            const Geom wide = g.buffer(Moved(g, shapes[bestTurns].get(), best.x, best.y).get(), grow + kFootprintSlackMm);
            Geom grown = g.own(GEOSSimplify_r(g.h, wide.get(), kFootprintSlackMm * 0.8));
            board.prepared.push_back(g.prepare(grown.get()));
            board.rings.push_back(RingsOf(g, grown.get()));
            // Only the piece itself is surely taken: a neighbour may come as close as the gap to it.
            Ring placedOutline = outline[bestTurns];
            for (Point &p : placedOutline) p = {p.x + best.x, p.y + best.y};
            board.taken->add(RingsOf(g, g.polygon(placedOutline, {}).get()));
            board.grown.push_back(std::move(grown));
            board.grid->add(best, board.boxes.size());
            board.boxes.push_back(best);
            placements[i] = {static_cast<int>(b), best.x, best.y, bestTurns};
            placed = true;
        }
    }
    failed = !g.error.empty();
    return placements;
}

// ---- Pieces inside other pieces' openings ----------------------------------------------------------
// A hollowed card's cut-out core and a lake are board the packers above leave empty. Before packing,
// each piece, largest first, is fitted into the opening of a larger piece where one has room (the
// gap kept to the opening's edge and to every piece already in it), in any quarter turn; it then
// travels with that piece, and pieces may go into its own openings in turn.

struct Nesting {
    std::vector<int> host;          // the piece whose opening holds each piece, -1 for none
    std::vector<Placement> within;  // where it lies in its host's own card millimetres
};

Nesting NestInOpenings(const std::vector<KitPart> &parts, double gap)
{
    const size_t n = parts.size();
    Nesting nesting{std::vector<int>(n, -1), std::vector<Placement>(n)};
    GeosSession g;
    struct Opening {
        size_t host;
        Geom free; // where a piece's footprint may lie
        GeosSession::Prepared prepared;
        double x0, y0, x1, y1, area;
    };
    std::vector<Opening> openings;
    std::vector<double> areas(n);
    for (size_t i = 0; i < n; ++i) {
        areas[i] = std::abs(TwiceSignedArea(parts[i].cut.outer)) / 2;
        for (const Ring &lake : parts[i].cut.lakes) {
            Opening o{i, g.buffer(g.polygon(lake, {}).get(), -gap), nullptr, 0, 0, 0, 0, 0};
            GEOSArea_r(g.h, o.free.get(), &o.area);
            if (o.area <= 0) continue;
            g.bounds(o.free.get(), o.x0, o.y0, o.x1, o.y1);
            o.prepared = g.prepare(o.free.get());
            openings.push_back(std::move(o));
        }
    }
    if (openings.empty()) return nesting;
    std::stable_sort(openings.begin(), openings.end(), [](const Opening &a, const Opening &b) { return a.area > b.area; });
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return areas[a] > areas[b]; });
    for (const size_t i : order) {
        double x0, y0, x1, y1;
        PartBounds(parts[i], x0, y0, x1, y1);
        Geom shapes[4];
        std::vector<Point> probes[4]; // a few points of each footprint, to turn most positions away cheaply
        bool placed = false;
        for (Opening &o : openings) {
            if (placed) break;
            if (o.host == i || areas[o.host] <= areas[i] || o.area < areas[i]) continue;
            for (int t = 0; t < 4 && !placed; ++t) {
                const double w = t % 2 ? y1 - y0 : x1 - x0, h = t % 2 ? x1 - x0 : y1 - y0;
                if (w > o.x1 - o.x0 || h > o.y1 - o.y0) continue;
                if (!shapes[t]) {
                    shapes[t] = Footprint(g, parts[i], t);
                    const Placement at{0, 0, 0, t};
                    const Ring &outer = parts[i].cut.outer;
                    constexpr size_t kProbes = 12;
                    for (size_t p = 0; p < outer.size(); p += std::max<size_t>(1, outer.size() / kProbes))
                        probes[t].push_back(Turned(outer[p], x0, y0, x1 - x0, y1 - y0, at));
                }
                // Finer than the piece, coarse enough that an opening full to its edge is soon given up.
                constexpr double kFinestMm = 0.5;
                const double step = std::max({kFinestMm, std::min(w, h) / 3, std::max(o.x1 - o.x0, o.y1 - o.y0) / 60});
                // The footprint reaches past the box by its slack; the far end is always tried.
                const auto spots = [&](double from, double to, double size) {
                    std::vector<double> at;
                    const double first = from + kFootprintSlackMm, last = to - size - kFootprintSlackMm;
                    for (double a = first; a < last; a += step) at.push_back(a);
                    if (last >= first - kFitSlackMm) at.push_back(std::max(first, last));
                    return at;
                };
                const std::vector<double> xs = spots(o.x0, o.x1, w);
                for (const double y : spots(o.y0, o.y1, h)) {
                    if (placed) break;
                    for (const double x : xs) {
                        if (!std::all_of(probes[t].begin(), probes[t].end(),
                                         [&](Point p) { return g.containsPoint(o.prepared, {x + p.x, y + p.y}); }))
                            continue;
                        const Geom moved = Moved(g, shapes[t].get(), x, y);
                        if (GEOSPreparedContains_r(g.h, o.prepared.get(), moved.get()) != 1) continue;
                        nesting.host[i] = static_cast<int>(o.host);
                        nesting.within[i] = {0, x, y, t};
                        o.free = g.polygons(g.own(GEOSDifference_r(g.h, o.free.get(), g.buffer(moved.get(), gap).get())));
                        GEOSArea_r(g.h, o.free.get(), &o.area);
                        o.prepared = g.prepare(o.free.get());
                        placed = true;
                        break;
                    }
                }
            }
        }
    }
    // A failed polygon operation nests nothing rather than risk an overlap.
    if (!g.error.empty()) return {std::vector<int>(n, -1), std::vector<Placement>(n)};
    return nesting;
}

// A nested piece's place on the board: its place in its host, carried along with the host's.
Placement Carried(const KitPart &part, const Placement &within, const KitPart &host, const Placement &hostAt)
{
    double x0, y0, x1, y1, hx0, hy0, hx1, hy1;
    PartBounds(part, x0, y0, x1, y1);
    PartBounds(host, hx0, hy0, hx1, hy1);
    Placement at{hostAt.board, INFINITY, INFINITY, (within.turns + hostAt.turns) & 3};
    for (const Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
        const Point inHost = Turned(corner, x0, y0, x1 - x0, y1 - y0, within);
        const Point onBoard = Turned(inHost, hx0, hy0, hx1 - hx0, hy1 - hy0, hostAt);
        at.x = std::min(at.x, onBoard.x);
        at.y = std::min(at.y, onBoard.y);
    }
    return at;
}
// ---- end of pieces inside openings ----------------------------------------------------------------

// The pieces' area on each board, board 1 first.
std::vector<double> BoardAreas(const std::vector<Placement> &placements, const std::vector<double> &areas)
{
    std::vector<double> boards;
    for (size_t i = 0; i < placements.size(); ++i) {
        if (placements[i].board >= static_cast<int>(boards.size())) boards.resize(placements[i].board + 1);
        boards[placements[i].board] += areas[i];
    }
    return boards;
}

// Fewer boards, else more of the pieces on the first boards.
bool Better(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-6) return a[i] > b[i];
    return false;
}

} // namespace

std::vector<KitPart> KitParts(const Kit &kit)
{
    std::vector<KitPart> parts;
    for (const KitCard &card : kit.cards) {
        const size_t first = parts.size();
        for (size_t j = 0; j < card.cut.size(); ++j) {
            KitPart part;
            part.k = card.k;
            part.j = static_cast<int>(j) + 1;
            part.cut = card.cut[j];
            parts.push_back(std::move(part));
        }
        if (parts.size() == first) continue;
        // Each mark goes with the piece the kit gave it to; one the kit did not place goes with the
        // first piece whose material (inside its outer ring, outside its lakes) holds it.
        const auto owner = [&](int piece, Point p) {
            if (piece >= 1 && first + piece - 1 < parts.size()) return first + piece - 1;
            for (size_t i = first; i < parts.size(); ++i) {
                const Piece &cut = parts[i].cut;
                if (RingContains(cut.outer, p) &&
                    std::none_of(cut.lakes.begin(), cut.lakes.end(), [&](const Ring &lake) { return RingContains(lake, p); }))
                    return i;
            }
            return first;
        };
        for (size_t s = 0; s < card.score.size(); ++s) {
            const Polyline &line = card.score[s];
            if (line.empty()) continue;
            const Point p = line.size() > 1 ? Point{(line[0].x + line[1].x) / 2, (line[0].y + line[1].y) / 2} : line[0];
            parts[owner(s < card.scorePieces.size() ? card.scorePieces[s] : 0, p)].score.push_back(line);
        }
        for (const Hole &hole : card.holes) parts[owner(hole.piece, hole.centre)].holes.push_back(hole);
        for (const Label &label : card.labels)
            if (label.piece >= 1 && first + label.piece - 1 < parts.size()) parts[first + label.piece - 1].label = label;
    }
    return parts;
}

void PartBounds(const KitPart &part, double &x0, double &y0, double &x1, double &y1)
{
    x0 = y0 = INFINITY;
    x1 = y1 = -INFINITY;
    const auto add = [&](Point p, double r = 0) {
        x0 = std::min(x0, p.x - r), y0 = std::min(y0, p.y - r);
        x1 = std::max(x1, p.x + r), y1 = std::max(y1, p.y + r);
    };
    for (const Point &p : part.cut.outer) add(p);
    for (const Polyline &line : part.score)
        for (const Point &p : line) add(p);
    if (part.label)
        for (const Polyline &line : part.label->strokes)
            for (const Point &p : line) add(p);
    for (const Hole &hole : part.holes) add(hole.centre, hole.diameterMm / 2);
    if (x0 > x1) x0 = y0 = x1 = y1 = 0;
}

namespace {

// Every part on the boards by its own box or outline, no part inside another's opening.
Packing PackLoose(const std::vector<KitPart> &parts, const BoardOptions &o)
{
    Packing packing;
    const double roomW = o.widthMm - 2 * o.marginMm, roomH = o.heightMm - 2 * o.marginMm;
    std::vector<Size> sizes;
    std::vector<double> areas;
    double area = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        double x0, y0, x1, y1;
        PartBounds(parts[i], x0, y0, x1, y1);
        const double w = x1 - x0, h = y1 - y0;
        if (packing.tooLarge < 0 && !Fits(w, h, {0, 0, roomW, roomH}) && !Fits(h, w, {0, 0, roomW, roomH})) {
            packing.tooLarge = static_cast<int>(i);
            double a = std::ceil(std::max(w, h) + 2 * o.marginMm - kFitSlackMm);
            double b = std::ceil(std::min(w, h) + 2 * o.marginMm - kFitSlackMm);
            if (o.widthMm < o.heightMm) std::swap(a, b);
            packing.neededWidthMm = a;
            packing.neededHeightMm = b;
        }
        sizes.push_back({w + o.gapMm, h + o.gapMm});
        areas.push_back(RegionArea({parts[i].cut}));
        area += areas.back();
    }
    if (packing.tooLarge >= 0 || parts.empty()) return packing;
    const Box room{o.marginMm, o.marginMm, roomW + o.gapMm, roomH + o.gapMm};
    std::vector<size_t> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const double la = std::max(sizes[a].w, sizes[a].h), lb = std::max(sizes[b].w, sizes[b].h);
        return la != lb ? la > lb : sizes[a].w * sizes[a].h > sizes[b].w * sizes[b].h;
    });
    packing.placements = MaxRects(sizes, order, room);
    std::vector<double> best = BoardAreas(packing.placements, areas);
    const auto consider = [&](std::vector<Placement> placements) {
        std::vector<double> boards = BoardAreas(placements, areas);
        if (!Better(boards, best)) return;
        packing.placements = std::move(placements);
        best = std::move(boards);
    };
    consider(Shelves(sizes, room));
    // The outline fill is the slow one: not tried when the boxes already take no more boards than the
    // pieces' area does.
    if (static_cast<double>(best.size()) > std::ceil(area / (roomW * roomH) - kFitSlackMm)) {
        bool failed = false;
        std::vector<Placement> shapes =
            TrueShapes(parts, order, {o.marginMm, o.marginMm, roomW, roomH}, o.gapMm, best.size(), failed);
        if (!failed) consider(std::move(shapes));
    }
    packing.boards = BoardCount(packing.placements);
    packing.fill = area / (packing.boards * o.widthMm * o.heightMm);
    return packing;
}

} // namespace

Packing PackParts(const std::vector<KitPart> &parts, const BoardOptions &o)
{
    // Never more boards than without nesting: that packing comes first, and is kept unless the
    // nested one is better.
    Packing plain = PackLoose(parts, o);
    if (plain.tooLarge >= 0 || parts.empty()) return plain;
    std::vector<double> areas(parts.size());
    double area = 0;
    for (size_t i = 0; i < parts.size(); ++i) area += areas[i] = RegionArea({parts[i].cut});
    const double room = (o.widthMm - 2 * o.marginMm) * (o.heightMm - 2 * o.marginMm);
    if (plain.boards <= std::ceil(area / room - kFitSlackMm)) return plain;
    const Nesting nesting = NestInOpenings(parts, o.gapMm);
    std::vector<size_t> loose;
    double freed = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (nesting.host[i] < 0) {
            loose.push_back(i);
            continue;
        }
        double x0, y0, x1, y1;
        PartBounds(parts[i], x0, y0, x1, y1);
        freed += (x1 - x0 + o.gapMm) * (y1 - y0 + o.gapMm);
    }
    // Packing again is worth its time only when the room the nested pieces free could take what lies
    // on the last board.
    const std::vector<double> plainBoards = BoardAreas(plain.placements, areas);
    if (loose.size() == parts.size() || freed < plainBoards.back()) return plain;
    std::vector<KitPart> outer;
    for (const size_t i : loose) outer.push_back(parts[i]);
    const Packing packed = PackLoose(outer, o);
    if (packed.tooLarge >= 0) return plain;
    Packing nested = packed;
    nested.placements.assign(parts.size(), Placement{});
    for (size_t j = 0; j < loose.size(); ++j) nested.placements[loose[j]] = packed.placements[j];
    // A host is larger than what it holds, so hosts are placed first.
    std::vector<size_t> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::abs(TwiceSignedArea(parts[a].cut.outer)) > std::abs(TwiceSignedArea(parts[b].cut.outer));
    });
    for (const size_t i : order)
        if (const int host = nesting.host[i]; host >= 0)
            nested.placements[i] = Carried(parts[i], nesting.within[i], parts[host], nested.placements[host]);
    nested.fill = area / (nested.boards * o.widthMm * o.heightMm);
    return Better(BoardAreas(nested.placements, areas), plainBoards) ? nested : plain;
}

KitPart PlacedPart(const KitPart &part, const Placement &at)
{
    double x0, y0, x1, y1;
    PartBounds(part, x0, y0, x1, y1);
    const auto turned = [&](Point p) { return Turned(p, x0, y0, x1 - x0, y1 - y0, at); };
    const auto move = [&](std::vector<Point> &points) {
        for (Point &p : points) p = turned(p);
    };
    KitPart placed = part;
    move(placed.cut.outer);
    for (Ring &lake : placed.cut.lakes) move(lake);
    for (Polyline &line : placed.score) move(line);
    if (placed.label) {
        for (Polyline &line : placed.label->strokes) move(line);
        placed.label->centre = turned(placed.label->centre);
        placed.label->angleDeg = std::fmod(placed.label->angleDeg + 90 * (at.turns & 3), 360);
    }
    for (Hole &hole : placed.holes) hole.centre = turned(hole.centre);
    return placed;
}

std::vector<std::vector<KitPart>> BoardParts(const std::vector<KitPart> &parts, const Packing &packing)
{
    std::vector<std::vector<KitPart>> boards(packing.boards);
    for (size_t i = 0; i < parts.size() && i < packing.placements.size(); ++i)
        boards[packing.placements[i].board].push_back(PlacedPart(parts[i], packing.placements[i]));
    return boards;
}

} // namespace kelvara::kit
