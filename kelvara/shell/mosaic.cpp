#include "shell/mosaic.h"

#include "canvas/readouts.h"
#include "catalogue/folder_settings.h"
#include "shell/frm_rinsetu.h"
#include "catalogue/interval_text.h"
#include "common/numbers.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/readout_label.h"
#include "shell/pattern_commands.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/qt_colour.h"

#include <QDir>
#include <QFileInfo>

namespace kelvara {

namespace {

const QString kClickToLoad = QStringLiteral("図名ｸﾘｯｸで読込み");
constexpr Colour kReadingText = Rgb(0, 0, 255);
constexpr Colour kDrawingText = Rgb(255, 0, 0);

void SetGridText(frmConter &w, int slot, Colour colour)
{
    w.Label14[slot]->setForeColour(ToQColor(colour));
    w.Label14[slot]->repaint();
}

void ShowReadouts(frmConter &w, bool visible)
{
    for (ControlLabel *label : {w.Label2, w.Label3, w.Label4, w.Label7}) label->setVisible(visible);
}

// The menus once a mosaic is on the canvas.
void MosaicMenus(frmConter &w)
{
    w.mnuBack->setEnabled(true);
    w.mnuHanbai->menuAction()->setEnabled(true);
    w.mnuSousa->menuAction()->setEnabled(true);
    w.mnuKataprn->setEnabled(false);
    w.mnuSaibyou->setEnabled(false);
    w.mnuTokonasi->setEnabled(false);
    w.mnuFile->menuAction()->setEnabled(true);
    w.mnuSaveThis->setEnabled(false);
    w.mnuLoad->menuAction()->setEnabled(true);
    w.mnuPrint1->setEnabled(false);
    w.mnuMokei->menuAction()->setEnabled(true);
    w.mnuEnd->setEnabled(true);
}

// Every top-level menu off, as the wiping commands leave them; only adding contours stays ready.
void EmptyCanvasMenus(frmConter &w)
{
    w.mnuSousa->menuAction()->setEnabled(false);
    w.mnuFile->menuAction()->setEnabled(false);
    w.mnuMokei->menuAction()->setEnabled(false);
    w.mnuHanbai->menuAction()->setEnabled(false);
    w.mnuBack->setEnabled(false);
    w.mnuEnd->setEnabled(false);
    w.mnuToko->setEnabled(true);
}

void SetGridTextBlack(frmConter &w)
{
    for (ControlLabel *label : w.Label14) label->setForeColour(ToQColor(kBlack));
}

void ResetCanvasGeometry(frmConter &w)
{
    w.Picture1->moveTo(8, 8);
    w.Picture1->resizeOuter(604, 484);
}

void ShowMosaicWithoutContours(frmConter &w)
{
    Surface &canvas = w.Picture1->surface();
    canvas.clear();
    canvas.paint(w.Picture5->surface().snapshot(), 0, 0);
}

void ShowSearchWindow(MapMain &main)
{
    if (main.searchWindow != nullptr) main.searchWindow->show();
}

void HideSearchWindow(MapMain &main)
{
    if (main.searchWindow != nullptr) main.searchWindow->hide();
}

// Empties the marks; the cells get their owned colours so that no red text outlives its mark.
void ClearMarks(MapMain &main)
{
    main.MarkedCells.clear();
    if (main.rinsetu != nullptr) main.rinsetu->ShowPlainCellColours();
}

// The folder message with the path of each sheet that could not be read and why.
QString OpenFailureText(const QStringList &failures)
{
    return kMapFolderMessage + QStringLiteral("\r\n\r\n") + failures.join(QStringLiteral("\r\n"));
}

QString OneFailure(const MapMain &main)
{
    return QDir::toNativeSeparators(main.MeshPath) + QStringLiteral("\r\n　") + MeshFileErrorText(main.MeshError);
}

// Sheets that could not be read: one message naming them, and the mosaic drawn so far stays usable.
// slot: the grid cell whose text goes back to black, or -1.
void ReportOpenFailure(MapMain &main, int slot, const QStringList &failures)
{
    frmConter &w = *main.conter;
    SetPointer(Pointer::Normal);
    main.dialogs.Message(OpenFailureText(failures), MsgButtons::Ok, MsgIcon::None, DefaultTitle());
    if (slot >= 0) SetGridText(w, slot, kBlack);
    w.Command1->hide();
    w.Picture9->hide();
    main.ReadingActive = false;
    main.LoadBusy = false;
    if (main.SheetsDrawn > 0) {
        MosaicMenus(w);
        // A grid click may have taken the contours off before the read failed.
        w.mnuToko->setEnabled(!main.ContoursShown);
        w.cmdRinsetu->setEnabled(true);
        // The contrast choice and the hint belong to a drawn mosaic.
        w.frmColor->show();
        w.Label15->show();
    } else {
        main.DisableMainMenus();
    }
    w.repaint();
}

// The common steps after a cancelled read.
void AfterCancel(MapMain &main, int slot)
{
    frmConter &w = *main.conter;
    PumpEvents();
    SetGridText(w, slot, kBlack);
    w.Command1->hide();
    SetPointer(Pointer::Normal);
    main.ReadingActive = false;
    main.DisableMainMenus();
    w.repaint();
}

void OpenFromSearchWindow(MapMain &main)
{
    frmConter &w = *main.conter;
    HideSearchWindow(main);
    w.cmdRinsetu->setEnabled(false);
    w.show();
    SetPointer(Pointer::ArrowHourglass);
}

} // namespace

MeshLoadResult OpenSheet(MapMain &main, int slot, const QString &name)
{
    QString path = SheetFilePath(main.Settings, name);
    // The neighbours of a sheet opened from outside may have come with it.
    if (!main.OutsideSheetFolder.isEmpty() && !QFileInfo::exists(path)) {
        const QString beside = QDir(main.OutsideSheetFolder).filePath(QString(name).remove(u' '));
        if (QFileInfo::exists(beside)) path = beside;
    }
    return OpenSheetPath(main, slot, path);
}

MeshLoadResult OpenSheetPath(MapMain &main, int slot, const QString &path)
{
    frmConter &w = *main.conter;
    if (slot < 0 || slot >= kCellCount) return MeshLoadResult::Failed;
    main.MeshPath = path;
    main.SheetSlot = slot;
    SetGridText(w, slot, kReadingText);
    main.Magnification = 1;
    main.RangeMode = 1;
    main.RangeChosen = false;
    main.ReadingActive = true;

    const MeshLoadResult result = LoadElevationMesh(main);
    if (result != MeshLoadResult::Complete) return result;

    QuantiseLevels(main);
    SetGridText(w, slot, kDrawingText);
    w.Command1->setEnabled(false);
    RenderSheet(main);
    ++main.SheetsDrawn;
    w.Command1->setEnabled(true);

    ShowReadout(w.Label3, LowestLevelReadout(main.Tints));
    const Readout highest = HighestLevelReadout(main.Tints, HighestTextRule::ByColour);
    w.Label4->setBackColour(ToQColor(highest.background));
    w.Label4->setText(highest.caption);
    w.ShowInterval(main.ContourInterval);
    return result;
}

bool CheckContourInterval(MapMain &main)
{
    const int entry = main.rinsetu != nullptr ? main.rinsetu->Combo1->currentIndex() : kNoIntervalEntry;
    if (entry <= kNoIntervalEntry || entry >= kIntervalEntryCount) {
        main.dialogs.Message(QStringLiteral("等高線間隔が決まってない"), MsgButtons::Ok, MsgIcon::Warning,
                             QStringLiteral("ご注意"));
        SetPointer(Pointer::Normal);
        return false;
    }
    // The typed entry set the interval when it was chosen.
    if (entry != kTypedIntervalEntry) main.ContourInterval = IntervalOfEntry(entry);
    return true;
}

void Label14_Click(MapMain &main, int index)
{
    frmConter &w = *main.conter;
    if (main.LoadBusy || index < 0 || index >= kCellCount) return;
    // A cell with no sheet (before the first search) has nothing to load.
    if (w.Label14[index]->tag.trimmed().isEmpty()) return;
    SetPointer(Pointer::ArrowHourglass);
    if (main.ContoursShown) {
        ShowMosaicWithoutContours(w);
        main.ContoursShown = false;
    }
    switch (OpenSheet(main, index, w.Label14[index]->tag)) {
    case MeshLoadResult::Complete: {
        const Readout highest = HighestLevelReadout(main.Tints, HighestTextRule::ByColour);
        w.Label4->setForeColour(ToQColor(highest.text));
        ShowReadouts(w, true);
        MosaicMenus(w);
        SetPointer(Pointer::Normal);
        main.ReadingActive = false;
        main.LoadBusy = false;
        break;
    }
    case MeshLoadResult::Cancelled: AfterCancel(main, index); break;
    case MeshLoadResult::Failed: ReportOpenFailure(main, index, {OneFailure(main)}); break;
    }
}

void OpenDroppedSheet(MapMain &main, int slot, const QString &tag)
{
    OpenSheetOnEmptyMosaic(main, slot, SheetFilePath(main.Settings, tag));
}

void OpenSheetOnEmptyMosaic(MapMain &main, int slot, const QString &path)
{
    if (!CheckContourInterval(main)) return;
    frmConter &w = *main.conter;
    OpenFromSearchWindow(main);
    switch (OpenSheetPath(main, slot, path)) {
    case MeshLoadResult::Complete: {
        const Readout highest = HighestLevelReadout(main.Tints, HighestTextRule::ByLevel);
        w.Label4->setForeColour(ToQColor(highest.text));
        ShowReadouts(w, true);
        MosaicMenus(w);
        SetPointer(Pointer::Normal);
        w.Label15->setText(kClickToLoad);
        w.Label15->show();
        for (ControlLabel *label : w.Label14) label->setEnabled(true);
        w.cmdRinsetu->setEnabled(true);
        main.ReadingActive = false;
        break;
    }
    case MeshLoadResult::Cancelled:
        AfterCancel(main, slot);
        if (main.SheetsDrawn > 0)
            ClearOrKeepCanvas(main);
        else
            ShowSearchWindow(main);
        break;
    case MeshLoadResult::Failed:
        ReportOpenFailure(main, slot, {OneFailure(main)});
        ShowSearchWindow(main);
        break;
    }
}

void OpenMarkedSheets(MapMain &main)
{
    if (!CheckContourInterval(main)) return;
    frmConter &w = *main.conter;
    OpenFromSearchWindow(main);
    const QList<int> cells = main.MarkedCells;
    QStringList failures;
    for (const int slot : cells) {
        const QString tag = main.rinsetu != nullptr ? main.rinsetu->Label3[slot]->tag : main.Neighbourhood.Tag(slot);
        switch (OpenSheet(main, slot, tag)) {
        case MeshLoadResult::Complete: {
            const Readout highest = HighestLevelReadout(main.Tints, HighestTextRule::ByLevel);
            w.Label4->setForeColour(ToQColor(highest.text));
            break;
        }
        case MeshLoadResult::Cancelled:
            AfterCancel(main, slot);
            w.Picture9->hide();
            ClearMarks(main);
            if (main.SheetsDrawn > 0) {
                ClearOrKeepCanvas(main);
                SetPointer(Pointer::Normal);
            } else {
                ShowSearchWindow(main);
            }
            return;
        case MeshLoadResult::Failed:
            // The others are still drawn; the ones that failed are named together at the end.
            failures << OneFailure(main);
            SetGridText(w, slot, kBlack);
            break;
        }
    }
    if (!failures.isEmpty()) {
        ReportOpenFailure(main, -1, failures);
        if (main.SheetsDrawn == 0) {
            ShowSearchWindow(main);
            return;
        }
    }
    ShowReadouts(w, true);
    MosaicMenus(w);
    SetPointer(Pointer::Normal);
    w.cmdRinsetu->setEnabled(true);
    main.ReadingActive = false;
}

void PointReadout(MapMain &main, int x, int y)
{
    if (main.RangeArmed) return;
    frmConter &w = *main.conter;
    const Colour c = w.Picture1->surface().pixel(x, y);
    std::optional<int32_t> level;
    LevelSource source = LevelSource::TintTable;
    if (main.PatternFixed) {
        source = LevelSource::PatternLevels;
        level = main.Pattern.elevationOf(c);
    } else {
        level = TableLevelOf(main.Tints, c);
    }
    if (!level) return;
    ShowReadout(w.Label2, PointReadoutFor(c, *level, main.ContourInterval, source));
}

namespace {
// What both ways of emptying the mosaic forget: the sheets drawn, their colours and what showed them.
// The interval stays as the user (or the thickness calculator) set it: it is a choice, not a drawing.
void ForgetDrawnSheets(MapMain &main)
{
    frmConter &w = *main.conter;
    main.Tints.clear();
    main.ColourPickArmed = false;
    main.SheetsDrawn = 0;
    HidePatternInfo(main);
    EmptyCanvasMenus(w);
    ShowReadouts(w, false);
    SetGridTextBlack(w);
    w.Image1->hide();
}
} // namespace

void StartSearch(MapMain &main)
{
    frmConter &w = *main.conter;
    main.DisableMainMenus();
    if (!main.PatternOnCanvas) {
        ClearOrKeepCanvas(main);
        return;
    }
    main.PatternOnCanvas = false;
    w.Picture6->hide();
    w.Picture7->hide();
    w.VScroll1->hide();
    main.RangeArmed = false;
    main.PatternFixed = false;
    w.PlainCanvas();
    w.Picture1->surface().clear();
    ResetCanvasGeometry(w);

    ForgetDrawnSheets(main);

    main.ContoursShown = false;
    main.ContoursAdded = false;
    // Marks left from before a pattern was loaded would outlive the emptied list.
    if (main.CentreCode.isEmpty())
        main.MarkedCells.clear();
    else
        ClearMarks(main);
    main.PatternFileLoaded = false;
    w.Label15->hide();
    for (ControlLabel *label : w.Label14) label->show();
    w.Command1->hide();
    if (main.searchWindow != nullptr) main.SetWindowTopmost(main.searchWindow, 1);
}

void cmdRinsetu_Click(MapMain &main)
{
    main.conter->ReleaseTitlePictures();
    StartSearch(main);
}

namespace {
// The 「はい」 of the wipe question: the mosaic and everything drawn from it go.
void WipeMosaic(MapMain &main)
{
    frmConter &w = *main.conter;
    main.RangeArmed = false;
    main.PatternFixed = false;
    w.Picture1->surface().clear();
    w.Picture7->hide();
    w.Picture6->hide();
    if (w.optWide->isChecked())
        optKeep_Click(main);
    else
        w.optKeep->setChecked(true);
    w.frmColor->hide();
    ResetCanvasGeometry(w);
    ForgetDrawnSheets(main);
    w.HScCont->setValue(10);
    main.Scale.ContrastFactor = 1.0f;
    main.Scale.LevelMin = 4000;
    main.Scale.LevelMax = 0;
}

// What both answers that change the canvas leave.
void CanvasWithoutExtras(MapMain &main)
{
    frmConter &w = *main.conter;
    main.ContoursShown = false;
    main.ContoursAdded = false;
    ClearMarks(main);
    w.Label15->hide();
    for (ControlLabel *label : w.Label14) label->show();
    w.Command1->hide();
    w.Picture9->hide();
}
} // namespace

void WipeCanvas(MapMain &main)
{
    main.PatternFileLoaded = false;
    main.conter->PlainCanvas();
    WipeMosaic(main);
    CanvasWithoutExtras(main);
}

void ClearOrKeepCanvas(MapMain &main)
{
    frmConter &w = *main.conter;
    main.PatternFileLoaded = false;
    const MsgAnswer answer = main.dialogs.Message(
        QStringLiteral("・現在の画面をチャラにするには　「はい」\r\n\n・別の地図を繋げたりするには　「いいえ」"),
        MsgButtons::YesNoCancel, MsgIcon::None, kWipeTitle);

    if (answer == MsgAnswer::Cancel) {
        if (main.SheetsDrawn > 0) {
            main.EnableMainMenus();
        } else {
            // Nothing drawn: the menus of the empty screen, so that the program can still be ended.
            w.mnuBack->setEnabled(true);
            w.mnuFile->menuAction()->setEnabled(true);
            w.mnuMokei->menuAction()->setEnabled(true);
            w.mnuEnd->setEnabled(true);
        }
        // The canvas is left as it is, so whether it shows contours does not change either.
        ClearMarks(main);
        HideSearchWindow(main);
        // With the search window gone the button is the way back to it, also when nothing is drawn.
        w.cmdRinsetu->setEnabled(true);
        return;
    }

    Surface &canvas = w.Picture1->surface();
    w.PlainCanvas();
    if (answer == MsgAnswer::No) {
        if (main.PatternFixed) {
            w.repaint();
            w.Image1->hide();
            w.Picture6->hide();
            w.Picture7->hide();
            w.VScroll1->hide();
            canvas.clear();
            ResetCanvasGeometry(w);
        } else {
            w.Picture1->resizeOuter(604, 484);
            canvas.clear();
        }
        canvas.paint(w.Picture5->surface().snapshot(), 0, 0);
    } else {
        WipeMosaic(main);
    }
    CanvasWithoutExtras(main);
    ShowSearchWindow(main);
}


} // namespace kelvara
