/*
 * Sizes the frame that picks a model's range, places it where it is dropped, and checks and cuts
 * out what lies under it. A range is the frame's interior, one pixel inside its outline, and the
 * functions that take a QRect expect that interior in canvas pixels.
 */
#include "pattern/range_frame.h"

#include "common/message_language.h"

#include "canvas/sheet_painter.h"
#include "catalogue/sheet_code.h"
#include "common/numbers.h"

#include <cmath>

namespace kelvara {

namespace {
constexpr int kCanvasW = 600;
constexpr int kCanvasH = 480;
} // namespace

// The free modes keep the sides at 1.25 to 1: a typed height of 200 gives 160 x 200, a typed width
// of 250 gives 250 x 200. Any mode not listed gets the landscape sheet.
FrameSize RangeFrameSize(int rangeMode, int typed)
{
    switch (rangeMode) {
    case kPortraitSheet: return {160, 200};
    case kFreeHeight: return {IntFloor(typed / 1.25), typed};
    case kFreeWidth: return {typed, IntFloor(typed / 1.25)};
    default: return {200, 160};
    }
}

QString TypedFrameSizeProblem(int rangeMode, const QString &text, int &size)
{
    const double n = LeadingNumber(text);
    const bool width = rangeMode == kFreeWidth;
    const int limit = width ? kCanvasW : kCanvasH;
    const QString problem = Say(QStringLiteral("%1は2から%2までのピクセル数で入力して下さい。")
                                    .arg(width ? QStringLiteral("横幅") : QStringLiteral("縦の長さ")),
                                QStringLiteral("Give the %1 in pixels, from 2 to %2.")
                                    .arg(width ? QStringLiteral("width") : QStringLiteral("height")))
                                .arg(limit);
    // The finite test is needed because NaN would pass both comparisons. The extra half pixel is
    // harmless to the limit, as both limits are even: 600.5 rounds half to even, back to 600.
    if (!std::isfinite(n) || n < 2 || n > limit + 0.5) return problem;
    size = RoundHalfEven(n);
    const FrameSize frame = RangeFrameSize(rangeMode, size);
    // The derived side is rounded down, so a typed 2 gives 1, the least that passes.
    if (frame.width < 1 || frame.height < 1 || frame.width > kCanvasW || frame.height > kCanvasH) return problem;
    return QString();
}

std::optional<double> RangeLatitude(const QString &sheetCode, int slot, const QRect &range)
{
    const std::optional<double> south = SheetSouthLatitude(sheetCode);
    if (!south) return std::nullopt;
    const double middle = range.top() + range.height() / 2.0;
    // Rows count downwards and latitude upwards, so the distance is taken from the cell's bottom,
    // its southern edge. A middle 80 rows above it lies 2.5 minutes north of the sheet's south
    // latitude.
    const double cellBottom = CellOrigin(slot).y() + kCellHeight;
    return *south + (cellBottom - middle) / kCellHeight * 5.0 / 60;
}

QRect DroppedRange(const FrameSize &frame, int x, int y)
{
    // A 200 x 160 frame dropped at (300, 240) has its outline at (199, 159) and its range at (200,
    // 160).
    const int left = RoundHalfEven(x - frame.outerWidth() / 2.0);
    const int top = RoundHalfEven(y - frame.outerHeight() / 2.0);
    return QRect(left + 1, top + 1, frame.width, frame.height);
}

bool RangeOutsideImage(const Surface &canvas, const QRect &range)
{
    const int left = range.x() - 1;
    const int top = range.y() - 1;
    const int w = range.width();
    const int h = range.height();
    // The outline counts here: a range starting at column 0 is outside, because its frame line
    // would stand at -1.
    if (left < 0 || left + w > canvas.width() || top < 0 || top + h > canvas.height()) return true;
    const int corners[4][2] = {{left + 1, top + 1}, {left + w - 1, top + 1}, {left + 1, top + h - 1}, {left + w - 1, top + h - 1}};
    for (const auto &p : corners)
        if (canvas.pixel(p[0], p[1]) == kWhite) return true;
    return false;
}

QImage CutRange(const Surface &canvas, const QRect &range)
{
    QImage cut(range.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white must be laid before the overlap is copied.
    cut.fill(Qt::white);
    // Without any overlap this rectangle is empty, the loops do not run and the cut stays white.
    const QRect inside = range.intersected(canvas.image().rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(canvas.image().constScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(cut.scanLine(y - range.y()));
        for (int x = inside.left(); x <= inside.right(); ++x) to[x - range.x()] = from[x];
    }
    return cut;
}

} // namespace kelvara
