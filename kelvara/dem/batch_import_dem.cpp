/*
 * Runs the elevation import from the command line. The arguments are parsed first, then the
 * catalogue and the settings are loaded and the map folder is settled, and only then are the
 * source files read. Sheets written are listed on out, and problems go to err. When the sheets
 * landed in the map folder of the settings, they are marked in the loaded catalogue, which is then
 * saved.
 */
#include "dem/batch_import_dem.h"

#include "common/batch_help.h"
#include "catalogue/folder_settings.h"
#include "catalogue/sheet_catalog.h"
#include "common/message_language.h"
#include "dem/dem_import.h"

#include <QDir>

namespace kelvara {

namespace {
const char *const kUsage = "usage: kelvara import-dem [--map DIR] [--replace] [--app DIR] FILE.xml|FILE.zip ...\n"
                           "  writes one 50 m sheet (CODE.mem) per sheet the files cover into the map folder\n"
                           "  (--map, else the one in kash.csv); sheets written into the map folder of kash.csv are\n"
                           "  marked owned in Myzumei.csv";
}

int RunBatchImportDem(const QStringList &arguments, const QString &appFolder, QTextStream &out, QTextStream &err)
{
    if (IsHelpRequest(arguments)) return PrintUsage(out, kUsage);
    QString map;
    QString app = appFolder;
    bool replace = false;
    QStringList files;
    // An option's value is consumed with ++i, so "--map /m a.xml" leaves only a.xml as a file.
    // When an option is repeated, the last value counts.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--replace")) {
            replace = true;
        } else if ((a == QLatin1String("--map") || a == QLatin1String("--app")) && i + 1 < arguments.size()) {
            (a == QLatin1String("--map") ? map : app) = arguments[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            // --map or --app as the last argument has no value to take and ends up here too.
            err << Say(QStringLiteral("知らないオプションです: %1"), QStringLiteral("unknown option %1")).arg(a) << "\n" << kUsage << "\n";
            return 2;
        } else {
            files << a;
        }
    }
    if (files.isEmpty()) {
        err << kUsage << "\n";
        return 2;
    }
    const QDir appDir(app);
    // Loaded before any import because sheet names come from it and the owned marks go into it; a
    // catalogue that cannot be read ends the run with nothing written.
    CatalogLoad catalog = LoadCatalog(appDir.filePath(kCatalogFileName));
    if (!catalog.ok()) {
        err << catalog.error << "\n";
        return 1;
    }
    // Sheets count as owned only where the program looks for them: in the map folder of the settings.
    const SettingsLoad settings = LoadSettings(appDir.filePath(kSettingsFileName));
    // Settings that fail to load are not an error yet, since --map can do without them.
    // settingsMap then stays empty, as it does when the settings name the disc or a folder that
    // does not exist.
    const bool fromDisc = settings.ok() && settings.settings.ReadFromCdRom != 0;
    const QString settingsMap =
        settings.ok() && !fromDisc ? QDir(appDir.absoluteFilePath(settings.settings.MapFolder)).canonicalPath() : QString();
    if (map.isEmpty()) {
        if (!settings.ok()) {
            err << settings.error << "\n";
            return 1;
        }
        if (fromDisc) {
            err << Say(QStringLiteral("地図フォルダーがディスクに設定されています。--map でフォルダーを指定して下さい"),
                       QStringLiteral("the map folder is set to the disc; name a folder with --map"))
                << "\n";
            return 1;
        }
        // A relative MapFolder is taken from the application folder, not from the current one:
        // with /opt/k and "map" it gives /opt/k/map. A path given with --map is used as typed.
        map = appDir.absoluteFilePath(settings.settings.MapFolder);
    }
    // Checked before the import, so a mistyped folder shows at once and not after all the files
    // have been read.
    if (!QDir(map).exists()) {
        err << Say(QStringLiteral("地図フォルダー %1 がありません"), QStringLiteral("no such map folder: %1")).arg(map) << "\n";
        return 1;
    }

    ImportOptions options;
    options.mapFolder = map;
    // No confirmReplace is supplied here, so --replace alone decides. Without it, sheets already
    // in the folder come back in report.existing and are left alone.
    options.replaceExisting = replace;
    options.catalog = &catalog.catalog;
    const ImportReport report = ImportDemFiles(files, options);
    for (const ImportedSheet &s : report.sheets) {
        out << s.code << '\t' << QDir::toNativeSeparators(s.path) << '\t'
            << Say(QStringLiteral("標高のあるセル %1/40000\t元の点 %2\tファイル %3"), QStringLiteral("%1/40000 cells\t%2 points\t%3 files"))
                   .arg(s.cellsWithData)
                   .arg(s.points)
                   .arg(s.files)
            << (s.replaced ? Say(QStringLiteral("\t置き換え"), QStringLiteral("\treplaced")) : QString()) << "\n";
    }
    for (const QString &code : report.existing) err << code << Say(QStringLiteral(": 図葉のファイルが既にあります。--replace で置き換えます"),
                                                                   QStringLiteral(": the sheet file exists; --replace replaces it"))
                                                            << "\n";
    for (const ImportFailure &f : report.failures) err << f.name << ": " << f.reason << "\n";
    // Canonical paths are compared, so a --map that reaches the same folder through a link or ".."
    // still matches. An empty settingsMap counts as no match.
    const bool intoMapFolder = !settingsMap.isEmpty() && QDir(map).canonicalPath() == settingsMap;
    if (!intoMapFolder) {
        if (!report.sheets.isEmpty())
            err << Say(QStringLiteral("図葉は所有の印を付けていません: %1 は %2 の地図フォルダーではありません"),
                       QStringLiteral("the sheets are not marked owned: %1 is not the map folder of %2"))
                       .arg(map, kSettingsFileName)
                << "\n";
        return report.failures.isEmpty() && report.existing.isEmpty() ? 0 : 1;
    }
    // Changes only the catalogue in memory; a sheet it does not list is still written, and does
    // not affect the exit code.
    const QStringList missing = MarkSheetsOwned(catalog.catalog, report.sheets);
    for (const QString &code : missing) err << code << Say(QStringLiteral(": 目録にないので名前では探せません"), QStringLiteral(": not in the catalogue, so it cannot be searched by name"))
            << "\n";
    // Saved only if at least one sheet was marked: with 3 written and 1 missing it is saved, with
    // 2 written and 2 missing it is left as it was.
    if (!report.sheets.isEmpty() && missing.size() < report.sheets.size()) {
        const QString error = SaveCatalog(catalog.catalog, appDir.filePath(kCatalogFileName));
        if (!error.isEmpty()) {
            err << error << "\n";
            return 1;
        }
    }
    // A sheet skipped because it exists gives 1, just as a failure does.
    return report.failures.isEmpty() && report.existing.isEmpty() ? 0 : 1;
}

} // namespace kelvara
