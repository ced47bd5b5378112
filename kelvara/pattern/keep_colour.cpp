#include "pattern/keep_colour.h"

#include "common/numbers.h"
#include "ui/qt_colour.h"

#include <algorithm>

namespace kelvara {

void KeepOnlyColour(Surface &canvas, Colour keep, const PatternRecord &record, int masterWidth, int masterHeight,
                    const std::function<void(int y)> &afterRow)
{
    int lastX = masterWidth * record.magnification;
    if (lastX > 599) lastX = canvas.width() - 1;
    int lastY = RoundHalfEven(static_cast<double>(masterHeight) * record.magnification);
    if (lastY >= 480) lastY = canvas.height() - 1;
    const bool seaBelow = record.levelCount() >= 2 && record.level(1).elevation < 0;
    const bool firstLandCard = seaBelow && keep == record.level(2).colour;
    // Straight on the rows (the canvas is drawn in pixels): a card is 128,000 pixels and an
    // expansion makes a hundred cards.
    const QRgb kept = ToQRgb(keep), white = ToQRgb(kWhite);
    // On the first land card the blue goes too: white stands in for it, which stays anyway.
    const QRgb blue = firstLandCard ? white : ToQRgb(kKeptOnCards);
    const int lastRow = std::min(lastY, canvas.height() - 1);
    const int lastColumn = std::min(lastX, canvas.width() - 1);
    for (int y = 0; y <= lastY; ++y) {
        if (y <= lastRow) {
            QRgb *row = canvas.row(y);
            for (int x = 0; x <= lastColumn; ++x) {
                const QRgb d = row[x];
                if (d != kept && d != white && d != blue) row[x] = white;
            }
        }
        if (afterRow) afterRow(y);
    }
    canvas.touched();
}

} // namespace kelvara
