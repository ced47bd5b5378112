#pragma once

class QApplication;
class QString;

namespace kelvara {

// Start-up of the map program: the single-instance guard, the main window, the hidden search window
// and the title animation; opens fileToOpen (a pattern or a sheet) when given, or hands it to the
// copy already running; returns when the program ends.
int RunMapProgram(QApplication &app, const QString &fileToOpen);

} // namespace kelvara
