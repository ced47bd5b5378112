/*
 * Writes the current pattern to disk and reads one back into the windows. Saving asks for a path,
 * notes the display settings in the record, stages the pattern files and then the range
 * elevations, and commits them. Loading takes a path from a dialog or from the caller, replaces
 * the pattern state in MapMain and repaints the master, its copy and the canvas; the menus are set
 * afterwards, by pattern kind. Errors travel as text, and an empty text means success.
 */
#include "shell/pattern_file_commands.h"

#include "pattern/pattern_shape.h"
#include "pattern/range_elevations.h"
#include "shell/card_commands.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/pattern_commands.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace kelvara {

namespace {

// The dialogs start in the map sub-folder, where the list of an expanded pattern looks for it.
QString SuggestedPath(MapMain &main, PatternKind kind)
{
    return MapSubFolder(main.AppFolder) + QStringLiteral("/") + main.Pattern.name + PatternExtension(kind);
}

} // namespace

QString AskPatternPath(MapMain &main, PatternKind kind)
{
    const QString chosen = main.dialogs.SaveFile(QString(), SuggestedPath(main, kind), PatternFilter(kind));
    if (chosen.isEmpty()) return QString();
    // Written only once a path is chosen, so Cancel leaves the record alone. SavePatternMaster
    // stages main.Pattern after this call, which is how both values reach the file.
    main.Pattern.contoursShown = main.ContoursShown;
    main.Pattern.magnification = main.Magnification;
    return WithPatternExtension(chosen, kind);
}

void SavePatternMaster(MapMain &main)
{
    const QString path = AskPatternPath(main, PatternKind::Master);
    if (path.isEmpty()) return;
    SetPointer(Pointer::Hourglass);
    // Each step runs only while error is still empty, so a failed staging skips Commit and the
    // first error is the one shown. The elevations of an earlier pattern are dropped only after
    // Commit has succeeded.
    StagedFiles files;
    QString error =
        StagePatternFiles(files, main.AppFolder, path, PatternKind::Master, FixedPatternPicture(main), main.Pattern);
    if (error.isEmpty())
        error = StageRangeElevations(files, main.AppFolder, path, PatternKind::Master, main.PatternElevations);
    if (error.isEmpty()) error = files.Commit();
    if (error.isEmpty()) error = ForgetStaleElevations(main, path, PatternKind::Master);
    SetPointer(Pointer::Normal);
    if (!error.isEmpty()) main.dialogs.Message(error, MsgButtons::Ok, MsgIcon::Warning);
}

QString ForgetStaleElevations(MapMain &main, const QString &path, PatternKind kind)
{
    // Known elevations were already staged with the pattern; only the unknown case has to pass
    // nullopt for this path.
    if (main.PatternElevations) return {};
    return KeepRangeElevations(main.AppFolder, path, kind, std::nullopt);
}

bool LoadPatternFile(MapMain &main, PatternKind kind)
{
    main.PatternFileLoaded = true;
    const QString path = main.dialogs.OpenFile(QString(), MapSubFolder(main.AppFolder), PatternFilter(kind));
    if (path.isEmpty()) return false;
    return LoadPatternPath(main, kind, path);
}

bool LoadPatternPath(MapMain &main, PatternKind kind, const QString &path)
{
    main.PatternFileLoaded = true;
    SetPointer(Pointer::Hourglass);
    const LoadedPattern loaded = LoadPatternFiles(main.AppFolder, path, kind);
    // The record, elevations and pictures are replaced only below this check, so an unreadable
    // file leaves the pattern in hand. The pointer goes back to normal before the message opens.
    if (!loaded.ok()) {
        SetPointer(Pointer::Normal);
        main.dialogs.Message(loaded.error, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    frmConter &w = *main.conter;
    main.Pattern = loaded.record;
    main.PatternElevations = LoadRangeElevations(main.AppFolder, path, kind);
    // Latitude and true scale are not taken from the file. Values left from an earlier range would
    // describe another place, so both are reset.
    main.PatternLatitude.reset();
    main.PatternTrueScale = 0;
    main.ExpandedFile = kind == PatternKind::Expanded ? path : QString();
    // Any contour lines of a loaded pattern are in its picture; none were drawn here.
    main.ContoursAdded = false;
    // The reverse of AskPatternPath: drawing code such as Command2_Click reads the interval from
    // MapMain, not from the record.
    main.ContourInterval = loaded.record.contourInterval;
    main.Magnification = loaded.record.magnification;
    main.ContoursShown = loaded.record.contoursShown;
    // Picture3 is the master that the pseudo-3D view draws from. Picture2 needs the same picture
    // because mnuRittai_Click repaints the canvas from it while contour lines are shown. Without a
    // border, the outer size equals the picture size.
    for (PictureBox *picture : {w.Picture3, w.Picture2}) {
        picture->surface().clearBackgroundPicture();
        picture->setBorder(PictureBox::Border::None);
        picture->resizeOuter(loaded.master.width(), loaded.master.height());
        picture->surface().clear();
        picture->surface().paint(loaded.master, 0, 0);
    }
    Surface &canvas = w.Picture1->surface();
    w.PlainCanvas();
    canvas.clear();
    // The border is added on both sides so that the drawing area itself keeps the pattern size:
    // with a border of 1, a 320 x 400 pattern needs 322 x 402 outside.
    w.Picture1->resizeOuter(kPatternWidth + 2 * w.Picture1->borderWidth(),
                           kPatternHeight + 2 * w.Picture1->borderWidth());
    if (kind == PatternKind::Master) {
        w.Picture6->hide();
        w.Picture7->hide();
        w.VScroll1->hide();
        w.Picture1->moveTo(140, 30);
    } else {
        w.Picture1->moveTo(100, 30);
    }
    canvas.paint(loaded.master, 0, 0, kPatternWidth, kPatternHeight);
    if (kind == PatternKind::Expanded) BuildSheetList(main, loaded.master, loaded.cards);
    // PatternFixed makes Picture1_MouseDown refuse to cut a new frame from the loaded pattern.
    main.RangeChosen = true;
    main.PatternFixed = true;
    w.Image1->show();
    w.Label15->setText(main.Pattern.name);
    w.Label15->show();
    for (ControlLabel *label : w.Label14) label->hide();
    ShowPatternLevelReadouts(main);
    main.PatternOnCanvas = true;
    ShowPatternInfo(main);
    SetPointer(Pointer::Normal);
    return true;
}

void mnuLoad_kpm_Click(MapMain &main)
{
    if (LoadPatternFile(main, PatternKind::Master)) PatternMasterLoaded(main);
}

void mnuLoad_kpx_Click(MapMain &main)
{
    if (LoadPatternFile(main, PatternKind::Expanded)) ExpandedPatternLoaded(main);
}

void PatternMasterLoaded(MapMain &main)
{
    frmConter &w = *main.conter;
    main.PatternOnCanvas = true;
    w.mnuHanbai->menuAction()->setEnabled(false);
    for (QAction *item : {w.mnuSousa->menuAction(), w.mnuMokei->menuAction(), w.mnuKataprn, w.mnuRittai, w.mnuPrint1})
        item->setEnabled(true);
    w.mnuSaibyou->setEnabled(false);
    w.mnuTokonasi->setEnabled(false);
    w.mnuToko->setEnabled(!main.ContoursShown);
}

// Unlike a master, an expanded pattern leaves mnuPrint1 and mnuKataprn off. As with a master,
// mnuToko is on only if the file was saved without contour lines.
void ExpandedPatternLoaded(MapMain &main)
{
    frmConter &w = *main.conter;
    w.mnuPrint1->setEnabled(false);
    main.PatternOnCanvas = true;
    w.mnuHanbai->menuAction()->setEnabled(false);
    w.mnuSousa->menuAction()->setEnabled(true);
    w.mnuToko->setEnabled(!main.ContoursShown);
    for (QAction *item : {w.mnuSaibyou, w.mnuTokonasi, w.mnuKataprn}) item->setEnabled(false);
    w.mnuRittai->setEnabled(true);
    w.mnuMokei->menuAction()->setEnabled(true);
}

} // namespace kelvara
