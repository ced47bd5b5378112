#pragma once
// The kit's own bridge to the polygon library: one context per session, owned geometries, and the
// conversions between the library's geometries and the kit's plain rings. Only kit sources include it.

#include "kit/kit_geometry.h"

#include <geos_c.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvara::kit {

struct GeomDeleter {
    GEOSContextHandle_t h = nullptr;
    void operator()(GEOSGeometry *g) const { GEOSGeom_destroy_r(h, g); }
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

class GeosSession {
public:
    struct PreparedDeleter {
        GEOSContextHandle_t h = nullptr;
        void operator()(const GEOSPreparedGeometry *p) const { GEOSPreparedGeom_destroy_r(h, p); }
    };
    using Prepared = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;

    GeosSession();
    ~GeosSession();
    GeosSession(const GeosSession &) = delete;
    GeosSession &operator=(const GeosSession &) = delete;

    GEOSContextHandle_t h;
    // The library's first complaint, empty while every operation went well.
    std::string error;

    // Takes ownership; a failed operation (null) becomes an empty polygon set, and error says why.
    Geom own(GEOSGeometry *g);
    Geom clone(const GEOSGeometry *g);
    Prepared prepare(const GEOSGeometry *g);
    bool containsPoint(const Prepared &area, Point p);

    Geom point(Point p);
    Geom lineString(const Polyline &line);
    Geom polygon(const Ring &outer, const std::vector<Ring> &lakes);
    Geom region(const Region &region);
    // Takes the parts over.
    Geom collect(int type, std::vector<Geom> &parts);

    // Round joins; a negative distance shrinks.
    Geom buffer(const GEOSGeometry *g, double distance);
    // The polygons of any geometry as one multipolygon: lines and points that clipping leaves on
    // shared edges are dropped.
    Geom polygons(Geom g);
    Geom withoutSmall(Geom multipolygon, double minArea);
    // The polygons as they are when valid, else repaired (made valid, or buffered by nothing when
    // that fails) and only their polygonal part kept.
    Geom valid(Geom g);

    Piece pieceOf(const GEOSGeometry *polygon);
    Region regionOf(const GEOSGeometry *g);
    std::vector<Polyline> lines(const GEOSGeometry *g);
    void bounds(const GEOSGeometry *g, double &x0, double &y0, double &x1, double &y1);

private:
    void collectPolygons(const GEOSGeometry *g, std::vector<Geom> &out);
    void collectLines(const GEOSGeometry *g, std::vector<Polyline> &out);
    Polyline points(const GEOSCoordSequence *seq);
    GEOSGeometry *ring(const Ring &ring);
};

} // namespace kelvara::kit
