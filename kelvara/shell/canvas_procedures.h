#pragma once
// Reading a sheet and drawing it into the main window's mosaic, with the progress strip, the cancel
// button, the hint line and the contrast controls.

namespace kelvara {

class MapMain;

enum class MeshLoadResult { Complete, Cancelled, Failed };

// Reads main.MeshPath into main.ElevationGrid. The menus stay disabled on return.
MeshLoadResult LoadElevationMesh(MapMain &main);

// Fills main.LevelGrid from the elevations and the contour interval.
void QuantiseLevels(MapMain &main);

// Paints main.LevelGrid into cell main.SheetSlot of the canvas and keeps the snapshots.
void RenderSheet(MapMain &main);

void HScCont_Change(MapMain &main, int value);
void optKeep_Click(MapMain &main);
void optWide_Click(MapMain &main);

} // namespace kelvara
