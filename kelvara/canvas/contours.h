#pragma once
// Contour lines drawn on a finished tint image: a pixel becomes black where its colour differs from
// its right or lower neighbour. Each tint colour is one band, so the colour edges are the contours.

#include "ui/surface.h"

#include <functional>

namespace kelvara {

// Every 200 x 160 cell of the 600 x 480 mosaic that is not empty (white at its top-left pixel).
// A cell is left alone from its first black pixel on, since it carries contours already; a pixel
// whose right neighbour is black stays as it is. Points beyond the canvas read as outside, so the
// canvas's right and bottom edges are outlined, and so is every side that faces an empty cell.
// afterRow(y) runs after each row.
void MarkMosaicContours(Surface &canvas, const std::function<void(int y)> &afterRow = {});

// The range picture at the top left: every pixel from (0, 0) to (lastX, lastY), no black test.
void MarkRangeContours(Surface &canvas, int lastX, int lastY, const std::function<void(int y)> &afterRow = {});

struct RangeExtent {
    int lastX;
    int lastY;
};

// How far range mode reaches for a range picture of the given size drawn at magnification:
// one pixel beyond the range, so its right and bottom edges are outlined, but never past the canvas.
RangeExtent RangeContourExtent(int rangeWidth, int rangeHeight, double magnification, int canvasWidth,
                               int canvasHeight);

} // namespace kelvara
