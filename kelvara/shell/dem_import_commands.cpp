/*
 * Turns chosen elevation files into sheets of the map folder and brings the catalogue up to date.
 * DemImport_Click gets the files from a replaceable picker and passes them to
 * ImportDemIntoMapFolder, which refuses a CD-ROM setting, makes sure the folder exists and runs
 * the importer with callbacks for progress and replacement. Afterwards it marks the sheets, saves
 * the catalogue and shows one closing report. Each message box here is shown under a
 * SearchWindowLowered guard.
 */
#include "shell/dem_import_commands.h"

#include "catalogue/sheet_catalog.h"
#include "dem/dem_import.h"
#include "shell/frm_rinsetu.h"
#include "shell/map_main.h"
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QWidget>

namespace kelvara {

namespace {

const QString kTitle = QStringLiteral("基盤地図DEMの取り込み");

QStringList PickWithQt(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileNames(parent, kTitle, folder,
                                         QStringLiteral("基盤地図情報 数値標高モデル (*.xml *.zip);;すべてのファイル (*)"));
}

// The search window stays above the others, which would hide the boxes of this command behind it:
// while one is up, the window is an ordinary one.
class SearchWindowLowered {
public:
    // Remembers whether the window was really on top, so the destructor does not raise one that
    // was ordinary before or was never there.
    explicit SearchWindowLowered(MapMain &main)
        : main_(main), lowered_(main.searchWindow != nullptr &&
                                main.searchWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    {
        if (lowered_) main_.SetWindowTopmost(main_.searchWindow, 0);
    }
    ~SearchWindowLowered()
    {
        if (lowered_) main_.SetWindowTopmost(main_.searchWindow, 1);
    }

private:
    MapMain &main_;
    bool lowered_;
};

DemFilePicker &Picker()
{
    // Made on first use and returned by reference, so that SetDemFilePicker can replace it in
    // place.
    static DemFilePicker picker = PickWithQt;
    return picker;
}

} // namespace

// An empty function brings back the Qt dialog; calling an empty std::function would throw.
void SetDemFilePicker(DemFilePicker picker) { Picker() = picker ? std::move(picker) : DemFilePicker(PickWithQt); }

void DemImport_Click(MapMain &main)
{
    const QStringList files = Picker()(main.searchWindow, QDir::homePath());
    if (files.isEmpty()) return;
    ImportDemIntoMapFolder(main, files);
}

void ImportDemIntoMapFolder(MapMain &main, const QStringList &files)
{
    if (main.Settings.ReadFromCdRom != 0) {
        const SearchWindowLowered lowered(main);
        main.dialogs.Message(QStringLiteral("地図フォルダがCD-ROMになっているので取り込めません。\n設定で地図フォルダを選んでください。"),
                             MsgButtons::Ok, MsgIcon::Warning, kTitle);
        return;
    }
    // A relative map folder is taken from AppFolder; an absolute one is used as it stands.
    const QString folder = QDir(main.AppFolder).absoluteFilePath(main.Settings.MapFolder);
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        const SearchWindowLowered lowered(main);
        main.dialogs.Message(QStringLiteral("地図フォルダ「%1」を作れません。").arg(QDir::toNativeSeparators(folder)),
                             MsgButtons::Ok, MsgIcon::Warning, kTitle);
        return;
    }

    QProgressDialog progress(QStringLiteral("基盤地図DEMを取り込んでいます…"), QStringLiteral("キャンセル"), 0, 1000,
                             main.searchWindow);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With auto close and auto reset left on, reaching 1000 would hide the dialog while the
    // importer may still be at work.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    ImportOptions options;
    options.mapFolder = folder;
    options.catalog = &main.Catalog;
    // A fraction of 0.25 becomes 250 of 1000. Handling events here lets a click on キャンセル arrive
    // during the import, and the false result then passes it on to the importer.
    options.progress = [&progress](double fraction) {
        progress.setValue(static_cast<int>(fraction * 1000.0));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    options.confirmReplace = [&main](const QStringList &codes) {
        const SearchWindowLowered lowered(main);
        return main.dialogs.Message(QStringLiteral("次の図葉のファイルは地図フォルダに既にあります。置き換えますか？\n%1")
                                        .arg(codes.join(QStringLiteral(", "))),
                                    MsgButtons::YesNo, MsgIcon::Question, kTitle) == MsgAnswer::Yes;
    };
    const ImportReport report = ImportDemFiles(files, options);
    progress.close();

    QString text = ImportReportText(report);
    const QStringList missing = MarkSheetsOwned(main.Catalog, report.sheets);
    if (!missing.isEmpty()) {
        text += QStringLiteral("\n目録にない図葉（名前では検索できません）: %1").arg(missing.join(QStringLiteral(", ")));
    }
    // The catalogue has changed only if some written sheet is listed in it: with 5 sheets and 5
    // unlisted nothing is saved, with 2 unlisted it is.
    if (report.sheets.size() > missing.size()) {
        const QString error = SaveCatalog(main.Catalog, main.AppFolder + kCatalogFileName);
        if (!error.isEmpty()) text += QStringLiteral("\n") + error;
        if (main.rinsetu != nullptr && !main.CentreCode.isEmpty()) main.rinsetu->ComputeNeighbours();
    }
    // A cancelled import, an unreadable file or a sheet that already existed turns the closing
    // report into a warning.
    const bool clean = !report.cancelled && report.failures.isEmpty() && report.existing.isEmpty();
    const SearchWindowLowered lowered(main);
    main.dialogs.Message(text, MsgButtons::Ok, clean ? MsgIcon::Information : MsgIcon::Warning, kTitle);
}

} // namespace kelvara
