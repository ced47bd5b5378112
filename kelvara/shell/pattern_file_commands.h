#pragma once
// Saving a fixed pattern (*.kpm), the file part of the expansion (*.kpx), and loading either kind.

#include "pattern/pattern_files.h"

#include <QString>

namespace kelvara {

class MapMain;

void SavePatternMaster(MapMain &main);
// Asks for the *.kpx and writes it with its record; the path chosen, or empty text when the user
// cancelled or a file could not be written (the user was told).
QString SaveExpandedPattern(MapMain &main);
// True when a pattern was loaded; on Cancel or any failure the windows are left as they were.
bool LoadPatternFile(MapMain &main, PatternKind kind);
// The same for a file already chosen (the command line, a file manager).
bool LoadPatternPath(MapMain &main, PatternKind kind, const QString &path);
void mnuLoad_kpm_Click(MapMain &main);
void mnuLoad_kpx_Click(MapMain &main);
// The menus after a pattern of either kind was loaded.
void PatternMasterLoaded(MapMain &main);
void ExpandedPatternLoaded(MapMain &main);

} // namespace kelvara
