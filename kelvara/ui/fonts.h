#pragma once
// The program's two Japanese Gothic faces: fixed-pitch for the window's own text, proportional for controls.

#include <QFont>

namespace kelvara {

QFont FixedGothic(double points = 9);
QFont ProportionalGothic(double points = 9);

} // namespace kelvara
