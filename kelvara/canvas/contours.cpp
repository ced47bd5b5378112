#include "canvas/contours.h"

#include "canvas/sheet_painter.h"
#include "common/numbers.h"

namespace kelvara {

namespace {

bool DiffersFromNeighbours(const Surface &canvas, int x, int y, Colour c0, Colour &right)
{
    right = canvas.pixel(x + 1, y);
    const Colour down = canvas.pixel(x, y + 1);
    return down != c0 || right != c0;
}

// No tint is white, so a white neighbour on the left or above is an empty cell: outlining that side
// too gives a sheet beside an empty cell a closed edge. The canvas's own top and left edges stay open.
bool FacesEmptyCell(const Surface &canvas, int x, int y)
{
    return canvas.pixel(x - 1, y) == kWhite || canvas.pixel(x, y - 1) == kWhite;
}

// Stops at the cell's first black pixel: the cell carries contours already.
void MarkCell(Surface &canvas, int x0, int y0, const std::function<void(int y)> &afterRow)
{
    for (int y = y0; y < y0 + kCellHeight; ++y) {
        for (int x = x0; x < x0 + kCellWidth; ++x) {
            const Colour c0 = canvas.pixel(x, y);
            if (c0 == kBlack) return;
            Colour right = 0;
            const bool edge = DiffersFromNeighbours(canvas, x, y, c0, right) || FacesEmptyCell(canvas, x, y);
            if (edge && right != kBlack) canvas.setPixel(x, y, kBlack);
        }
        if (afterRow) afterRow(y);
    }
}

} // namespace

void MarkMosaicContours(Surface &canvas, const std::function<void(int y)> &afterRow)
{
    for (int y0 = 0; y0 < kCanvasHeight; y0 += kCellHeight) {
        for (int x0 = 0; x0 < kCanvasWidth; x0 += kCellWidth) {
            if (canvas.pixel(x0, y0) == kWhite) continue;
            MarkCell(canvas, x0, y0, afterRow);
        }
    }
}

void MarkRangeContours(Surface &canvas, int lastX, int lastY, const std::function<void(int y)> &afterRow)
{
    for (int y = 0; y <= lastY; ++y) {
        for (int x = 0; x <= lastX; ++x) {
            const Colour c0 = canvas.pixel(x, y);
            Colour right = 0;
            if (DiffersFromNeighbours(canvas, x, y, c0, right)) canvas.setPixel(x, y, kBlack);
        }
        if (afterRow) afterRow(y);
    }
}

RangeExtent RangeContourExtent(int rangeWidth, int rangeHeight, double magnification, int canvasWidth,
                               int canvasHeight)
{
    int lastX = RoundHalfEven(rangeWidth * magnification);
    if (lastX > canvasWidth - 1) lastX = canvasWidth - 1;
    int lastY = RoundHalfEven(rangeHeight * magnification);
    if (lastY > canvasHeight - 1) lastY = canvasHeight - 1;
    return {lastX, lastY};
}

} // namespace kelvara
