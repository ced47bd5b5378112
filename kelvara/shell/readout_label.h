#pragma once
// A side-panel read-out shown on its label: caption, background and text colour.

#include "canvas/readouts.h"
#include "ui/control_label.h"
#include "ui/qt_colour.h"

namespace kelvara {

inline void ShowReadout(ControlLabel *label, const Readout &readout)
{
    label->setBackColour(ToQColor(readout.background));
    label->setForeColour(ToQColor(readout.text));
    label->setText(readout.caption);
}

} // namespace kelvara
