/*
 * Paints two pictures entirely in code, each into a fresh QImage, with no state kept between
 * calls. FinishedModelPicture samples a height function over a grid, cuts the heights into card
 * levels and sets pixels column by column, so that nearer columns overwrite those behind.
 * ToolsPicture uses QPainter shapes, where likewise a later shape covers an earlier one. In both,
 * the order of the drawing steps is the depth order of the scene, so moving a step changes what
 * hides what.
 */
#include "help/about_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {

// A volcano with a shoulder to the east and a low saddle, on a 0..1 square; heights 0..1.
double Terrain(double u, double v)
{
    // A round Gaussian hill: 1 at its centre and about 0.37 at distance r. It is defined outside
    // the square too, where the slope shading samples it at the borders.
    const auto bump = [](double du, double dv, double r) { return std::exp(-(du * du + dv * dv) / (r * r)); };
    double h = 0.95 * bump(u - 0.42, v - 0.45, 0.22) + 0.55 * bump(u - 0.66, v - 0.40, 0.14) +
               0.30 * bump(u - 0.25, v - 0.70, 0.18) + 0.12 * std::sin(u * 9.0 + v * 4.0) * bump(u - 0.5, v - 0.5, 0.4);
    // A crater lake on the summit's shoulder.
    h -= 0.18 * bump(u - 0.40, v - 0.42, 0.05);
    // The sum is not bounded by itself; the sine ripple, for one, can turn it negative. The clamp
    // keeps the level computed from h between 0 and the number of layers.
    return std::clamp(h, 0.0, 1.0);
}

// Scales each channel and drops the fraction. 250 at a factor of 1.1 would be 275 and is held at
// 255, the most QColor takes. Alpha is not carried over.
QColor Shade(const QColor &c, double factor)
{
    return QColor(std::clamp(static_cast<int>(c.red() * factor), 0, 255),
                  std::clamp(static_cast<int>(c.green() * factor), 0, 255),
                  std::clamp(static_cast<int>(c.blue() * factor), 0, 255));
}

// Card colours from the lowest layer up: greens into tans, as a painted model is often finished.
QColor LayerColour(int k, int layers)
{
    // Runs from 0 for the lowest card to 1 for the highest; the max keeps a single layer from
    // dividing by zero. Both halves below meet in mid at t = 0.5.
    const double t = static_cast<double>(k) / std::max(1, layers - 1);
    const QColor low(122, 178, 104), mid(214, 200, 140), high(176, 128, 92);
    const auto mix = [](const QColor &a, const QColor &b, double s) {
        return QColor(static_cast<int>(a.red() + (b.red() - a.red()) * s),
                      static_cast<int>(a.green() + (b.green() - a.green()) * s),
                      static_cast<int>(a.blue() + (b.blue() - a.blue()) * s));
    };
    return t < 0.5 ? mix(low, mid, t * 2) : mix(mid, high, (t - 0.5) * 2);
}

} // namespace

QImage FinishedModelPicture()
{
    const int width = 316, height = 246;
    QImage image(width, height, QImage::Format_RGB32);
    {
        // This painter has its own block so that it has ended before the pixels are set directly
        // and a second painter opens: an image takes one active painter at a time.
        QPainter p(&image);
        QLinearGradient table(0, 0, 0, height);
        table.setColorAt(0, QColor(120, 104, 92));
        table.setColorAt(1, QColor(184, 164, 140));
        p.fillRect(image.rect(), table);
        // The shadow of the board.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 50, 44, 110));
        p.drawPolygon(QPolygonF({QPointF(30, 196), QPointF(292, 196), QPointF(304, 214), QPointF(30, 214)}));
    }
    // Columns from the back row to the front, as the eye sees a stacked model from above the table.
    const int grid = 200;
    const int layers = 14;
    const double layerPixels = 5.0;
    const double left = 40, right = 276, back = 70, front = 200, board = 9;
    const QColor boardTop(246, 246, 240), boardSide(206, 208, 206);
    // The rows must run from back to front, because a tall column has to overwrite the lower part
    // of what stands behind it.
    for (int gy = 0; gy < grid; ++gy) {
        const double v = static_cast<double>(gy) / (grid - 1);
        const double baseY = back + (front - back) * v;
        const double skew = 14 * v; // the near edge is a little wider
        for (int gx = 0; gx < grid; ++gx) {
            const double u = static_cast<double>(gx) / (grid - 1);
            const double sx = left - skew + (right - left + 2 * skew) * u;
            // Truncation makes the steps: a height of 0.5 gives level 7, and anything under 1/14
            // gives level 0, which is bare board.
            const int level = static_cast<int>(Terrain(u, v) * layers);
            const double top = baseY - board - level * layerPixels;
            // Neighbouring columns lie about 1.2 to 1.3 pixels apart, so a width of 2.2 makes them
            // overlap and leaves no gaps.
            const int x0 = static_cast<int>(sx), x1 = static_cast<int>(sx + 2.2);
            for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) {
                // The board's cut edge, then the cards' edges, then the top card's face.
                for (int y = static_cast<int>(baseY - board); y <= static_cast<int>(baseY) && y < height; ++y)
                    image.setPixel(x, y, (gy == grid - 1 ? boardSide : boardTop).rgb());
                for (int y = std::max(0, static_cast<int>(top)); y < static_cast<int>(baseY - board) && y < height;
                     ++y) {
                    // Counts the cards from the board up: a pixel 12 above the board's top has k =
                    // 2. The parity of k then alternates two close tints, so single cards can be
                    // told apart.
                    const int k = static_cast<int>((baseY - board - y) / layerPixels);
                    const QColor edge = k == 0 ? boardTop : Shade(QColor(250, 246, 236), 0.78 + 0.02 * (k % 2));
                    image.setPixel(x, y, edge.rgb());
                }
                if (level > 0) {
                    const QColor face = LayerColour(level - 1, layers);
                    // Compares the ground behind left with the ground in front right: a slope
                    // falling towards the front right is brightened, a drop of 0.1 giving 1.09,
                    // and one rising that way is darkened.
                    const double light = 1.0 + 0.9 * (Terrain(u - 0.02, v - 0.02) - Terrain(u + 0.02, v + 0.02));
                    // The rows lie about 0.65 pixels apart, so even a face this thin joins the
                    // next row's into one surface.
                    for (int y = std::max(0, static_cast<int>(top)); y <= static_cast<int>(top + 1.2) && y < height; ++y)
                        image.setPixel(x, y, Shade(face, light).rgb());
                }
            }
        }
    }
    // The board's front edge, seen a little from above.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 146), 1));
    p.drawLine(QPointF(left - 14, front), QPointF(right + 14, front));
    return image;
}

// Each tilted object is drawn upright from its own origin between save and restore: translate
// places its top left corner and rotate turns it about that corner. Without the restore, the tilts
// and offsets would add up.
QImage ToolsPicture()
{
    const int width = 304, height = 228;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cutting mat with its grid.
    p.fillRect(image.rect(), QColor(40, 112, 84));
    p.setPen(QPen(QColor(120, 190, 160), 0.8));
    for (int x = 8; x < width; x += 16) p.drawLine(x, 0, x, height);
    for (int y = 8; y < height; y += 16) p.drawLine(0, y, width, y);
    p.setPen(QPen(QColor(200, 236, 220), 1.4));
    p.drawLine(8, 0, 8, height);
    p.drawLine(0, height - 8, width, height - 8);

    // Old newspapers under the work.
    p.save();
    p.translate(150, 20);
    p.rotate(-6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 220, 208));
    p.drawRect(0, 0, 140, 96);
    p.setPen(QPen(QColor(150, 150, 146), 2));
    // y % 14 is 5 for 19, 33, 47 and so on, so every second line of print is the short one.
    for (int y = 12; y < 90; y += 7) p.drawLine(8, y, y % 14 == 5 ? 70 : 132, y);
    p.restore();

    // A printed pattern sheet with one level's outline.
    p.save();
    p.translate(20, 30);
    p.rotate(4);
    p.setPen(QPen(QColor(180, 180, 180), 1));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, 88, 120);
    QPainterPath outline;
    outline.moveTo(20, 70);
    outline.cubicTo(18, 30, 50, 18, 66, 40);
    outline.cubicTo(80, 60, 70, 98, 46, 100);
    outline.cubicTo(30, 102, 22, 90, 20, 70);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(244, 214, 120));
    p.drawPath(outline);
    p.restore();

    // Cards and cork sheets in a stack.
    for (int i = 0; i < 4; ++i) {
        const QColor card = i % 2 == 0 ? QColor(250, 248, 240) : QColor(196, 150, 100);
        p.setPen(QPen(Shade(card, 0.7), 1));
        p.setBrush(card);
        p.drawRect(QRectF(118 + i * 3, 118 - i * 4, 74, 52));
    }

    // A steel ruler.
    p.save();
    p.translate(12, 190);
    p.rotate(-12);
    QLinearGradient steel(0, 0, 0, 16);
    steel.setColorAt(0, QColor(236, 238, 240));
    steel.setColorAt(1, QColor(150, 156, 162));
    p.setPen(QPen(QColor(110, 116, 120), 1));
    p.setBrush(steel);
    p.drawRect(0, 0, 190, 16);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // x % 20 is 4 at 4, 24, 44 and so on, so every fifth mark is long.
    for (int x = 4; x < 188; x += 4) p.drawLine(x, 0, x, x % 20 == 4 ? 8 : 4);
    p.restore();

    // A cutter knife: yellow body, silver snap-off blade.
    p.save();
    p.translate(196, 188);
    p.rotate(-28);
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(250, 204, 40));
    p.drawRoundedRect(QRectF(0, 0, 70, 14), 5, 5);
    p.setBrush(QColor(80, 80, 80));
    p.drawRect(QRectF(18, 3, 14, 8));
    QPainterPath blade;
    blade.moveTo(70, 3);
    blade.lineTo(92, 3);
    blade.lineTo(100, 11);
    blade.lineTo(70, 11);
    blade.closeSubpath();
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.setBrush(QColor(214, 218, 226));
    p.drawPath(blade);
    for (int x = 76; x < 96; x += 5) p.drawLine(x, 3, x + 4, 11);
    p.restore();

    // The spray glue can.
    QLinearGradient can(236, 0, 276, 0);
    can.setColorAt(0, QColor(150, 20, 20));
    can.setColorAt(0.4, QColor(236, 80, 70));
    can.setColorAt(1, QColor(120, 10, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(can);
    p.drawRect(QRectF(236, 64, 40, 86));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(236, 92, 40, 22));
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(QRectF(236, 144, 40, 12));
    QLinearGradient cap(240, 0, 272, 0);
    cap.setColorAt(0, QColor(200, 200, 200));
    cap.setColorAt(0.5, QColor(250, 250, 250));
    cap.setColorAt(1, QColor(170, 170, 170));
    p.setBrush(cap);
    p.drawRect(QRectF(240, 42, 32, 24));
    // Drawn after the cap's body, so that the can's rounded shoulder hides the cap's straight
    // lower edge; the cap's own top follows.
    p.setBrush(QColor(236, 80, 70));
    p.drawEllipse(QRectF(236, 58, 40, 12));
    p.setBrush(cap);
    p.drawEllipse(QRectF(240, 36, 32, 10));
    // Text is drawn with the pen, which was switched off for the can's shapes.
    p.setPen(QColor(150, 20, 20));
    QFont label = p.font();
    label.setPixelSize(11);
    label.setBold(true);
    p.setFont(label);
    p.drawText(QRectF(236, 92, 40, 22), Qt::AlignCenter, QStringLiteral("GLUE"));

    // A glue stick.
    p.setPen(Qt::NoPen);
    QLinearGradient stick(200, 0, 222, 0);
    stick.setColorAt(0, QColor(20, 60, 160));
    stick.setColorAt(0.5, QColor(90, 140, 240));
    stick.setColorAt(1, QColor(20, 50, 130));
    p.setBrush(stick);
    p.drawRoundedRect(QRectF(200, 40, 22, 62), 4, 4);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(200, 60, 22, 16));
    return image;
}

} // namespace kelvara
