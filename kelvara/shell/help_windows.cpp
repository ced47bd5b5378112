/*
 * Finds or creates the help and about windows, and places and scrolls windows. The functions that
 * return a window go through Loaded, which looks for one of the wanted class among the main
 * window's children before making one, so asking again brings back the same window while it
 * exists. ShowSearchWindowAgain deals with the search window instead and creates nothing.
 */
#include "shell/help_windows.h"

#include "shell/form1.h"
#include "shell/frm_about_mokei.h"
#include "shell/frm_conter.h"
#include "shell/frm_help.h"
#include "shell/frm_kash.h"
#include "shell/map_main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScreen>

namespace kelvara {

namespace {
// Each window is loaded once per main window and lives as its child.
template <typename Window> Window &Loaded(MapMain &main, bool &fresh)
{
    QWidget *owner = main.conter;
    // An empty name matches by class alone. Without an owner nothing can be found, and a new
    // parentless window is made.
    Window *window = owner != nullptr ? owner->findChild<Window *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    fresh = window == nullptr;
    if (fresh) window = new Window(main, owner);
    return *window;
}

QRect ScreenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

void ScrollWithWheel(QScrollBar *bar, QWheelEvent *event)
{
    // A wheel notch is 120 units: one notch up at 3 lines and a step of 20 takes 60 off the bar's
    // value, and finer wheels give fractions.
    const double notches = event->angleDelta().y() / 120.0;
    bar->setValue(bar->value() - qRound(notches * QApplication::wheelScrollLines() * bar->singleStep()));
    event->accept();
}

void PlaceTopRight(QWidget *window)
{
    const QRect area = ScreenArea();
    const int frame = window->frameGeometry().width() - window->width();
    // right() is the last pixel inside, hence the 1. On a screen 1920 wide, a window of 400 with 8
    // of frame goes to 1512.
    window->move(area.right() + 1 - window->width() - frame, area.top());
}

void PlaceCentred(QWidget *window)
{
    const QRect area = ScreenArea();
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

Form1 &ShowMainHelp(MapMain &main)
{
    bool fresh = false;
    Form1 &window = Loaded<Form1>(main, fresh);
    if (fresh) {
        window.Load();
    } else {
        window.show();
        window.raise();
    }
    return window;
}

frmHelp &ShowSearchHelp(MapMain &main)
{
    bool fresh = false;
    frmHelp &window = Loaded<frmHelp>(main, fresh);
    if (fresh) window.Load();
    window.show();
    window.raise();
    return window;
}

frmAboutMokei &ShowModelAbout(MapMain &main)
{
    bool fresh = false;
    frmAboutMokei &window = Loaded<frmAboutMokei>(main, fresh);
    // Load runs on every call here, fresh or not.
    window.Load();
    return window;
}

frmKash &ShowViewerAbout(MapMain &main)
{
    bool fresh = false;
    frmKash &window = Loaded<frmKash>(main, fresh);
    window.Load();
    return window;
}

void ShowSearchWindowAgain(MapMain &main)
{
    if (main.searchWindow != nullptr) main.searchWindow->show();
}

} // namespace kelvara
