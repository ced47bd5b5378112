/*
 * Draws contour marks straight into the canvas image and switches the canvas between two kept
 * copies. DrawContours saves the unmarked canvas in Picture2, marks the canvas in place and then
 * saves the result in Picture4; the two redraw commands just paint one of those copies back.
 * RangeChosen picks the mosaic or the range way of marking, while ContoursShown and ContoursAdded
 * decide which menu items can be used next. RedrawRange puts a magnified range picture on the
 * canvas and renews the unmarked copy.
 */
#include "shell/contour_commands.h"

#include "canvas/contours.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "ui/dialogs.h"
#include "ui/events.h"

#include <QImage>

namespace kelvara {

namespace {

// Asked before contours go on the mosaic: a picture that already carries contours cannot be used
// for choosing a range, so the user has to redraw it without them first.
const QString kMosaicContourWarning = QStringLiteral("範囲指定前に等高線を付けた画像は\r"
                                                     "範囲指定に使用できませんのでその際は\r"
                                                     "等高線無し再描画をして下さい。");

void KeepImageWithoutContours(frmConter &w)
{
    w.Picture2->surface().clearBackgroundPicture();
    w.Picture2->resizeOuter(w.Picture1->width(), w.Picture1->height());
    w.Picture2->surface().paint(w.Picture1->surface().snapshot(), 0, 0);
}

void KeepImageWithContours(frmConter &w)
{
    Surface &copy = w.Picture4->surface();
    copy.clear();
    w.Picture4->resizeOuter(604, 484);
    copy.paint(w.Picture1->surface().snapshot(), 0, 0);
}

// Puts a kept image back on the cleared canvas.
void ShowKept(frmConter &w, const PictureBox &kept)
{
    Surface &canvas = w.Picture1->surface();
    canvas.clear();
    canvas.paint(kept.surface().snapshot(), 0, 0);
}

} // namespace

bool DrawContours(MapMain &main)
{
    frmConter &w = *main.conter;
    // Taken before the question and before the marking, because the marking changes the canvas
    // itself. On Cancel the copy has been renewed but the canvas is as it was.
    KeepImageWithoutContours(w);
    Surface &canvas = w.Picture1->surface();
    if (!main.RangeChosen) {
        if (main.dialogs.Message(kMosaicContourWarning, MsgButtons::OkCancel, MsgIcon::None, DefaultTitle()) ==
            MsgAnswer::Cancel)
            return false;
        SetPointer(Pointer::Hourglass);
        MarkMosaicContours(canvas, [&w](int) { w.Picture1->refreshNow(); });
    } else {
        SetPointer(Pointer::Hourglass);
        const RangeExtent extent = RangeContourExtent(w.Picture3->width(), w.Picture3->height(),
                                                      main.Magnification, canvas.width(), canvas.height());
        MarkRangeContours(canvas, extent.lastX, extent.lastY, [&w](int y) {
            if (y % 20 == 0) w.Picture1->refreshNow();
        });
    }
    w.mnuMokei->menuAction()->setEnabled(true);
    if (main.PatternFixed) w.mnuHanbai->menuAction()->setEnabled(false);
    main.ContoursShown = true;
    KeepImageWithContours(w);
    SetPointer(Pointer::Normal);
    return true;
}

void mnuToko_Click(MapMain &main)
{
    // A second pass would store the marked canvas in Picture2, and the image without contours
    // would be lost.
    if (main.ContoursShown) return;
    frmConter &w = *main.conter;
    main.DisableMainMenus();
    const bool drawn = DrawContours(main);
    main.EnableMainMenus();
    // Set once more after EnableMainMenus, because the range menu has to stay off while the
    // pattern is fixed.
    w.mnuHanbai->menuAction()->setEnabled(!main.PatternFixed);
    if (drawn) {
        w.mnuToko->setEnabled(false);
        w.mnuTokonasi->setEnabled(true);
        main.ContoursAdded = true;
    }
}

void mnuTokonasi_Click(MapMain &main)
{
    frmConter &w = *main.conter;
    w.Picture1->surface().clearBackgroundPicture();
    ShowKept(w, *w.Picture2);
    main.ContoursShown = false;
    // Once contours have been added, the kept copy in Picture4 serves instead of a new drawing:
    // 等高線付加 stays off and the redraw with contours comes on.
    w.mnuToko->setEnabled(!main.ContoursAdded);
    w.mnuSaibyou->setEnabled(main.ContoursAdded);
    w.mnuTokonasi->setEnabled(false);
}

void mnuSaibyou_Click(MapMain &main)
{
    frmConter &w = *main.conter;
    ShowKept(w, *w.Picture4);
    main.ContoursShown = true;
    w.mnuToko->setEnabled(!main.ContoursAdded);
    w.mnuTokonasi->setEnabled(main.ContoursAdded);
    w.mnuSaibyou->setEnabled(false);
}

void RedrawRange(MapMain &main)
{
    frmConter &w = *main.conter;
    Surface &canvas = w.Picture1->surface();
    const Surface &range = w.Picture3->surface();
    const int s = main.Magnification;
    const int width = range.width() * s;
    const int height = range.height() * s;
    // On a canvas of 600 by 480, for example, a range of 200 by 160 fits at magnification 3 (600
    // by 480), while at 4 it needs 800 by 640 and goes through the work picture.
    if (height > canvas.height() || width > canvas.width()) {
        // Too big for the canvas: magnify into a work picture and show the part that fits.
        Surface &work = w.Picture6->surface();
        work.clear();
        // The outer size includes the border on both sides, so twice its width is added to leave
        // width by height for the drawing.
        w.Picture6->resizeOuter(width + 2 * w.Picture6->borderWidth(), height + 2 * w.Picture6->borderWidth());
        work.paint(range.snapshot(), 0, 0, work.width(), work.height());
        canvas.clear();
        canvas.paint(work.snapshot(), 0, 0, -1, -1, QRect(0, 0, canvas.width(), canvas.height()));
    } else {
        canvas.clear();
        canvas.paint(range.snapshot(), 0, 0, width, height);
    }
    Surface &clean = w.Picture2->surface();
    clean.clearBackgroundPicture();
    w.Picture2->setBorder(PictureBox::Border::None);
    w.Picture2->resizeOuter(canvas.width(), canvas.height());
    clean.paint(canvas.snapshot(), 0, 0);
    w.mnuSousa->menuAction()->setEnabled(true);
    w.mnuToko->setEnabled(true);
    w.mnuKataprn->setEnabled(true);
    w.mnuRittai->setEnabled(true);
    // Both redraw items go off, because the image kept with contours belongs to an earlier canvas.
    w.mnuSaibyou->setEnabled(false);
    w.mnuTokonasi->setEnabled(false);
}

} // namespace kelvara
