#pragma once
// The program's own icon, drawn from the picture the desktop entry installs, built into the program.

#include <QIcon>

namespace kelvara {

// The icon at the sizes window managers and task bars ask for.
QIcon ProgramIcon();

} // namespace kelvara
