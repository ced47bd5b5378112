#pragma once
// Importing the survey agency's GML elevation files (*.xml, or *.zip holding them) as 50 m sheets
// in the map folder. Every file is read on its own: one that cannot be read is reported and the
// others still count. Sheets are written only after all files are read, each whole or not at all.

#include "catalogue/sheet_catalog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvara {

struct ImportedSheet {
    QString code;
    QString path;
    int cellsWithData = 0; // of 40,000
    qint64 points = 0;     // source points with an elevation that went into it
    int files = 0;         // GML files that fed it
    bool replaced = false; // a file of that name was there before
};

struct ImportFailure {
    QString name;   // file, archive member, or sheet code
    QString reason;
};

struct ImportOptions {
    QString mapFolder;
    bool replaceExisting = false;
    const SheetCatalog *catalog = nullptr; // for the sheet names; may be null
    // Asked once, after reading, with the sheets whose files exist; true replaces them.
    std::function<bool(const QStringList &codes)> confirmReplace;
    // Called with the share of the work done; false cancels (nothing is written then).
    std::function<bool(double fraction)> progress;
};

struct ImportReport {
    QList<ImportedSheet> sheets;
    QList<ImportFailure> failures;
    QStringList existing; // sheets not written because their file exists and replacing was not asked
    bool cancelled = false;
};

ImportReport ImportDemFiles(const QStringList &files, const ImportOptions &options);

// The file name of a sheet in the map folder.
QString SheetFileName(const QString &code);

// Sets the owned flag of each imported sheet; returns the codes the catalogue does not hold.
QStringList MarkSheetsOwned(SheetCatalog &catalog, const QList<ImportedSheet> &sheets);

// The report as lines for a message box or a terminal.
QString ImportReportText(const ImportReport &report);

} // namespace kelvara
