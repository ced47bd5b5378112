#pragma once

class QApplication;

namespace kelvara {

// Start-up of the map program: the single-instance guard, the main window, the hidden search window
// and the title animation; returns when the program ends.
int RunMapProgram(QApplication &app);

} // namespace kelvara
