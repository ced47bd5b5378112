#pragma once
// Turning a chosen range into a pattern: its levels and side-panel information, the question, the
// fixed 320 x 400 master and its name; back to the mosaic; previewing one card.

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

void mnuKatagamikai_Click(MapMain &main);
void mnuKataprn_Click(MapMain &main);
// A press on the canvas while a colour pick is armed.
void PickKeepColour(MapMain &main, int x, int y);

// The side panel's lowest, highest and interval read-outs from the pattern's level list.
void ShowPatternLevelReadouts(MapMain &main);

} // namespace kelvara
