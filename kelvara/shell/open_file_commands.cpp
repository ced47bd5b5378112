#include "shell/open_file_commands.h"

#include "catalogue/interval_text.h"
#include "shell/frm_conter.h"
#include "shell/frm_rinsetu.h"
#include "shell/map_main.h"
#include "shell/mosaic.h"
#include "shell/pattern_file_commands.h"
#include "ui/dialogs.h"

#include <QComboBox>
#include <QFileInfo>

namespace kelvara {

namespace {

// The sheets' own grid step; a sheet opened from outside needs some interval to be drawn at all.
constexpr int kOutsideSheetIntervalEntry = 2;

void LeaveTitle(MapMain &main)
{
    frmConter &w = *main.conter;
    if (!w.Picture4->isHidden()) {
        w.Timer1->stop();
        w.LeaveTitleScreen();
    }
    w.show();
    w.raise();
    w.activateWindow();
}

void OpenOutsidePattern(MapMain &main, PatternKind kind, const QString &path)
{
    LeaveTitle(main);
    // A pattern that cannot be read leaves the search, if it was open, as it was.
    if (!LoadPatternPath(main, kind, path)) return;
    if (main.searchWindow != nullptr) main.searchWindow->hide();
    // Whatever the window was doing, the pattern gets the menus 型紙ロード gives it from a full bar,
    // so that 隣接図検索 leads back and 終了 ends.
    main.EnableMainMenus();
    main.conter->cmdRinsetu->setEnabled(true);
    if (kind == PatternKind::Master)
        PatternMasterLoaded(main);
    else
        ExpandedPatternLoaded(main);
}

// The nine cells around the sheet's own code, wherever the grid was before; a file not named by a
// code has no neighbours, only itself.
void CentreOnSheetFile(MapMain &main, const QString &path)
{
    const QString code = CodeOfFileName(QFileInfo(path).fileName());
    const bool named = IsSixDigits(code);
    main.CentreCode = named ? code : QString();
    main.MarkedCells.clear();
    main.OutsideSheetFolder = QFileInfo(path).absolutePath();
    if (main.rinsetu != nullptr)
        main.rinsetu->ComputeNeighbours();
    else
        main.Neighbourhood = ComputeNeighbours(main.Catalog, main.CentreCode);
    frmConter &w = *main.conter;
    for (int i = 0; i < kCellCount; ++i) {
        if (main.rinsetu == nullptr) {
            w.Label14[i]->setText(main.Neighbourhood.names[i]);
            w.Label14[i]->tag = main.Neighbourhood.Tag(i);
        }
        if (named) continue;
        const QString text = i == kCentre ? QFileInfo(path).completeBaseName() : kNoSheetName;
        w.Label14[i]->setText(text);
        w.Label14[i]->tag.clear();
        if (main.rinsetu != nullptr) {
            main.rinsetu->Label3[i]->setText(text);
            main.rinsetu->Label3[i]->tag.clear();
        }
    }
}

void OpenOutsideSheet(MapMain &main, const QString &path)
{
    // What is on the canvas goes only when the user says so, as 隣接図検索 asks.
    const bool pattern = main.PatternFixed;
    if (pattern || main.SheetsDrawn > 0) {
        const QString what = pattern ? QStringLiteral("型紙「%1」").arg(main.Pattern.name) : QStringLiteral("いまの地図");
        const QString text = QStringLiteral("%1を消して、%2 を開きますか？").arg(what, QFileInfo(path).fileName());
        if (main.dialogs.Message(text, MsgButtons::YesNo, MsgIcon::Question, kWipeTitle) != MsgAnswer::Yes) return;
    }
    LeaveTitle(main);
    // A loaded pattern goes as 隣接図検索 lets it go; one fixed here goes with its mosaic.
    if (main.PatternOnCanvas && main.PatternFixed)
        StartSearch(main);
    else if (pattern || main.SheetsDrawn > 0)
        WipeCanvas(main);
    CentreOnSheetFile(main, path);
    if (main.rinsetu != nullptr && main.rinsetu->Combo1->currentIndex() == kNoIntervalEntry)
        main.rinsetu->Combo1->setCurrentIndex(kOutsideSheetIntervalEntry);
    OpenSheetOnEmptyMosaic(main, kCentre, path);
}

} // namespace

OutsideFileKind KindOfOutsideFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("kpm")) return OutsideFileKind::PatternMaster;
    if (suffix == QLatin1String("kpx")) return OutsideFileKind::ExpandedPattern;
    if (suffix == QLatin1String("mem")) return OutsideFileKind::Sheet;
    return OutsideFileKind::None;
}

void OpenOutsideFile(MapMain &main, const QString &path)
{
    if (main.conter == nullptr || main.LoadBusy || main.ReadingActive) return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    switch (KindOfOutsideFile(path)) {
    case OutsideFileKind::None: return;
    case OutsideFileKind::PatternMaster: OpenOutsidePattern(main, PatternKind::Master, absolute); return;
    case OutsideFileKind::ExpandedPattern: OpenOutsidePattern(main, PatternKind::Expanded, absolute); return;
    case OutsideFileKind::Sheet: OpenOutsideSheet(main, absolute); return;
    }
}

} // namespace kelvara
