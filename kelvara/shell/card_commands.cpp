/*
 * Splits the fixed pattern into one picture per card, stores the pictures, lists them beside the
 * canvas and prints them. ExpandPattern makes the cards and BuildSheetList shows ones already
 * made; a press in the list reads its entry back from disk under the path in ExpandedFile. Entry 0
 * of the list is the whole pattern, and entry k is card k. Printing takes whatever the canvas
 * shows, so a card has to be put there before it is printed.
 */
#include "shell/card_commands.h"

#include "pattern/pattern_files.h"
#include "pattern/pattern_making.h"
#include "pattern/range_elevations.h"
#include "pattern/sheets.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "shell/pattern_commands.h"
#include "shell/pattern_file_commands.h"
#include "ui/bitmap_file.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/printer_page.h"

#include <QDir>
#include <QPrinter>
#include <memory>

namespace kelvara {

namespace {

const QString kPrintFailed = QStringLiteral("印刷できませんでした。");

// One print job; each card printed into it is one page.
class CardPrintJob {
public:
    // Opens the printer choice at once; page_ stays null if the user cancels, which is what
    // chosen() tests.
    explicit CardPrintJob(MapMain &main) : main_(main), printer_(QPrinter::HighResolution)
    {
        if (main.dialogs.ChoosePrinter(printer_)) page_ = std::make_unique<PrinterPage>(printer_);
    }
    bool chosen() const { return page_ != nullptr; }
    bool active() const { return page_ && page_->isActive(); }
    // False after Cancel in the printer choice, and, with a message, when the printer cannot start.
    bool Ready() const
    {
        if (!chosen()) return false;
        if (active()) return true;
        main_.dialogs.Message(kPrintFailed, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    // Needs a page, so callers check chosen() or Ready() first. The picture comes from the canvas,
    // not from an argument; only the captions are passed in.
    void Print(const QString &sheetCaption, const QString &levelCaption)
    {
        PrintSheet(*page_, first_, main_.conter->Picture1->surface(), main_.Pattern.name, sheetCaption, levelCaption);
        first_ = false;
    }
    bool End() { return page_->endDocument(); }

private:
    MapMain &main_;
    QPrinter printer_;
    // Declared after printer_, so it is destroyed first and the printer outlives the page made
    // from it.
    std::unique_ptr<PrinterPage> page_;
    bool first_ = true;
};

void SetListTop(frmConter &w, int top)
{
    // Scrolling moves the whole list picture inside its frame: the further down the list, the more
    // negative top becomes.
    w.Picture7->moveTo(-1, top);
    w.Picture7->refreshNow();
}

// The list frame, the empty list with every caption, and its scroll bar, beside the canvas at x = 100.
void SetUpSheetList(MapMain &main)
{
    frmConter &w = *main.conter;
    const int count = CardCount(main.Pattern);
    w.Picture1->moveTo(100, w.Picture1->top());
    w.Picture6->moveTo(430, 30);
    w.Picture6->resizeOuter(140, 404);
    w.Picture6->show();
    Surface &list = w.Picture7->surface();
    list.clear();
    w.Picture7->resizeOuter(kListWidth, SheetListHeight(count));
    list.clear();
    SetListTop(w, -1);
    w.Picture7->show();
    w.VScroll1->setGeometry(120, 0, 16, 400);
    // Qt keeps no maximum below the minimum; a short list simply does not scroll.
    w.VScroll1->setRange(0, std::max(0, SheetListScrollMaximum(count)));
    w.VScroll1->setSingleStep(20);
    w.VScroll1->setPageStep(kListEntryHeight);
    w.VScroll1->setValue(0);
    w.VScroll1->show();
    w.VScroll1->raise();
    DrawSheetListCaptions(list, main.Pattern);
}

void ShowOnCanvas(frmConter &w, const QImage &picture)
{
    Surface &canvas = w.Picture1->surface();
    // Set as the background, the picture is what clear() leaves showing. ShowCleanPattern has to
    // drop it again before it paints the master.
    canvas.setBackgroundPicture(picture);
    canvas.clear();
    w.Picture1->refreshNow();
}

void ShowCleanPattern(MapMain &main)
{
    frmConter &w = *main.conter;
    Surface &canvas = w.Picture1->surface();
    canvas.clearBackgroundPicture();
    canvas.clear();
    canvas.paint(FixedPatternMaster(main), 0, 0);
    w.Picture1->refreshNow();
}

void HideSheetList(frmConter &w)
{
    w.Picture6->hide();
    w.Picture7->hide();
    w.VScroll1->hide();
}

// The stored picture of list entry e, or nothing after telling the user which file is wrong.
std::optional<QImage> StoredEntry(MapMain &main, int e)
{
    // Entry 0 is the expanded pattern file itself, while entry 3 is the bitmap of card 3 in the
    // pieces folder that belongs to it.
    const QString &kpx = main.ExpandedFile;
    const QString path =
        e == 0 ? kpx
               : CardBitmapPathIn(PatternPiecesFolder(main.AppFolder, kpx, PatternKind::Expanded),
                                  PatternBase(kpx, PatternKind::Expanded), e);
    BitmapRead read = ReadBitmap(path, QStringLiteral("型紙の画像"));
    if (!read.ok()) {
        main.dialogs.Message(read.error, MsgButtons::Ok, MsgIcon::Warning);
        return std::nullopt;
    }
    return read.image;
}

} // namespace

// Asks for the path and whether to print along the way, then draws, shows, lists, stages and
// perhaps prints one card after another. The files move into place only after the last card and
// the end of the print job.
void ExpandPattern(MapMain &main)
{
    const QString kpx = AskPatternPath(main, PatternKind::Expanded);
    if (kpx.isEmpty()) return;
    const MsgAnswer answer = main.dialogs.Message(QStringLiteral("時間が掛かります。\r\r"
                                                                 "展開しながら BMPﾌｧｲﾙ と kpxﾃﾞｰﾀﾌｧｲﾙを作りますので\r"
                                                                 "後ほど色別一括もしくは選択印刷可能です。\r\r"
                                                                 "いま展開しながら同時印刷もしますか？"),
                                                  MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel) return;
    std::unique_ptr<CardPrintJob> job;
    if (answer == MsgAnswer::Yes) {
        // The printer is chosen before anything is staged, so Cancel here ends the command with
        // nothing to undo. Whether the printer really started is tested at each card.
        job = std::make_unique<CardPrintJob>(main);
        if (!job->chosen()) return;
    }
    frmConter &w = *main.conter;
    const PatternRecord &p = main.Pattern;
    // Every file of the expansion is written beside its place and moved there only at the end, so a
    // failure on the way leaves no pattern that could never be loaded.
    StagedFiles files;
    SetPointer(Pointer::Hourglass);
    QString error = StagePatternFiles(files, main.AppFolder, kpx, PatternKind::Expanded, FixedPatternPicture(main), p);
    if (error.isEmpty())
        error = StageRangeElevations(files, main.AppFolder, kpx, PatternKind::Expanded, main.PatternElevations);
    SetPointer(Pointer::Normal);
    if (!error.isEmpty()) {
        main.dialogs.Message(error, MsgButtons::Ok, MsgIcon::Warning);
        // The list is not up yet, so there is nothing on screen to put back as abandon does.
        return;
    }
    // Half way, the list goes with the files it would show.
    const auto abandon = [&main, &w, &files](const QString &message) {
        // Also clears ExpandedFile, so that no path to a discarded expansion is kept, and moves
        // the canvas back to x = 140 from the 100 that SetUpSheetList gave it.
        files.Discard();
        main.dialogs.Message(message, MsgButtons::Ok, MsgIcon::Warning);
        HideSheetList(w);
        main.ExpandedFile.clear();
        w.Picture1->moveTo(140, w.Picture1->top());
        ShowCleanPattern(main);
    };
    const QImage master = FixedPatternMaster(main);
    const int count = CardCount(p);
    const QString base = PatternBase(kpx, PatternKind::Expanded);
    SetUpSheetList(main);
    Surface &list = w.Picture7->surface();
    DrawSheetThumbnail(list, 0, master);
    Surface &canvas = w.Picture1->surface();
    canvas.clearBackgroundPicture();
    int top = -1;
    for (int k = 1; k <= count; ++k) {
        // Set anew for each card, so AfterKeepOnlyColour runs after the loop with the last card's
        // colour in it.
        main.KeepColour = CardLevel(p, k).colour;
        // Cut from the untouched master each time, so what was painted on the canvas for one card
        // cannot leak into the next.
        const QImage card = CardImage(master, p, k);
        // Has to come before Print below, which copies the canvas.
        canvas.paint(card, 0, 0);
        w.Picture1->refreshNow();
        DrawSheetThumbnail(list, k, card);
        if (error = StageCardBitmap(files, main.AppFolder, base, k, card); !error.isEmpty()) return abandon(error);
        top = SheetListTopAfter(top, count);
        SetListTop(w, top);
        if (job) {
            if (!job->active()) return abandon(kPrintFailed);
            job->Print(SheetCaption(k, count), LevelCaption(CardLevel(p, k).elevation));
        }
        PumpEvents();
    }
    // Comes before Commit, so a job that fails to close discards the staged files too.
    if (job && !job->End()) return abandon(kPrintFailed);
    if (error = files.Commit(); !error.isEmpty()) return abandon(error);
    // The expansion is already in place, so an error here is only reported and the command carries
    // on.
    if (error = ForgetStaleElevations(main, kpx, PatternKind::Expanded); !error.isEmpty())
        main.dialogs.Message(error, MsgButtons::Ok, MsgIcon::Warning);
    // Set only once the files are committed, because StoredEntry reads from this path.
    main.ExpandedFile = kpx;
    ShowCleanPattern(main);
    AfterKeepOnlyColour(main);
    SetListTop(w, 0);
    w.VScroll1->setValue(0);
    main.PatternOnCanvas = true;
}

// Needs main.Pattern loaded first, since the list's height and captions come from it. cards[0] is
// card 1 and goes to entry 1, below the master at entry 0.
void BuildSheetList(MapMain &main, const QImage &master, const std::vector<QImage> &cards)
{
    frmConter &w = *main.conter;
    SetUpSheetList(main);
    Surface &list = w.Picture7->surface();
    DrawSheetThumbnail(list, 0, master);
    for (size_t k = 1; k <= cards.size(); ++k) {
        DrawSheetThumbnail(list, static_cast<int>(k), cards[k - 1]);
        w.Picture7->refreshNow();
    }
    SetListTop(w, 0);
}

void VScroll1_Change(MapMain &main, int value)
{
    // A scroll value of 50 puts the top of the list 50 pixels above the frame.
    SetListTop(*main.conter, -value);
}

// "No" shows the pressed entry, "Yes" on a card shows and prints it, and "Yes" on entry 0 prints
// every card. The question comes first, so a press outside the entries is dropped only after the
// answer.
void Picture7_MouseDown(MapMain &main, int y)
{
    frmConter &w = *main.conter;
    const PatternRecord &p = main.Pattern;
    const int count = CardCount(p);
    w.Picture1->surface().setBackgroundColour(kBlack);
    const MsgAnswer answer = main.dialogs.Message(
        QStringLiteral("印刷もします→「はい」\r\r見てみるだけ→「いいえ」\r"), MsgButtons::YesNo);
    const int e = SheetListEntryAt(y);
    if (e < 0 || e > count) return;
    if (answer != MsgAnswer::Yes || e > 0) {
        const std::optional<QImage> picture = StoredEntry(main, e);
        if (!picture) return;
        ShowOnCanvas(w, *picture);
        if (answer != MsgAnswer::Yes) return;
        CardPrintJob job(main);
        if (!job.Ready()) return;
        // e is at least 1 here: entry 0 gets into this branch only with an answer other than
        // "Yes", and that returned above.
        job.Print(SheetCaption(e, count), LevelCaption(CardLevel(p, e).elevation));
        if (!job.End()) main.dialogs.Message(kPrintFailed, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Every card, each read back from its stored bitmap, into one job of one page per card.
    std::vector<QImage> stored;
    // All are read before the printer is asked for, so one unreadable bitmap stops the run before
    // a page is printed.
    for (int k = 1; k <= count; ++k) {
        std::optional<QImage> picture = StoredEntry(main, k);
        if (!picture) return;
        stored.push_back(*picture);
    }
    CardPrintJob job(main);
    if (!job.Ready()) return;
    for (int k = 1; k <= count; ++k) {
        // Each card goes on the canvas just before its page, as Print takes its picture from
        // there.
        ShowOnCanvas(w, stored[static_cast<size_t>(k - 1)]);
        job.Print(SheetCaption(k, count), LevelCaption(CardLevel(p, k).elevation));
        PumpEvents();
    }
    if (!job.End()) main.dialogs.Message(kPrintFailed, MsgButtons::Ok, MsgIcon::Warning);
}

} // namespace kelvara
