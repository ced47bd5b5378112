/*
 * Checks the sheet catalogue from file to screen: Shift-JIS records are loaded into parallel lists
 * of codes, names and owned flags, searched, and saved again. The neighbourhood tests take a
 * loaded catalogue, look up the nine sheets around a centre code, and check the cell colours and
 * the shift of tiles when the centre moves. Most file tests change the sample text, write it to a
 * temporary file and load that. Searches return a row number, or -1 for no row.
 */
#include "catalogue/neighbourhood.h"
#include "catalogue/sheet_catalog.h"
#include "catalogue_files.h"
#include "common/sjis_codec.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using namespace kelvara;
using namespace kelvara::files;

namespace sheet_catalog_test {
namespace {

// The sample catalogue as text: 4663 quoted records, sorted by code, 富士山 at 533805.
QString SampleCatalogText()
{
    return DecodeSjis(FileBytes(SamplePath(kCatalogFileName))).text;
}

QByteArray Sjis(const QString &text)
{
    return EncodeSjis(text).bytes;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty temporary folder
// and cannot see files from another.
class CatalogFile : public ::testing::Test {
protected:
    // Overwrites the same file on each call and returns its path, so the call can stand inside
    // LoadCatalog.
    QString Put(const QString &text)
    {
        EXPECT_TRUE(PutFileBytes(path_, Sjis(text)));
        return path_;
    }
    // Members are initialised in the order they are declared, and path_ is built from dir_, so
    // dir_ has to stay first.
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(kCatalogFileName);
};

TEST_F(CatalogFile, SampleLoadsAndSavesByteForByte)
{
    const CatalogLoad load = LoadCatalog(SamplePath(kCatalogFileName));
    ASSERT_TRUE(load.ok()) << load.error.toStdString();
    ASSERT_EQ(load.catalog.codes.size(), kCatalogRows);
    const int fuji = load.catalog.FindName(QStringLiteral("富士山"));
    ASSERT_GE(fuji, 0);
    EXPECT_EQ(load.catalog.codes[fuji], QStringLiteral("533805"));
    EXPECT_EQ(load.catalog.owned[fuji], kOwnedFlag);

    ASSERT_EQ(SaveCatalog(load.catalog, path_), QString());
    // Equal bytes cover the quotes, line ends, record order and encoding all at once.
    EXPECT_EQ(FileBytes(path_), FileBytes(SamplePath(kCatalogFileName)));
}

TEST_F(CatalogFile, UnquotedReadsLikeQuotedAndIsQuotedAfterTheFirstSave)
{
    QString unquoted = SampleCatalogText();
    unquoted.remove(u'"');
    const CatalogLoad load = LoadCatalog(Put(unquoted));
    ASSERT_TRUE(load.ok()) << load.error.toStdString();
    const CatalogLoad sample = LoadCatalog(SamplePath(kCatalogFileName));
    // The three lists are parallel: the same index in each belongs to one sheet, so they are
    // compared as whole lists.
    EXPECT_EQ(load.catalog.codes, sample.catalog.codes);
    EXPECT_EQ(load.catalog.names, sample.catalog.names);
    EXPECT_EQ(load.catalog.owned, sample.catalog.owned);

    ASSERT_EQ(SaveCatalog(load.catalog, path_), QString());
    EXPECT_EQ(FileBytes(path_), FileBytes(SamplePath(kCatalogFileName)));
}

TEST_F(CatalogFile, RecordsBeyondTheLastRowAreIgnoredAndGoneAfterTheSave)
{
    // Both records are well formed, so they are left out only because the catalogue has its fixed
    // number of rows already.
    const QString extra = QStringLiteral("\"999999\",\"余分\",\"いる\"\r\n\"999998\",\"余分\",\"ない\"\r\n");
    const CatalogLoad load = LoadCatalog(Put(SampleCatalogText() + extra));
    ASSERT_TRUE(load.ok()) << load.error.toStdString();
    EXPECT_EQ(load.catalog.codes.size(), kCatalogRows);
    EXPECT_EQ(load.catalog.FindCode(QStringLiteral("999999")), -1);
    ASSERT_EQ(SaveCatalog(load.catalog, path_), QString());
    EXPECT_EQ(FileBytes(path_), FileBytes(SamplePath(kCatalogFileName)));
}

TEST_F(CatalogFile, FirstRowWinsAndCodesMatchWithBlanks)
{
    QString text = SampleCatalogText();
    // Give rows 10 and 20 the same name, and row 30's code blanks around its digits.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Replaces only the second field. Splitting at every comma is enough as long as no quoted
    // field in these rows holds a comma.
    const auto rename = [&](int row, const QString &name) {
        QStringList fields = lines[row].split(u',');
        fields[1] = QStringLiteral("\"") + name + QStringLiteral("\"");
        lines[row] = fields.join(u',');
    };
    rename(10, QStringLiteral("二重山"));
    rename(20, QStringLiteral("二重山"));
    // A line starts with a quote and six digits, so mid(1, 6) is the code and position 7 its
    // closing quote. The rest is taken from position 8, the comma, and the blanks go inside the
    // new quotes.
    const QString code30 = lines[30].mid(1, 6);
    lines[30] = QStringLiteral("\"  ") + code30 + QStringLiteral(" \"") + lines[30].mid(8);
    const CatalogLoad load = LoadCatalog(Put(lines.join(QStringLiteral("\r\n"))));
    ASSERT_TRUE(load.ok()) << load.error.toStdString();

    EXPECT_EQ(load.catalog.FindName(QStringLiteral("二重山")), 10);
    EXPECT_EQ(load.catalog.FindName(QStringLiteral(" 二重山")), -1) << "names compare exactly";
    // The code is searched without blanks and still matches the padded one, unlike the name above.
    EXPECT_EQ(load.catalog.FindCode(code30), 30);
    EXPECT_EQ(load.catalog.RowsContaining(QStringLiteral("重")).size(), 2);
    // An empty text is part of every name, so this search returns all rows. RowsMatching, used for
    // typed text, returns none for it.
    EXPECT_EQ(load.catalog.RowsContaining(QString()).size(), kCatalogRows);
}

TEST_F(CatalogFile, ATypedTextFindsASheetByAnyPartOfItsNameOrByItsCode)
{
    QStringList lines = SampleCatalogText().split(QStringLiteral("\r\n"));
    // Line numbers in the text serve as catalogue rows, because the file has one record per line
    // and no heading.
    const auto rowOf = [&](const char *code) {
        for (int row = 0; row < lines.size(); ++row)
            if (lines[row].startsWith(QStringLiteral("\"%1\"").arg(QLatin1String(code)))) return row;
        return -1;
    };
    const int fuji = rowOf("533805"), fujinomiya = rowOf("523865"), kana = rowOf("523874");
    ASSERT_GE(fuji, 0);
    // These sheets have their code as their name in the sample. The pattern includes the commas on
    // both sides, so it changes the name and leaves the code at the start of the line alone.
    lines[fujinomiya].replace(QStringLiteral(",\"523865\","), QStringLiteral(",\"富士宮\","));
    lines[kana].replace(QStringLiteral(",\"523874\","), QStringLiteral(",\"カシミール峠\","));
    const CatalogLoad load = LoadCatalog(Put(lines.join(QStringLiteral("\r\n"))));
    ASSERT_TRUE(load.ok()) << load.error.toStdString();
    // Codes beginning with 5338, or names (most of them codes here) holding it anywhere.
    const int with5338 = static_cast<int>(
        lines.filter(QRegularExpression(QStringLiteral("^\"5338|^\"[^\"]*\",\"[^\"]*5338"))).size());

    // FindTyped gives a row when a single sheet matches and -1 when none or several do. Width does
    // not matter: full-width digits find the code, and half-width kana find a full-width name.
    struct { const char *typed; int row; int matching; } cases[] = {
        {"富士山", fuji, 1},
        {"士山", fuji, 1},
        {" 富士山　", fuji, 1},          // blanks of either width around it
        {"533805", fuji, 1},             // the code
        {"５３３８０５", fuji, 1},       // the code typed in full width
        {"富士宮", fujinomiya, 1},
        {"富士", -1, 2},                 // two sheets: the user picks
        {"ｶｼﾐｰﾙ", kana, 1},              // half-width kana
        {"5338", -1, with5338},          // the beginning of a code
        {"谷川岳", -1, 0},
        {"", -1, 0},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(load.catalog.FindTyped(typed), c.row) << c.typed;
        EXPECT_EQ(load.catalog.RowsMatching(typed).size(), c.matching) << c.typed;
    }
    // 523865 sorts before 533805, so the row of 富士宮 comes first.
    EXPECT_EQ(load.catalog.RowsMatching(QStringLiteral("富士")), QList<int>({fujinomiya, fuji})) << "catalogue order";
}

TEST_F(CatalogFile, ShortMissingOrUnreadableFilesAreErrors)
{
    QStringList lines = SampleCatalogText().split(QStringLiteral("\r\n"));
    // join puts line ends only between records, so the last one is added by hand.
    const QString shortText = lines.mid(0, 4000).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Cuts the third field and line end from the last record. That record no longer counts, which
    // leaves 4662 of 4663.
    const QString lastFieldMissing = SampleCatalogText().chopped(QStringLiteral(",\"ない\"\r\n").size());

    struct { const char *name; QString text; const char *expected; } cases[] = {
        {"4000 records", shortText, "4000"},
        {"last field missing", lastFieldMissing, "4662"},
        {"empty file", QString(), "0"},
    };
    for (const auto &c : cases) {
        const CatalogLoad load = LoadCatalog(Put(c.text));
        EXPECT_FALSE(load.ok()) << c.name;
        EXPECT_TRUE(load.error.contains(QString::fromLatin1(c.expected))) << c.name << ": " << load.error.toStdString();
        EXPECT_TRUE(load.error.contains(QDir::toNativeSeparators(path_))) << c.name;
    }

    const CatalogLoad missing = LoadCatalog(dir_.filePath(QStringLiteral("none.csv")));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << missing.error.toStdString();

    // 0x81 opens a two-byte character in Shift-JIS, and here the second byte is absent. The
    // records before it are complete, so only this byte can make the load fail.
    ASSERT_TRUE(PutFileBytes(path_, FileBytes(SamplePath(kCatalogFileName)) + QByteArray("\x81", 1)));
    EXPECT_FALSE(LoadCatalog(path_).ok()) << "a stray half character is not read past";
}

TEST_F(CatalogFile, SaveRefusesWhatCouldNotBeReadBack)
{
    CatalogLoad load = LoadCatalog(SamplePath(kCatalogFileName));
    ASSERT_TRUE(load.ok());
    ASSERT_EQ(SaveCatalog(load.catalog, path_), QString());
    // Kept for comparison at the end: both refused saves must leave the file exactly as it is now.
    const QByteArray saved = FileBytes(path_);

    SheetCatalog quoted = load.catalog;
    quoted.names[5] = QStringLiteral("\"山\"");
    EXPECT_FALSE(SaveCatalog(quoted, path_).isEmpty());
    // Told when it is loaded, with the row.
    EXPECT_TRUE(CatalogSaveProblem(quoted, path_).contains(QStringLiteral("6 行目"))) << CatalogSaveProblem(quoted, path_).toStdString();
    EXPECT_TRUE(CatalogSaveProblem(load.catalog, path_).isEmpty());
    SheetCatalog shortOne = load.catalog;
    // With one flag fewer than codes, the last row would have no third field to write.
    shortOne.owned.removeLast();
    EXPECT_FALSE(SaveCatalog(shortOne, path_).isEmpty());
    EXPECT_EQ(FileBytes(path_), saved);
}

TEST(Neighbourhood, NamesAndFlagsFromTheCatalogue)
{
    const CatalogLoad load = LoadCatalog(SamplePath(kCatalogFileName));
    ASSERT_TRUE(load.ok());
    const SheetNeighbourhood around = ComputeNeighbours(load.catalog, QStringLiteral("533805"));
    EXPECT_EQ(around.names[kCentre], QStringLiteral("富士山"));
    EXPECT_EQ(around.Tag(kCentre), QStringLiteral("533805.mem"));
    // 533805 lies in the bottom row of its block, so the sheet below belongs to the next block
    // south, 5238. Its name in the sample is simply its code.
    EXPECT_EQ(around.names[kDown], QStringLiteral("523875"));
    EXPECT_EQ(around.Tag(kLowerLeft), QStringLiteral("523874.mem"));
    for (int i = 0; i < kCellCount; ++i) EXPECT_TRUE(IsOwned(around.owned[i])) << i;

    // Before the first search nothing matches.
    const SheetNeighbourhood none = ComputeNeighbours(load.catalog, QString());
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_EQ(none.names[i], kNoSheetName) << i;
        EXPECT_FALSE(IsOwned(none.owned[i])) << i;
    }
    // A code in the sea: "なし", but its code and file name stay for re-centring.
    const SheetNeighbourhood sea = ComputeNeighbours(load.catalog, QStringLiteral("300000"));
    EXPECT_EQ(sea.names[kCentre], kNoSheetName);
    EXPECT_EQ(sea.Tag(kCentre), QStringLiteral("300000.mem"));
}

TEST(Neighbourhood, CellColours)
{
    EXPECT_EQ(PlainCellColours(kOwnedFlag).background, kWhite);
    EXPECT_EQ(PlainCellColours(kOwnedFlag).text, kBlack);
    // The flag is compared exactly, so an empty one and one with a trailing blank both get the
    // grey of a sheet not owned.
    for (const QString &flag : {kNotOwnedFlag, QString(), QStringLiteral("いる ")}) {
        EXPECT_EQ(PlainCellColours(flag).background, Rgb(128, 128, 128)) << flag.toStdString();
        EXPECT_EQ(PlainCellColours(flag).text, kWhite) << flag.toStdString();
    }
}

TEST(Neighbourhood, RecentringShiftsTilesAgainstTheDirection)
{
    std::array<Colour, kCellCount> old;
    // Red is i + 1, so each tile can be told apart and none equals the black that marks an empty
    // cell.
    for (int i = 0; i < kCellCount; ++i) old[i] = Rgb(i + 1, 0, 0);
    const auto c = [&](int i) { return old[i]; };
    // The chosen neighbour becomes the centre and the others move the opposite way. For the upper
    // left, old cell 1 goes to 0, the old centre to 8, 2 to 5 and 4 to 7; the five cells without a
    // source turn black.
    struct { int k; std::array<Colour, kCellCount> expected; } cases[] = {
        {kUpperLeft, {c(1), kBlack, kBlack, kBlack, kBlack, c(2), kBlack, c(4), c(0)}},
        {kRight, {c(5), c(2), c(3), kBlack, c(0), kBlack, c(7), c(8), kBlack}},
        {kDown, {c(7), c(4), c(0), c(5), c(6), c(8), kBlack, kBlack, kBlack}},
        {kCentre, old},
    };
    for (const auto &cs : cases) EXPECT_EQ(ShiftedTileColours(cs.k, old), cs.expected) << cs.k;

    // Staying at the centre moves nothing, so there is no value, and a caller has to check before
    // it dereferences.
    EXPECT_FALSE(TileShiftFor(kCentre).has_value());
    const TileShift upperLeft = *TileShiftFor(kUpperLeft);
    // The four tiles that stay visible are copied as one block of 400 by 320, moved by one cell of
    // 200 by 160. Source and destination overlap in the centre cell, so a copy within one surface
    // must not read pixels it has already overwritten.
    EXPECT_EQ(std::tuple(upperLeft.sourceX, upperLeft.sourceY, upperLeft.width, upperLeft.height, upperLeft.destX, upperLeft.destY),
              std::tuple(0, 0, 400, 320, 200, 160));
    const TileShift lowerRight = *TileShiftFor(kLowerRight);
    EXPECT_EQ(std::tuple(lowerRight.sourceX, lowerRight.sourceY, lowerRight.destX, lowerRight.destY), std::tuple(200, 160, 0, 0));
}

} // namespace
} // namespace sheet_catalog_test
