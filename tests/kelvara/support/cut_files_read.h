/*
 * Turns cut files back into plain points and measures them. ReadSvg walks the XML with a stack of
 * group ids and gives path data to ReadPath, while DxfRead collects the same kind of points from
 * library callbacks. The measuring functions take rings whose first point is not repeated at the
 * end, so each wraps round with a modulo to get the closing side. Crossings carries Inside and
 * RowsWithin, Cross carries SidesMeet, and Apart joins Inside, SidesMeet and SegmentDistance.
 * FirstBoardReadBack closes the loop from the board writer through a temporary file to ReadSvg.
 */
#pragma once
// Readers of the cut files that share nothing with their writers: SVG through an XML reader and the
// test's own path parser, DXF through a DXF library.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "kit/board_pack.h"
#include "kit/kit_files.h"
#include "support/kelvara_process.h"

#include <QTemporaryDir>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelvara::test {

struct P {
    double x, y;
};
using Line = std::vector<P>;

struct SvgCard {
    QString width, height, viewBox;
    std::map<QString, std::vector<Line>> pieces; // id -> rings
    std::vector<std::pair<P, double>> holes;     // centre, radius
    std::vector<Line> score;
    std::map<QString, std::vector<Line>> labels; // id -> strokes
    int unclosed = 0;                            // sub-paths of a piece without Z
};

// Path data as written for cutters: absolute M, L and Z.
inline std::vector<Line> ReadPath(const QString &d, int *unclosed = nullptr)
{
    std::vector<Line> lines;
    // The number pair is optional so that a bare Z matches. Every point needs its own letter and
    // plain decimals, as a pair without M or L before it is passed over.
    static const QRegularExpression token(QStringLiteral("([MLZ])\\s*(?:(-?[0-9.]+)\\s+(-?[0-9.]+))?"));
    bool open = false;
    for (auto it = token.globalMatch(d); it.hasNext();) {
        const auto m = it.next();
        const QString op = m.captured(1);
        if (op == QLatin1String("Z")) {
            // Z adds no point, since the ring functions supply the closing side themselves.
            open = false;
            continue;
        }
        if (op == QLatin1String("M")) {
            // A new M while a sub-path is open means the last one had no Z; the check after the
            // loop does the same for the final one. "M 0 0 L 1 0 M 5 5 L 6 5 Z" counts 1.
            if (open && unclosed) ++*unclosed;
            lines.emplace_back();
            open = true;
        }
        // The data must begin with M, because back() needs a line to add to.
        lines.back().push_back({m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    if (open && unclosed) ++*unclosed;
    return lines;
}

inline SvgCard ReadSvg(const QString &path)
{
    SvgCard card;
    QFile file(path);
    // A file that cannot be opened gives an empty card and no test failure here, so callers notice
    // it by the missing content.
    if (!file.open(QIODevice::ReadOnly)) return card;
    QXmlStreamReader xml(&file);
    // Ids of the open groups, outermost first. A group without an id still pushes an empty string,
    // which keeps the pops at the end tags in step.
    QStringList groups;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) groups.removeLast();
        if (!xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            card.width = a.value("width").toString();
            card.height = a.value("height").toString();
            card.viewBox = a.value("viewBox").toString();
        } else if (xml.name() == QLatin1String("g")) {
            groups << a.value("id").toString();
        } else if (xml.name() == QLatin1String("path") && !groups.isEmpty()) {
            const QString d = a.value("d").toString();
            // The outermost group decides what a path is. Only cut paths count towards unclosed,
            // since score lines and label strokes may be open.
            if (groups.first() == QLatin1String("cut")) card.pieces[a.value("id").toString()] = ReadPath(d, &card.unclosed);
            // Score and each label hold one path's lines: a later path of the same group replaces
            // the earlier.
            if (groups.first() == QLatin1String("score")) card.score = ReadPath(d);
            if (groups.first() == QLatin1String("engrave") && groups.size() > 1) card.labels[groups.last()] = ReadPath(d);
        } else if (xml.name() == QLatin1String("circle") && a.value("class") == QLatin1String("hole")) {
            // value(0) yields an empty string when no group is open, so a stray hole fails the
            // check instead of indexing an empty list.
            EXPECT_EQ(groups.value(0), QStringLiteral("cut"));
            card.holes.push_back({{a.value("cx").toDouble(), a.value("cy").toDouble()}, a.value("r").toDouble()});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return card;
}

// Sorted x where the rings cross the row y (half-open on the ends of each side).
inline std::vector<double> Crossings(const std::vector<Line> &rings, double y)
{
    std::vector<double> xs;
    for (const Line &ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) {
            const P a = ring[i], b = ring[(i + 1) % ring.size()];
            // An end lying on the row counts as below it, so a corner there is not counted twice
            // where the ring passes through. A level side never qualifies, which keeps the divisor
            // from being zero. The side (0,0) to (10,10) crosses y = 5 at 0 + 5 * 10 / 10 = 5.
            if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    std::sort(xs.begin(), xs.end());
    return xs;
}

inline bool Inside(const std::vector<Line> &rings, P p)
{
    const std::vector<double> xs = Crossings(rings, p.y);
    // An odd number of crossings to the left means inside. With a square 0..10 and a lake 4..6 the
    // row gives 0, 4, 6, 10: x = 2 has one to its left and is inside, x = 5 has two and is not.
    return std::count_if(xs.begin(), xs.end(), [&](double x) { return x < p.x; }) % 2 == 1;
}

// Whether the even-odd region of inner lies in that of outer, row by row every 0.1 mm, allowing slack at the ends.
inline bool RowsWithin(const std::vector<Line> &inner, const std::vector<Line> &outer, double height, double slack, double *where)
{
    // Starting at 0.05 puts the rows midway between tenths of a millimetre, away from corners that
    // lie on tenths.
    for (double y = 0.05; y < height; y += 0.1) {
        const std::vector<double> in = Crossings(inner, y), out = Crossings(outer, y);
        // Sorted crossings pair up into filled spans. Each inner span must fit in a single outer
        // span; where is written only on failure.
        for (size_t i = 0; i + 1 < in.size(); i += 2) {
            bool covered = false;
            for (size_t o = 0; o + 1 < out.size() && !covered; o += 2)
                covered = in[i] >= out[o] - slack && in[i + 1] <= out[o + 1] + slack;
            if (!covered) {
                *where = y;
                return false;
            }
        }
    }
    return true;
}

// Twice the signed area of the triangle o, a, b: the sign tells on which side of the line o-a the
// point b lies, and 0 means on it. (0,0), (1,0), (0,1) gives 1.
inline double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Two sides of the rings that meet anywhere but at the point two neighbouring sides share.
inline bool SidesMeet(const std::vector<Line> &rings, QString *fault)
{
    struct Side {
        P a, b;
        size_t ring, index, count;
    };
    std::vector<Side> sides;
    for (size_t r = 0; r < rings.size(); ++r)
        for (size_t i = 0; i < rings[r].size(); ++i)
            sides.push_back({rings[r][i], rings[r][(i + 1) % rings[r].size()], r, i, rings[r].size()});
    // Ordered by left end, so the inner loop can stop at the first side that starts beyond the
    // right end of s.
    std::sort(sides.begin(), sides.end(), [](const Side &s, const Side &t) { return std::min(s.a.x, s.b.x) < std::min(t.a.x, t.b.x); });
    for (size_t i = 0; i < sides.size(); ++i) {
        const Side &s = sides[i];
        for (size_t j = i + 1; j < sides.size() && std::min(sides[j].a.x, sides[j].b.x) <= std::max(s.a.x, s.b.x); ++j) {
            const Side &t = sides[j];
            // Neighbours share a corner by design and are not compared; the modulo also pairs the
            // last side with the first.
            if (s.ring == t.ring && ((s.index + 1) % s.count == t.index || (t.index + 1) % t.count == s.index)) continue;
            if (std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y)) continue;
            // d1 and d2 place the ends of t against s, d3 and d4 the ends of s against t. For s
            // (0,0)-(10,0) and t (5,-5)-(5,5) they are -50, 50, 50, -50: both pairs change sign, a
            // proper crossing. With t starting at (5,0), d1 is 0 and the sides touch.
            const double d1 = Cross(s.a, s.b, t.a), d2 = Cross(s.a, s.b, t.b), d3 = Cross(t.a, t.b, s.a), d4 = Cross(t.a, t.b, s.b);
            const auto on = [](P a, P b, P p) {
                return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
            };
            const bool proper = ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
            const bool touching = (d1 == 0 && on(s.a, s.b, t.a)) || (d2 == 0 && on(s.a, s.b, t.b)) ||
                                  (d3 == 0 && on(t.a, t.b, s.a)) || (d4 == 0 && on(t.a, t.b, s.b));
            if (proper || touching) {
                *fault = QStringLiteral("sides at (%1, %2) and (%3, %4)").arg(s.a.x).arg(s.a.y).arg(t.a.x).arg(t.a.y);
                return true;
            }
        }
    }
    return false;
}

// The DXF as a library reads it: closed and open polylines by layer, the unit variable and the layers.
struct DxfRead : DL_CreationAdapter {
    std::map<std::string, int> closed, open;
    std::vector<std::string> layers;
    // Stays -1 when the file sets no $INSUNITS.
    int units = -1;
    // The box starts inside out so that the first vertex sets all four limits.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    std::string layer;
    bool isClosed = false;
    void addLayer(const DL_LayerData &d) override { layers.push_back(d.name); }
    void addPolyline(const DL_PolylineData &d) override
    {
        layer = getAttributes().getLayer();
        // Bit 1 of the polyline flags marks it closed.
        isClosed = (d.flags & 1) != 0;
        ++(isClosed ? closed : open)[layer];
        // The library reports a polyline before its vertices, so addVertex can append to the last
        // entry.
        polylines.push_back({layer, isClosed, {}});
    }
    void addVertex(const DL_VertexData &d) override
    {
        x0 = std::min(x0, d.x), y0 = std::min(y0, d.y), x1 = std::max(x1, d.x), y1 = std::max(y1, d.y);
        polylines.back().points.push_back({d.x, d.y});
    }
    struct Polyline {
        std::string layer;
        bool closed;
        Line points;
    };
    std::vector<Polyline> polylines;
    void setVariableInt(const std::string &key, int value, int) override
    {
        if (key == "$INSUNITS") units = value;
    }
};

// Outer ring first, lakes after.
inline double RingsArea(const std::vector<Line> &rings)
{
    double area = 0;
    for (size_t r = 0; r < rings.size(); ++r) {
        double twice = 0;
        for (size_t i = 0; i < rings[r].size(); ++i) {
            const P a = rings[r][i], b = rings[r][(i + 1) % rings[r].size()];
            twice += a.x * b.y - b.x * a.y;
        }
        // abs makes the direction of a ring irrelevant; only its place in the list decides the
        // sign. A 10 by 10 outline with a 2 by 2 lake gives 100 - 4 = 96.
        area += (r == 0 ? 1 : -1) * std::abs(twice) / 2;
    }
    return area;
}

inline double SegmentDistance(P p, P a, P b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    // len is the squared length, and t is the foot of the perpendicular held to the side's ends.
    // For p (12,5) and the side (0,0)-(10,0), t is 1.2 cut to 1, so the distance runs to (10,0). A
    // side of no length is treated as a point.
    const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The least distance between the outlines of two pieces that do not overlap, 0 when they do.
inline double Apart(const std::vector<Line> &a, const std::vector<Line> &b)
{
    // Catches a piece lying wholly within the other, where no sides meet; one corner is enough for
    // that. Both pieces need a non-empty first ring.
    if (Inside(b, a[0][0]) || Inside(a, b[0][0])) return 0;
    std::vector<Line> both = a;
    both.insert(both.end(), b.begin(), b.end());
    QString fault;
    if (SidesMeet(both, &fault)) return 0;
    double least = INFINITY;
    // Between outlines that do not meet, the least distance has a corner at one end or the other,
    // so corners are measured against sides in both directions.
    for (const auto &[from, to] : {std::pair{&a, &b}, {&b, &a}})
        for (const Line &ring : *from)
            for (const P &p : ring)
                for (const Line &other : *to)
                    for (size_t i = 0; i < other.size(); ++i) least = std::min(least, SegmentDistance(p, other[i], other[(i + 1) % other.size()]));
    return least;
}

// A bounding box.
struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

// Without points the box stays inside out, with x0 above x1.
inline Box BoxOf(const std::vector<Line> &rings)
{
    Box b;
    for (const Line &ring : rings)
        for (const P &p : ring) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

// A packing's first board as its file has it: written by the board writer, read back by ReadSvg.
inline SvgCard FirstBoardReadBack(const std::vector<kit::KitPart> &parts, const kit::Packing &packing, const kit::CardSheet &sheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("board.svg"));
    {
        // The inner scope closes the file, so its bytes are written out before ReadSvg opens it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "cannot write " << path.toStdString();
            return {};
        }
        // The packing must have at least one board.
        file.write(QByteArray::fromStdString(kit::PartsSvgMm(kit::BoardParts(parts, packing)[0], sheet)));
    }
    return ReadSvg(path);
}

inline QString Fuji() { return QStringLiteral("0:" KELVARA_SAMPLE_DATA "/mem/533805.mem"); }

} // namespace kelvara::test
