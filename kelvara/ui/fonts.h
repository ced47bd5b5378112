#pragma once
// The program's two Japanese Gothic faces: fixed-pitch for the window's own text, proportional for controls.

#include <QFont>
#include <QString>

class QWidget;

namespace kelvara {

// A point size in pixels of a 96-dot-per-inch screen, as the layout was drawn, whatever the screen reports.
int PixelsOf(double points);

QFont FixedGothic(double points = 9);
QFont ProportionalGothic(double points = 9);

// Makes the widget's font smaller, down to smallestPixels, until text fits its width; a read-out whose
// number can grow longer than its box stays readable.
void FitTextToWidth(QWidget &widget, const QString &text, int smallestPixels = 8);

} // namespace kelvara
