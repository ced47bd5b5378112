// GML elevation files into 50 m sheets: the three agency fixtures, the written layout, and bad input.

#include "canvas/mesh_reader.h"
#include "catalogue/catalogue_files.h"
#include "common/message_language.h"
#include "common/sjis_codec.h"
#include "dem/batch_import_dem.h"
#include "dem/dem_import.h"
#include "dem/gml_dem.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvara::test::dem_import_test {
namespace {

QString DemFixture(const QString &name) { return QStringLiteral(KELVARA_FIXTURES "/gsi-dem/") + name; }
const QString kDem5a = QStringLiteral("FG-GML-5238-74-00-DEM5A-20161001.xml");
const QString kDem10bZip = QStringLiteral("FG-GML-3926-76-DEM10B.zip");
const QString kDem5bZip = QStringLiteral("FG-GML-3624-30-DEM5B.zip");

// The test's own reader of a written sheet: CR LF records, header of 425 bytes, 200 records of
// code, record number and 200 fields of five characters.
struct WrittenSheet {
    QByteArray header;
    // Heights in tenths of a metre, so 1551 is 155.1 m; -9999 marks a cell without data.
    std::vector<int> tenths; // row-major, row 1 first
    // Empty when the layout is right. With a wrong number of lines tenths stays empty, so this
    // must be checked before at() is used.
    QString problem;
    // Rows and columns count from 1, row 1 in the north: (181, 1) is index 180 * 200 + 0 = 36000.
    // Nothing checks the range.
    int at(int row, int column) const { return tenths[(row - 1) * 200 + (column - 1)]; }
};

// Cuts the file by fixed positions and does not use the program's reader, so an error shared by
// writer and reader would still show. It goes on after most problems and keeps the last one found.
WrittenSheet ReadWritten(const QString &path, const QByteArray &code)
{
    WrittenSheet s;
    const QByteArray bytes = files::FileBytes(path);
    if (!bytes.endsWith("\r\n")) s.problem = QStringLiteral("does not end in CR LF");
    QList<QByteArray> lines = bytes.split('\n');
    // The file ends in a line feed, so split() gives an empty piece after it. Without this the
    // count would be 202 instead of 201.
    lines.removeLast();
    if (lines.size() != 201) {
        s.problem = QStringLiteral("%1 lines").arg(lines.size());
        return s;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // The CR is still on the line because the split was made at LF alone; it is taken off
        // before the sizes are checked.
        if (!line.endsWith('\r')) s.problem = QStringLiteral("line %1 without CR").arg(i + 1);
        line.chop(1);
        if (i == 0) {
            s.header = line;
            continue;
        }
        // 6 characters of code, 3 of record number and 200 fields of 5 make 1009.
        if (line.size() != 1009 || line.left(6) != code || line.mid(6, 3).toInt() != i)
            s.problem = QStringLiteral("record %1 malformed").arg(i);
        // Field c begins at 9 + 5c; the last, c 199, begins at 1004 and ends with the record.
        for (int c = 0; c < 200; ++c) s.tenths.push_back(line.mid(9 + 5 * c, 5).trimmed().toInt());
    }
    return s;
}

// Runs an import without a catalogue, a question or a progress callback. Sheets that already exist
// are then kept unless replace is set.
ImportReport Import(const QStringList &files, const QString &folder, bool replace = false)
{
    ImportOptions options;
    options.mapFolder = folder;
    options.replaceExisting = replace;
    return ImportDemFiles(files, options);
}

// Values worked out from the tuples with the cell rule: a point's centre (i + 0.5, j + 0.5) steps
// from the tile's north-west corner, cells of 2.25" x 1.5", a centre on an edge belongs east / south.
// 5 m steps are 0.2"; 10 m steps 0.4".
struct CellCase {
    const char *what;
    // Row and column count from 1 within the whole sheet, not within the tile; the height is in
    // tenths.
    int row, column, tenths;
};

TEST(DemImport, AgencyFixturesGiveTheHandWorkedCells)
{
    struct FixtureCase {
        QString file;
        QByteArray code;
        // Out of the 40,000 cells of a sheet.
        int cellsWithData;
        // Points that carry a height; those marked as without data are left out.
        qint64 points;
        std::vector<CellCase> cells;
    };
    // The 5 m tile has 225 x 150 points and covers 45" x 30", which is 20 x 20 cells. Its first
    // column takes i 0..10, since 10.5 * 0.2" = 2.1" lies below 2.25", and its first row j 0..6,
    // since j 7 has its centre on the edge at 1.5". That is 77 points, less 13 without data. In
    // mesh 98 the point (1,94) lies 18.9" south of the tile's top: 18.9 / 1.5 = 12.6, so row 13.
    // Its height 0.00 must stay apart from no data.
    const std::vector<FixtureCase> fixtures = {
        {kDem5a, "523874", 400, 33448,
         {// Mesh 00 is the south-west tenth of the sheet: rows 181..200, columns 1..20.
          {"north-west cell: points i 0..10, j 0..6 (13 of them データなし), 64 points", 181, 1, 1551},
          {"south-west cell: i 0..10, j 142..149 (j 142 sits on the edge, goes south)", 200, 1, 3607},
          {"north-east cell of the tile: i 214..224, j 0..6", 181, 20, 5410},
          {"column 2 takes i 11..21, i 22's centre on the edge goes east", 185, 2, 1806},
          {"column 3 takes i 22..33, twelve columns of points", 185, 3, 1596},
          {"north of the tile: no data", 180, 1, -9999},
          {"east of the tile: no data", 190, 21, -9999},
          {"far corner of the sheet: no data", 1, 200, -9999}}},
        {kDem10bZip, "392676", 27, 297,
         {{"first tuple (743,639) = 1.20 with (744,639) 3.60, (742,640) 1.70, (743,640) 2.70, (744,640) 2.00 "
           "(742's centre lies on the column edge): mean 2.24 m",
           171, 133, 22},
          {"(738..741, 640) = 0.50 0.90 0.20 0.40: mean 0.50 m; before the start point nothing", 171, 132, 5},
          {"all データなし", 100, 100, -9999},
          {"before the start point", 1, 1, -9999}}},
        {kDem5bZip, "362430", 1677, 134630,
         {{"the single-tuple file: mesh 98, start point (1,94), 地表面 0.00", 13, 161, 0},
          {"mesh 76 starts at i 57: the first eleven points of its top row are missing", 41, 121, -9999},
          {"mesh 96 starts at i 88: 14 points of i 87..89 with data, mean 1.0 m", 1, 128, 10}}},
    };
    for (const FixtureCase &f : fixtures) {
        SCOPED_TRACE(f.file.toStdString());
        // A new folder for each fixture, so that no sheet counts as existing.
        QTemporaryDir dir;
        const ImportReport report = Import({DemFixture(f.file)}, dir.path());
        ASSERT_TRUE(report.failures.isEmpty()) << ImportReportText(report).toStdString();
        ASSERT_EQ(report.sheets.size(), 1);
        EXPECT_EQ(report.sheets[0].code, QString::fromLatin1(f.code));
        EXPECT_EQ(report.sheets[0].cellsWithData, f.cellsWithData);
        EXPECT_EQ(report.sheets[0].points, f.points);
        const WrittenSheet sheet = ReadWritten(QDir(dir.path()).filePath(QString::fromLatin1(f.code) + ".mem"), f.code);
        // Stops before at() is used on a sheet that could not be cut up.
        ASSERT_TRUE(sheet.problem.isEmpty()) << sheet.problem.toStdString();
        int withData = 0;
        for (const int v : sheet.tenths) withData += v != -9999 ? 1 : 0;
        // Counted again from the file, so a report that is right about a wrongly written sheet
        // does not pass.
        EXPECT_EQ(withData, f.cellsWithData);
        for (const CellCase &c : f.cells) EXPECT_EQ(sheet.at(c.row, c.column), c.tenths) << c.what;
    }
}

TEST(DemImport, WrittenHeaderKeepsTheSampleLayoutAndTheReaderTakesIt)
{
    QTemporaryDir dir;
    SheetCatalog catalog;
    // The three lists run side by side: entry 0 of each belongs to the same sheet.
    catalog.codes << QStringLiteral("523874");
    catalog.names << QStringLiteral("富士山");
    catalog.owned << kNotOwnedFlag;
    ImportOptions options;
    options.mapFolder = dir.path();
    // A pointer to the local catalogue, which has to live until the import returns.
    options.catalog = &catalog;
    const ImportReport report = ImportDemFiles({DemFixture(kDem5a)}, options);
    ASSERT_EQ(report.sheets.size(), 1);
    const QString path = dir.filePath(QStringLiteral("523874.mem"));
    const WrittenSheet sheet = ReadWritten(path, "523874");
    ASSERT_TRUE(sheet.problem.isEmpty()) << sheet.problem.toStdString();
    const QByteArray h = sheet.header;
    // The parts checked below join without gaps: they begin at 0, 11, 23, 29, 57, 58, 78, 79, 142,
    // 145 and 225, and the last ends at 425.
    ASSERT_EQ(h.size(), 425);
    EXPECT_EQ(h.left(11), "52387425000");
    EXPECT_EQ(h.mid(11, 12), "201620162016");
    // The numbers of rows and columns, three characters each.
    EXPECT_EQ(h.mid(23, 6), "200200");
    // Sheet 523874: 35°15'..35°20' N, 138°30'..138°37'30" E.
    EXPECT_EQ(h.mid(29, 28), "0351500138300003520001383730");
    EXPECT_EQ(h.mid(57, 1), "1");
    // The length counts bytes, so the field is cut out before it is decoded.
    const SjisDecoded name = DecodeSjis(h.mid(58, 20));
    ASSERT_TRUE(name.ok());
    // The catalogue's name, filled up with full-width blanks: ten characters of two bytes make the
    // 20 bytes.
    EXPECT_EQ(name.text, QStringLiteral("富士山　　　　　　　"));
    EXPECT_EQ(h.mid(78, 1), "0");
    EXPECT_EQ(h.mid(79, 63), QByteArray(63, ' '));
    EXPECT_EQ(h.mid(142, 3), "200");
    EXPECT_TRUE(h.mid(145, 80).startsWith("GSI FG-GML DEM5A 2016-10-01"));
    EXPECT_EQ(h.mid(225), QByteArray(200, '1'));

    // The program's own reader: whole metres, and no-data as the sea below zero.
    std::vector<std::string> lines;
    ASSERT_EQ(ReadMeshLines(path, lines), MeshFileError::None);
    MeshGrid grid;
    ASSERT_EQ(ParseMeshRows(lines, grid), 200);
    // The file holds 1551, that is 155.1 m, which this reader gives as 155; 3607 in the next line
    // becomes 361.
    EXPECT_EQ(grid.at(181, 1), 155);
    EXPECT_EQ(grid.at(200, 1), 361);
    // Cell (1, 1) lies outside the tile and holds -9999 in the file.
    EXPECT_LT(grid.at(1, 1), 0);
}

// A small DEM of mesh 52387400 (5 m points) with a 225 x 150 grid, for the cases the fixtures do not hold.
QByteArray SmallDem(const QByteArray &tuples, const QByteArray &start = "0 0", const QByteArray &lower = "35.25 138.5",
                    bool bom = false, bool crlf = false)
{
    // The upper corner is fixed: 0.0125 degrees east of 138.5 is 45", and 0.008333333 north of
    // 35.25 is 30", the size of 225 x 150 points at 0.2". Changing only the lower corner therefore
    // makes a box that no longer fits the mesh. The tuples must bring their own line ends.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Dataset xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\">\n"
                     "<DEM><mesh>52387400</mesh><coverage><gml:boundedBy><gml:Envelope>\n"
                     "<gml:lowerCorner>" + lower + "</gml:lowerCorner>\n"
                     "<gml:upperCorner>35.258333333 138.5125</gml:upperCorner></gml:Envelope></gml:boundedBy>\n"
                     "<gml:gridDomain><gml:Grid><gml:limits><gml:GridEnvelope><gml:low>0 0</gml:low>"
                     "<gml:high>224 149</gml:high></gml:GridEnvelope></gml:limits></gml:Grid></gml:gridDomain>\n"
                     "<gml:rangeSet><gml:DataBlock><gml:tupleList>\n" + tuples + "</gml:tupleList></gml:DataBlock></gml:rangeSet>\n"
                     "<gml:coverageFunction><gml:GridFunction><gml:sequenceRule order=\"+x-y\">Linear</gml:sequenceRule>"
                     "<gml:startPoint>" + start + "</gml:startPoint></gml:GridFunction></gml:coverageFunction>\n"
                     "</coverage></DEM></Dataset>\n";
    // Changes the line ends inside the tuple list as well, where the tuples are told apart.
    if (crlf) xml.replace("\n", "\r\n");
    if (bom) xml.prepend("\xEF\xBB\xBF");
    return xml;
}

TEST(DemImport, NoDataKindsAndByteOrderMarkAndLineEnds)
{
    // Row 0 of the tile: i 0..10 make cell (181,1); i 11..21 cell (181,2).
    QByteArray tuples;
    // Even i from 0 to 10 give six points of 10 m, odd i five sea points without a height. Were
    // the -9999 averaged in, the cell would be far below zero.
    for (int i = 0; i < 11; ++i) tuples += i % 2 == 0 ? "地表面,10.00\n" : "海水面,-9999.\n";
    // These are i 11 to 14. The second has a land kind but the no-data height, so the height has
    // to be looked at as well as the kind. The tuples end here, and the rest of the grid counts as
    // without data.
    tuples += "データなし,-9999.\n地表面,-9999.\n内水面,20.05\n表層面,20.10\n";
    // The second round adds the byte order mark and CR LF together and must give the same cells.
    for (const bool variant : {false, true}) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("small.xml"));
        ASSERT_TRUE(files::PutFileBytes(file, SmallDem(tuples, "0 0", "35.25 138.5", variant, variant)));
        const ImportReport report = Import({file}, dir.path());
        ASSERT_EQ(report.sheets.size(), 1) << ImportReportText(report).toStdString();
        const WrittenSheet sheet = ReadWritten(dir.filePath(QStringLiteral("523874.mem")), "523874");
        EXPECT_EQ(sheet.at(181, 1), 100) << "only the six 地表面 points count";
        // (20.05 + 20.10) / 2 = 20.075 m, or 200.75 tenths, which rounds to 201.
        EXPECT_EQ(sheet.at(181, 2), 201) << "lake and surface points count: mean 20.075 m rounds to 20.1";
        // Six from the first cell and two from the second.
        EXPECT_EQ(report.sheets[0].points, 8);
    }
}

TEST(DemImport, BadFilesAreNamedAndTheOthersStillImport)
{
    QTemporaryDir dir;
    QByteArray tooMany;
    // 33,751 tuples, one more than the grid of 33,750 can hold.
    for (int i = 0; i < 225 * 150 + 1; ++i) tooMany += "地表面,1.00\n";
    // A ZIP archive keeps its directory at the end, so half of the file has lost it.
    QByteArray brokenZip = files::FileBytes(DemFixture(kDem5bZip));
    brokenZip.truncate(brokenZip.size() / 2);
    struct Bad {
        const char *name;
        QByteArray bytes;
        // A piece of the expected reason, chosen so that a file refused for a different cause
        // fails the test.
        const char *reasonPart;
    };
    // In start.xml the start point is the last of the grid: one tuple fits there and the second is
    // too many. In shifted.xml the lower corner lies north of the upper one. The files text.xml
    // and other.xml differ in that the second is sound XML without a DEM in it.
    const std::vector<Bad> bads = {
        {"text.xml", "this is not XML at all", "XML"},
        {"other.xml", "<?xml version=\"1.0\"?><root><a>1</a></root>", "DEM"},
        {"shifted.xml", SmallDem("地表面,1.00\n", "0 0", "35.3 138.5"), "gml:Envelope"},
        {"long.xml", tooMany, "格子"},
        {"start.xml", SmallDem("地表面,1.00\n地表面,1.00\n", "224 149"), "点の数"},
        {"tuple.xml", SmallDem("地表面;1.00\n"), "種別,標高"},
        {"value.xml", SmallDem("地表面,abc\n"), "数ではありません"},
        {"truncated.xml", SmallDem("地表面,1.00\n").left(700), "XML"},
        {"broken.zip", brokenZip, "ZIP"},
    };
    QStringList inputs;
    for (const Bad &b : bads) {
        const QString path = dir.filePath(QString::fromLatin1(b.name));
        // For long.xml the table holds bare tuples, which are wrapped into a document here; the
        // others are written as they stand.
        ASSERT_TRUE(files::PutFileBytes(path, b.name == QByteArray("long.xml") ? SmallDem(b.bytes) : b.bytes));
        inputs << path;
    }
    // Apart from the inputs, so that the listings below show only what the import wrote.
    const QString map = dir.filePath(QStringLiteral("map"));
    ASSERT_TRUE(QDir().mkpath(map));

    // Alone, each writes nothing and names itself.
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(bads[i].name);
        const ImportReport report = Import({inputs[i]}, map);
        EXPECT_TRUE(report.sheets.isEmpty());
        ASSERT_EQ(report.failures.size(), 1);
        // The failure carries the path just as it was passed in.
        EXPECT_EQ(report.failures[0].name, inputs[i]);
        EXPECT_TRUE(report.failures[0].reason.contains(QString::fromUtf8(bads[i].reasonPart)))
            << report.failures[0].reason.toStdString();
        // Hidden files are listed too, so a leftover temporary would show.
        EXPECT_TRUE(QDir(map).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Among good files, the good ones are written.
    QStringList mixed = inputs;
    // Put between bad files, so the import has to get past failures both before and after it.
    mixed.insert(3, DemFixture(kDem5a));
    const ImportReport report = Import(mixed, map);
    EXPECT_EQ(report.failures.size(), bads.size());
    ASSERT_EQ(report.sheets.size(), 1);
    EXPECT_EQ(report.sheets[0].code, QStringLiteral("523874"));
    // The bad files that precede and follow it leave no sheet, not even an incomplete one.
    EXPECT_EQ(QDir(map).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("523874.mem")});
}

TEST(DemImport, ExistingSheetsAreKeptUnlessReplacingIsAskedAndCancelWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("523874.mem"));
    // Not a real sheet: its name alone makes it count as existing.
    ASSERT_TRUE(files::PutFileBytes(path, "old"));
    ImportReport report = Import({DemFixture(kDem5a)}, dir.path());
    EXPECT_TRUE(report.sheets.isEmpty());
    // Neither written nor a failure: the code goes into a list of its own.
    EXPECT_EQ(report.existing, QStringList{QStringLiteral("523874")});
    EXPECT_EQ(files::FileBytes(path), "old");

    ImportOptions options;
    options.mapFolder = dir.path();
    QStringList asked;
    // Called with the codes that would be overwritten; returning true allows it although
    // replaceExisting is still false.
    options.confirmReplace = [&asked](const QStringList &codes) {
        asked = codes;
        return true;
    };
    report = ImportDemFiles({DemFixture(kDem5a)}, options);
    EXPECT_EQ(asked, QStringList{QStringLiteral("523874")});
    ASSERT_EQ(report.sheets.size(), 1);
    EXPECT_TRUE(report.sheets[0].replaced);
    // The header with its line end is 427 bytes and each of the 200 records 1011: 427 + 202,200 =
    // 202,627.
    EXPECT_EQ(files::FileBytes(path).size(), 202627);

    QTemporaryDir empty;
    // An empty folder, so no question about replacing comes before the cancelling.
    options.mapFolder = empty.path();
    // Returning false asks the import to stop. This happens once 0.3 is reached, after work has
    // begun but before anything may be written.
    options.progress = [](double fraction) { return fraction < 0.3; };
    report = ImportDemFiles({DemFixture(kDem5bZip)}, options);
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(DemImport, SheetsOfSeveralFilesAndArchivesAreWrittenOncePerSheet)
{
    QTemporaryDir dir;
    const ImportReport report = Import({DemFixture(kDem5bZip), DemFixture(kDem5a), DemFixture(kDem10bZip)}, dir.path());
    ASSERT_TRUE(report.failures.isEmpty()) << ImportReportText(report).toStdString();
    ASSERT_EQ(report.sheets.size(), 3);
    // The report is ordered by code, not by input: 523874 was given second and comes last.
    EXPECT_EQ(report.sheets[0].code, QStringLiteral("362430"));
    // The archive holds eight files of this one sheet, which are gathered before it is written
    // once.
    EXPECT_EQ(report.sheets[0].files, 8);
    EXPECT_EQ(report.sheets[1].code, QStringLiteral("392676"));
    EXPECT_EQ(report.sheets[2].code, QStringLiteral("523874"));
}

TEST(DemImport, BatchCommandWritesPrintsAndMarksTheCatalogue)
{
    // The command speaks the system's language; its English is what is checked here.
    const struct EnglishMessages {
        // The language is set for the whole process, not for this test alone.
        EnglishMessages() { SetMessageLanguage(MessageLanguage::English); }
        // Put back even when an assertion leaves the test early. The test of the bad files
        // compares Japanese reasons and would fail if English stayed on.
        ~EnglishMessages() { SetMessageLanguage(MessageLanguage::Japanese); }
    } english;
    QTemporaryDir app;
    // A copy, because the command writes ownership marks into the catalogue.
    ASSERT_TRUE(files::PutFileBytes(app.filePath(kCatalogFileName), files::FileBytes(files::SamplePath(kCatalogFileName))));
    // Names mem as the folder for sheets, which is where the command is expected to write when no
    // --map is given.
    ASSERT_TRUE(files::PutFileBytes(app.filePath(QStringLiteral("kash.csv")), "\"kash.exe\",\"mem\",0,\"Q\"\r\n"));
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("mem")));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // 392676 lies in the sea of the catalogue: written, but reported as not searchable.
    const int code = RunBatchImportDem({QStringLiteral("--app"), app.path(), DemFixture(kDem5a), DemFixture(kDem10bZip)},
                                       app.path(), out, err);
    out.flush();
    err.flush();
    // A sheet that the catalogue lacks brings a message but does not count as a failure.
    EXPECT_EQ(code, 0) << errText.toStdString();
    const QStringList lines = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for each sheet and nothing more; the remarks go to the error stream.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("523874\t"))) << lines[1].toStdString();
    // 40,000 is the 200 x 200 cells of a sheet; 400 is the one tile of the fixture.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("400/40000 cells")));
    EXPECT_TRUE(errText.contains(QStringLiteral("392676: not in the catalogue")));
    EXPECT_TRUE(QFile::exists(app.filePath(QStringLiteral("mem/523874.mem"))));
    // Read back from the file, which shows that the mark was saved and not just set in memory.
    const CatalogLoad catalog = LoadCatalog(app.filePath(kCatalogFileName));
    ASSERT_TRUE(catalog.ok());
    EXPECT_EQ(catalog.catalog.owned[catalog.catalog.FindCode(QStringLiteral("523874"))], kOwnedFlag);

    // A second run keeps the sheet and says how to replace it.
    QString out2, err2;
    QTextStream o2(&out2), e2(&err2);
    // The exit code is 1 because the only sheet was there already and nothing was written.
    EXPECT_EQ(RunBatchImportDem({QStringLiteral("--app"), app.path(), DemFixture(kDem5a)}, app.path(), o2, e2), 1);
    e2.flush();
    EXPECT_TRUE(err2.contains(QStringLiteral("--replace")));
    QString out3, err3;
    QTextStream o3(&out3), e3(&err3);
    // 2 is kept for a wrong call, here one without any file.
    EXPECT_EQ(RunBatchImportDem({}, app.path(), o3, e3), 2);

    // Into another folder: written, but not owned, since the program would not find it there.
    const QString other = app.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    QString out4, err4;
    QTextStream o4(&out4), e4(&err4);
    // Without --app the program folder is the one passed as the second argument, and its catalogue
    // is read back below.
    EXPECT_EQ(RunBatchImportDem({QStringLiteral("--map"), other, DemFixture(kDem5bZip)}, app.path(), o4, e4), 0);
    e4.flush();
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/362430.mem")));
    EXPECT_TRUE(err4.contains(QStringLiteral("not marked owned")));
    const CatalogLoad after = LoadCatalog(app.filePath(kCatalogFileName));
    ASSERT_TRUE(after.ok());
    // The sheet is in the catalogue, so it could have been marked; it is left alone because it
    // went to a folder other than mem.
    EXPECT_EQ(after.catalog.owned[after.catalog.FindCode(QStringLiteral("362430"))], kNotOwnedFlag);
}

} // namespace
} // namespace kelvara::test::dem_import_test
