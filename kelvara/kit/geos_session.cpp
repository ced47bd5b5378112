/*
 * Wraps the polygon library's C calls so that geometries have owners and failures gather in one
 * place. Plain rings go in through polygon and region, are worked on as library geometries by
 * calls such as buffer and valid, and come back through regionOf and lines. Nearly every new
 * geometry passes through own, which swaps a failure for an empty set, so a chain of steps can run
 * on and error be looked at afterwards. All of it shares the context h.
 */
#include "kit/geos_session.h"

#include <algorithm>
#include <cmath>

namespace kelvara::kit {

namespace {
// Round offsets: segments per quarter circle.
constexpr int kQuadrantSegments = 8;
} // namespace

GeosSession::GeosSession() : h(GEOS_init_r())
{
    // The handler gets this as a raw pointer, so the session must stay at one address. Only the
    // first message is kept, as later ones may merely follow from it.
    GEOSContext_setErrorMessageHandler_r(
        h,
        [](const char *message, void *self) {
            std::string &error = static_cast<GeosSession *>(self)->error;
            if (error.empty()) error = message;
        },
        this);
}

// Geom and Prepared deleters use h, so all of them must be destroyed before the session is.
GeosSession::~GeosSession() { GEOS_finish_r(h); }

Geom GeosSession::own(GEOSGeometry *g)
{
    if (!g) {
        if (error.empty()) error = "a polygon operation failed";
        g = GEOSGeom_createEmptyCollection_r(h, GEOS_MULTIPOLYGON);
    }
    return Geom(g, GeomDeleter{h});
}

Geom GeosSession::clone(const GEOSGeometry *g) { return own(GEOSGeom_clone_r(h, g)); }

// The prepared form refers to g without copying it, so g must outlive the result.
GeosSession::Prepared GeosSession::prepare(const GEOSGeometry *g)
{
    return Prepared(GEOSPrepare_r(h, g), PreparedDeleter{h});
}

bool GeosSession::containsPoint(const Prepared &area, Point p)
{
    const Geom at = point(p);
    // The library answers 2 when it fails, which counts here as not contained; so does a point
    // exactly on the boundary.
    return GEOSPreparedContains_r(h, area.get(), at.get()) == 1;
}

Geom GeosSession::point(Point p) { return own(GEOSGeom_createPointFromXY_r(h, p.x, p.y)); }

Geom GeosSession::lineString(const Polyline &line)
{
    GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(line.size()), 2);
    for (size_t i = 0; i < line.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), line[i].x, line[i].y);
    GEOSGeometry *g = GEOSGeom_createLineString_r(h, seq);
    // Unlike own, a failure here gives a null Geom, so the result must be tested before use.
    return g ? Geom(g, GeomDeleter{h}) : Geom(nullptr, GeomDeleter{h});
}

// Closes the ring by repeating its first point: three points become four coordinates, the last
// with i % n = 0. The ring must not be empty. The result is a bare pointer for polygon to hand on.
GEOSGeometry *GeosSession::ring(const Ring &ring)
{
    const unsigned n = static_cast<unsigned>(ring.size());
    GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i) {
        const Point &p = ring[i % n];
        GEOSCoordSeq_setXY_r(h, seq, i, p.x, p.y);
    }
    return GEOSGeom_createLinearRing_r(h, seq);
}

Geom GeosSession::polygon(const Ring &outer, const std::vector<Ring> &lakes)
{
    std::vector<GEOSGeometry *> holes;
    for (const Ring &lake : lakes)
        if (lake.size() >= 3) holes.push_back(ring(lake));
    // The new polygon takes over the outer ring and the lakes, so none of them is freed here.
    return own(GEOSGeom_createPolygon_r(h, ring(outer), holes.data(), static_cast<unsigned>(holes.size())));
}

Geom GeosSession::region(const Region &region)
{
    std::vector<Geom> parts;
    for (const Piece &piece : region)
        if (piece.outer.size() >= 3) parts.push_back(polygon(piece.outer, piece.lakes));
    return collect(GEOS_MULTIPOLYGON, parts);
}

Geom GeosSession::collect(int type, std::vector<Geom> &parts)
{
    std::vector<GEOSGeometry *> raw;
    // The collection becomes the owner of each part; releasing them keeps the Geoms from freeing
    // them a second time.
    for (Geom &part : parts) raw.push_back(part.release());
    parts.clear();
    return own(GEOSGeom_createCollection_r(h, type, raw.data(), static_cast<unsigned>(raw.size())));
}

Geom GeosSession::buffer(const GEOSGeometry *g, double distance)
{
    return own(GEOSBuffer_r(h, g, distance, kQuadrantSegments));
}

void GeosSession::collectPolygons(const GEOSGeometry *g, std::vector<Geom> &out)
{
    const int type = GEOSGeomTypeId_r(h, g);
    if (type == GEOS_POLYGON) {
        // The part still belongs to its parent g, so a copy is taken that can outlive it.
        if (!GEOSisEmpty_r(h, g)) out.push_back(clone(g));
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = GEOSGetNumGeometries_r(h, g); i < n; ++i) collectPolygons(GEOSGetGeometryN_r(h, g, i), out);
    }
}

Geom GeosSession::polygons(Geom g)
{
    if (GEOSGeomTypeId_r(h, g.get()) == GEOS_MULTIPOLYGON) return g;
    std::vector<Geom> parts;
    collectPolygons(g.get(), parts);
    return collect(GEOS_MULTIPOLYGON, parts);
}

Geom GeosSession::withoutSmall(Geom multipolygon, double minArea)
{
    std::vector<Geom> parts;
    for (int i = 0, n = GEOSGetNumGeometries_r(h, multipolygon.get()); i < n; ++i) {
        const GEOSGeometry *part = GEOSGetGeometryN_r(h, multipolygon.get(), i);
        double area = 0;
        GEOSArea_r(h, part, &area);
        // A part of exactly minArea stays. If the area cannot be computed it remains 0, and the
        // part goes unless minArea is 0 or less.
        if (area >= minArea) parts.push_back(clone(part));
    }
    return collect(GEOS_MULTIPOLYGON, parts);
}

Geom GeosSession::valid(Geom g)
{
    if (GEOSisValid_r(h, g.get()) == 1) return g;
    Geom made = polygons(own(GEOSMakeValid_r(h, g.get())));
    if (GEOSisValid_r(h, made.get()) == 1) return made;
    // The last resort starts again from the untouched g, not from the failed repair. This result
    // is not checked again.
    return polygons(buffer(g.get(), 0));
}

Polyline GeosSession::points(const GEOSCoordSequence *seq)
{
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(h, seq, &n);
    Polyline line(n);
    for (unsigned i = 0; i < n; ++i) GEOSCoordSeq_getXY_r(h, seq, i, &line[i].x, &line[i].y);
    return line;
}

Piece GeosSession::pieceOf(const GEOSGeometry *polygon)
{
    const auto ringOf = [&](const GEOSGeometry *r) {
        Ring ring = points(GEOSGeom_getCoordSeq_r(h, r));
        // The library repeats the first point at the end, while a Ring leaves closing implied;
        // this undoes what ring adds.
        if (ring.size() > 1) ring.pop_back(); // the closing point
        return ring;
    };
    Piece piece;
    piece.outer = ringOf(GEOSGetExteriorRing_r(h, polygon));
    for (int i = 0, n = GEOSGetNumInteriorRings_r(h, polygon); i < n; ++i)
        piece.lakes.push_back(ringOf(GEOSGetInteriorRingN_r(h, polygon, i)));
    // The card's own orientation: outer rings clockwise on screen, lakes anticlockwise.
    if (TwiceSignedArea(piece.outer) < 0) std::reverse(piece.outer.begin(), piece.outer.end());
    for (Ring &lake : piece.lakes)
        if (TwiceSignedArea(lake) > 0) std::reverse(lake.begin(), lake.end());
    return piece;
}

Region GeosSession::regionOf(const GEOSGeometry *g)
{
    // Pieces keep the order in which the library holds them; nothing is sorted by size here.
    std::vector<Geom> parts;
    collectPolygons(g, parts);
    Region region;
    for (const Geom &part : parts) region.push_back(pieceOf(part.get()));
    return region;
}

void GeosSession::collectLines(const GEOSGeometry *g, std::vector<Polyline> &out)
{
    const int type = GEOSGeomTypeId_r(h, g);
    // Closed rings count as lines and keep their repeated end point. Polygons and points inside a
    // collection are passed over.
    if (type == GEOS_LINESTRING || type == GEOS_LINEARRING) {
        if (!GEOSisEmpty_r(h, g)) out.push_back(points(GEOSGeom_getCoordSeq_r(h, g)));
    } else if (type == GEOS_MULTILINESTRING || type == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = GEOSGetNumGeometries_r(h, g); i < n; ++i) collectLines(GEOSGetGeometryN_r(h, g, i), out);
    }
}

std::vector<Polyline> GeosSession::lines(const GEOSGeometry *g)
{
    std::vector<Polyline> out;
    collectLines(g, out);
    return out;
}

void GeosSession::bounds(const GEOSGeometry *g, double &x0, double &y0, double &x1, double &y1)
{
    // An empty geometry gives four zeros, the same as a point at the origin, so a caller that
    // cares must test for emptiness itself.
    x0 = y0 = x1 = y1 = 0;
    if (GEOSisEmpty_r(h, g)) return;
    GEOSGeom_getXMin_r(h, g, &x0);
    GEOSGeom_getYMin_r(h, g, &y0);
    GEOSGeom_getXMax_r(h, g, &x1);
    GEOSGeom_getYMax_r(h, g, &y1);
}

} // namespace kelvara::kit
