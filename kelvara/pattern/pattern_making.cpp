/*
 * Turns a range into the fixed portrait master, fills in the record that goes with it, and cuts
 * single cards out of the master. CardImage needs a record whose levels carry the colours found in
 * the master.
 */
#include "pattern/pattern_making.h"

#include "pattern/keep_colour.h"
#include "pattern/pattern_shape.h"
#include "pattern/sheets.h"
#include "ui/surface.h"

namespace kelvara {

QImage NormalizeMaster(const QImage &range, const std::function<void(int column, int width)> &afterColumn)
{
    // Only a range wider than it is high is turned; a square one is stretched as it is, and
    // afterColumn is then not called.
    const QImage portrait = range.width() > range.height() ? TurnClockwise(range, afterColumn) : range;
    return StretchToPattern(portrait);
}

PatternRecord FixedPatternRecord(const QString &name, std::vector<PatternLevel> levels, int32_t contourInterval,
                                 int32_t scaleDenominator)
{
    PatternRecord record;
    record.name = name;
    record.levels = std::move(levels);
    record.contourInterval = contourInterval;
    // A fixed pattern starts at magnification 1, whatever scale it was given.
    record.magnification = 1;
    record.contoursShown = false;
    record.scaleDenominator = scaleDenominator;
    return record;
}

QImage CardImage(const QImage &cleanMaster, const PatternRecord &record, int k)
{
    Surface card(kPatternWidth, kPatternHeight);
    card.paint(cleanMaster, 0, 0);
    KeepOnlyColour(card, CardLevel(record, k).colour, record, cleanMaster.width(), cleanMaster.height());
    return card.snapshot();
}

} // namespace kelvara
