#pragma once
// What a batch command needs of the process it runs in: its words and a console to write to.

#include <QStringList>

namespace kelvara {

// The command line as the user typed it: on Windows from the wide command line, so a path in any
// script survives, elsewhere from argv in the file-name encoding.
QStringList CommandWords(int argc, char **argv);

// A window program on Windows has no console: a batch command started from cmd.exe or PowerShell
// writes to the console it was started from. Output already redirected to a file or pipe stays
// there. Does nothing elsewhere.
void UseParentConsole();

// The drawing surface for commands that draw text without showing a window (a GUI application with
// no display): "offscreen" where the desktop may be absent, the system's own on Windows.
const char *HeadlessPlatform();

} // namespace kelvara
