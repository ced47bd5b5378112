/*
 * Holds the sheet list as three parallel text lists and moves it between memory and the
 * comma-separated file. Loading takes fields three at a time through FieldReader and gives either
 * a full catalogue or an empty one with an error. Look-ups scan from the first row and return row
 * numbers, so one number indexes all three lists. Typed text goes through ever looser tests until
 * one row is settled. Saving builds the whole text in memory and checks it before the file is
 * replaced.
 */
#include "catalogue/sheet_catalog.h"

#include "common/field_reader.h"
#include "common/message_language.h"
#include "common/text_file.h"

namespace kelvara {

int SheetCatalog::FindName(const QString &name) const
{
    return static_cast<int>(names.indexOf(name));
}

int SheetCatalog::FindCode(const QString &code) const
{
    // Only the wanted code is trimmed once; each stored code is trimmed in the loop, because the
    // lists keep fields exactly as read.
    const QString wanted = code.trimmed();
    for (qsizetype row = 0; row < codes.size(); ++row) {
        if (codes[row].trimmed() == wanted) return static_cast<int>(row);
    }
    return -1;
}

QList<int> SheetCatalog::RowsContaining(const QString &text) const
{
    QList<int> found;
    for (qsizetype row = 0; row < names.size(); ++row) {
        if (names[row].contains(text)) found.append(static_cast<int>(row));
    }
    return found;
}

namespace {
// Full-width letters and digits, and half-width kana, compare as their ordinary forms.
QString SearchForm(const QString &text)
{
    // NFKC folds the width variants, so "５３３８" becomes "5338". It also turns a full-width blank
    // into an ordinary one, which is why trimming comes last.
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}
} // namespace

QList<int> SheetCatalog::RowsMatching(const QString &text) const
{
    const QString wanted = SearchForm(text);
    QList<int> rows;
    // Every name contains the empty text, so without this return a blank entry would list the
    // whole catalogue.
    if (wanted.isEmpty()) return rows;
    for (qsizetype row = 0; row < names.size(); ++row) {
        // The loop counts names, so the bound on codes keeps a shorter code list from being read
        // past its end. Codes are only trimmed here, while the wanted text is already in ordinary
        // width.
        if (SearchForm(names[row]).contains(wanted) || (row < codes.size() && codes[row].trimmed().startsWith(wanted)))
            rows.append(static_cast<int>(row));
    }
    return rows;
}

int SheetCatalog::FindTyped(const QString &text) const
{
    // The exact name goes first and uses the raw text, so a sheet whose name is also part of
    // longer names can still be chosen.
    if (const int row = FindName(text); row >= 0) return row;
    // The emptiness test matters because FindCode would match a blank entry to a row whose code is
    // blank.
    if (const int row = FindCode(SearchForm(text)); row >= 0 && !SearchForm(text).isEmpty()) return row;
    const QList<int> rows = RowsMatching(text);
    return rows.size() == 1 ? rows.front() : -1;
}

QString ShortFileText(int wanted, int found)
{
    return Say(QStringLiteral("ファイルの終わりを超えて読み込もうとしました（%1 件のうち %2 件しかありません）。"),
            QStringLiteral("It ends too soon (%2 of %1 entries)."))
        .arg(wanted)
        .arg(found);
}

QString QuoteInFieldText()
{
    return Say(QStringLiteral("二重引用符 (\") を含む項目は読み戻せないので書き込みませんでした。"),
            QStringLiteral("An entry holds a double quote (\"), which cannot be read back, so nothing was written."));
}

CatalogLoad LoadCatalog(const QString &path)
{
    const TextFileRead file = ReadSjisFile(path);
    if (!file.ok()) return {SheetCatalog(), file.error};
    FieldReader reader(file.text);
    SheetCatalog catalog;
    catalog.codes.reserve(kCatalogRows);
    catalog.names.reserve(kCatalogRows);
    catalog.owned.reserve(kCatalogRows);
    for (int row = 0; row < kCatalogRows; ++row) {
        const QStringList fields = reader.Take(3);
        // The row index equals the number of complete records so far: a text ending inside the
        // third record reports 2. The partly filled catalogue is dropped, so a caller never gets
        // lists of unequal length.
        if (fields.size() < 3) return {SheetCatalog(), FileErrorText(path, ShortFileText(kCatalogRows, row))};
        catalog.codes.append(fields[0]);
        catalog.names.append(fields[1]);
        catalog.owned.append(fields[2]);
    }
    return {catalog, QString()};
}

QString CatalogSaveProblem(const SheetCatalog &catalog, const QString &path)
{
    // The count comes from codes alone, so names and owned must be at least as long. The search
    // stops at the first offending field, and rows are numbered from 1 in the message.
    for (qsizetype row = 0; row < catalog.codes.size(); ++row) {
        for (const QString *field : {&catalog.codes[row], &catalog.names[row], &catalog.owned[row]})
            if (field->contains(u'"'))
                return FileErrorText(path, Say(QStringLiteral("%1 行目: %2\nこの目録は終了時に保存されません。"),
            QStringLiteral("Line %1: %2\nThis catalogue is not saved when the program ends.")).arg(row + 1).arg(QuoteInFieldText()));
    }
    return QString();
}

QString SaveCatalog(const SheetCatalog &catalog, const QString &path)
{
    // A catalogue of any other size could not be read back at the next start.
    if (catalog.codes.size() != kCatalogRows || catalog.names.size() != kCatalogRows
        || catalog.owned.size() != kCatalogRows) {
        return FileErrorText(path, Say(QStringLiteral("目録が %1 件ではないので書き込みませんでした。"),
            QStringLiteral("The catalogue does not hold %1 entries, so it was not written.")).arg(kCatalogRows));
    }
    RecordWriter writer;
    for (qsizetype row = 0; row < kCatalogRows; ++row) {
        writer.Text(catalog.codes[row]).Text(catalog.names[row]).Text(catalog.owned[row]).EndRecord();
    }
    // The writer notes a double quote but still emits the field, so this test has to stand before
    // the write; the existing file then stays as it was.
    if (writer.HasUnreadableText()) return FileErrorText(path, QuoteInFieldText());
    return WriteSjisFileAtomically(path, writer.Result());
}

} // namespace kelvara
