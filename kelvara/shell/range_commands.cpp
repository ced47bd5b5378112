/*
 * Lets the user choose which part of the mosaic becomes the pattern. A range item checks that it
 * is allowed and arms a mode; a press on the canvas then starts a frame, moving drags its outline,
 * and the release cuts the range and asks for confirmation. On yes, the cut goes to Picture3 and
 * the canvas, and its elevations, latitude, level list and information are worked out.
 * mnuMama_Click takes the last sheet whole and skips the dragging. RangeArmed and FrameDragging in
 * MapMain decide which mouse events count.
 */
#include "shell/range_commands.h"

#include "pattern/range_elevations.h"
#include "canvas/sheet_painter.h"
#include "catalogue/sheet_code.h"
#include "pattern/range_frame.h"
#include "shell/contour_commands.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/pattern_commands.h"
#include "ui/dialogs.h"
#include "ui/events.h"

#include <QFrame>

namespace kelvara {

namespace {

const QString kContoursRefused = QStringLiteral("等高線付き画面は範囲指定に使えません。");

// Called first by the range items, so a refusal changes no state and leaves the grid as it was.
bool RefusedForContours(MapMain &main)
{
    if (!main.ContoursShown) return false;
    main.dialogs.Message(kContoursRefused);
    return true;
}

void SetGridEnabled(frmConter &w, bool enabled)
{
    for (ControlLabel *label : w.Label14) label->setEnabled(enabled);
}

// The grid and its hint back as they were before a range item was chosen.
void GiveGridBack(frmConter &w)
{
    SetGridEnabled(w, true);
    for (ControlLabel *label : w.Label14) label->show();
    w.Label15->show();
}

// Picture1_MouseDown works out the frame from RangeMode and TypedRangeSize, so a free item must
// store its typed size before the press that follows arming.
void Arm(MapMain &main, int mode)
{
    frmConter &w = *main.conter;
    main.RangeArmed = true;
    main.RangeMode = mode;
    w.mnuRittai->setEnabled(true);
    SetGridEnabled(w, false);
    w.Label15->hide();
    w.frmColor->hide();
}

// The contour check comes first: if both refusals apply, only the contour message appears. The
// help is shown before arming, and only to a user whose choice was accepted.
void SheetItem(MapMain &main, int mode, bool refused, const QString &refusal)
{
    if (RefusedForContours(main)) return;
    if (refused) {
        main.dialogs.Message(refusal);
        return;
    }
    ShowRangeHelp(main);
    Arm(main, mode);
}

void FreeItem(MapMain &main, int mode, const QString &prompt)
{
    if (RefusedForContours(main)) return;
    frmConter &w = *main.conter;
    SetGridEnabled(w, false);
    if (mode == kFreeWidth) w.mnuRittai->setEnabled(true);
    w.Label15->hide();
    const QString typed = main.dialogs.Input(
        prompt + QStringLiteral("\r\n\nちなみに2.5万図相当範囲は200pxlです。"), QStringLiteral("あなたが決める横幅"));
    // Empty input counts as Cancel. The grid was disabled and its hint hidden before the question,
    // so each early exit has to give them back.
    if (typed.isEmpty()) {
        GiveGridBack(w);
        return;
    }
    int size = 0;
    // The check returns the problem as text, empty when there is none, and hands the parsed number
    // back through size.
    if (const QString problem = TypedFrameSizeProblem(mode, typed, size); !problem.isEmpty()) {
        main.dialogs.Message(problem, MsgButtons::Ok, MsgIcon::Warning);
        GiveGridBack(w);
        return;
    }
    main.TypedRangeSize = size;
    ShowRangeHelp(main);
    Arm(main, mode);
}

// Where the frame's outer corner stands for the pointer at (x, y).
QPoint OuterCorner(const FrameSize &frame, int x, int y)
{
    const QRect range = DroppedRange(frame, x, y);
    // The frame has a border of one pixel outside the range: a range starting at (100, 50) has its
    // outer corner at (99, 49).
    return range.topLeft() - QPoint(1, 1);
}

void MoveOutline(frmConter &w, const FrameSize &frame, int x, int y)
{
    w.DragOutline->setGeometry(QRect(OuterCorner(frame, x, y), QSize(frame.outerWidth(), frame.outerHeight())));
}

// Cuts the range under the frame, confirms it and makes it the pattern master. Picture2 must
// already have its size and border from Picture1_MouseDown; here it is only moved and filled.
void DropRange(MapMain &main, int x, int y)
{
    frmConter &w = *main.conter;
    const FrameSize frame = main.DraggedFrame;
    // The outline was placed with the same DroppedRange call, so the pixels cut are the ones the
    // user saw framed.
    const QRect range = DroppedRange(frame, x, y);
    Surface &canvas = w.Picture1->surface();
    w.Picture2->moveTo(range.x() - 1, range.y() - 1);
    // Taken before any question and before the canvas is cleared; after that, the cut is the only
    // copy used for the master.
    const QImage cut = CutRange(canvas, range);
    w.Picture2->surface().paint(cut, 0, 0);
    // Both questions are about the frame, so they open beside it.
    const QRect onScreen(w.Picture2->mapToGlobal(QPoint(0, 0)), w.Picture2->size());
    if (RangeOutsideImage(canvas, range)) {
        main.dialogs.KeepNextMessageClearOf(onScreen);
        main.dialogs.Message(QStringLiteral("画像以外の範囲を含みました。"), MsgButtons::Ok, MsgIcon::None,
                             QStringLiteral("念のため"));
    }
    w.Picture2->show();
    w.Picture2->raise();
    // The request covers only the next message, so it is repeated for the second question.
    main.dialogs.KeepNextMessageClearOf(onScreen);
    if (main.dialogs.Message(QStringLiteral("これでよろしか？"), MsgButtons::YesNo, MsgIcon::None,
                             QStringLiteral("範囲確認")) != MsgAnswer::Yes) {
        // A refusal also disarms: the user has to choose a range item again before another press
        // starts a frame.
        w.Picture2->surface().clear();
        w.Picture2->hide();
        main.RangeArmed = false;
        main.RangeChosen = false;
        w.mnuToko->setEnabled(true);
        w.frmColor->show();
        SetPointer(Pointer::Normal);
        w.Label15->hide();
        SetGridEnabled(w, true);
        for (ControlLabel *label : w.Label14) label->show();
        return;
    }
    SetPointer(Pointer::Hourglass);
    // The elevation field is cut from the whole-canvas mosaic field with the same rectangle as the
    // picture, so both describe the same ground.
    main.PatternElevations = RangeElevationField(main.MosaicElevations, kCanvasWidth, kCanvasHeight, range, cut);
    main.PatternLatitude = RangeLatitude(main.CentreCode, kCentre, range);
    canvas.clear();
    Surface &master = w.Picture3->surface();
    w.Picture3->setBorder(PictureBox::Border::None);
    // With the border removed first, the outer size is the drawing size and the master is exactly
    // as large as the range.
    w.Picture3->resizeOuter(range.width(), range.height());
    master.clear();
    master.paint(cut, 0, 0);
    canvas.paint(master.snapshot(), 0, 0);
    w.Picture2->hide();
    w.Picture3->hide();
    main.RangeArmed = false;
    main.RangeChosen = true;
    BuildLevelList(main);
    ComputePatternInfo(main);
    w.mnuToko->setEnabled(true);
    w.mnuKataprn->setEnabled(true);
    SetPointer(Pointer::Normal);
}

} // namespace

void mnuHan1_Click(MapMain &main)
{
    SheetItem(main, kLandscapeSheet, main.SheetsDrawn == 1,
              QStringLiteral("余白を取り込みやすいので\r「最後の１枚をそのまま」で指定して下さい。"));
}

void mnuHan0_Click(MapMain &main)
{
    // Refused only for a single sheet at magnification 1; the same sheet at another magnification
    // is accepted.
    SheetItem(main, kPortraitSheet, main.SheetsDrawn == 1 && main.Magnification == 1,
              QStringLiteral("このままでは上下が収まり切れませぬ。\r随意指定の方法をお取り下さい。"));
}

void mnuYokozuii_Click(MapMain &main)
{
    FreeItem(main, kFreeWidth, QStringLiteral("横ピクセルを入力して下さい。"));
}

void mnuTatezuii_Click(MapMain &main)
{
    FreeItem(main, kFreeHeight, QStringLiteral("縦ピクセルを入力して下さい。"));
}

void ShowRangeHelp(MapMain &main)
{
    // Answering no clears the flag, and later range items go straight on without this message.
    if (!main.RangeHelpWanted) return;
    const MsgAnswer answer = main.dialogs.Message(QStringLiteral("このあと左ボタンダウンで枠が出ますので\r"
                                                                "ドラッグ＆ドロップで範囲を決めて下さい。\r\n\r"
                                                                "この範囲指定操作メッセージを今後も出しますか？"),
                                                 MsgButtons::YesNo);
    main.RangeHelpWanted = answer == MsgAnswer::Yes;
}

// Uses the picture in Picture8 as the range, with no frame and no confirmation. It sets the same
// results as DropRange: master, elevations, latitude, level list and information.
void mnuMama_Click(MapMain &main)
{
    if (RefusedForContours(main)) return;
    frmConter &w = *main.conter;
    SetPointer(Pointer::Hourglass);
    w.Picture3->setBorder(PictureBox::Border::None);
    w.Picture3->resizeOuter(w.Picture8->surface().width(), w.Picture8->surface().height());
    w.Picture3->surface().clear();
    w.Picture3->surface().paint(w.Picture8->surface().snapshot(), 0, 0);
    // The picture comes from Picture8, but elevations and latitude belong to a place on the
    // mosaic, so the rectangle of the sheet's cell there is needed as well.
    const QRect cell(CellOrigin(main.SheetSlot), QSize(kCellWidth, kCellHeight));
    main.PatternElevations = RangeElevationField(main.MosaicElevations, kCanvasWidth, kCanvasHeight, cell,
                                                 w.Picture8->surface().snapshot());
    main.PatternLatitude = RangeLatitude(main.CentreCode, kCentre, cell);
    SetGridEnabled(w, false);
    w.frmColor->hide();
    w.Label15->hide();
    main.RangeChosen = true;
    // Mode and magnification are set before the redraw and the calculations below, so these do not
    // run with values from an earlier range.
    main.RangeMode = kLandscapeSheet;
    main.Magnification = 1;
    RedrawRange(main);
    BuildLevelList(main);
    ComputePatternInfo(main);
    w.mnuRittai->setEnabled(true);
    SetPointer(Pointer::Normal);
}

void Picture1_MouseDown(MapMain &main, int /*button*/, int x, int y)
{
    // The pseudo-3D drawing is no map: neither a frame nor a colour pick may take from it.
    if (!main.conter->Frame1->isHidden()) return;
    // A frame belongs on the mosaic; a fixed pattern is not cut again.
    if (!main.RangeArmed || main.PatternFixed) {
        if (main.ColourPickArmed) PickKeepColour(main, x, y);
        return;
    }
    frmConter &w = *main.conter;
    const FrameSize frame = RangeFrameSize(main.RangeMode, main.TypedRangeSize);
    // Kept for the whole drag, so that moving and dropping use the size fixed at the press.
    main.DraggedFrame = frame;
    main.FrameDragging = true;
    w.Picture2->surface().clearBackgroundPicture();
    w.Picture2->setBorder(PictureBox::Border::Single);
    w.Picture2->resizeOuter(frame.outerWidth(), frame.outerHeight());
    w.Picture2->surface().clear();
    const QPoint corner = OuterCorner(frame, x, y);
    w.Picture2->moveTo(corner.x(), corner.y());
    // Picture2 is prepared but stays hidden during the drag; only the outline follows the pointer.
    // DropRange shows it once it holds the cut.
    w.Picture2->hide();
    MoveOutline(w, frame, x, y);
    w.DragOutline->show();
    w.DragOutline->raise();
}

void Picture1_MouseMove(MapMain &main, int /*buttons*/, int x, int y)
{
    if (!main.FrameDragging) return;
    MoveOutline(*main.conter, main.DraggedFrame, x, y);
}

void Picture1_MouseUp(MapMain &main, int /*button*/, int x, int y)
{
    if (!main.FrameDragging) return;
    frmConter &w = *main.conter;
    // Cleared before DropRange opens its questions, so pointer moves arriving meanwhile do not
    // drag the outline again.
    main.FrameDragging = false;
    w.DragOutline->hide();
    const Surface &canvas = w.Picture1->surface();
    // A release beside the canvas drops nothing; the next press starts the frame again.
    if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) return;
    DropRange(main, x, y);
}

} // namespace kelvara
