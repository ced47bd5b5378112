#pragma once
// Opening sheets into the 3 x 3 mosaic from the sheet grid and from the search window, the side
// panel's read-outs, the level under the mouse, restarting the search and wiping or keeping the canvas.

#include "shell/canvas_procedures.h"

#include <QString>

namespace kelvara {

class MapMain;

inline const QString kMapFolderMessage = QStringLiteral("地図データのフォルダー設定を確認されたし。");
inline const QString kWipeTitle = QStringLiteral("この画面を消しますか？");

// Reads the sheet named by a cell's Tag (from the map folder, else beside the last sheet opened from
// outside) into cell slot and draws it, then sets the side panel's
// lowest level, highest level (text colour left to the caller) and interval read-outs.
// Cancelled and Failed leave the drawing to the caller.
MeshLoadResult OpenSheet(MapMain &main, int slot, const QString &name);
MeshLoadResult OpenSheetPath(MapMain &main, int slot, const QString &path);

// The contour interval of the search window's list, before a sheet is opened from there.
// False, after the caution box, when no interval is chosen.
bool CheckContourInterval(MapMain &main);

// Click on Label14(index): loads or redraws one sheet of the grid.
void Label14_Click(MapMain &main, int index);
// A search-window cell dropped on the open-maps button: opens that one sheet.
void OpenDroppedSheet(MapMain &main, int slot, const QString &tag);
// The same for a sheet file named by its path (the command line, a file manager).
void OpenSheetOnEmptyMosaic(MapMain &main, int slot, const QString &path);
// Double-click on the open-maps button: opens every marked cell in the order of marking.
void OpenMarkedSheets(MapMain &main);

// Mouse move over the canvas at pixel (x, y): the level under the pointer.
void PointReadout(MapMain &main, int x, int y);

// mnuBack and cmdRinsetu: resets the canvas, or asks whether to clear it, and shows the search window.
void StartSearch(MapMain &main);
void cmdRinsetu_Click(MapMain &main);

// The 「はい」 of the question below, without asking and without showing the search window.
void WipeCanvas(MapMain &main);
// Asks whether to wipe the canvas (Yes), keep the mosaic to join more sheets (No) or go back to it (Cancel).
void ClearOrKeepCanvas(MapMain &main);


} // namespace kelvara
