#pragma once
// Files given to the program from outside: on its command line, or handed over by a second start.

#include <QString>

namespace kelvara {

class MapMain;

enum class OutsideFileKind { None, PatternMaster, ExpandedPattern, Sheet };

// By the extension, whatever its case: *.kpm, *.kpx, *.mem.
OutsideFileKind KindOfOutsideFile(const QString &path);

// Opens the file as 型紙ロード (patterns, their pieces looked for beside them first) or a sheet dropped
// on the open-maps button (centre cell of its own neighbours, after asking before a pattern or a
// mosaic on the canvas goes) would; the title screen is left first. Ignored while a sheet is being read.
void OpenOutsideFile(MapMain &main, const QString &path);

} // namespace kelvara
