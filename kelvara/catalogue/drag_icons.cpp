/*
 * Draws the drag icons at run time from two shared helpers, one for the map sheet and one for the
 * hand. Each public function starts from a transparent pixmap and paints in back-to-front order,
 * since later shapes cover earlier ones. That order is what separates the icons: the carrying hand
 * lies over its sheet, while the dropped sheet lies over the hand. DrawSheet restores the
 * painter's state, but DrawHand leaves its own pen and brush set.
 */
#include "catalogue/drag_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvara {

namespace {

constexpr int kSize = 32;
const QColor kSkin(250, 214, 170);
const QColor kSkinLine(150, 100, 60);

QPixmap Blank()
{
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap has undefined contents, so without this fill stray pixels could show around
    // the shapes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A small map sheet: white paper with a frame, a peak drawn as contour rings and a river.
void DrawSheet(QPainter &p, const QRectF &r, qreal angle)
{
    p.save();
    // The origin moves to the centre before rotating, so the sheet turns in place; the shapes
    // below use coordinates relative to that centre.
    p.translate(r.center());
    p.rotate(angle);
    const QRectF sheet(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    const QRectF map = sheet.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 220, 150));
    p.drawRect(map);
    const QPointF peak(map.left() + map.width() * 0.58, map.top() + map.height() * 0.45);
    const QColor rings[] = {QColor(230, 210, 120), QColor(210, 150, 80), QColor(170, 100, 50)};
    // Largest ring first, or it would hide the smaller ones. On a map 16 wide the horizontal radii
    // are 5.76, 4.16 and 2.56.
    for (int i = 0; i < 3; ++i) {
        const qreal rx = map.width() * (0.36 - 0.1 * i);
        const qreal ry = map.height() * (0.4 - 0.11 * i);
        p.setBrush(rings[i]);
        p.setPen(QPen(QColor(120, 70, 30), 0.6));
        p.drawEllipse(peak, rx, ry);
    }
    p.setPen(QPen(QColor(40, 110, 230), 1.2));
    // drawPath also fills, so the last ring's brush would colour the area enclosed by the river's
    // curve.
    p.setBrush(Qt::NoBrush);
    QPainterPath river;
    river.moveTo(map.left(), map.bottom() - 2);
    river.cubicTo(map.left() + map.width() * 0.3, map.bottom() - 6, map.left() + map.width() * 0.2,
                  map.top() + 4, map.left() + map.width() * 0.35, map.top());
    p.drawPath(river);
    p.restore();
}

// An open hand seen from the back, fingers pointing up, its palm centred at (cx, cy).
void DrawHand(QPainter &p, qreal cx, qreal cy, qreal spread)
{
    p.setPen(QPen(kSkinLine, 1));
    p.setBrush(kSkin);
    const qreal fingerWidth = 3.6;
    for (int i = 0; i < 4; ++i) {
        // spread fans the fingers out from the middle of the hand: at 0.8 they shift by -1.2,
        // -0.4, 0.4 and 1.2.
        const qreal x = cx - 6.5 + i * (fingerWidth + 0.4) + (i - 1.5) * spread;
        const qreal length = (i == 1 || i == 2) ? 9 : 7.5;
        // The extra 4 of height runs down behind the palm, which is painted later and covers the
        // finger ends.
        p.drawRoundedRect(QRectF(x, cy - 4 - length, fingerWidth, length + 4), 1.8, 1.8);
    }
    QPainterPath thumb;
    thumb.moveTo(cx + 7, cy + 1);
    thumb.lineTo(cx + 12 + spread * 2, cy - 4);
    thumb.lineTo(cx + 13 + spread * 2, cy - 1);
    thumb.lineTo(cx + 8, cy + 5);
    thumb.closeSubpath();
    p.drawPath(thumb);
    p.drawRoundedRect(QRectF(cx - 7, cy - 5, 14.5, 11), 3, 3);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(cx - 6.4, cy - 5.6, 13.2, 3)); // hides the seam between fingers and palm
    p.setBrush(QColor(120, 140, 220));
    p.drawRect(QRectF(cx - 7, cy + 5, 14.5, 3)); // cuff
}

} // namespace

QPixmap CarryingSheetIcon()
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSheet(p, QRectF(6, 1, 20, 16), -8);
    // The fingertips reach up to y 10, over the lower part of the sheet.
    DrawHand(p, 15, 23, 0);
    return pixmap;
}

QPixmap DroppingSheetIcon()
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The middle fingertips reach 13 - 4 - 9 = 0, the top edge, so a smaller cy would cut them
    // off.
    DrawHand(p, 14, 13, 0.8);
    DrawSheet(p, QRectF(9, 17, 18, 13), 22);
    // Motion lines: the sheet is falling.
    p.setPen(QPen(QColor(80, 80, 80), 1));
    // DrawSheet's restore brought back the NoPen left by DrawHand, so these lines show only
    // because of the pen set just above.
    p.drawLine(QPointF(5, 20), QPointF(5, 26));
    p.drawLine(QPointF(29, 18), QPointF(29, 23));
    return pixmap;
}

QPixmap NoEntryIcon()
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(140, 0, 0), 1));
    p.setBrush(QColor(220, 20, 20));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Centred on (16, 16), like the disc.
    p.drawRect(QRectF(7, 13.5, 18, 5));
    return pixmap;
}

} // namespace kelvara
