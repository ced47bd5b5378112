#pragma once
// The one conversion between the program's colour numbers and Qt's.

#include "common/colour.h"

#include <QColor>
#include <QRgb>

namespace kelvara {

inline QRgb ToQRgb(Colour c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
inline QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline Colour FromQRgb(QRgb rgb) { return Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
inline Colour FromQColor(const QColor &c) { return Rgb(c.red(), c.green(), c.blue()); }

} // namespace kelvara
