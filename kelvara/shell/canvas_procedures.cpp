/*
 * Takes one map sheet from its mesh file to the canvas by way of the grids in MapMain.
 * LoadElevationMesh fills the elevations, QuantiseLevels turns them into levels and RenderSheet
 * paints those, so they must run in that order for the same sheet. Reading and painting pump
 * events to keep the window alive, with LoadBusy set meanwhile. The contrast handlers draw nothing
 * themselves: the next RenderSheet picks up their settings.
 */
#include "shell/canvas_procedures.h"

#include "canvas/mesh_reader.h"
#include "canvas/sheet_painter.h"
#include "common/numbers.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/progress_strip.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace kelvara {

namespace {
const QString kCreatingData = QStringLiteral("データ作成中");

void SetSheetGridEnabled(frmConter &w, bool enabled)
{
    for (ControlLabel *label : w.Label14) label->setEnabled(enabled);
}
} // namespace

MeshLoadResult LoadElevationMesh(MapMain &main)
{
    frmConter &w = *main.conter;
    w.frmColor->hide();
    w.Command1->show();
    StartProgress(*w.Picture9, kCreatingData);
    main.DisableMainMenus();
    main.LoadBusy = true;
    SetSheetGridEnabled(w, true);
    w.Label15->hide();
    w.repaint();

    std::vector<std::string> lines;
    const MeshFileError error = ReadMeshLines(main.MeshPath, lines);
    main.MeshError = error;
    if (error != MeshFileError::None) {
        main.LoadBusy = false;
        w.Command1->hide();
        w.Picture9->hide();
        return MeshLoadResult::Failed;
    }

    bool cancelled = false;
    ParseMeshRows(lines, main.ElevationGrid, [&](int row) {
        // The strip moves one hundredth for every two rows: row 150 gives 75 / 100, and row 200
        // would fill it.
        ShowProgress(*w.Picture9, kCreatingData, IntFloor(row / 2.0) / 100.0);
        // This is what lets a click be handled while the parse holds the thread, so ReadingActive
        // can turn false between rows.
        if (row % 10 == 0) PumpEvents();
        if (!main.ReadingActive) {
            main.LoadBusy = false;
            w.Label15->show();
            cancelled = true;
            return false;
        }
        return true;
    });
    main.LoadBusy = false;
    w.Command1->hide();
    w.Picture9->hide();
    return cancelled ? MeshLoadResult::Cancelled : MeshLoadResult::Complete;
}

void QuantiseLevels(MapMain &main)
{
    // The overload that works on the grids themselves, not a call back into this function.
    QuantiseLevels(main.ElevationGrid, main.ContourInterval, main.LevelGrid);
}

void RenderSheet(MapMain &main)
{
    frmConter &w = *main.conter;
    w.repaint();
    main.LoadBusy = true;
    const Ramp ramp = w.optKeep->isChecked() ? Ramp::Default : Ramp::Wide;
    PaintSheet(w.Picture1->surface(), main.LevelGrid, main.SheetSlot, ramp, main.Scale, main.Tints, [&](int row) {
        w.Picture1->refreshNow();
        if (row % 10 == 0) PumpEvents();
    });
    // Must follow PaintSheet, since the snapshots are taken from the canvas as it now stands.
    KeepSheetSnapshots(w.Picture1->surface(), main.SheetSlot, w.Picture8->surface(), w.Picture5->surface());
    PlaceSheetElevations(main.MosaicElevations, main.ElevationGrid, main.SheetSlot);
    w.mnuToko->setEnabled(true);
    w.mnuKataprn->setEnabled(true);
    w.mnuRittai->setEnabled(false);
    w.mnuTokonasi->setEnabled(false);
    main.RangeArmed = false;
    main.RangeChosen = false;
    main.LoadBusy = false;
    w.Label15->setText(ramp == Ramp::Default ? QStringLiteral("図名ｸﾘｯｸで読込み") : QStringLiteral("ｺﾝﾄﾗｽﾄ拡張読込み"));
    w.Label15->show();
    w.frmColor->show();
    SetSheetGridEnabled(w, true);
}

void HScCont_Change(MapMain &main, int value)
{
    // The scroll bar counts in tenths: 15 gives a factor of 1.5.
    main.Scale.ContrastFactor = static_cast<float>(value) / 10.0f;
}

void optKeep_Click(MapMain &main)
{
    main.PatternFileLoaded = false;
    main.conter->optKeep->setChecked(true);
    main.dialogs.Message(QStringLiteral("地図のコントラストをデフォルトに戻します、\r\n再描画して下さい。"),
                         MsgButtons::Ok, MsgIcon::None, QStringLiteral("確認"));
}

void optWide_Click(MapMain &main)
{
    main.PatternFileLoaded = false;
    const MsgAnswer answer = main.dialogs.Message(
        QStringLiteral("地図のコントラストを高くします、実行するには[ＯＫ]を\r\nクリック後に右に表示された地図名をクリックして下さい。"),
        MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("段彩を拡張しますか？"));
    // Cancel runs the whole default handler, so the default button is checked again and its own
    // message follows this one.
    if (answer == MsgAnswer::Cancel) optKeep_Click(main);
}

} // namespace kelvara
