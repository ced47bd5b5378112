#include "pattern/keep_colour.h"

#include "common/numbers.h"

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
    for (int y = 0; y <= lastY; ++y) {
        for (int x = 0; x <= lastX; ++x) {
            const Colour d = canvas.pixel(x, y);
            if (d == kOutside) continue;
            if (d != keep && d != kWhite && (d != kKeptOnCards || firstLandCard)) canvas.setPixel(x, y, kWhite);
        }
        if (afterRow) afterRow(y);
    }
}

} // namespace kelvara
