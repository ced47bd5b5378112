#include "kit/kit_mesh.h"

#include "kit/geos_session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace kelvara::kit {

namespace {

// Vertices are snapped to a grid this fine, coarser than a float's step at a board's size, so
// distinct vertices stay distinct in the file; a vertex this close to an edge lies on it.
constexpr double kWeldMm = 1e-4;
// Cells of the grid that finds vertices lying on long edges.
constexpr double kCellMm = 1.0;
// Alignment holes as polygons: segments per quarter circle.
constexpr int kHoleQuadrantSegments = 8;

using Index = uint32_t;
using Tri = std::array<Index, 3>;

// Three whole numbers, as a hash key: a welded vertex, or a grid cell at a height.
struct Key3 {
    long long a, b, c;
    bool operator==(const Key3 &o) const { return a == o.a && b == o.b && c == o.c; }
};
struct Key3Hash {
    size_t operator()(const Key3 &k) const { return std::hash<long long>()((k.a * 73856093) ^ (k.b * 19349663) ^ (k.c * 83492791)); }
};

class Mesh {
public:
    Index vertex(double x, double y, double z)
    {
        const Key3 key{std::llround(x / kWeldMm), std::llround(y / kWeldMm), std::llround(z / kWeldMm)};
        const auto [it, added] = index_.try_emplace(key, static_cast<Index>(points.size()));
        if (added) points.push_back({key.a * kWeldMm, key.b * kWeldMm, key.c * kWeldMm});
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
    std::unordered_map<Key3, Index, Key3Hash> index_;
};

double Area2(const Vertex3 &a, const Vertex3 &b, const Vertex3 &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Card millimetres (y down) to the model's (y up).
Vertex3 At(const Point &p, double z) { return {p.x, -p.y, z}; }

// The region's triangles at height z, facing up or down.
void Face(GeosSession &g, Mesh &mesh, const GEOSGeometry *region, double z, bool up)
{
    if (GEOSisEmpty_r(g.h, region)) return;
    const Geom triangles = g.own(GEOSConstrainedDelaunayTriangulation_r(g.h, region));
    for (int i = 0, n = GEOSGetNumGeometries_r(g.h, triangles.get()); i < n; ++i) {
        const GEOSGeometry *t = GEOSGetGeometryN_r(g.h, triangles.get(), i);
        const Piece piece = g.pieceOf(t);
        if (piece.outer.size() != 3) continue;
        std::array<Index, 3> v;
        for (int k = 0; k < 3; ++k) v[k] = mesh.vertex(At(piece.outer[k], z).x, At(piece.outer[k], z).y, z);
        const double area = Area2(mesh.points[v[0]], mesh.points[v[1]], mesh.points[v[2]]);
        if ((area > 0) != up) std::swap(v[1], v[2]);
        mesh.add(v[0], v[1], v[2]);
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

bool HasLakes(GeosSession &g, const GEOSGeometry *region)
{
    for (int i = 0, n = GEOSGetNumGeometries_r(g.h, region); i < n; ++i)
        if (GEOSGetNumInteriorRings_r(g.h, GEOSGetGeometryN_r(g.h, region, i)) > 0) return true;
    return false;
}

// Where a vertex lies inside another triangle's edge (faces and walls meeting along a line cut at
// different points), that triangle is split there, so every edge is shared by exactly two triangles.
// Each edge is searched once, in the original triangles only: splits never search again, so two
// vertices within the weld distance of each other's edges cannot split back and forth.
void SplitAtTJunctions(Mesh &mesh)
{
    // Cells keyed by height, column and row.
    std::unordered_map<Key3, std::vector<Index>, Key3Hash> grid;
    const auto zKey = [](double z) { return std::llround(z / kWeldMm); };
    for (Index i = 0; i < mesh.points.size(); ++i) {
        const Vertex3 &p = mesh.points[i];
        grid[{zKey(p.z), static_cast<long long>(std::floor(p.x / kCellMm)), static_cast<long long>(std::floor(p.y / kCellMm))}]
            .push_back(i);
    }
    // The vertices lying inside edge a-b, from a to b.
    const auto onEdge = [&](Index a, Index b) {
        std::vector<std::pair<double, Index>> found;
        const Vertex3 &p = mesh.points[a], &q = mesh.points[b];
        if (zKey(p.z) != zKey(q.z)) return found;
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        const long long x0 = static_cast<long long>(std::floor((std::min(p.x, q.x) - kWeldMm) / kCellMm));
        const long long x1 = static_cast<long long>(std::floor((std::max(p.x, q.x) + kWeldMm) / kCellMm));
        // Only the cells the edge crosses in each column, not its whole bounding box: a long slanting
        // edge inside a face would otherwise visit thousands.
        const auto yAt = [&](double x) { return p.y + (std::clamp(x, std::min(p.x, q.x), std::max(p.x, q.x)) - p.x) * dy / dx; };
        for (long long cx = x0; cx <= x1; ++cx) {
            double lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
            if (dx != 0) {
                const double ya = yAt(cx * kCellMm - kWeldMm), yb = yAt((cx + 1) * kCellMm + kWeldMm);
                lo = std::min(ya, yb), hi = std::max(ya, yb);
            }
            const long long y0 = static_cast<long long>(std::floor((lo - kWeldMm) / kCellMm));
            const long long y1 = static_cast<long long>(std::floor((hi + kWeldMm) / kCellMm));
            for (long long cy = y0; cy <= y1; ++cy) {
                const auto cell = grid.find({zKey(p.z), cx, cy});
                if (cell == grid.end()) continue;
                for (const Index v : cell->second) {
                    if (v == a || v == b) continue;
                    const Vertex3 &m = mesh.points[v];
                    const double t = ((m.x - p.x) * dx + (m.y - p.y) * dy) / len2;
                    if (t <= 0 || t >= 1) continue;
                    if (std::abs((m.x - p.x) * dy - (m.y - p.y) * dx) / std::sqrt(len2) > kWeldMm) continue;
                    found.emplace_back(t, v);
                }
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    // Both triangles on an edge must see the same vertices on it, so each edge is searched one way.
    std::unordered_map<uint64_t, std::vector<Index>> edges;
    const auto pointsOn = [&](Index a, Index b) {
        const Index lo = std::min(a, b), hi = std::max(a, b);
        auto [it, added] = edges.try_emplace((uint64_t(lo) << 32) | hi);
        if (added)
            for (const auto &[t, v] : onEdge(lo, hi)) it->second.push_back(v);
        std::vector<Index> run = it->second;
        if (a != lo) std::reverse(run.begin(), run.end());
        return run;
    };
    using Run = std::vector<Index>;
    std::vector<Tri> done;
    // Split at the middle vertex of an edge, each half taking the vertices on its own side; a triangle
    // with a corner on its own side has no area, and its neighbours close over it.
    const std::function<void(Index, Index, Index, const Run &, const Run &, const Run &)> emit =
        [&](Index a, Index b, Index c, const Run &ab, const Run &bc, const Run &ca) {
            if (a == b || b == c || a == c) return;
            if (ab.empty() && bc.empty() && ca.empty()) {
                done.push_back({a, b, c});
                return;
            }
            if (ab.empty()) return emit(b, c, a, bc, ca, ab);
            const size_t mid = ab.size() / 2;
            const Index m = ab[mid];
            emit(a, m, c, Run(ab.begin(), ab.begin() + mid), {}, ca);
            emit(m, b, c, Run(ab.begin() + mid + 1, ab.end()), bc, {});
        };
    for (const Tri &t : mesh.triangles) emit(t[0], t[1], t[2], pointsOn(t[0], t[1]), pointsOn(t[1], t[2]), pointsOn(t[2], t[0]));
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
        // Pieces that touch (a ring cut into sections) make one solid: their union.
        if (card.cut.size() > 1 && GEOSisValid_r(g.h, level.get()) != 1)
            level = g.polygons(g.own(GEOSUnaryUnion_r(g.h, level.get())));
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
            // Where a hole column or an opening ends, card k + 1 closes it from above. Card k + 1 lies
            // inside card k's outline, so it reaches past card k only over card k's lakes.
            if (HasLakes(g, levels[k].get())) {
                const Geom overhang = g.polygons(g.own(GEOSDifference_r(g.h, levels[k + 1].get(), levels[k].get())));
                Face(g, mesh, overhang.get(), z1, false);
            }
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
        // The normal of the corners as the file holds them: a sliver's normal from the exact corners can
        // point elsewhere once they are rounded to single precision, and readers take that as a fault.
        // Rounded through memory, as the optimiser otherwise keeps the exact corners.
        volatile float corners[9] = {float(t.a.x), float(t.a.y), float(t.a.z), float(t.b.x), float(t.b.y),
                                     float(t.b.z), float(t.c.x), float(t.c.y), float(t.c.z)};
        float values[12] = {};
        for (int i = 0; i < 9; ++i) values[3 + i] = corners[i];
        const double ux = double(values[6]) - values[3], uy = double(values[7]) - values[4], uz = double(values[8]) - values[5];
        const double vx = double(values[9]) - values[3], vy = double(values[10]) - values[4], vz = double(values[11]) - values[5];
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0) nx /= len, ny /= len, nz /= len;
        values[0] = float(nx), values[1] = float(ny), values[2] = float(nz);
        put(values, sizeof values);
        const uint16_t attributes = 0;
        put(&attributes, 2);
    }
    return out;
}

} // namespace kelvara::kit
