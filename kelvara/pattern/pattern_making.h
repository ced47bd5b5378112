#pragma once
// The pictures of the road from a range to cards, shared by the window and the batch mode so that
// both make the same files: the fixed master, and each card.

#include "pattern/pattern_record.h"

#include <QImage>
#include <functional>

namespace kelvara {

// The 320 x 400 portrait master of a range: a landscape range turned clockwise, then stretched.
// afterColumn reports the turn's progress.
QImage NormalizeMaster(const QImage &range, const std::function<void(int column, int width)> &afterColumn = {});

// The record of a range just fixed: its levels, the interval, magnification 1, no contours, and the scale.
PatternRecord FixedPatternRecord(const QString &name, std::vector<PatternLevel> levels, int32_t contourInterval,
                                 int32_t scaleDenominator);

// Card k of a fixed pattern: the clean master with every other level whitened.
QImage CardImage(const QImage &cleanMaster, const PatternRecord &record, int k);

} // namespace kelvara
