/*
 * Turns the range held in Picture3 into a named pattern, or drops it and brings the mosaic back.
 * BuildLevelList must run first, because ComputePatternInfo checks and counts the levels it leaves
 * in main.Pattern. ComputePatternInfo then shows the scale and thickness and asks the user; a yes
 * leads through NormalizePattern to a fixed pattern, a no to BackToMosaic. Picture3 is the master
 * image throughout, while Picture1 is the visible canvas and can be repainted from it. The
 * colour-keeping commands use that to preview one colour and then restore the picture.
 */
#include "shell/pattern_commands.h"

#include "canvas/contours.h"
#include "canvas/readouts.h"
#include "common/numbers.h"
#include "pattern/keep_colour.h"
#include "pattern/level_list.h"
#include "pattern/pattern_making.h"
#include "pattern/pattern_shape.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/readout_label.h"
#include "shell/progress_strip.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/qt_colour.h"

#include <QApplication>

namespace kelvara {

namespace {

const QString kMakingInfo = QStringLiteral("型紙情報作成");
const QString kChangingData = QStringLiteral("データ変更中");

std::array<ControlLabel *, 6> PatternInfoLabels(frmConter &w)
{
    return {w.Label8, w.Label5, w.Label9, w.Label10, w.Label11, w.Label1};
}

void SetPatternInfoVisible(frmConter &w, bool visible)
{
    for (ControlLabel *label : PatternInfoLabels(w)) label->setVisible(visible);
}

// The name question comes back until the name can name the pattern's files.
QString AskPatternName(MapMain &main)
{
    for (;;) {
        const QString name =
            main.dialogs.Input(QStringLiteral("型紙名をど～ぞ。入力無し OR キャンセルは「無題」"), QString());
        // An empty answer skips the name check, so the user can leave the loop without finding a
        // valid name.
        if (name.isEmpty()) return kUntitledPattern;
        const QString problem = PatternNameProblem(name);
        if (problem.isEmpty()) return name;
        main.dialogs.Message(problem, MsgButtons::Ok, MsgIcon::Warning);
    }
}

// Every pattern state dropped and the mosaic back on the canvas.
void BackToMosaic(MapMain &main, bool hideScrollBar)
{
    frmConter &w = *main.conter;
    w.Label15->hide();
    w.Image1->hide();
    w.frmColor->show();
    for (ControlLabel *label : w.Label14) {
        label->show();
        label->setEnabled(true);
    }
    w.Label15->setText(QStringLiteral("図名ｸﾘｯｸで読込み"));
    w.Label15->show();
    w.repaint();
    w.Picture6->hide();
    w.Picture7->hide();
    if (hideScrollBar) w.VScroll1->hide();
    w.ShowMosaicOnCanvas();
    // With this flag off, PointReadout looks colours up in the tint table again instead of the
    // pattern's levels.
    main.PatternFixed = false;
    main.RangeChosen = false;
    main.ContoursShown = false;
    main.ContoursAdded = false;
    // While this is false, StartSearch asks whether to wipe or keep the mosaic; if it were true,
    // the canvas would be cleared without a question.
    main.PatternOnCanvas = false;
    main.Magnification = 1;
    HidePatternInfo(main);
    // Label3 and Label4 may still show the pattern's levels, so both are filled again from the
    // mosaic's tints.
    ShowReadout(w.Label3, LowestLevelReadout(main.Tints));
    ShowReadout(w.Label4, HighestLevelReadout(main.Tints, HighestTextRule::ByLevel));
    w.ShowInterval(main.ContourInterval);
    w.mnuHanbai->menuAction()->setEnabled(true);
    w.mnuToko->setEnabled(true);
    for (QAction *item : {w.mnuTokonasi, w.mnuSaibyou, w.mnuKataprn, w.mnuPrint1, w.mnuRittai, w.mnuSaveThis})
        item->setEnabled(false);
}

} // namespace

void ShowPatternLevelReadouts(MapMain &main)
{
    frmConter &w = *main.conter;
    // An empty list has no lowest or highest level, so both labels then keep their previous text;
    // the interval is shown either way.
    if (!main.Pattern.levels.empty()) {
        ShowReadout(w.Label3, LowestPatternReadout(main.Pattern.levels));
        ShowReadout(w.Label4, HighestPatternReadout(main.Pattern.levels));
    }
    w.ShowInterval(main.ContourInterval);
}

void BuildLevelList(MapMain &main)
{
    frmConter &w = *main.conter;
    StartProgress(*w.Picture9, kMakingInfo);
    main.Pattern.levels = kelvara::BuildLevelList(w.Picture3->surface().image(), main.Tints, [&w](int y, int height) {
        // Row 120 of 480 gives 0.25; without the cast, integer division would give 0.
        ShowProgress(*w.Picture9, kMakingInfo, static_cast<double>(y) / height);
    });
    ShowPatternLevelReadouts(main);
    w.mnuRittai->setEnabled(true);
    w.Picture9->hide();
}

void ComputePatternInfo(MapMain &main)
{
    frmConter &w = *main.conter;
    const QImage master = w.Picture3->surface().snapshot();
    // An unusable range takes the same way back as a refused one, before any scale is stored in
    // the record.
    if (const QString problem = PatternRangeProblem(master, main.Pattern.levels); !problem.isEmpty()) {
        main.dialogs.Message(problem, MsgButtons::Ok, MsgIcon::Warning);
        RestorePrePatternImage(main);
        return;
    }
    const int32_t scale = ScaleDenominatorFor(master.width(), master.height(), main.Magnification);
    main.Pattern.scaleDenominator = scale;
    // Without a latitude the true scale becomes 0, which replaces any value left from an earlier
    // pattern and makes the thickness below fall back to the plain scale.
    main.PatternTrueScale = main.PatternLatitude ? TrueScaleDenominator(master.width(), master.height(), main.Magnification,
                                                                        *main.PatternLatitude)
                                                 : 0;
    main.Pattern.contourInterval = main.ContourInterval;
    main.Pattern.magnification = main.Magnification;
    w.Label8->setText(ScaleCaption(scale));
    w.Label5->setText(ThicknessCaption(main.ContourInterval, main.PatternTrueScale > 0 ? main.PatternTrueScale : scale));
    w.Label1->setText(SheetCountCaption(main.Pattern.levels, main.ContourInterval));
    // The figures appear before the question, so that the user can judge the range by them; a no
    // hides them again through BackToMosaic.
    SetPatternInfoVisible(w, true);
    if (main.dialogs.Message(QStringLiteral("この範囲を型紙にしますか？"), MsgButtons::YesNo, MsgIcon::Question,
                             QStringLiteral("型紙範囲決定")) != MsgAnswer::Yes) {
        RestorePrePatternImage(main);
        return;
    }
    main.DisableMainMenus();
    w.repaint();
    NormalizePattern(main);
    // The general enabling comes before the single menu items, so that the settings below have the
    // last word.
    main.EnableMainMenus();
    // Set only after NormalizePattern has rewritten the images and stored the name.
    main.PatternFixed = true;
    main.ContoursShown = false;
    main.ContoursAdded = false;
    w.mnuHanbai->menuAction()->setEnabled(false);
    w.mnuToko->setEnabled(true);
    w.mnuTokonasi->setEnabled(false);
    w.mnuSaibyou->setEnabled(false);
    w.mnuPrint1->setEnabled(true);
    w.mnuSaveThis->setEnabled(true);
    w.mnuKatagamikai->setEnabled(true);
}

// Rewrites the master into its normalized form, copies it to Picture2, the canvas and back to
// Picture3, then asks for the name. The source is a snapshot, so overwriting Picture3 afterwards
// cannot disturb it.
void NormalizePattern(MapMain &main)
{
    frmConter &w = *main.conter;
    SetPointer(Pointer::Hourglass);
    StartProgress(*w.Picture9, kChangingData);
    const QImage normalized = NormalizeMaster(w.Picture3->surface().snapshot(), [&w](int column, int width) {
        // Column 0 of 480 gives 0 and column 479 gives 1.0; a single-column image would divide by
        // zero, so it reports 1.0 directly.
        ShowProgress(*w.Picture9, kChangingData, width > 1 ? static_cast<double>(column) / (width - 1) : 1.0);
    });
    Surface &clean = w.Picture2->surface();
    clean.clearBackgroundPicture();
    w.Picture2->setBorder(PictureBox::Border::None);
    // Picture2 has no border and takes the bare pattern size, while the canvas gets 4 pixels more
    // each way.
    w.Picture2->resizeOuter(kPatternWidth, kPatternHeight);
    clean.clear();
    clean.paint(normalized, 0, 0);
    Surface &canvas = w.Picture1->surface();
    canvas.clearBackgroundPicture();
    canvas.clear();
    w.Picture1->resizeOuter(kPatternWidth + 4, kPatternHeight + 4);
    w.Picture1->moveTo(140, 30);
    canvas.clear();
    canvas.paint(clean.snapshot(), 0, 0);
    Surface &master = w.Picture3->surface();
    w.Picture3->resizeOuter(kPatternWidth, kPatternHeight);
    master.clear();
    master.paint(clean.snapshot(), 0, 0);
    SetPointer(Pointer::Normal);
    w.Picture9->hide();
    // The pointer and the progress strip are put back first, so that the name question does not
    // appear under a busy display.
    main.Pattern.name = AskPatternName(main);
    for (ControlLabel *label : w.Label14) label->hide();
    w.Label15->setText(main.Pattern.name);
    w.Label15->show();
    w.Image1->show();
    w.repaint();
}

// Leaves the scroll bar as it is, unlike mnuKatagamikai_Click.
void RestorePrePatternImage(MapMain &main)
{
    BackToMosaic(main, false);
}

void mnuKatagamikai_Click(MapMain &main)
{
    BackToMosaic(main, true);
    // No fixed pattern is left to undo; ComputePatternInfo enables the item again with the next
    // one.
    main.conter->mnuKatagamikai->setEnabled(false);
}

// Takes everything from the record, not from the current interval or true scale, so the captions
// describe the pattern as it was stored.
void ShowPatternInfo(MapMain &main)
{
    frmConter &w = *main.conter;
    const PatternRecord &p = main.Pattern;
    w.Label8->setText(ScaleCaption(p.scaleDenominator));
    w.Label5->setText(ThicknessCaption(p.contourInterval, p.scaleDenominator));
    w.Label1->setText(LoadedSheetCountCaption(p.levels, p.contourInterval));
    SetPatternInfoVisible(w, true);
}

void HidePatternInfo(MapMain &main)
{
    SetPatternInfoVisible(*main.conter, false);
}

void KeepOnlyColour(MapMain &main)
{
    frmConter &w = *main.conter;
    SetPointer(Pointer::Hourglass);
    // Works on a copy, so that the current magnification reaches the procedure without changing
    // the stored pattern.
    PatternRecord record = main.Pattern;
    record.magnification = main.Magnification;
    kelvara::KeepOnlyColour(w.Picture1->surface(), main.KeepColour, record, w.Picture3->surface().width(),
                            w.Picture3->surface().height(), [&w](int) { w.Picture1->refreshNow(); });
    SetPointer(Pointer::Normal);
    AfterKeepOnlyColour(main);
}

void AfterKeepOnlyColour(MapMain &main)
{
    frmConter &w = *main.conter;
    main.ContoursShown = false;
    // Exactly one of these two items is ready: mnuSaibyou once contours have been added, mnuToko
    // before that.
    w.mnuToko->setEnabled(!main.ContoursAdded);
    w.mnuSaibyou->setEnabled(main.ContoursAdded);
    w.mnuTokonasi->setEnabled(false);
}

QImage FixedPatternMaster(const MapMain &main)
{
    return main.conter->Picture3->surface().snapshot();
}

// Returns the plain master unless both contour flags are set; after AfterKeepOnlyColour, for
// example, ContoursShown is false and no lines are added.
QImage FixedPatternPicture(const MapMain &main)
{
    const QImage master = FixedPatternMaster(main);
    // A loaded picture carries its lines already; only lines drawn here are added again.
    if (!main.ContoursShown || !main.ContoursAdded) return master;
    // The lines go onto a separate surface, which keeps the master in Picture3 free of them.
    Surface picture(master.width(), master.height());
    picture.paint(master, 0, 0);
    const RangeExtent extent =
        RangeContourExtent(master.width(), master.height(), main.Magnification, picture.width(), picture.height());
    MarkRangeContours(picture, extent.lastX, extent.lastY);
    return picture.snapshot();
}

void mnuKataprn_Click(MapMain &main)
{
    if (main.RangeChosen) {
        main.dialogs.Message(QStringLiteral("残したい色をクリックよ。"));
        // Arms the colour pick only when a range is chosen; PickKeepColour disarms it after a
        // successful pick.
        main.ColourPickArmed = true;
    } else {
        main.dialogs.Message(QStringLiteral("範囲を指定してくんさいな。"));
    }
}

void PickKeepColour(MapMain &main, int x, int y)
{
    frmConter &w = *main.conter;
    const Colour c = w.Picture1->surface().pixel(x, y);
    // White and kOutside cannot be kept. The pick stays armed after the beep, so the user can
    // click again.
    if (c == kWhite || c == kOutside) {
        QApplication::beep();
        SetPointer(Pointer::Normal);
        return;
    }
    // Must be set before the call below, which reads the colour from main and not from an
    // argument.
    main.KeepColour = c;
    KeepOnlyColour(main);
    // The message holds the preview on the canvas until it is answered; the repainting from
    // Picture3 has to come after it, or the kept colour would vanish before it was seen.
    main.dialogs.Message(QStringLiteral("相分かりましたか？"));
    main.ColourPickArmed = false;
    Surface &canvas = w.Picture1->surface();
    canvas.clearBackgroundPicture();
    canvas.clear();
    canvas.paint(w.Picture3->surface().snapshot(), 0, 0);
}

} // namespace kelvara
