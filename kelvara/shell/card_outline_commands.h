#pragma once
// "切り抜き線の書き出し(*.svg)…": the cut and score lines of every card of the pattern held, as SVG
// files and one PDF, for a laser cutter or a cutting plotter.

namespace kelvara {

class MapMain;

// True once the pattern's cards exist: after an expansion or a loaded *.kpx (the card list is up).
bool CardOutlinesAvailable(const MapMain &main);

// Asks for a folder and writes the outlines there.
void mnuCutLines_Click(MapMain &main);

} // namespace kelvara
