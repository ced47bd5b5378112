// Smooth cut files of a whole pattern from the batch command, read back by the test's own SVG reader
// and by a DXF library: rings closed and simple, every card inside the one below, labels inside
// their pieces, holes inside both cards; and the cut options' refusals.

#include "support/cut_files_read.h"
#include "support/vector_pdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kelvara::test::card_cuts_test {
namespace {

// One batch run writes the SVG files, the vector PDF and the DXF files of the whole pattern, and
// the number of level lines it prints is the number of cards the files are checked against. The
// cards are then walked from the lowest up: the previous pass supplies the card below, and the
// next entry of the list supplies the card above.
TEST(CardCuts, EveryCardOfTheFujiPatternNestsWithItsLabelsAndHoles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString svgDir = dir.filePath(QStringLiteral("svg")), dxfDir = dir.filePath(QStringLiteral("dxf"));
    const ProcessRun run = Kelvara({"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--interval", "100",
                                    "--last", "--name", "富士", "--svg", svgDir, "--dxf", dxfDir, "--holes", "2", Fuji()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const int count = CardsLevelLines(run.out);
    // The later loops run from 1 to count and cards[1] is read at the end, so a short or empty
    // pattern must stop here instead of passing with little checked.
    ASSERT_GT(count, 10);
    EXPECT_EQ(QDir(svgDir).entryList({"*.svg"}, QDir::Files).size(), count);
    // All cards in one vector PDF, a page each.
    EXPECT_EQ(VectorPdfPages(QDir(svgDir).filePath(QStringLiteral("fuji_cut.pdf"))), count) << "pages";

    // The card is 2000/9 = 222.222 mm high while the page is 240 mm, which leaves 17.778 mm for
    // the strip under it. Nesting and the DXF extents are measured against the card, not the page.
    const double cardHeight = 2000.0 / 9;
    std::vector<Line> below;
    std::vector<P> holesBelow;
    std::vector<SvgCard> cards;
    // Counts a card once, however many of its labels are hidden. The top card has nothing above it
    // and cannot count, so the limit of count - 3 at the end lets two more cards fail: of 31
    // cards, 28 must hide a number.
    int cardsHidingANumber = 0;
    // The files are read before the checks begin because card k needs the pieces of card k + 1.
    for (int k = 1; k <= count; ++k) cards.push_back(ReadSvg(QDir(svgDir).filePath(QStringLiteral("fuji_%1.svg").arg(k))));
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(k);
        const SvgCard &card = cards[static_cast<size_t>(k) - 1];
        EXPECT_EQ(card.width, QStringLiteral("177.778mm"));
        EXPECT_EQ(card.height, QStringLiteral("240mm"));
        EXPECT_EQ(card.viewBox, QStringLiteral("0 0 177.778 240"));
        EXPECT_EQ(card.unclosed, 0);
        ASSERT_FALSE(card.pieces.empty());
        std::vector<Line> rings;
        // Asking for each number from 1 to the piece count proves that the ids have no gap: a card
        // with three pieces must hold piece-k-1, piece-k-2 and piece-k-3.
        for (int j = 1; j <= static_cast<int>(card.pieces.size()); ++j) {
            const QString id = QStringLiteral("piece-%1-%2").arg(k).arg(j);
            ASSERT_TRUE(card.pieces.count(id)) << id.toStdString();
            const std::vector<Line> &piece = card.pieces.at(id);
            for (const Line &ring : piece) EXPECT_GE(ring.size(), 3u);
            rings.insert(rings.end(), piece.begin(), piece.end());
            // The label lies inside its piece (and, below the top card, the label is hidden by the next).
            const auto label = card.labels.find(QStringLiteral("label-%1-%2").arg(k).arg(j));
            // A single piece may go without a label, but the check after the loop wants labels for
            // at least half of them, rounded down: two for five pieces.
            if (label == card.labels.end()) continue;
            for (const Line &stroke : label->second)
                for (const P &p : stroke) EXPECT_TRUE(Inside(piece, p)) << id.toStdString();
        }
        EXPECT_GE(card.labels.size(), card.pieces.size() / 2);
        QString fault;
        // The rings of the card's pieces go in together, so that two pieces running into each
        // other can be seen as well as a ring that meets itself.
        EXPECT_FALSE(SidesMeet(rings, &fault)) << fault.toStdString();
        double where = 0;
        // below still holds the rings of the previous pass here. Card 1 has no card under it and
        // is left out.
        if (k > 1) EXPECT_TRUE(RowsWithin(rings, below, cardHeight, 1e-3, &where)) << "card " << k << " leaves the one below at y " << where;
        if (k < count) {
            EXPECT_FALSE(card.score.empty());
            // The list counts from 0, so index k is card k + 1, which exists only while k is less
            // than count.
            std::vector<Line> above;
            for (const auto &[id, piece] : cards[static_cast<size_t>(k)].pieces) above.insert(above.end(), piece.begin(), piece.end());
            // The numbers go where the next card hides them.
            int hidden = 0;
            for (const auto &[id, strokes] : card.labels) {
                // A label is hidden only when each point of its strokes lies inside the next card;
                // one point outside clears the flag for good.
                bool under = true;
                for (const Line &stroke : strokes)
                    for (const P &p : stroke) under = under && Inside(above, p);
                hidden += under;
            }
            cardsHidingANumber += hidden > 0;
            for (const auto &[centre, r] : card.holes)
                for (int a = 0; a < 16; ++a) {
                    // Sixteen points, 22.5 degrees apart, on a circle with a radius 1 mm larger
                    // than the hole's: a = 4 gives the point r + 1 straight along y. If they lie
                    // inside both cards, the hole keeps about 1 mm of board around it on either
                    // one.
                    const P p{centre.x + (r + 1) * std::cos(a * M_PI / 8), centre.y + (r + 1) * std::sin(a * M_PI / 8)};
                    EXPECT_TRUE(Inside(rings, p) && Inside(above, p)) << "hole at " << centre.x << ", " << centre.y;
                }
        } else {
            EXPECT_TRUE(card.score.empty());
            EXPECT_TRUE(card.holes.empty());
        }
        // Only after the nesting check may this card become the one below for the next pass.
        below = rings;

        // The same geometry in the DXF, as a DXF library reads it.
        DxfRead dxf;
        // The reader calls back into dxf for what it meets in the file. dxf is made anew in each
        // pass, so the counts and extents belong to one card.
        DL_Dxf reader;
        ASSERT_TRUE(reader.in(QDir(dxfDir).filePath(QStringLiteral("fuji_%1.dxf").arg(k)).toStdString(), &dxf));
        EXPECT_EQ(dxf.units, 4);
        // The three layers are asked for on the top card too, which has no score lines: a layer
        // must be there even when nothing is drawn on it.
        for (const char *layer : {"CUT", "SCORE", "ENGRAVE"})
            EXPECT_NE(std::find(dxf.layers.begin(), dxf.layers.end(), layer), dxf.layers.end()) << layer;
        // A hole counts as one closed outline on the CUT layer, so a card with 3 rings and 2 holes
        // gives 5.
        EXPECT_EQ(dxf.closed["CUT"], static_cast<int>(rings.size() + card.holes.size()));
        EXPECT_EQ(dxf.open["CUT"], 0);
        EXPECT_EQ(dxf.open["SCORE"], static_cast<int>(card.score.size()));
        EXPECT_GE(dxf.x0, -1e-9);
        EXPECT_GE(dxf.y0, -1e-9);
        // 1600/9 is 177.7778, so the rounded 177.778 already leaves a little slack; the height
        // gets its 1e-3 explicitly.
        EXPECT_LE(dxf.x1, 177.778);
        EXPECT_LE(dxf.y1, cardHeight + 1e-3);
    }
    // Below the summit's narrow rings, every card's number is hidden by the next card.
    EXPECT_GE(cardsHidingANumber, count - 3);
    // Two columns of holes on the lowest card, at least one going through more than one card.
    EXPECT_EQ(cards[0].holes.size(), 2u);
    EXPECT_FALSE(cards[1].holes.empty());
}

// The run prints the range of cards that came out empty. That range must reach the top card, and
// its first number splits the pattern: cards before it have a file and a PDF page, the rest have
// neither. If card 12 is the first empty one, files 1 to 11 exist and the PDF has 11 pages.
TEST(CardCuts, CardsWithNothingLeftAreSaidAndNotWritten)
{
    // A lip of 15 mm off every contour leaves nothing of the cards near the summit.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString svgDir = dir.filePath(QStringLiteral("svg"));
    const ProcessRun run = Kelvara({"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--interval", "200",
                                    "--last", "--name", "富士", "--svg", svgDir, "--lip", "15", Fuji()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A level line is five whole numbers, the second of which may be negative. Empty cards have
    // such a line as well, so this is the number of levels, not of files.
    const int count = static_cast<int>(
        run.out.split('\n').filter(QRegularExpression(QStringLiteral("^\\d+ -?\\d+ \\d+ \\d+ \\d+$"))).size());
    // MultilineOption lets the anchors match at the line ends within the output; without it the
    // sentence would have to be the entire text.
    const QRegularExpression said(QStringLiteral("^card (\\d+)–(\\d+): no piece left to cut, not written$"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = said.match(run.out);
    ASSERT_TRUE(m.hasMatch()) << run.out.toStdString();
    const int firstEmpty = m.captured(1).toInt();
    EXPECT_EQ(m.captured(2).toInt(), count);
    // Some cards must survive at the bottom, or the loop over the written files would have next to
    // nothing to look at.
    EXPECT_GT(firstEmpty, 2);
    for (int k = 1; k <= count; ++k) {
        const SvgCard card = ReadSvg(QDir(svgDir).filePath(QStringLiteral("fuji_%1.svg").arg(k)));
        EXPECT_EQ(QFile::exists(QDir(svgDir).filePath(QStringLiteral("fuji_%1.svg").arg(k))), k < firstEmpty) << k;
        if (k < firstEmpty) EXPECT_FALSE(card.pieces.empty()) << k;
    }
    EXPECT_EQ(VectorPdfPages(QDir(svgDir).filePath(QStringLiteral("fuji_cut.pdf"))), firstEmpty - 1);
}

TEST(CardCuts, BadCutOptionsAreRefusedBeforeAnythingIsWritten)
{
    // Some rows give two options that are refused only together, such as --board 600x400 with
    // --outline pixel, which other tests here use one at a time. The row with --dxf alone works
    // because these arguments go at the very end of the command, where no value can follow.
    struct {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {{"--outline", "round"}, "smooth or pixel"},
        {{"--min-feature", "-1"}, "--min-feature must be a length"},
        {{"--min-feature", "nan"}, "--min-feature must be a length"},
        {{"--lip", "x"}, "--lip must be a length"},
        {{"--hollow", "-5"}, "--hollow must be a length"},
        {{"--hollow", "51"}, "--hollow must be a length"},
        {{"--hollow", "5", "--outline", "pixel"}, "--hollow needs smooth outlines"},
        {{"--holes", "2.5"}, "--holes must be a whole number"},
        {{"--hole-diameter", "0"}, "--hole-diameter must be a length"},
        {{"--dxf"}, "--dxf needs a value"},
        {{"--board", "600"}, "--board must be WxH"},
        {{"--board", "600x5"}, "--board must be WxH"},
        {{"--board", "600x400", "--margin", "-1"}, "--margin must be a length"},
        {{"--board", "600x400", "--gap", "100"}, "--gap must be a length"},
        {{"--board", "100x60", "--margin", "30"}, "--margin leaves no room"},
        {{"--board", "600x400", "--outline", "pixel"}, "--board needs smooth outlines"},
    };
    for (const auto &c : cases) {
        // A fresh folder for each case, so that files left by one command cannot be taken for the
        // work of the next.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
        const ProcessRun run = Kelvara(QStringList{"cards", "--app", dir.path(), "--kpx", dir.filePath("map/t.kpx"), "--interval",
                                                   "100", "--last", "--svg", dir.filePath("svg"), Fuji()} +
                                       c.arguments);
        // 2 stands for a command line that was refused; an output that cannot be written ends with
        // 1 in the export tests.
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        // map was made above and must have stayed empty, while svg was not made, so its mere
        // existence would show that the command had begun to write.
        EXPECT_TRUE(QDir(dir.filePath("map")).isEmpty()) << c.says;
        EXPECT_FALSE(QDir(dir.filePath("svg")).exists()) << c.says;
    }
}

} // namespace
} // namespace kelvara::test::card_cuts_test
