#pragma once
// The 対象範囲指定 menu: arming a frame of the chosen size, dragging it over the mosaic, the check and
// confirmation of the dropped range, and the last sheet taken as it is.

namespace kelvara {

class MapMain;

void mnuMama_Click(MapMain &main);
void mnuHan1_Click(MapMain &main);
void mnuHan0_Click(MapMain &main);
void mnuYokozuii_Click(MapMain &main);
void mnuTatezuii_Click(MapMain &main);
void ShowRangeHelp(MapMain &main);

// Mouse on the canvas, in canvas pixels: a press starts the frame (or picks a colour), moves drag it,
// and the release drops it when it happens over the canvas.
void Picture1_MouseDown(MapMain &main, int button, int x, int y);
void Picture1_MouseMove(MapMain &main, int buttons, int x, int y);
void Picture1_MouseUp(MapMain &main, int button, int x, int y);

} // namespace kelvara
