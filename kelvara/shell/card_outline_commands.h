#pragma once
// "切り抜き線の書き出し…": the cut files of every card of the pattern held (SVG with one PDF, and
// DXF), for a laser cutter or a cutting plotter.

namespace kelvara {

class MapMain;

// True once the pattern's cards exist: after an expansion or a loaded *.kpx (the card list is up).
bool CardOutlinesAvailable(const MapMain &main);

// Asks for the choices (with a preview), then for a folder, and writes the files there.
void mnuCutLines_Click(MapMain &main);

// The board-thickness calculator: its interval goes into the search window's interval box.
void cmdThickness_Click(MapMain &main);

// Shows the cut pieces (with the choices last used for the cut files) stacked as the model.
void mnuStack_Click(MapMain &main);

} // namespace kelvara
