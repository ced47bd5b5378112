#pragma once
// The pseudo-3D view in the main window: Frame1 "３Ｄもどき" with its side, relief and angle
// controls, the draw and end buttons, and the canvas saved while the view is open.

class QScrollBar;

namespace kelvara {

class MapMain;
class frmConter;

// The angle and relief bars have 90 at their top end and 1 at the bottom, so that the down arrow
// lowers the number; the bar itself counts from the top, and these read and set the number.
int BarNumber(const QScrollBar *bar);
void SetBarNumber(QScrollBar *bar, int number);

// Puts Frame1's controls in place (hidden with the frame) and connects them.
void BuildPseudo3DFrame(frmConter &w);

void mnuRittai_Click(MapMain &main);
void Option1_Click(MapMain &main, int index);
void VScroll3_Change(MapMain &main, int value);
void VScroll4_Change(MapMain &main, int value);
// 描画: draws the pattern master as columns on the canvas.
void Command2_Click(MapMain &main);
// 終了: gives the saved canvas back and the menus their states.
void Command3_Click(MapMain &main);

} // namespace kelvara
