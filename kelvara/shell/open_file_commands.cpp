#include "shell/open_file_commands.h"

#include "catalogue/interval_text.h"
#include "shell/frm_conter.h"
#include "shell/frm_rinsetu.h"
#include "shell/map_main.h"
#include "shell/mosaic.h"
#include "shell/pattern_file_commands.h"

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
    case OutsideFileKind::PatternMaster:
        LeaveTitle(main);
        if (main.searchWindow != nullptr) main.searchWindow->hide();
        if (LoadPatternPath(main, PatternKind::Master, absolute)) PatternMasterLoaded(main);
        return;
    case OutsideFileKind::ExpandedPattern:
        LeaveTitle(main);
        if (main.searchWindow != nullptr) main.searchWindow->hide();
        if (LoadPatternPath(main, PatternKind::Expanded, absolute)) ExpandedPatternLoaded(main);
        return;
    case OutsideFileKind::Sheet:
        LeaveTitle(main);
        // A pattern on the canvas gives way to an empty mosaic, as 隣接図検索 clears it; a mosaic
        // takes the sheet as its centre cell.
        if (main.PatternOnCanvas && main.PatternFixed) StartSearch(main);
        if (main.rinsetu != nullptr && main.rinsetu->Combo1->currentIndex() == kNoIntervalEntry)
            main.rinsetu->Combo1->setCurrentIndex(kOutsideSheetIntervalEntry);
        OpenSheetOnEmptyMosaic(main, 0, absolute);
        return;
    }
}

} // namespace kelvara
