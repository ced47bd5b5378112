#pragma once
// Turning a chosen range into a pattern: its levels and side-panel information, the question, the
// fixed 320 x 400 master and its name; back to the mosaic; previewing one card.

#include <QImage>

namespace kelvara {

class MapMain;

void BuildLevelList(MapMain &main);
void ComputePatternInfo(MapMain &main);
void NormalizePattern(MapMain &main);
void RestorePrePatternImage(MapMain &main);
void ShowPatternInfo(MapMain &main);
void HidePatternInfo(MapMain &main);
// Whitens the canvas except main.KeepColour.
void KeepOnlyColour(MapMain &main);
// The flags and menus after the canvas was whitened down to one level: its contour lines are gone.
void AfterKeepOnlyColour(MapMain &main);

// The fixed pattern's clean master (Picture3), whatever the canvas shows: cards are made from it.
QImage FixedPatternMaster(const MapMain &main);
// The fixed pattern as its files keep it: the master, with the contour lines drawn on it here while
// they are shown. Never a card or any other picture the canvas happens to show.
QImage FixedPatternPicture(const MapMain &main);

void mnuKatagamikai_Click(MapMain &main);
void mnuKataprn_Click(MapMain &main);
// A press on the canvas while a colour pick is armed.
void PickKeepColour(MapMain &main, int x, int y);

// The side panel's lowest, highest and interval read-outs from the pattern's level list.
void ShowPatternLevelReadouts(MapMain &main);

} // namespace kelvara
