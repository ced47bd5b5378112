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
// After a pattern's files are in place: a pattern whose range elevations are not known must not
// find those of an earlier pattern of the same name beside its record. The error, empty on success.
QString ForgetStaleElevations(MapMain &main, const QString &path, PatternKind kind);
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
