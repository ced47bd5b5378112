#pragma once
// The frame dropped on the mosaic to choose a model's range: its size for each range item, where a
// drop puts it, and whether the range it covers reaches past the drawn sheets.

#include "ui/surface.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace kelvara {

// The four kinds of frame (the range items); the values are the program's RangeMode.
enum RangeModeValue { kPortraitSheet = 0, kLandscapeSheet = 1, kFreeHeight = 4, kFreeWidth = 5 };

struct FrameSize {
    int width = 0;  // interior: the size of the range
    int height = 0;
    int outerWidth() const { return width + 2; }
    int outerHeight() const { return height + 2; }
};

// The frame of a range item; typed is the size typed for the free items (pixels of the side given).
FrameSize RangeFrameSize(int rangeMode, int typed);

// A typed size that makes no sensible frame (not a number, under 2, or a frame larger than the
// 600 x 480 canvas): the message that says so; empty text when the size is fine. The size is the
// text's leading number rounded to a whole pixel, returned through size.
QString TypedFrameSizeProblem(int rangeMode, const QString &text, int &size);

// The range's rectangle on the canvas for a drop at (x, y): the frame centred on the pointer, its
// interior one pixel inside.
QRect DroppedRange(const FrameSize &frame, int x, int y);

// The latitude of a range's middle, in degrees, from the code of a sheet drawn in a slot of the
// mosaic (each cell spans its sheet's 5′ of latitude over 160 rows); nothing when the code is none.
std::optional<double> RangeLatitude(const QString &sheetCode, int slot, const QRect &range);

// True when the range reaches past the canvas or one of its four corner pixels is white.
bool RangeOutsideImage(const Surface &canvas, const QRect &range);

// A copy of the canvas under the range; parts beyond the canvas are white, like canvas with no sheet.
QImage CutRange(const Surface &canvas, const QRect &range);

} // namespace kelvara
