#pragma once
// Saving a fixed pattern (*.kpm), the file part of the expansion (*.kpx), and loading either kind.

#include "pattern/pattern_files.h"

#include <QString>

namespace kelvara {

class MapMain;

void SavePatternMaster(MapMain &main);
// Asks where the pattern's file goes and records the contour flag and magnification in the pattern;
// the path with its extension, or empty text on Cancel.
QString AskPatternPath(MapMain &main, PatternKind kind);
// True when a pattern was loaded; on Cancel or any failure the windows are left as they were.
bool LoadPatternFile(MapMain &main, PatternKind kind);
void mnuLoad_kpm_Click(MapMain &main);
void mnuLoad_kpx_Click(MapMain &main);

} // namespace kelvara
