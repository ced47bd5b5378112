#include "pattern/card_outlines.h"

#include "common/message_language.h"

#include "common/numbers.h"
#include "common/text_file.h"
#include "kit/kit_files.h"
#include "pattern/level_list.h"
#include "pattern/sheets.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <array>

namespace kelvara {

namespace {

// Directions of an edge on screen: east, south, west, north.
constexpr std::array<QPoint, 4> kStep{QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1)};

QByteArray Number(double value) { return RealText(value).toLatin1(); }

QPainterPath PathOf(const std::vector<Ring> &rings)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Ring &ring : rings) {
        if (ring.empty()) continue;
        path.moveTo(ring.front());
        for (size_t i = 1; i < ring.size(); ++i) path.lineTo(ring[i]);
        path.closeSubpath();
    }
    return path;
}

} // namespace

std::vector<uint8_t> CardRegion(const QImage &cleanMaster, const PatternRecord &record, int k)
{
    const int32_t floor = CardLevel(record, k).elevation;
    const int w = cleanMaster.width();
    const int h = cleanMaster.height();
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
    // The colours at or above the card's level, as the record itself tells them apart.
    QSet<QRgb> above;
    for (const PatternLevel &level : record.levels) {
        const Colour c = level.colour;
        const std::optional<int32_t> e = record.elevationOf(c);
        if (e && *e >= floor) above.insert(qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xffffff);
    }
    const QImage image = cleanMaster.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y) * w + x] = above.contains(line[x] & 0xffffff) ? 1 : 0;
    }
    return mask;
}

std::vector<Ring> TraceRegion(const std::vector<uint8_t> &mask, int width, int height)
{
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && mask[static_cast<size_t>(y) * width + x] != 0;
    };
    // Unused outgoing edges of each corner, one bit per direction; the region lies right of each edge.
    const int stride = width + 1;
    std::vector<uint8_t> out(static_cast<size_t>(stride) * (height + 1), 0);
    const auto add = [&](int x, int y, int d) { out[static_cast<size_t>(y) * stride + x] |= uint8_t(1u << d); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) continue;
            if (!inside(x, y - 1)) add(x, y, 0);
            if (!inside(x + 1, y)) add(x + 1, y, 1);
            if (!inside(x, y + 1)) add(x + 1, y + 1, 2);
            if (!inside(x - 1, y)) add(x, y + 1, 3);
        }
    }
    const std::vector<uint8_t> all = out;
    // The way on from a corner reached going `from`: right where two edges leave it (regions touching at
    // the corner stay apart), else the one edge there is.
    const auto next = [&](QPoint at, int from) {
        const uint8_t edges = all[static_cast<size_t>(at.y()) * stride + at.x()];
        for (const int turn : {1, 0, 3}) {
            const int d = (from + turn) % 4;
            if (edges & (1u << d)) return d;
        }
        return -1;
    };
    std::vector<Ring> rings;
    for (int y = 0; y <= height; ++y) {
        for (int x = 0; x <= width; ++x) {
            while (out[static_cast<size_t>(y) * stride + x] != 0) {
                const QPoint start(x, y);
                int first = 0;
                while (!(out[static_cast<size_t>(y) * stride + x] & (1u << first))) ++first;
                Ring ring;
                QPoint at = start;
                int d = first;
                int previous = -1;
                for (;;) {
                    uint8_t &edges = out[static_cast<size_t>(at.y()) * stride + at.x()];
                    if (!(edges & (1u << d))) break; // cannot happen on a closed boundary
                    edges = uint8_t(edges & ~(1u << d));
                    if (d != previous) ring.push_back(at);
                    at += kStep[static_cast<size_t>(d)];
                    previous = d;
                    d = next(at, previous);
                    if (d < 0 || (at == start && d == first)) break;
                }
                // The start is no corner when the last run goes on into the first.
                if (previous == first && ring.size() > 1) ring.erase(ring.begin());
                rings.push_back(std::move(ring));
            }
        }
    }
    return rings;
}

CardOutline TraceCard(const QImage &cleanMaster, const PatternRecord &record, int k)
{
    CardOutline card;
    card.k = k;
    card.count = CardCount(record);
    card.width = cleanMaster.width();
    card.height = cleanMaster.height();
    card.cut = TraceRegion(CardRegion(cleanMaster, record, k), card.width, card.height);
    if (k < card.count) card.score = TraceRegion(CardRegion(cleanMaster, record, k + 1), card.width, card.height);
    return card;
}

QString CardOutlineCaption(const PatternRecord &record, int k)
{
    const QString gap(2, u' ');
    return record.name + gap + SheetCaption(k, CardCount(record)) + gap + LevelCaption(CardLevel(record, k).elevation) +
           gap + ScaleCaption(record.scaleDenominator);
}

QByteArray RingsPathData(const std::vector<Ring> &rings)
{
    QByteArray d;
    for (const Ring &ring : rings) {
        if (ring.empty()) continue;
        if (!d.isEmpty()) d += ' ';
        d += "M" + QByteArray::number(ring[0].x()) + ' ' + QByteArray::number(ring[0].y());
        for (size_t i = 1; i < ring.size(); ++i) {
            const QPoint &p = ring[i];
            d += p.y() == ring[i - 1].y() ? "H" + QByteArray::number(p.x()) : "V" + QByteArray::number(p.y());
        }
        d += 'Z';
    }
    return d;
}

QByteArray CardSvg(const CardOutline &card, const QString &caption, bool captionShown)
{
    const int height = card.height + (captionShown ? kCardCaptionStrip : 0);
    const double hairline = kCutterHairlineMm / kCardPixelMm;
    QString text = caption.toHtmlEscaped();
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(card.width * kCardPixelMm) + "mm\" height=\"" +
           Number(height * kCardPixelMm) + "mm\" viewBox=\"0 0 " + QByteArray::number(card.width) + ' ' +
           QByteArray::number(height) + "\">\n";
    svg += "<title>" + text.toUtf8() + "</title>\n";
    svg += "<path id=\"cut\" fill=\"none\" fill-rule=\"evenodd\" stroke=\"#FF0000\" stroke-width=\"" + Number(hairline) +
           "\" d=\"" + RingsPathData(card.cut) + "\"/>\n";
    if (!card.score.empty()) {
        svg += "<path id=\"score\" fill=\"none\" fill-rule=\"evenodd\" stroke=\"#0000FF\" stroke-width=\"" +
               Number(hairline) + "\" d=\"" + RingsPathData(card.score) + "\"/>\n";
    }
    if (captionShown)
        svg += QByteArray("<g id=\"caption\" fill=\"") + kit::kCaptionColour + "\"><text xml:space=\"preserve\" x=\"4\" y=\"" +
               QByteArray::number(card.height + 20) + "\" font-size=\"12\" font-family=\"sans-serif\">" + text.toUtf8() +
               "</text></g>\n";
    svg += "</svg>\n";
    return svg;
}

QString WriteCardOutlines(const QImage &cleanMaster, const PatternRecord &record, const QString &folder,
                          const QString &base, QStringList *written, bool captionShown)
{
    const QDir dir(folder);
    const int count = CardCount(record);
    if (count == 0) return Say(QStringLiteral("型紙にカードがありません。"), QStringLiteral("The pattern has no cards."));
    const QString pdfPath = dir.filePath(base + QStringLiteral("_cut.pdf"));
    QSaveFile pdfFile(pdfPath);
    if (!pdfFile.open(QIODevice::WriteOnly)) return FileErrorText(pdfPath, pdfFile.errorString());
    const int width = cleanMaster.width();
    const int height = cleanMaster.height() + (captionShown ? kCardCaptionStrip : 0);
    QString error;
    {
        QPdfWriter pdf(&pdfFile);
        pdf.setTitle(record.name);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QSizeF(width * kCardPixelMm, height * kCardPixelMm), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        // One pixel of the card in the writer's dots.
        const double scale = pdf.resolution() / 25.4 * kCardPixelMm;
        for (int k = 1; k <= count && error.isEmpty(); ++k) {
            const CardOutline card = TraceCard(cleanMaster, record, k);
            const QString caption = CardOutlineCaption(record, k);
            const QString svgPath = dir.filePath(base + QStringLiteral("_%1.svg").arg(k));
            error = ReplaceFileWithBytes(svgPath, CardSvg(card, caption, captionShown));
            if (!error.isEmpty()) break;
            if (written) *written << svgPath;
            if (k > 1) pdf.newPage();
            painter.save();
            painter.scale(scale, scale);
            QPen cut(QColor(255, 0, 0));
            cut.setCosmetic(true);
            cut.setWidthF(kCutterHairlineMm / 25.4 * pdf.resolution());
            painter.setPen(cut);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(PathOf(card.cut));
            if (!card.score.empty()) {
                QPen score = cut;
                score.setColor(QColor(0, 0, 255));
                painter.setPen(score);
                painter.drawPath(PathOf(card.score));
            }
            if (captionShown) {
                QFont font(QStringLiteral("sans-serif"));
                font.setPixelSize(12);
                painter.setFont(font);
                painter.setPen(QColor(QLatin1String(kit::kCaptionColour)));
                painter.drawText(QPointF(4, card.height + 20), caption);
            }
            painter.restore();
        }
        if (!painter.end() && error.isEmpty()) error = FileErrorText(pdfPath, Say(QStringLiteral("PDF を書けません"), QStringLiteral("The PDF cannot be written")));
    }
    if (!error.isEmpty()) {
        pdfFile.cancelWriting();
        return error;
    }
    if (!pdfFile.commit()) return FileErrorText(pdfPath, pdfFile.errorString());
    if (written) *written << pdfPath;
    return {};
}

} // namespace kelvara
