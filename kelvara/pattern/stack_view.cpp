/*
 * Draws a kit's cut cards as a stack of solid layers seen obliquely from above, in parallel
 * projection. StackPicture measures the outlines, centres and scales the projected stack to fit
 * the picture, then paints from the lowest card up, so that later cards cover earlier ones. Within
 * a card the order is walls, top face, numbers. The other functions prepare what it takes: viewing
 * angles from command-line options, tints by card and the thickness of a layer.
 */
#include "pattern/stack_view.h"

#include "pattern/sheets.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

// Room left round the model in the picture, in pixels.
constexpr double kBorderPx = 12;

// Turns the card about its middle by the azimuth, then tilts it by the elevation; ca, sa and ce,
// se are their cosines and sines. An azimuth of 90 degrees sends the card's right edge to the
// back. There is no perspective, so lengths do not shrink with distance.
struct Projection {
    double cx = 0, cy = 0; // the model's middle on the card
    double ca = 1, sa = 0, ce = 1, se = 0;

    // Card (x right, y down) at height z to the view: right, up, towards the viewer.
    void apply(const kit::Point &p, double z, double &sx, double &sy, double &depth) const
    {
        // Y is flipped to point up for the rotation, and sy is negated again because the picture's
        // rows run down. At elevation 30, the middle at height 10 gives sy = -8.66 and depth = 5;
        // a greater depth is nearer the viewer.
        const double X = p.x - cx, Y = cy - p.y;
        const double Xr = X * ca - Y * sa, Yr = X * sa + Y * ca;
        sx = Xr;
        sy = -(Yr * se + z * ce);
        depth = -Yr * ce + z * se;
    }
    QPointF at(const kit::Point &p, double z) const
    {
        double x, y, d;
        apply(p, z, x, y, d);
        return {x, y};
    }
};

// Outline and lakes share one path with odd-even filling, so the lakes stay open whichever way
// their rings run. Rings of fewer than three points enclose nothing and are left out.
QPainterPath RingsPath(const Projection &view, const kit::Piece &piece, double z)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const auto ring = [&](const kit::Ring &r) {
        if (r.size() < 3) return;
        path.moveTo(view.at(r[0], z));
        for (size_t i = 1; i < r.size(); ++i) path.lineTo(view.at(r[i], z));
        path.closeSubpath();
    };
    ring(piece.outer);
    for (const kit::Ring &lake : piece.lakes) ring(lake);
    return path;
}

} // namespace

// False has two meanings: with an empty error the option is not one of these, with a text its
// value is missing or out of range. On success i rests on the value, so the caller's own step
// moves past it. The angle is changed only on success.
bool TakeStackViewOption(const QStringList &a, int &i, StackViewAngles &angles, QString &error)
{
    error.clear();
    const QString &option = a[i];
    double low = 0, high = 0, *target = nullptr;
    if (option == QLatin1String("--azimuth")) low = -360, high = 360, target = &angles.azimuthDeg;
    else if (option == QLatin1String("--elevation")) low = 0, high = 90, target = &angles.elevationDeg;
    else if (option == QLatin1String("--explode")) low = 0, high = kMaxExplodeMm, target = &angles.explodeMm;
    else return false;
    bool ok = false;
    const double v = i + 1 < a.size() ? a[++i].toDouble(&ok) : 0;
    // Written as a negated range test so that a parsed NaN is refused too.
    if (!ok || !(v >= low && v <= high)) {
        error = QStringLiteral("%1 must be a number from %2 to %3").arg(option).arg(low).arg(high);
        return false;
    }
    *target = v;
    return true;
}

std::vector<QColor> CardTints(const PatternRecord &record)
{
    std::vector<QColor> tints;
    for (int k = 1; k <= CardCount(record); ++k) {
        const Colour c = CardLevel(record, k).colour;
        tints.emplace_back(RedOf(c), GreenOf(c), BlueOf(c));
    }
    return tints;
}

// The contour interval in metres becomes millimetres at the map's scale: 25 m at 1:25000 gives 1
// mm. A denominator of 0 or less falls back to the record's, and if that is not positive either,
// to 1 mm.
double PatternLayerMm(const PatternRecord &record, double scaleDenominator)
{
    const double scale = scaleDenominator > 0 ? scaleDenominator : record.scaleDenominator;
    return scale > 0 ? 1000.0 * record.contourInterval / scale : 1.0;
}

QImage StackPicture(const kit::Kit &kit, const std::vector<QColor> &tints, double layerMm, const StackViewAngles &angles,
                    QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(235, 235, 240));
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const kit::KitCard &card : kit.cards)
        for (const kit::Piece &piece : card.cut)
            for (const kit::Point &p : piece.outer) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    // With no outline points the limits keep their infinite start values, and the plain background
    // is returned.
    if (x0 > x1) return picture;
    Projection view;
    view.cx = (x0 + x1) / 2;
    view.cy = (y0 + y1) / 2;
    const double a = angles.azimuthDeg * M_PI / 180, e = angles.elevationDeg * M_PI / 180;
    view.ca = std::cos(a), view.sa = std::sin(a), view.ce = std::cos(e), view.se = std::sin(e);
    // The pitch runs from one card's bottom to the next. With 1 mm layers pulled 4 mm apart, the
    // cards start at 0, 5 and 10 mm.
    const double pitch = layerMm + angles.explodeMm;
    const auto bottomOf = [&](size_t k) { return k * pitch; };

    // Fit the whole stack, every outline at its bottom and top.
    double sx0 = INFINITY, sy0 = INFINITY, sx1 = -INFINITY, sy1 = -INFINITY;
    // Outer rings are enough here, since lakes lie within them.
    for (size_t k = 0; k < kit.cards.size(); ++k)
        for (const kit::Piece &piece : kit.cards[k].cut)
            for (const kit::Point &p : piece.outer)
                for (const double z : {bottomOf(k), bottomOf(k) + layerMm}) {
                    const QPointF q = view.at(p, z);
                    sx0 = std::min(sx0, q.x()), sy0 = std::min(sy0, q.y()), sx1 = std::max(sx1, q.x()), sy1 = std::max(sy1, q.y());
                }
    // The smaller ratio fits both directions without distortion. The floor of 1e-6 prevents a
    // division by zero when the projected stack has no width or height.
    const double scale = std::min((size.width() - 2 * kBorderPx) / std::max(sx1 - sx0, 1e-6),
                                  (size.height() - 2 * kBorderPx) / std::max(sy1 - sy0, 1e-6));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter applies these to a point in reverse order: the stack's middle moves to the
    // origin, is scaled, then goes to the picture's middle.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-(sx0 + sx1) / 2, -(sy0 + sy1) / 2);
    QPen edge(QColor(60, 60, 60));
    // A cosmetic pen keeps its width in pixels; otherwise the scale above would thicken the line.
    edge.setCosmetic(true);
    edge.setWidthF(0.6);

    for (size_t k = 0; k < kit.cards.size(); ++k) {
        const kit::KitCard &card = kit.cards[k];
        const QColor tint = k < tints.size() ? tints[k] : QColor(200, 200, 200);
        const double z0 = bottomOf(k), z1 = z0 + layerMm;
        // Walls that face the viewer, farthest first; lit from the upper left.
        struct Wall {
            // Taken at the wall's middle, halfway up the layer.
            double depth;
            QPolygonF quad;
            double light;
        };
        std::vector<Wall> walls;
        for (const kit::Piece &piece : card.cut) {
            std::vector<const kit::Ring *> rings{&piece.outer};
            for (const kit::Ring &lake : piece.lakes) rings.push_back(&lake);
            for (size_t r = 0; r < rings.size(); ++r) {
                const kit::Ring &ring = *rings[r];
                for (size_t i = 0; i < ring.size(); ++i) {
                    const kit::Point &p = ring[i], &q = ring[(i + 1) % ring.size()];
                    // The card's rings run clockwise on screen (lakes the other way): outward is to the left of p -> q with y down.
                    const double nx = q.y - p.y, ny = -(q.x - p.x); // outward in card coordinates
                    // In the view, towards the viewer is -Yr; the normal's Yr part must be negative.
                    const double NX = nx, NY = -ny;
                    // At azimuth 0, the near edge of a 10 mm square runs from (10, 10) to (0, 10),
                    // which gives NY = -10 and is drawn; the far edge gives +10 and is skipped.
                    const double nYr = NX * view.sa + NY * view.ca;
                    if (nYr >= 0) continue;
                    // Cannot be 0 here: an edge of no length has nYr = 0 and was skipped above.
                    const double len = std::hypot(NX, NY);
                    const double nXr = NX * view.ca - NY * view.sa;
                    const kit::Point mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
                    double mx, my, depth;
                    view.apply(mid, (z0 + z1) / 2, mx, my, depth);
                    // A wall facing the viewer squarely gets 0.55 + 0.15 = 0.70. Turned 45 degrees
                    // to the left it gets about 0.76, to the right 0.55.
                    walls.push_back({depth, QPolygonF({view.at(p, z0), view.at(q, z0), view.at(q, z1), view.at(p, z1)}),
                                     0.55 + 0.3 * (-nXr / len) * 0.5 + 0.15 * (-nYr / len)});
                }
            }
        }
        // Ascending depth puts the farthest wall first, so nearer walls of the same card paint
        // over it.
        std::sort(walls.begin(), walls.end(), [](const Wall &s, const Wall &t) { return s.depth < t.depth; });
        painter.setPen(Qt::NoPen);
        for (const Wall &wall : walls) {
            const double l = std::clamp(wall.light, 0.2, 1.0);
            painter.setBrush(QColor(static_cast<int>(tint.red() * l), static_cast<int>(tint.green() * l), static_cast<int>(tint.blue() * l)));
            painter.drawPolygon(wall.quad);
        }
        painter.setBrush(tint);
        painter.setPen(edge);
        // The top face must follow the walls: its near rim hides the lower part of a lake's far
        // wall, while the open lake leaves the rest in view.
        for (const kit::Piece &piece : card.cut) painter.drawPath(RingsPath(view, piece, z1));
        // The numbers, hidden by the next layer unless the stack is pulled apart.
        QPen ink(Qt::black);
        ink.setCosmetic(true);
        ink.setWidthF(0.8);
        painter.setPen(ink);
        for (const kit::Label &label : card.labels)
            for (const kit::Polyline &stroke : label.strokes) {
                QPolygonF line;
                // The strokes pass through the same projection at the card's top, so the numbers
                // lie flat on it and turn with it.
                for (const kit::Point &p : stroke) line << view.at(p, z1);
                painter.drawPolyline(line);
            }
    }
    return picture;
}

} // namespace kelvara
