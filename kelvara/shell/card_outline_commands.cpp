/*
 * Handles the commands that carry the pattern over to real board: writing cut lines to files,
 * showing the cut pieces stacked, and working out a contour interval from the board's thickness.
 * The first two need the cards to exist and start from the same master picture and elevations.
 * They also share the choices kept under AppFolder, which the export saves and the stack view
 * loads. The calculator works without a pattern and passes its result to the search window.
 */
#include "shell/card_outline_commands.h"

#include "pattern/card_cuts.h"
#include "pattern/pattern_files.h"
#include "pattern/sheets.h"
#include "shell/frm_conter.h"
#include "shell/frm_cut_lines.h"
#include "shell/frm_stack.h"
#include "shell/frm_thickness.h"
#include "shell/frm_rinsetu.h"
#include "pattern/level_list.h"
#include "canvas/sheet_painter.h"
#include "catalogue/sheet_code.h"
#include "pattern/range_frame.h"
#include "shell/map_main.h"
#include "shell/pattern_commands.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/picture_box.h"

#include <QDir>
#include <QStandardPaths>

namespace kelvara {

namespace {
const QString kTitle = QStringLiteral("切り抜き線の書き出し");
}

// The card list serves as the sign that cards exist. isHidden() tells only whether the list itself
// was hidden, so a main window that is not on screen does not change the answer.
bool CardOutlinesAvailable(const MapMain &main)
{
    return main.conter != nullptr && main.PatternFixed && main.Pattern.levelCount() > 0 &&
           !main.conter->Picture7->isHidden();
}

void mnuCutLines_Click(MapMain &main)
{
    if (!CardOutlinesAvailable(main)) return;
    const QImage master = FixedPatternMaster(main);
    CutChoices chosen;
    {
        // The block destroys the dialog before the folder is asked for; only its choices are
        // carried out.
        frmCutLines dialog(main.AppFolder, main.PatternElevations, master, main.Pattern, main.conter);
        if (dialog.exec() != QDialog::Accepted) return;
        chosen = dialog.choices();
    }
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    const QString folder = main.dialogs.ChooseFolder(
        kTitle, CutFilesStartFolder(chosen, main.ExpandedFile, main.AppFolder, documents));
    if (folder.isEmpty()) return;
    // Remembered as a convenience, like the other choices; a failure to keep it stops nothing.
    chosen.folder = folder;
    SaveCutChoices(main.AppFolder, chosen);
    // A copy, so the DXF folder and the board set below count for this run and do not get into the
    // choices just saved.
    CardCutOptions options = chosen.options;
    if (chosen.dxf) options.dxfFolder = folder;
    if (chosen.boards) options.board = chosen.board;
    SetPointer(Pointer::Hourglass);
    const QString name = main.Pattern.name;
    BoardSummary boards;
    CutFilesReport report;
    // The SVG folder is left empty when SVG was not chosen. An empty error means success; the
    // board and file counts for the closing message come back through the last two pointers.
    const QString error = WriteCardCuts(options, main.PatternElevations, master, main.Pattern,
                                        chosen.svg ? folder : QString(), name, nullptr, &boards, &report);
    SetPointer(Pointer::Normal);
    if (!error.isEmpty()) {
        main.dialogs.Message(error, MsgButtons::Ok, MsgIcon::Warning, kTitle);
        return;
    }
    QStringList files;
    if (chosen.svg) files << QStringLiteral("%1_1.svg … と %1_cut.pdf").arg(name);
    if (chosen.dxf) files << QStringLiteral("%1_1.dxf …").arg(name);
    // No board line appears when nothing was laid out on boards. fill is a fraction, so 0.874 is
    // shown as 87.4.
    if (boards.boards > 0)
        files << QStringLiteral("板 %1 枚 %2_board1 … %2_board%1（面積の %3% を使用）")
                     .arg(boards.boards)
                     .arg(name)
                     .arg(boards.fill * 100, 0, 'f', 1);
    const QString removed = report.removedEarlier > 0
                                ? QStringLiteral("\n前に書き出した %1 の残りのファイル %2 個を削除しました。").arg(name).arg(report.removedEarlier)
                                : QString();
    // The last four texts go in with a single arg() call, so a percent sign in the folder or a
    // file name is not taken for a place marker.
    QString text = QStringLiteral("%1 枚のカードの切り抜き線（赤: 切断、青: 次のカードの位置、黒: 部品番号）を書き出しました。\n%2。\n%3\n%4%5")
                       .arg(CardCount(main.Pattern))
                       .arg(CutLinesSourceText(options.smooth, main.PatternElevations.has_value()),
                            QDir::toNativeSeparators(folder), files.join(QStringLiteral("、")), removed);
    for (const QString &line : ShortfallLines(report.shortfall, true)) text += QLatin1Char('\n') + line;
    main.dialogs.Message(text,
                         MsgButtons::Ok, MsgIcon::Information, kTitle);
}

void mnuStack_Click(MapMain &main)
{
    if (!CardOutlinesAvailable(main)) return;
    SetPointer(Pointer::Hourglass);
    // Uses the kit options saved by the last export, not a new dialog, and writes no files.
    kit::Kit kit = CardCutKit(main.PatternElevations, FixedPatternMaster(main), main.Pattern,
                              LoadCutChoices(main.AppFolder).options.kit);
    SetPointer(Pointer::Normal);
    if (!kit.error.empty()) {
        main.dialogs.Message(QStringLiteral("切り抜き線を作れませんでした: %1").arg(QString::fromStdString(kit.error)),
                             MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("切り抜き部品を積み重ねて見る"));
        return;
    }
    // The kit is moved into the dialog, so it must not be used after this line; its error was read
    // above for that reason.
    frmStack dialog(std::move(kit), CardTints(main.Pattern), PatternLayerMm(main.Pattern, main.PatternTrueScale), main.conter);
    dialog.exec();
}

void cmdThickness_Click(MapMain &main)
{
    // The scale of the pattern held, else of a sheet frame on the centre sheet, which the next range
    // most likely is; true where the sheets say where they lie.
    const FrameSize sheet = RangeFrameSize(kLandscapeSheet, 0);
    int32_t scale = ScaleDenominatorFor(sheet.width, sheet.height, 1);
    // 0 stands for an unknown true scale, and it stays so when no pattern is held and no latitude
    // is found for the centre sheet.
    double trueScale = 0;
    if (main.PatternFixed && main.Pattern.scaleDenominator > 0) {
        // A held pattern wins over the sheet frame, and both scales are taken from it together so
        // that they describe the same thing.
        scale = main.Pattern.scaleDenominator;
        trueScale = main.PatternTrueScale;
    } else if (const auto latitude = RangeLatitude(main.CentreCode, kCentre,
                                                   QRect(CellOrigin(kCentre), QSize(kCellWidth, kCellHeight)))) {
        trueScale = TrueScaleDenominator(sheet.width, sheet.height, 1, *latitude);
    }
    frmThickness dialog(scale, trueScale, main.conter);
    // Without a search window there is nowhere to put the interval, so an accepted dialog then
    // ends without a message.
    if (dialog.exec() != QDialog::Accepted || main.rinsetu == nullptr) return;
    const int32_t interval = dialog.interval();
    main.rinsetu->SetTypedInterval(interval);
    main.dialogs.Message(QStringLiteral("等高間隔を %1 m にしました。\n地図を開き直すと、この間隔で描かれます。").arg(interval),
                         MsgButtons::Ok, MsgIcon::Information, QStringLiteral("板厚から等高間隔"));
}

} // namespace kelvara
