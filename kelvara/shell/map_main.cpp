/*
 * Passes menu and window requests on to the main window and the platform layer, and puts the
 * mosaic's counters back to their starting values.
 */
#include "shell/map_main.h"

#include "shell/frm_conter.h"
#include "ui/platform.h"

#include <QCoreApplication>
#include <QWidget>

namespace kelvara {

MapMain::MapMain(Dialogs &dialogs_, Platform &platform_) : dialogs(dialogs_), platform(platform_) {}

void MapMain::DisableMainMenus()
{
    if (conter) conter->SetMainMenusEnabled(false);
}

void MapMain::EnableMainMenus()
{
    if (conter) conter->SetMainMenusEnabled(true);
}

void MapMain::SetWindowTopmost(QWidget *window, int mode)
{
    platform.SetWindowTopmost(window, mode);
}

void MapMain::ResetCanvasStatistics()
{
    SheetsDrawn = 0;
    Tints.clear();
    // The minimum starts above the maximum, an inverted range until levels are recorded.
    Scale.LevelMin = 4000;
    Scale.LevelMax = 0;
    Scale.ContrastFactor = 1.0f;
}

void MapMain::UnloadSearchWindow()
{
    if (searchWindow != nullptr) {
        searchWindow->close();
        return;
    }
    QCoreApplication::quit();
}

} // namespace kelvara
