#pragma once
// The help and about windows: each is loaded once, as a child window of the main window, and shown
// again when asked for a second time.

class QScrollBar;
class QWheelEvent;
class QWidget;

namespace kelvara {

class MapMain;
class Form1;
class frmHelp;
class frmAboutMokei;
class frmKash;

// mnuSetumei: the help of the main window.
Form1 &ShowMainHelp(MapMain &main);
// The help of the search window (its own menu, and the link in Form1).
frmHelp &ShowSearchHelp(MapMain &main);
// mnuAbout: about the program and the model, kept above the other windows.
frmAboutMokei &ShowModelAbout(MapMain &main);
// About the outside viewer, from the search window.
frmKash &ShowViewerAbout(MapMain &main);

// Shows the search window again, as closing the search help and the viewer window do.
void ShowSearchWindowAgain(MapMain &main);

// A wheel turned over a help window moves its bar as far as the system's wheel setting says.
void ScrollWithWheel(QScrollBar *bar, QWheelEvent *event);

// Puts the window at the top right corner of the screen, or centres it.
void PlaceTopRight(QWidget *window);
void PlaceCentred(QWidget *window);

} // namespace kelvara
