#include "kit/elevation_field.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace kelvara::kit {

namespace {

// Integer levels meet integer elevations exactly; a sample equal to the level is inside, and the
// line passes a hair below it instead of through its centre, so rings never touch there.
constexpr double kLevelHair = 1e-3;

} // namespace

std::vector<Ring> TraceLevel(const ElevationField &field, double level)
{
    if (field.width <= 0 || field.height <= 0) return {};
    const double t = level - kLevelHair;
    // The grid is padded by a copy of its edge samples all round, which the kit cuts off at the
    // frame, so a region reaching the edge of the range ends there straight and with square corners;
    // then by a sample of nothing, where every ring closes.
    const int gw = field.width + 4;
    const int gh = field.height + 4;
    const auto value = [&](int gi, int gj) {
        if (gi == 0 || gj == 0 || gi == gw - 1 || gj == gh - 1) return float(NAN);
        return field.at(std::clamp(gi - 2, 0, field.width - 1), std::clamp(gj - 2, 0, field.height - 1));
    };
    const auto inside = [&](int gi, int gj) {
        const float v = value(gi, gj);
        return !std::isnan(v) && v >= t;
    };
    // Edge ids: 2 * sample index for the edge to the east neighbour, + 1 for the one to the south.
    const auto edgeId = [gw](int gi, int gj, bool south) { return 2 * (gj * gw + gi) + (south ? 1 : 0); };
    const auto crossing = [&](int id) {
        const int s = id / 2;
        const int gi = s % gw;
        const int gj = s / gw;
        const bool south = id % 2 == 1;
        const float a = value(gi, gj);
        const float b = south ? value(gi, gj + 1) : value(gi + 1, gj);
        double f = 0.5;
        if (!std::isnan(a) && !std::isnan(b) && a != b) f = std::clamp((t - a) / (double(b) - a), 0.0, 1.0);
        // Sample (gi, gj) of the padded grid stands at field point (gi - 1.5, gj - 1.5).
        const double u = gi - 1.5 + (south ? 0.0 : f);
        const double v = gj - 1.5 + (south ? f : 0.0);
        return field.toCard.apply(u, v);
    };

    // Each sample is a corner of four cells: which are inside is worked out once.
    std::vector<uint8_t> isIn(static_cast<size_t>(gw) * gh);
    for (int gj = 0; gj < gh; ++gj)
        for (int gi = 0; gi < gw; ++gi) isIn[static_cast<size_t>(gj) * gw + gi] = inside(gi, gj);
    std::vector<int> next(static_cast<size_t>(2) * gw * gh, -1);
    std::vector<int> starts;
    for (int gj = 0; gj + 1 < gh; ++gj) {
        const uint8_t *upper = &isIn[static_cast<size_t>(gj) * gw], *lower = upper + gw;
        for (int gi = 0; gi + 1 < gw; ++gi) {
            // Corners clockwise on screen: upper left, upper right, lower right, lower left; the
            // cell's sides between them: top, right, bottom, left.
            const std::array<bool, 4> in{upper[gi] != 0, upper[gi + 1] != 0, lower[gi + 1] != 0, lower[gi] != 0};
            const int mask = in[0] | in[1] << 1 | in[2] << 2 | in[3] << 3;
            if (mask == 0 || mask == 15) continue;
            const std::array<int, 4> side{edgeId(gi, gj, false), edgeId(gi + 1, gj, true), edgeId(gi, gj + 1, false),
                                          edgeId(gi, gj, true)};
            // Going round the corners, a side left from inside is an exit, one entered to inside an entry.
            std::array<int, 4> exits{}, entries{};
            int nx = 0, ne = 0;
            for (int s = 0; s < 4; ++s) {
                const bool from = in[static_cast<size_t>(s)];
                const bool to = in[static_cast<size_t>((s + 1) % 4)];
                if (from && !to) exits[static_cast<size_t>(nx++)] = s;
                if (!from && to) entries[static_cast<size_t>(ne++)] = s;
            }
            bool joined = false;
            if (nx == 2) {
                const float v0 = value(gi, gj), v1 = value(gi + 1, gj), v2 = value(gi + 1, gj + 1), v3 = value(gi, gj + 1);
                const double mean = (double(v0) + v1 + v2 + v3) / 4;
                joined = !std::isnan(mean) && mean >= t;
            }
            for (int x = 0; x < nx; ++x) {
                const int s = exits[static_cast<size_t>(x)];
                // The entry just before the exit's run of inside corners closes off that run; when
                // the saddle is joined, the line instead cuts off the outside corner after the exit.
                int pick = -1;
                for (int step = 1; step <= 4 && pick < 0; ++step) {
                    const int e = joined ? (s + step) % 4 : (s - step + 4) % 4;
                    for (int y = 0; y < ne; ++y)
                        if (entries[static_cast<size_t>(y)] == e) pick = e;
                }
                const int from = side[static_cast<size_t>(s)];
                next[static_cast<size_t>(from)] = side[static_cast<size_t>(pick)];
                starts.push_back(from);
            }
        }
    }

    std::vector<Ring> rings;
    for (const int start : starts) {
        if (next[static_cast<size_t>(start)] < 0) continue;
        Ring ring;
        int at = start;
        while (at >= 0 && next[static_cast<size_t>(at)] >= 0) {
            ring.push_back(crossing(at));
            const int to = next[static_cast<size_t>(at)];
            next[static_cast<size_t>(at)] = -1;
            at = to;
        }
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    // The walk goes clockwise on screen round a region unless the card mirrors the field.
    const bool mirrored = field.toCard.xu * field.toCard.yv - field.toCard.xv * field.toCard.yu < 0;
    if (mirrored)
        for (Ring &ring : rings) std::reverse(ring.begin(), ring.end());
    return rings;
}

Ring FieldFrame(const ElevationField &field)
{
    const double w = field.width, h = field.height;
    Ring frame{field.toCard.apply(0, 0), field.toCard.apply(w, 0), field.toCard.apply(w, h), field.toCard.apply(0, h)};
    if (TwiceSignedArea(frame) < 0) std::reverse(frame.begin(), frame.end());
    return frame;
}

int InlandGaps(const ElevationField &field)
{
    const int w = field.width, h = field.height;
    if (w <= 0 || h <= 0) return 0;
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    int inland = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (seen[static_cast<size_t>(start)] || !std::isnan(field.at(start % w, start / w))) continue;
        bool edge = false;
        stack.push_back(start);
        seen[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            const int s = stack.back();
            stack.pop_back();
            const int i = s % w, j = s / w;
            edge = edge || i == 0 || j == 0 || i == w - 1 || j == h - 1;
            for (const auto &[di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= w || nj >= h) continue;
                const int n = nj * w + ni;
                if (seen[static_cast<size_t>(n)] || !std::isnan(field.at(ni, nj))) continue;
                seen[static_cast<size_t>(n)] = 1;
                stack.push_back(n);
            }
        }
        if (!edge) ++inland;
    }
    return inland;
}

Region PiecesOfRings(std::vector<Ring> rings)
{
    struct Outer {
        Ring ring;
        double area;
        Point lo, hi;
    };
    std::vector<Outer> outers;
    std::vector<Ring> lakes;
    for (Ring &ring : rings) {
        const double twice = TwiceSignedArea(ring);
        if (twice > 0) {
            Point lo = ring[0], hi = ring[0];
            for (const Point &p : ring) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            outers.push_back({std::move(ring), twice, lo, hi});
        } else if (twice < 0) {
            lakes.push_back(std::move(ring));
        }
    }
    std::sort(outers.begin(), outers.end(), [](const Outer &a, const Outer &b) { return a.area < b.area; });
    Region region(outers.size());
    for (Ring &lake : lakes) {
        const Point p = lake[0];
        for (size_t o = 0; o < outers.size(); ++o) {
            const Outer &outer = outers[o];
            if (p.x < outer.lo.x || p.y < outer.lo.y || p.x > outer.hi.x || p.y > outer.hi.y) continue;
            if (!RingContains(outer.ring, p)) continue;
            region[o].lakes.push_back(std::move(lake));
            break;
        }
    }
    for (size_t o = 0; o < outers.size(); ++o) region[o].outer = std::move(outers[o].ring);
    return region;
}

} // namespace kelvara::kit
