#include "kit/kit_mesh.h"

#include "kit/geos_session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace kelvara::kit {

namespace {

// Vertices are snapped to a grid this fine, coarser than a float's step at a board's size, so
// distinct vertices stay distinct in the file; a vertex this close to an edge lies on it.
constexpr double kWeldMm = 1e-4;
// Cells of the grid that finds vertices lying on long edges.
constexpr double kCellMm = 1.0;
// Faces of more points than this are triangulated in tiles about this large.
constexpr int kTiledPoints = 400;
constexpr double kTileMm = 20;
// Alignment holes as polygons: segments per quarter circle.
constexpr int kHoleQuadrantSegments = 8;

using Index = uint32_t;
using Tri = std::array<Index, 3>;

class Mesh {
public:
    Index vertex(double x, double y, double z)
    {
        const auto key = std::make_tuple(std::llround(x / kWeldMm), std::llround(y / kWeldMm), std::llround(z / kWeldMm));
        const auto [it, added] = index_.try_emplace(key, static_cast<Index>(points.size()));
        if (added)
            points.push_back({std::get<0>(key) * kWeldMm, std::get<1>(key) * kWeldMm, std::get<2>(key) * kWeldMm});
        return it->second;
    }
    // Anticlockwise as given; zero-area triangles are dropped.
    void add(Index a, Index b, Index c)
    {
        if (a == b || b == c || a == c) return;
        triangles.push_back({a, b, c});
    }

    std::vector<Vertex3> points;
    std::vector<Tri> triangles;

private:
    std::map<std::tuple<long long, long long, long long>, Index> index_;
};

double Area2(const Vertex3 &a, const Vertex3 &b, const Vertex3 &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Card millimetres (y down) to the model's (y up).
Vertex3 At(const Point &p, double z) { return {p.x, -p.y, z}; }

void AddTriangle(Mesh &mesh, const Point &a, const Point &b, const Point &c, double z, bool up)
{
    std::array<Index, 3> v;
    const Point *corners[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) v[k] = mesh.vertex(At(*corners[k], z).x, At(*corners[k], z).y, z);
    const double area = Area2(mesh.points[v[0]], mesh.points[v[1]], mesh.points[v[2]]);
    if ((area > 0) != up) std::swap(v[1], v[2]);
    mesh.add(v[0], v[1], v[2]);
}

double Cross(const Point &a, const Point &b, const Point &c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Ear clipping of a ring without lakes: triangles of its own corners, as the triangulation of the
// library gives without its Delaunay pass, which the model does not need. A corner on the straight
// line between its neighbours is passed over (SplitAtTJunctions joins the edge to it). False when
// the triangles do not make up the ring's area, or no ear is found: the library triangulates it then.
bool EarClip(const Ring &ring, std::vector<std::array<Point, 3>> &out)
{
    const int n = static_cast<int>(ring.size());
    if (n < 3) return false;
    const double twice = TwiceSignedArea(ring);
    if (twice == 0) return false;
    const double s = twice > 0 ? 1 : -1;
    std::vector<int> prev(n), next(n);
    for (int i = 0; i < n; ++i) prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
    const auto isEar = [&](int b) {
        const int a = prev[b], c = next[b];
        const Point &pa = ring[a], &pb = ring[b], &pc = ring[c];
        if (s * Cross(pa, pb, pc) <= 0) return false;
        for (int v = next[c]; v != a; v = next[v]) {
            const Point &p = ring[v];
            if ((p.x == pa.x && p.y == pa.y) || (p.x == pb.x && p.y == pb.y) || (p.x == pc.x && p.y == pc.y)) continue;
            if (s * Cross(pa, pb, p) >= 0 && s * Cross(pb, pc, p) >= 0 && s * Cross(pc, pa, p) >= 0) return false;
        }
        return true;
    };
    const size_t first = out.size();
    double clipped = 0;
    int count = n, at = 0, stall = 0;
    while (count > 3) {
        const int a = prev[at], c = next[at];
        const double turn = s * Cross(ring[a], ring[at], ring[c]);
        const bool straight = turn == 0 && (ring[at].x - ring[a].x) * (ring[c].x - ring[at].x) +
                                                   (ring[at].y - ring[a].y) * (ring[c].y - ring[at].y) > 0;
        if (straight || isEar(at)) {
            if (!straight) {
                out.push_back({ring[a], ring[at], ring[c]});
                clipped += turn;
            }
            next[a] = c;
            prev[c] = a;
            --count;
            at = c;
            stall = 0;
        } else {
            at = next[at];
            if (++stall > count) {
                out.resize(first);
                return false;
            }
        }
    }
    const double last = s * Cross(ring[prev[at]], ring[at], ring[next[at]]);
    if (last < 0) {
        out.resize(first);
        return false;
    }
    if (last > 0) out.push_back({ring[prev[at]], ring[at], ring[next[at]]});
    clipped += last;
    if (std::abs(clipped - std::abs(twice)) > 1e-9 * std::abs(twice) + 1e-12) {
        out.resize(first);
        return false;
    }
    return true;
}

// The region's triangles at height z, facing up or down.
void FaceTriangles(GeosSession &g, Mesh &mesh, const GEOSGeometry *region, double z, bool up)
{
    if (GEOSisEmpty_r(g.h, region)) return;
    std::vector<Geom> rest;
    std::vector<std::array<Point, 3>> ears;
    for (int i = 0, n = GEOSGetNumGeometries_r(g.h, region); i < n; ++i) {
        const GEOSGeometry *polygon = GEOSGetGeometryN_r(g.h, region, i);
        if (GEOSGeomTypeId_r(g.h, polygon) == GEOS_POLYGON && GEOSGetNumInteriorRings_r(g.h, polygon) == 0 &&
            EarClip(g.pieceOf(polygon).outer, ears))
            continue;
        rest.push_back(g.clone(polygon));
    }
    for (const auto &[a, b, c] : ears) AddTriangle(mesh, a, b, c, z, up);
    if (rest.empty()) return;
    const Geom others = g.collect(GEOS_MULTIPOLYGON, rest);
    const Geom triangles = g.own(GEOSConstrainedDelaunayTriangulation_r(g.h, others.get()));
    for (int i = 0, n = GEOSGetNumGeometries_r(g.h, triangles.get()); i < n; ++i) {
        const Piece piece = g.pieceOf(GEOSGetGeometryN_r(g.h, triangles.get(), i));
        if (piece.outer.size() == 3) AddTriangle(mesh, piece.outer[0], piece.outer[1], piece.outer[2], z, up);
    }
}

// The same, tile by tile: the triangulation's cost grows faster than its points, and the vertices
// the tiles add on the region's outline are joined to the walls by SplitAtTJunctions.
void Face(GeosSession &g, Mesh &mesh, const GEOSGeometry *region, double z, bool up)
{
    if (GEOSisEmpty_r(g.h, region)) return;
    double x0, y0, x1, y1;
    g.bounds(region, x0, y0, x1, y1);
    const int across = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kTileMm)));
    const int down = std::max(1, static_cast<int>(std::ceil((y1 - y0) / kTileMm)));
    if (across * down == 1 || GEOSGetNumCoordinates_r(g.h, region) < kTiledPoints) {
        FaceTriangles(g, mesh, region, z, up);
        return;
    }
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < down; ++j) {
            const double a0 = x0 + (x1 - x0) * i / across, a1 = i + 1 == across ? x1 : x0 + (x1 - x0) * (i + 1) / across;
            const double b0 = y0 + (y1 - y0) * j / down, b1 = j + 1 == down ? y1 : y0 + (y1 - y0) * (j + 1) / down;
            const Geom tile = g.polygons(g.own(GEOSClipByRect_r(g.h, region, a0, b0, a1, b1)));
            FaceTriangles(g, mesh, tile.get(), z, up);
        }
}

// The walls of a region's rings from z0 to z1, facing out of the solid.
void Walls(GeosSession &g, Mesh &mesh, const GEOSGeometry *region, double z0, double z1)
{
    for (const Piece &piece : g.regionOf(region)) {
        std::vector<Ring> rings{piece.outer};
        rings.insert(rings.end(), piece.lakes.begin(), piece.lakes.end());
        for (size_t r = 0; r < rings.size(); ++r) {
            Ring ring = rings[r];
            // Seen from above with y up: outer rings anticlockwise, lakes clockwise.
            std::vector<Vertex3> up;
            for (const Point &p : ring) up.push_back(At(p, 0));
            double twice = 0;
            for (size_t i = 0; i < up.size(); ++i)
                twice += up[i].x * up[(i + 1) % up.size()].y - up[(i + 1) % up.size()].x * up[i].y;
            if ((twice > 0) != (r == 0)) std::reverse(ring.begin(), ring.end());
            for (size_t i = 0; i < ring.size(); ++i) {
                const Vertex3 a = At(ring[i], 0), b = At(ring[(i + 1) % ring.size()], 0);
                const Index a0 = mesh.vertex(a.x, a.y, z0), b0 = mesh.vertex(b.x, b.y, z0);
                const Index a1 = mesh.vertex(a.x, a.y, z1), b1 = mesh.vertex(b.x, b.y, z1);
                mesh.add(a0, b0, b1);
                mesh.add(a0, b1, a1);
            }
        }
    }
}

// Where a vertex lies inside another triangle's edge (faces and walls meeting along a line cut at
// different points), that triangle is split there, so every edge is shared by exactly two triangles.
void SplitAtTJunctions(Mesh &mesh)
{
    struct CellKey {
        long long z, x, y;
        bool operator==(const CellKey &o) const { return z == o.z && x == o.x && y == o.y; }
    };
    struct CellHash {
        size_t operator()(const CellKey &k) const { return std::hash<long long>()((k.z * 73856093) ^ (k.x * 19349663) ^ (k.y * 83492791)); }
    };
    std::unordered_map<CellKey, std::vector<Index>, CellHash> grid;
    const auto zKey = [](double z) { return std::llround(z / kWeldMm); };
    for (Index i = 0; i < mesh.points.size(); ++i) {
        const Vertex3 &p = mesh.points[i];
        grid[{zKey(p.z), static_cast<long long>(std::floor(p.x / kCellMm)), static_cast<long long>(std::floor(p.y / kCellMm))}]
            .push_back(i);
    }
    // The vertex lying inside edge a-b nearest to a, if any. Only the cells the edge passes through
    // (widened by the weld distance) are looked at: column by column, the rows its stretch spans.
    const auto onEdge = [&](Index a, Index b) -> std::optional<Index> {
        const Vertex3 &p = mesh.points[a], &q = mesh.points[b];
        if (zKey(p.z) != zKey(q.z)) return std::nullopt;
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        const double xLo = std::min(p.x, q.x), xHi = std::max(p.x, q.x);
        const long long x0 = static_cast<long long>(std::floor((xLo - kWeldMm) / kCellMm));
        const long long x1 = static_cast<long long>(std::floor((xHi + kWeldMm) / kCellMm));
        // The edge's y where its x is x (clamped to the edge).
        const auto yAt = [&](double x) {
            if (dx == 0) return p.y;
            const double t = std::clamp((x - p.x) / dx, 0.0, 1.0);
            return p.y + t * dy;
        };
        std::optional<Index> best;
        double bestT = 2;
        for (long long cx = x0; cx <= x1; ++cx) {
            const double from = std::max(xLo, cx * kCellMm - kWeldMm), to = std::min(xHi, (cx + 1) * kCellMm + kWeldMm);
            double ya = yAt(from), yb = yAt(to);
            if (dx == 0) ya = std::min(p.y, q.y), yb = std::max(p.y, q.y);
            const long long y0 = static_cast<long long>(std::floor((std::min(ya, yb) - kWeldMm) / kCellMm));
            const long long y1 = static_cast<long long>(std::floor((std::max(ya, yb) + kWeldMm) / kCellMm));
            for (long long cy = y0; cy <= y1; ++cy) {
                const auto cell = grid.find({zKey(p.z), cx, cy});
                if (cell == grid.end()) continue;
                for (const Index v : cell->second) {
                    if (v == a || v == b) continue;
                    const Vertex3 &m = mesh.points[v];
                    const double t = ((m.x - p.x) * dx + (m.y - p.y) * dy) / len2;
                    if (t <= 0 || t >= 1 || t >= bestT) continue;
                    const double off = std::abs((m.x - p.x) * dy - (m.y - p.y) * dx) / std::sqrt(len2);
                    if (off > kWeldMm) continue;
                    best = v;
                    bestT = t;
                }
            }
        }
        return best;
    };
    std::vector<Tri> done, work = std::move(mesh.triangles);
    while (!work.empty()) {
        const Tri t = work.back();
        work.pop_back();
        // A sliver whose corner lies on its own long side goes; its neighbours close over it.
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        bool split = false;
        for (int e = 0; e < 3 && !split; ++e) {
            const Index a = t[e], b = t[(e + 1) % 3], c = t[(e + 2) % 3];
            if (const std::optional<Index> m = onEdge(a, b)) {
                work.push_back({a, *m, c});
                work.push_back({*m, b, c});
                split = true;
            }
        }
        if (!split) done.push_back(t);
    }
    mesh.triangles = std::move(done);
}

} // namespace

std::vector<Triangle> StackMesh(const Kit &kit, double thicknessMm, std::string &error)
{
    GeosSession g;
    Mesh mesh;
    std::vector<Geom> levels;
    for (const KitCard &card : kit.cards) {
        Geom level = g.region(card.cut);
        std::vector<Geom> discs;
        for (const Hole &hole : card.holes) {
            const Geom centre = g.point(hole.centre);
            discs.push_back(g.own(GEOSBuffer_r(g.h, centre.get(), hole.diameterMm / 2, kHoleQuadrantSegments)));
        }
        if (!discs.empty()) {
            const Geom all = g.collect(GEOS_GEOMETRYCOLLECTION, discs);
            const Geom holes = g.own(GEOSUnaryUnion_r(g.h, all.get()));
            level = g.polygons(g.own(GEOSDifference_r(g.h, level.get(), holes.get())));
        }
        levels.push_back(std::move(level));
    }
    const size_t n = levels.size();
    for (size_t k = 0; k < n; ++k) {
        const double z0 = k * thicknessMm, z1 = (k + 1) * thicknessMm;
        if (k == 0) Face(g, mesh, levels[0].get(), z0, false);
        Walls(g, mesh, levels[k].get(), z0, z1);
        if (k + 1 < n) {
            const Geom uncovered = g.polygons(g.own(GEOSDifference_r(g.h, levels[k].get(), levels[k + 1].get())));
            Face(g, mesh, uncovered.get(), z1, true);
            // Where a hole column ends, card k + 1 closes it from above.
            const Geom overhang = g.polygons(g.own(GEOSDifference_r(g.h, levels[k + 1].get(), levels[k].get())));
            Face(g, mesh, overhang.get(), z1, false);
        } else {
            Face(g, mesh, levels[k].get(), z1, true);
        }
    }
    SplitAtTJunctions(mesh);
    error = g.error;
    std::vector<Triangle> out;
    out.reserve(mesh.triangles.size());
    for (const Tri &t : mesh.triangles) out.push_back({mesh.points[t[0]], mesh.points[t[1]], mesh.points[t[2]]});
    return out;
}

std::string StlBinary(const std::vector<Triangle> &triangles, const std::string &header)
{
    std::string out(80, ' ');
    std::memcpy(out.data(), header.data(), std::min<size_t>(header.size(), 80));
    const auto put = [&out](const void *data, size_t size) { out.append(static_cast<const char *>(data), size); };
    const uint32_t count = static_cast<uint32_t>(triangles.size());
    put(&count, 4);
    for (const Triangle &t : triangles) {
        const double ux = t.b.x - t.a.x, uy = t.b.y - t.a.y, uz = t.b.z - t.a.z;
        const double vx = t.c.x - t.a.x, vy = t.c.y - t.a.y, vz = t.c.z - t.a.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0) nx /= len, ny /= len, nz /= len;
        const float values[12] = {float(nx),  float(ny),  float(nz),  float(t.a.x), float(t.a.y), float(t.a.z),
                                  float(t.b.x), float(t.b.y), float(t.b.z), float(t.c.x), float(t.c.y), float(t.c.z)};
        put(values, sizeof values);
        const uint16_t attributes = 0;
        put(&attributes, 2);
    }
    return out;
}

} // namespace kelvara::kit
