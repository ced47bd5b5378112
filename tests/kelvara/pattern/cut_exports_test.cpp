/*
 * Runs the batch command on the Fuji sheet and checks what it leaves on disk: which files a later
 * export replaces, what survives when one output fails, which folders are made or taken away, and
 * how captions and piece numbers are drawn. The fixture gives each test its own temporary folder,
 * and Cards adds the test's options to a fixed command. The results are read as folder listings,
 * as raw XML or through ReadSvg. The expected numbers hang together: on this sheet an interval of
 * 50 gives 61 cards and one of 100 gives 31.
 */
#include "support/cut_files_read.h"
#include "support/kelvara_process.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvara::test::cut_exports_test {
namespace {

// GoogleTest builds a new object of this class for each test, so dir is a new folder each time and
// is removed with the object.
class CutExports : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without its map folder.
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map"))); }
    ProcessRun Cards(const QStringList &more) const
    {
        return Kelvara(QStringList{"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--last"} + more +
                       QStringList{Fuji()});
    }
    // Lists files, not folders. The order by name is case-sensitive, as with QStringList::sort, so
    // a listing can be compared directly with a sorted list.
    QStringList In(const char *folder) const { return QDir(dir.filePath(folder)).entryList(QDir::Files, QDir::Name); }
    QString Svg(const char *name) const { return dir.filePath(QStringLiteral("svg/") + name); }
    QTemporaryDir dir;
};

// Three exports go to the same place, each with less to write than the one before: 61 cards on
// small boards, 31 cards on larger boards, then 31 cards without boards or DXF. What the earlier
// run left over must go, and files with merely similar names must stay.
TEST_F(CutExports, AnExportReplacesTheEarlierOneOfTheSameNameAndNothingElse)
{
    const QString svg = dir.filePath("svg"), dxf = dir.filePath("dxf");
    const ProcessRun first = Cards({"--interval", "50", "--svg", svg, "--dxf", dxf, "--board", "300x200"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_TRUE(In("svg").contains("fuji_61.svg") && In("dxf").contains("fuji_61.dxf"));
    // Counted rather than written down as a number, since the packing of the cards decides it; the
    // checks below need just that the second run has fewer.
    const int firstBoards = static_cast<int>(In("dxf").filter(QRegularExpression("^fuji_board[0-9]+\\.dxf$")).size());
    ASSERT_GT(firstBoards, 2);
    // Files of other names, and of the user, beside them.
    const QStringList others{"fuji_notes.txt", "fujiyama_1.svg", "fuji_1.svg.bak", "fuji_board.svg", "Fuji_2.svg"};
    // Each name misses the names of the export by one thing: the ending, the base name, a suffix
    // after .svg, the missing board number or the capital letter.
    for (const QString &name : others) {
        QFile file(QDir(svg).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const ProcessRun second = Cards({"--interval", "100", "--svg", svg, "--dxf", dxf, "--board", "600x400"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    const int boards = static_cast<int>(In("dxf").filter(QRegularExpression("^fuji_board[0-9]+\\.dxf$")).size());
    ASSERT_LT(boards, firstBoards);
    QStringList expected = others;
    expected << "fuji_cut.pdf";
    for (int k = 1; k <= 31; ++k) expected << QStringLiteral("fuji_%1.svg").arg(k);
    for (int b = 1; b <= boards; ++b) expected << QStringLiteral("fuji_board%1.svg").arg(b);
    expected.sort();
    EXPECT_EQ(In("svg"), expected);
    EXPECT_FALSE(In("dxf").contains("fuji_32.dxf"));
    // The PDF goes to the SVG folder, so cards and boards are the whole content here.
    EXPECT_EQ(In("dxf").size(), 31 + boards);
    // Two folders, each losing cards 32 to 61 and the surplus boards. If the boards fell from 6 to
    // 2, this would be 2 x 30 + 2 x 4 = 68. Files written again under the same name do not count
    // as removed.
    const int removed = 2 * (61 - 31) + 2 * (firstBoards - boards);
    EXPECT_TRUE(second.out.contains(QStringLiteral("%1 files of an earlier export of fuji removed").arg(removed)))
        << second.out.toStdString();

    // Without boards and without DXF: the earlier boards and DXF files in the SVG folder go too.
    ASSERT_TRUE(QFile::copy(QDir(dxf).filePath("fuji_1.dxf"), QDir(svg).filePath("fuji_1.dxf")));
    const ProcessRun third = Cards({"--interval", "100", "--svg", svg});
    ASSERT_EQ(third.exitCode, 0) << third.err.toStdString();
    // The pattern asks for a digit after fuji_board, so the user's fuji_board.svg does not match
    // and may stay.
    EXPECT_TRUE(In("svg").filter(QRegularExpression("^fuji_board[0-9]|\\.dxf$")).isEmpty()) << In("svg").join(' ').toStdString();
    EXPECT_EQ(In("dxf").size(), 31 + boards) << "a folder not written to is not touched";
    for (const QString &name : others) EXPECT_TRUE(In("svg").contains(name)) << name.toStdString();
}

// A folder with something in it stands under the mesh's name, so no file can take that name. The
// run must end with 1 and name the mesh, and yet leave the cut files and the .kpx behind.
TEST_F(CutExports, AMeshThatCannotBeWrittenLeavesTheCutFilesWritten)
{
    const QString svg = dir.filePath("svg"), dxf = dir.filePath("dxf");
    // A folder where the mesh is to go.
    ASSERT_TRUE(QDir(dir.path()).mkpath("fuji.stl/inside"));
    const ProcessRun run = Cards({"--interval", "100", "--svg", svg, "--dxf", dxf, "--stl", dir.filePath("fuji.stl")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("fuji.stl")) << run.err.toStdString();
    EXPECT_EQ(In("svg").size(), 32) << "31 cards and their PDF";
    EXPECT_EQ(In("dxf").size(), 31);
    EXPECT_TRUE(QFile::exists(dir.filePath("map/fuji.kpx")));
}

// The folders lie two levels deep and do not exist beforehand, so their parents must be made as
// well.
TEST_F(CutExports, EveryOutputMakesItsFolder)
{
    const ProcessRun run = Cards({"--interval", "100", "--svg", dir.filePath("a/svg"), "--dxf", dir.filePath("b/dxf"),
                                  "--pdf", dir.filePath("c/pdf/cards.pdf"), "--stl", dir.filePath("d/stl/fuji.stl")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("a/svg/fuji_1.svg")));
    EXPECT_TRUE(QFile::exists(dir.filePath("b/dxf/fuji_1.dxf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("c/pdf/cards.pdf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("d/stl/fuji.stl")));
    // A refusal takes the folders it made away again.
    const ProcessRun refused = Cards({"--interval", "100", "--pdf", dir.filePath("e/pdf/cards.pdf"), "--svg",
                                      "/dev/null/svg"});
    // /dev/null is a device, so no folder can be made under it. The command line itself is well
    // formed, hence 1 and not the 2 of a refused option.
    EXPECT_EQ(refused.exitCode, 1);
    // Looks at e and not at e/pdf, so the parent made on the way has to be gone too.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("e"))) << refused.err.toStdString();
}

TEST_F(CutExports, TheCaptionIsAGreyGroupOfItsOwnOrNotThereAtAll)
{
    ASSERT_EQ(Cards({"--interval", "100", "--svg", dir.filePath("svg")}).exitCode, 0);
    ASSERT_EQ(Cards({"--interval", "100", "--svg", dir.filePath("bare"), "--no-caption"}).exitCode, 0);
    for (int k : {1, 31}) {
        SCOPED_TRACE(k);
        // The caption's text, and no other text, in group "caption" of a colour no operation uses.
        QFile file(dir.filePath(QStringLiteral("svg/fuji_%1.svg").arg(k)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // Two parallel stacks for the g elements open at the moment, their ids and their colours.
        // They must be pushed and popped together, or a colour would be read for the wrong group.
        QStringList groups, colours;
        int texts = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
                groups.removeLast();
                colours.removeLast();
            }
            if (!xml.isStartElement()) continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("g")) {
                groups << a.value("id").toString();
                colours << (a.hasAttribute("fill") ? a.value("fill") : a.value("stroke")).toString().toUpper();
            }
            if (xml.name() == QLatin1String("text")) {
                ++texts;
                // The whole stack must be just caption, so the group may not lie inside another
                // one.
                EXPECT_EQ(groups, QStringList{"caption"});
                // A colour on the text itself would override the group's, and the check below
                // would then look at a colour that is not drawn.
                EXPECT_FALSE(a.hasAttribute("fill") || a.hasAttribute("stroke"));
                // value(0) gives an empty string when no group is open, which fails the check
                // instead of reading past the list.
                const QString colour = colours.value(0);
                EXPECT_TRUE(colour.startsWith('#') && colour != "#000000" && colour != "#FF0000" && colour != "#0000FF")
                    << colour.toStdString();
                // This reads on to the end tag of the text, so the loop continues behind it with
                // both stacks unchanged.
                EXPECT_TRUE(xml.readElementText().contains(QStringLiteral("%1枚目/31").arg(k)));
            }
        }
        EXPECT_EQ(texts, 1);
        const SvgCard bare = ReadSvg(dir.filePath(QStringLiteral("bare/fuji_%1.svg").arg(k)));
        // 222.222 mm is 2000/9, the card's own height; with the caption strip the page is 240 mm.
        EXPECT_EQ(bare.height, QStringLiteral("222.222mm")) << "the card alone, no strip";
        QFile bareFile(dir.filePath(QStringLiteral("bare/fuji_%1.svg").arg(k)));
        ASSERT_TRUE(bareFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = bareFile.readAll();
        EXPECT_FALSE(bytes.contains("<text") || bytes.contains("id=\"caption\""));
    }
}

TEST_F(CutExports, APieceWithRoomOnlyAcrossTheNextCardsEdgeIsNumberedThere)
{
    // Card 60 is the crater's rim, 7 mm wide; card 61, a rim too narrow and curved for "61-1" even at
    // 1.5 mm, covers its middle, so neither the part it hides nor the bands beside it hold a number.
    ASSERT_EQ(Cards({"--interval", "50", "--svg", dir.filePath("svg")}).exitCode, 0);
    for (int k = 55; k <= 60; ++k) {
        const SvgCard card = ReadSvg(dir.filePath(QStringLiteral("svg/fuji_%1.svg").arg(k)));
        for (const auto &[id, rings] : card.pieces) {
            QString label = id;
            // A piece and its label share the numbers after the first word, so piece-60-1 is
            // looked up as label-60-1. Unlike in the test of the whole pattern, no piece may go
            // without a label here.
            label.replace("piece", "label");
            const auto found = card.labels.find(label);
            ASSERT_NE(found, card.labels.end()) << label.toStdString();
            for (const Line &stroke : found->second)
                for (const P &p : stroke) EXPECT_TRUE(Inside(rings, p)) << label.toStdString();
        }
    }
}

} // namespace
} // namespace kelvara::test::cut_exports_test
