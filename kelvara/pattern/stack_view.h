#pragma once
// The cut pieces stacked as the glued model, seen from an angle: each card's pieces at its height
// (one board thickness per layer), in the card's tint, with their side walls and numbers, drawn
// bottom to top with the painter so it needs no 3D hardware. The window's stack view and the
// `stack` batch command draw the same picture.

#include "kit/cut_kit.h"
#include "pattern/pattern_record.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <vector>

namespace kelvara {

struct StackViewAngles {
    double azimuthDeg = 30;   // turned about the vertical, anticlockwise seen from above
    double elevationDeg = 35; // above the horizon, 0 .. 90
    double explodeMm = 0;     // extra space between layers
};

inline constexpr double kMaxExplodeMm = 100;

// Takes --azimuth, --elevation or --explode at arguments[i], advancing past its value; as TakeCardCutOption.
bool TakeStackViewOption(const QStringList &arguments, int &i, StackViewAngles &angles, QString &error);

// The tint of each card, card 1 first.
std::vector<QColor> CardTints(const PatternRecord &record);

// One board thickness: an interval in millimetres at the scale given (the true one), or at the
// record's own where that is 0.
double PatternLayerMm(const PatternRecord &record, double scaleDenominator);

QImage StackPicture(const kit::Kit &kit, const std::vector<QColor> &tints, double layerMm, const StackViewAngles &angles,
                    QSize size);

} // namespace kelvara
