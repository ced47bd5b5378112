#pragma once
// The program's one state: flags, grids, tint table, catalogue, settings and pattern record, reached by
// both windows. Procedures that touch both windows take a MapMain.

#include "canvas/mesh_grid.h"
#include "canvas/mesh_reader.h"
#include "canvas/sheet_painter.h"
#include "canvas/tint_table.h"
#include "canvas/tints.h"
#include "catalogue/folder_settings.h"
#include "catalogue/neighbourhood.h"
#include "catalogue/sheet_catalog.h"
#include "kit/elevation_field.h"
#include "pattern/pattern_record.h"
#include "pattern/range_frame.h"

#include <QList>
#include <QString>
#include <cmath>
#include <functional>
#include <optional>

class QWidget;

namespace kelvara {

class Dialogs;
class Platform;
class frmConter;
class frmRinsetu;

class MapMain {
public:
    MapMain(Dialogs &dialogs, Platform &platform);

    Dialogs &dialogs;
    Platform &platform;

    // Windows; set when they are loaded.
    frmConter *conter = nullptr;
    QWidget *searchWindow = nullptr;

    // The program's own folder, always ending in a separator.
    QString AppFolder;

    // Elevation data and canvas.
    MeshGrid ElevationGrid;
    MeshGrid LevelGrid;
    TintTable Tints;
    TintScale Scale;
    int SheetSlot = 0;
    int ContourInterval = 50;
    QString MeshPath;
    MeshFileError MeshError = MeshFileError::None; // why the last read failed
    bool ReadingActive = false;
    bool LoadBusy = false;
    bool ContoursShown = false;
    bool ContoursAdded = false;
    int SheetsDrawn = 0;

    // Range and pattern flags.
    bool RangeArmed = false;
    bool RangeChosen = false;
    bool RangeHelpWanted = true;
    bool PatternOnCanvas = true;
    bool PatternFileLoaded = false;
    bool PatternFixed = false;

    void DisableMainMenus();
    void EnableMainMenus();
    void SetWindowTopmost(QWidget *window, int mode);

    // Resets the mosaic counters and tint statistics, as the search window does when it loads.
    void ResetCanvasStatistics();

    // Closes the search window, whose closing steps save the catalogue and end the program.
    void UnloadSearchWindow();

    // ---- Catalogue, settings and the adjacent-sheet search (kelvara/catalogue) ----
    SheetCatalog Catalog;
    FolderSettings Settings;
    QString CentreCode; // empty until the first successful search
    QString OutsideSheetFolder; // of the last sheet opened from outside, where its neighbours are looked for too
    SheetNeighbourhood Neighbourhood;
    QList<int> MarkedCells; // cells marked red, in the order of marking
    int MarkedCount() const { return static_cast<int>(MarkedCells.size()); }
    frmRinsetu *rinsetu = nullptr; // also in searchWindow

    // What the search window asks of the canvas and the help windows; an unset hook does nothing.
    std::function<void(int slot, const QString &tag)> OpenDroppedSheet; // a cell dropped on Label10
    std::function<void()> OpenMarkedSheets;                              // double-click on Label10
    std::function<void()> ClearOrKeepCanvas;                             // "やりなおし"
    std::function<void()> ShowSearchHelp;                                // "隣接図検索の説明"
    std::function<void()> ShowViewerAbout;                               // "ｶｼﾐｰﾙとは？"
    // Ends the program once the search window has closed; unset, the application quits.
    std::function<void()> EndProgram;
    // ---- end of the catalogue block ----

    // ---- Mosaic, contours and read-outs (kelvara/canvas) ----
    int Magnification = 1;          // factor at which a range is drawn on the canvas
    int RangeMode = kLandscapeSheet; // which frame the next press on the canvas shows
    bool ColourPickArmed = false;
    // ---- end of the mosaic block ----

    // ---- Range, pattern, files and cards (kelvara/pattern) ----
    int TypedRangeSize = 0;        // the side typed for a free-size frame
    FrameSize DraggedFrame;        // the frame of the drag in progress
    bool FrameDragging = false;
    Colour KeepColour = kBlack;    // the card being previewed or expanded
    PatternRecord Pattern;         // the pattern held in memory
    // The elevations under the canvas (metres, NaN where no sheet), and those of the pattern's range
    // when they are known, for its smooth cut lines.
    std::vector<float> MosaicElevations = std::vector<float>(kCanvasWidth * kCanvasHeight, NAN);
    std::optional<kit::ElevationField> PatternElevations;
    // Where the range's middle lies, when the sheets' codes say; and the pattern's true scale from it
    // (0 when not known, as for a loaded pattern), at which its millimetres are worked out.
    std::optional<double> PatternLatitude;
    double PatternTrueScale = 0;
    QString ExpandedFile;          // the *.kpx whose cards the sheet list shows
    // ---- end of the pattern block ----

    // ---- Pseudo-3D view ----
    int ViewDirection = 1;    // 1 下, 2 上, 3 左, 4 右
    int DepressionAngle = 45; // degrees
    int HeightDivisor = 20;   // elevations are divided by it
    // ---- end of the pseudo-3D block ----
};

} // namespace kelvara
