/*
 * Paints three pictures of fixed size with QPainter and returns each as an image. The logo and the
 * title panel share a helper that stacks rounded bars into a mountain, while the pattern sheet is
 * drawn from curves of its own. Coordinates are pixels written for these sizes, so changing an
 * image's size means moving what is drawn in it. Nothing is kept between calls, and the panel
 * paints its button at the rectangle StartButtonRect gives out, so the two cannot drift apart.
 */
#include "shell/artwork.h"

#include "help/help_texts.h"
#include "ui/fonts.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvara {

namespace {

// Stacked contour layers of a mountain, as the finished model looks from the side.
void DrawLayeredMountain(QPainter &p, const QRectF &base, int layers, double peakShift)
{
    // Ordered from the lowest layer to the highest, from green through yellow to brown.
    static const QColor tint[] = {{0, 250, 17}, {60, 255, 0}, {140, 255, 0}, {220, 255, 0}, {255, 230, 0},
                                  {255, 190, 0}, {240, 120, 0}, {200, 80, 0}, {150, 40, 0}, {120, 28, 0}};
    const int tints = sizeof tint / sizeof tint[0];
    const double layerHeight = base.height() / (layers + 1);
    for (int i = 0; i < layers; ++i) {
        // The width falls evenly with height: for 9 layers f goes from 1 at the bottom to 1/9 at
        // the top, so no layer shrinks to nothing.
        const double f = 1.0 - static_cast<double>(i) / layers;
        const double w = base.width() * f;
        // peakShift is a part of the base width, positive to the right, and grows with height. The
        // logo's 0.05 on a base 160 wide moves the top layer by 0.05 * 8/9 * 160, about 7 pixels.
        const double cx = base.center().x() + peakShift * (1.0 - f) * base.width();
        const double y = base.bottom() - (i + 1) * layerHeight;
        QPainterPath card;
        // A bar is 1.6 layers tall, so it reaches 0.6 of a layer down over the one drawn before
        // it. This is why the loop must run from the bottom up.
        card.addRoundedRect(QRectF(cx - w / 2, y, w, layerHeight * 1.6), layerHeight * 0.8, layerHeight * 0.8);
        p.setPen(QPen(QColor(60, 40, 20), 1));
        // Integer division spreads the tints over the layers and stays inside the table because i
        // < layers. With 9 layers the last index is 80 / 9 = 8; with 10 each layer has its own
        // tint.
        p.setBrush(tint[(i * tints) / layers]);
        p.drawPath(card);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        p.drawLine(QPointF(cx - w / 2 + 4, y + 1.5), QPointF(cx + w / 2 - 4, y + 1.5));
    }
}

} // namespace

QImage LogoPicture()
{
    QImage image(200, 160, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(150, 190, 235));
    p.fillRect(image.rect(), sky);
    DrawLayeredMountain(p, QRectF(20, 40, 160, 95), 9, 0.05);
    // Painted after the mountain so that it covers the foot of the lowest bar, which ends near y =
    // 141, below the base at 135.
    p.fillRect(QRect(0, 132, 200, 28), QColor(51, 51, 255));
    QFont title = ProportionalGothic(15);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 6, 200, 30), Qt::AlignCenter, QStringLiteral("Kelvara"));
    p.setFont(ProportionalGothic(8));
    p.drawText(QRect(0, 134, 200, 24), Qt::AlignCenter, QStringLiteral("立体地図模型の型紙づくり"));
    return image;
}

// In the panel's pixels. The last column is 312 + 73 - 1 = 384 and the last row 288, which keeps
// the button inside the panel's border.
QRect StartButtonRect()
{
    return QRect(312, 248, 73, 41);
}

QImage TitlePanelPicture()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 300);
    back.setColorAt(0, QColor(255, 250, 225));
    back.setColorAt(1, QColor(235, 220, 170));
    p.fillRect(image.rect(), back);
    p.setPen(QPen(QColor(120, 90, 40), 3));
    p.setBrush(Qt::NoBrush);
    // A pen 3 wide centred on 2.5 covers exactly 1 to 4, so the border has sharp edges despite the
    // antialiasing.
    p.drawRect(QRectF(2.5, 2.5, 395, 295));

    QFont big = ProportionalGothic(22);
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(90, 40, 10));
    p.drawText(QRect(0, 14, 400, 40), Qt::AlignCenter, QStringLiteral("立体地図模型"));
    p.setFont(ProportionalGothic(11));
    p.drawText(QRect(0, 54, 400, 24), Qt::AlignCenter, QStringLiteral("２万５千分１地形図から型紙をつくる"));

    // The negative shift leans the peak to the left, away from the column of steps that begins at
    // x = 300.
    DrawLayeredMountain(p, QRectF(40, 86, 250, 150), 10, -0.08);
    // The five steps, one to a line, with a dashed rule in the gap between two lines, clear of both.
    const QFont steps = ProportionalGothic(8);
    const QFontMetrics metrics(steps);
    const int pitch = metrics.height() + 12;
    const QStringList lines = {QStringLiteral("標高データを読み"), QStringLiteral("等高線ごとに"),
                               QStringLiteral("型紙を印刷して"), QStringLiteral("ボール紙に貼り"),
                               QStringLiteral("切って重ねる")};
    p.setFont(steps);
    for (int i = 0; i < lines.size(); ++i) {
        const int top = 96 + i * pitch;
        p.setPen(QColor(90, 40, 10));
        p.drawText(QRect(300, top, 96, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
        if (i + 1 == lines.size()) break;
        p.setPen(QPen(QColor(120, 90, 40), 1, Qt::DashLine));
        // The middle of the 12 pixel gap; the extra half centres the thin pen on a pixel row. With
        // a line height of 12 the first rule lies at 96 + 12 + 6 + 0.5 = 114.5.
        const double rule = top + metrics.height() + (pitch - metrics.height()) / 2.0 + 0.5;
        p.drawLine(QPointF(300, rule), QPointF(380, rule));
    }

    QFont version = ProportionalGothic(9);
    p.setFont(version);
    p.drawText(QRect(16, 262, 280, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvara  Ver.2.10"));

    // The start button: a raised face that the transparent Label6 covers.
    const QRect button = StartButtonRect();
    // The bevel lines lie on whole coordinates, where antialiasing would smear each over two rows
    // or columns.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(button, QColor(212, 208, 200));
    p.setPen(QColor(255, 255, 255));
    p.drawLine(button.topLeft(), button.topRight());
    p.drawLine(button.topLeft(), button.bottomLeft());
    // Drawn after the white edges, so the two corners they share end up dark.
    p.setPen(QColor(64, 64, 64));
    p.drawLine(button.bottomLeft(), button.bottomRight());
    p.drawLine(button.topRight(), button.bottomRight());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(button.bottomLeft() + QPoint(1, -1), button.bottomRight() + QPoint(-1, -1));
    p.drawLine(button.topRight() + QPoint(-1, 1), button.bottomRight() + QPoint(-1, -1));
    QFont start = ProportionalGothic(10);
    start.setBold(true);
    p.setFont(start);
    p.setPen(QColor(0, 0, 0));
    // Two lines, broken where the words part: ほな / ボチボチ.
    p.drawText(button, Qt::AlignCenter, QString(kStartButtonCaption).insert(2, QLatin1Char('\n')));
    return image;
}

QImage PatternSheetPicture()
{
    QImage image(80, 104, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 192));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(6.5, 4.5, 66, 94));
    p.setBrush(Qt::NoBrush);
    // The caption stands at the top and the drawing keeps clear of the sheet's lower quarter: the
    // pattern's name (Label15) is written across it there.
    p.setPen(QColor(150, 0, 150));
    p.setFont(ProportionalGothic(7));
    p.drawText(QRect(6, 7, 68, 12), Qt::AlignCenter, QStringLiteral("型紙"));
    p.setPen(QPen(QColor(0, 0, 0), 1.2));
    QPainterPath outline;
    outline.moveTo(16, 58);
    outline.cubicTo(14, 36, 30, 22, 42, 24);
    outline.cubicTo(58, 26, 66, 42, 62, 56);
    // The last curve ends at the starting point (16, 58), which closes the outline without a
    // closing line.
    outline.cubicTo(58, 72, 22, 74, 16, 58);
    p.drawPath(outline);
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    QPainterPath inner;
    inner.addEllipse(QRectF(30, 34, 22, 22));
    p.drawPath(inner);
    return image;
}

} // namespace kelvara
