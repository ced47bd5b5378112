#pragma once
// The sheet catalogue "Myzumei.csv": every 1:25,000 sheet with its code, its name and whether
// the user owns its elevation file. Exactly kCatalogRows rows; look-ups take the first match.

#include <QString>
#include <QStringList>

namespace kelvara {

inline constexpr int kCatalogRows = 4663;

inline const QString kCatalogFileName = QStringLiteral("Myzumei.csv");
inline const QString kOwnedFlag = QStringLiteral("いる");
inline const QString kNotOwnedFlag = QStringLiteral("ない");

// Any flag other than "いる" counts as not owned.
inline bool IsOwned(const QString &flag) { return flag == kOwnedFlag; }

// Codes compare with surrounding blanks removed.
inline bool SameCode(const QString &a, const QString &b) { return a.trimmed() == b.trimmed(); }

struct SheetCatalog {
    // Parallel, kCatalogRows entries each, in file order.
    QStringList codes;
    QStringList names;
    QStringList owned;

    // Row of the first exact name match (no blanks removed), or -1.
    int FindName(const QString &name) const;
    // Row of the first code match (blanks around either code ignored), or -1.
    int FindCode(const QString &code) const;
    // Rows whose name contains the text anywhere, in catalogue order; an empty text matches all.
    QList<int> RowsContaining(const QString &text) const;
    // Rows whose name contains the text anywhere or whose code begins with it, in catalogue order.
    // Letters and digits compare in either width (５３３８ finds 5338...); a blank text matches none.
    QList<int> RowsMatching(const QString &text) const;
    // The row a typed text names: an exact name, else an exact code, else the only row matching it;
    // -1 when none or several.
    int FindTyped(const QString &text) const;
};

struct CatalogLoad {
    SheetCatalog catalog;
    QString error; // path and the reason; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads the first kCatalogRows records of three fields; later records are ignored. A missing,
// unreadable or undecodable file, or one with fewer records, is an error.
CatalogLoad LoadCatalog(const QString &path);

// Why the catalogue could not be written back (a field holding a double quote), naming the row;
// empty text when it can.
QString CatalogSaveProblem(const SheetCatalog &catalog, const QString &path);

// Replaces the file atomically with the rows, each field quoted, CR LF. A catalogue that does not
// hold exactly kCatalogRows rows is refused. Returns the error, empty on success.
QString SaveCatalog(const SheetCatalog &catalog, const QString &path);

// The text of a file that ends before all its records were read.
QString ShortFileText(int wanted, int found);

// Why a record with a double quote inside a field is not written: it could not be read back.
QString QuoteInFieldText();

} // namespace kelvara
