/*
 * Covers the path from a height file to a grid of whole metres. ReadMeshLines accepts or refuses
 * the file and delivers its lines; ParseMeshRows then fills the grid row by row, and
 * MeshFieldValue turns one field into metres. Rows and columns count from 1 to 200. Most inputs
 * are generated in a temporary folder, and the last test reads a real sample sheet.
 */
#include "canvas/mesh_reader.h"
#include "support/mesh_fixture.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kelvara;

namespace mesh_reader_test {
namespace {

// Pads with blanks to 1000 characters, the width of 200 fields of five, so the given text becomes
// the first fields.
std::string FieldsLine(const char *firstFields)
{
    std::string line = firstFields;
    line.resize(1000, ' ');
    return line;
}

TEST(MeshReader, FieldValuesInWholeMetres)
{
    // Fields hold tenths of a metre, and halves round to the even neighbour: 125 is 12.5 and gives
    // 12, 135 is 13.5 and gives 14, -125 gives -12. "-9999" is -999.9 and becomes -1000. Blank or
    // non-numeric fields count as 0.
    struct { const char *field; int32_t metres; } cases[] = {
        {"-9999", -1000}, {"  125", 12}, {"  135", 14}, {"    0", 0}, {"    5", 0}, {"   15", 2},
        {"37495", 3750}, {"     ", 0}, {"  x12", 0}, {" -125", -12},
    };
    for (const auto &c : cases) {
        const std::string line = FieldsLine(c.field);
        EXPECT_EQ(MeshFieldValue(line, 1), c.metres) << "field '" << c.field << "'";
    }
}

TEST(MeshReader, OnlyTheLastThousandCharactersCount)
{
    const std::string fields = FieldsLine("  125  135");
    // Fields are located from the end of the line. With the 12-character header the line has 1012
    // characters, and field 1 starts after the twelfth.
    for (const std::string header : {"", "1", "0010010001XX"}) {
        const std::string line = header + fields;
        EXPECT_EQ(MeshFieldValue(line, 1), 12) << "header '" << header << "'";
        EXPECT_EQ(MeshFieldValue(line, 2), 14) << "header '" << header << "'";
    }
}

TEST(MeshReader, ShortLinesReadMissingFieldsAsZero)
{
    MeshGrid grid;
    // A value the line cannot produce, so a 0 read later proves the field was written and not
    // merely left alone.
    grid.fill(77);
    // At 14 characters this is shorter than 1000, so fields are taken from the start of the line.
    ParseMeshRow("  125  135   1", grid, 3);
    EXPECT_EQ(grid.at(3, 1), 12);
    EXPECT_EQ(grid.at(3, 2), 14);
    EXPECT_EQ(grid.at(3, 3), 0);   // "   1" is a partial field: 0.1 m rounds to 0
    EXPECT_EQ(grid.at(3, 4), 0);
    EXPECT_EQ(grid.at(3, 200), 0);
    EXPECT_EQ(grid.at(2, 1), 77);  // other rows untouched
}

TEST(MeshReader, ReadsAWholeFileWithRecordHeaders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("533805.mem");
    // The function gives tenths of a metre: row 200, column 200 is 2000 + 200 = 2200, hence 220 m.
    ASSERT_TRUE(test::WriteFile(path, test::MeshText([](int r, int c) { return r * 10 + c; }, "0010010001")));
    std::vector<std::string> lines;
    ASSERT_EQ(ReadMeshLines(path, lines), MeshFileError::None);
    MeshGrid grid;
    // The return value is the number of rows parsed.
    EXPECT_EQ(ParseMeshRows(lines, grid), 200);
    EXPECT_EQ(grid.at(1, 1), 1);    // 1.1 m
    EXPECT_EQ(grid.at(200, 200), 220);
    EXPECT_EQ(grid.at(7, 5), 8); // 7.5 m, halves to even
}

// Each kind of bad file has its own error code. Reading is separate from parsing, so a caller that
// checks the code never hands a refused file to the grid.
TEST(MeshReader, BrokenFilesAreRefusedWithoutTouchingTheGrid)
{
    QTemporaryDir dir;
    std::vector<std::string> lines;
    EXPECT_EQ(ReadMeshLines(dir.filePath("missing.mem"), lines), MeshFileError::Missing);
    EXPECT_EQ(ReadMeshLines(dir.path(), lines), MeshFileError::Folder);
    // Neither a device nor a pipe is read: one never ends, the other waits for a writer for ever.
    EXPECT_EQ(ReadMeshLines(QStringLiteral("/dev/zero"), lines), MeshFileError::NotAFile);
    ASSERT_EQ(mkfifo(dir.filePath("pipe.mem").toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(ReadMeshLines(dir.filePath("pipe.mem"), lines), MeshFileError::NotAFile);
    {
        // The inner block closes the 2 GiB file before it is read.
        QFile huge(dir.filePath("huge.mem")); // sparse: no disk is used
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(2) << 30));
    }
    EXPECT_EQ(ReadMeshLines(dir.filePath("huge.mem"), lines), MeshFileError::TooLarge);
    // A mebibyte without a line break: small as a file, yet far too long for one line.
    ASSERT_TRUE(test::WriteFile(dir.filePath("oneline.mem"), std::string(1 << 20, '1')));
    EXPECT_EQ(ReadMeshLines(dir.filePath("oneline.mem"), lines), MeshFileError::LineTooLong);
    for (MeshFileError e : {MeshFileError::Missing, MeshFileError::NoPermission, MeshFileError::TooFewLines})
        EXPECT_FALSE(MeshFileErrorText(e).isEmpty());

    std::string text = test::MeshText([](int, int) { return 100; });
    text.resize(text.size() / 2); // cut in the middle of the rows
    ASSERT_TRUE(test::WriteFile(dir.filePath("short.mem"), text));
    EXPECT_EQ(ReadMeshLines(dir.filePath("short.mem"), lines), MeshFileError::TooFewLines);
    ASSERT_TRUE(test::WriteFile(dir.filePath("empty.mem"), ""));
    EXPECT_EQ(ReadMeshLines(dir.filePath("empty.mem"), lines), MeshFileError::TooFewLines);
}

TEST(MeshReader, LineFeedOnlyFilesReadTheSame)
{
    QTemporaryDir dir;
    // Row r holds r metres in all columns, so a lost or doubled line would shift the value read at
    // row 150.
    std::string text = test::MeshText([](int r, int) { return r * 10; });
    std::string lineFeedsOnly;
    for (char ch : text)
        if (ch != '\r') lineFeedsOnly += ch;
    ASSERT_TRUE(test::WriteFile(dir.filePath("lf.mem"), lineFeedsOnly));
    std::vector<std::string> lines;
    ASSERT_EQ(ReadMeshLines(dir.filePath("lf.mem"), lines), MeshFileError::None);
    MeshGrid grid;
    ParseMeshRows(lines, grid);
    EXPECT_EQ(grid.at(150, 3), 150);
}

TEST(MeshReader, StopsAfterTheRowWhereTheCallerSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::WriteFile(dir.filePath("a.mem"), test::MeshText([](int, int) { return 500; })));
    std::vector<std::string> lines;
    ASSERT_EQ(ReadMeshLines(dir.filePath("a.mem"), lines), MeshFileError::None);
    MeshGrid grid;
    grid.fill(-1);
    // The callback runs after a row is stored: it returns false for row 40, which is kept and
    // counted, and row 41 is never parsed.
    EXPECT_EQ(ParseMeshRows(lines, grid, [](int row) { return row < 40; }), 40);
    EXPECT_EQ(grid.at(40, 200), 50);
    EXPECT_EQ(grid.at(41, 1), -1);
}

TEST(MeshReader, SampleSheetMatchesItsPublishedRange)
{
    std::vector<std::string> lines;
    ASSERT_EQ(ReadMeshLines(QStringLiteral(KELVARA_SAMPLE_DATA "/mem/533805.mem"), lines), MeshFileError::None);
    MeshGrid grid;
    ParseMeshRows(lines, grid);
    // Starting from the opposite extremes lets the first cell set both limits.
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 200; ++c) {
            low = std::min(low, grid.at(r, c));
            high = std::max(high, grid.at(r, c));
        }
    EXPECT_EQ(low, 721);   // 720.7 m
    EXPECT_EQ(high, 3750); // 3749.5 m, halves to even
}

} // namespace
} // namespace mesh_reader_test
