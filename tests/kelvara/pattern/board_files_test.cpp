// The Fuji kit packed onto boards by the batch command, read back from the board files (SVG by the
// test's own reader, DXF by a DXF library): every piece of the card files once, with its own area,
// inside the margins, no two closer than the gap; and a board too small refused with nothing written.

#include "support/cut_files_read.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace kelvara::test::board_files_test {
namespace {

// Solid and hollow: with hollow cards, pieces lie inside other pieces' openings, their material apart.
class FujiBoards : public testing::TestWithParam<const char *> {};

// The card files of the same run serve as the reference: area, hole count and label ids are
// collected from them by piece id, and each board is then measured against those. Neither file
// kind is compared with stored results, so the test survives a change in how the pieces are placed
// as long as the rules of packing hold.
TEST_P(FujiBoards, EveryPieceOnceApartAndInsideTheMargins)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString svgDir = dir.filePath(QStringLiteral("svg")), dxfDir = dir.filePath(QStringLiteral("dxf"));
    // These repeat the --board, --margin and --gap values passed below, in millimetres; change
    // them together.
    const double W = 300, H = 200, margin = 6, gap = 3;
    const bool hollow = QString::fromUtf8(GetParam()) != QLatin1String("0");
    const ProcessRun run = Kelvara({"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--interval", "100",
                                    "--last", "--name", "富士", "--svg", svgDir, "--dxf", dxfDir, "--holes", "2", "--board",
                                    "300x200", "--margin", "6", "--gap", "3", "--hollow", GetParam(), Fuji()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Checked both ways: the line has to appear with hollow layers and must be absent without
    // them.
    EXPECT_EQ(run.out.contains(QStringLiteral("hollow layers: ")), hollow) << run.out.toStdString();
    // The lowest cards' thin rings come in sections.
    EXPECT_EQ(run.out.contains(QRegularExpression(QStringLiteral("; \\d+ rings cut into \\d+ sections"))), hollow);
    static const QRegularExpression summary(QStringLiteral("(\\d+) boards of 300 x 200 mm, ([0-9.]+)% filled"));
    const auto said = summary.match(run.out);
    ASSERT_TRUE(said.hasMatch()) << run.out.toStdString();
    const int boards = said.captured(1).toInt();
    ASSERT_GE(boards, 1);
    EXPECT_EQ(QDir(svgDir).entryList({"fuji_board*.svg"}, QDir::Files).size(), boards);
    EXPECT_EQ(QDir(dxfDir).entryList({"fuji_board*.dxf"}, QDir::Files).size(), boards);

    // The pieces and labels as the card files have them.
    std::map<QString, double> cardArea;
    std::map<QString, int> cardHoles;
    std::set<QString> cardLabels;
    double total = 0;
    for (const QString &name : QDir(svgDir).entryList({"fuji_*.svg"}, QDir::Files)) {
        // The pattern fuji_*.svg matches the board files too, and counting those would enter the
        // pieces twice.
        if (name.startsWith(QLatin1String("fuji_board"))) continue;
        const SvgCard card = ReadSvg(QDir(svgDir).filePath(name));
        for (const auto &[id, rings] : card.pieces) {
            cardArea[id] = RingsArea(rings);
            total += cardArea[id];
            // Set first, so that a piece without holes has an entry of 0. Each hole then adds one
            // to the piece its centre lies in.
            cardHoles[id] = 0;
            for (const auto &[centre, r] : card.holes) cardHoles[id] += Inside(rings, centre);
        }
        for (const auto &[id, strokes] : card.labels) cardLabels.insert(id);
    }
    ASSERT_GT(cardArea.size(), 30u);
    // The share is piece area over board area: 30,000 mm² on one board of 300 x 200 would be 50%.
    // The tolerance of 0.06 leaves room for a figure rounded to one decimal, which is off by up to
    // 0.05.
    EXPECT_NEAR(said.captured(2).toDouble(), 100 * total / (boards * W * H), 0.06);

    std::map<QString, int> seen;
    std::set<QString> labels;
    int inOpenings = 0;
    for (int b = 1; b <= boards; ++b) {
        SCOPED_TRACE(b);
        const SvgCard board = ReadSvg(QDir(svgDir).filePath(QStringLiteral("fuji_board%1.svg").arg(b)));
        EXPECT_EQ(board.width, QStringLiteral("300mm"));
        EXPECT_EQ(board.height, QStringLiteral("200mm"));
        EXPECT_EQ(board.unclosed, 0);
        std::vector<std::pair<QString, Box>> boxes;
        double ringsCount = 0;
        for (const auto &[id, rings] : board.pieces) {
            ++seen[id];
            ringsCount += rings.size();
            ASSERT_TRUE(cardArea.count(id)) << id.toStdString();
            // One part in a thousand, but never tighter than 0.001 mm²: a piece of 2000 mm² may
            // differ by 2, one of 0.5 mm² by 0.001.
            EXPECT_NEAR(RingsArea(rings), cardArea[id], 1e-3 * std::max(1.0, cardArea[id])) << id.toStdString();
            const Box box = BoxOf(rings);
            EXPECT_GE(box.x0, margin - 1e-3) << id.toStdString();
            EXPECT_GE(box.y0, margin - 1e-3) << id.toStdString();
            EXPECT_LE(box.x1, W - margin + 1e-3) << id.toStdString();
            EXPECT_LE(box.y1, H - margin + 1e-3) << id.toStdString();
            // Holes are counted again by position, so one that did not move along with its piece
            // changes the count.
            int holes = 0;
            for (const auto &[centre, r] : board.holes) holes += Inside(rings, centre);
            EXPECT_EQ(holes, cardHoles[id]) << id.toStdString();
            // A piece's label has the same id with another first word. A missing label is passed
            // over here and comes out when the label sets are compared at the end.
            const auto label = board.labels.find(QString(id).replace(QLatin1String("piece"), QLatin1String("label")));
            if (label != board.labels.end())
                for (const Line &stroke : label->second)
                    for (const P &p : stroke) EXPECT_TRUE(Inside(rings, p)) << id.toStdString();
            boxes.emplace_back(id, box);
        }
        for (const auto &[id, strokes] : board.labels) labels.insert(id);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i].second, &c = boxes[j].second;
                // The largest of the four distances between the boxes' facing sides. If it reaches
                // the gap, the outlines inside are at least as far apart and need no measuring.
                // With a.x1 at 50 and c.x0 at 54 it is at least 4, so the pair is skipped; at 52,
                // and with the boxes overlapping in y, it is 2 and the outlines decide.
                if (std::max({c.x0 - a.x1, a.x0 - c.x1, c.y0 - a.y1, a.y0 - c.y1}) >= gap) continue;
                const auto &one = board.pieces.at(boxes[i].first), &other = board.pieces.at(boxes[j].first);
                EXPECT_GE(Apart(one, other), gap - 1e-3) << boxes[i].first.toStdString() << " and " << boxes[j].first.toStdString();
                // Lines apart, so the material is apart unless one piece lies in the other's material; one
                // inside the other's outer ring lies in an opening.
                EXPECT_FALSE(Inside(other, one[0][0]) || Inside(one, other[0][0]))
                    << boxes[i].first.toStdString() << " and " << boxes[j].first.toStdString();
                // One box strictly within the other. The count serves only to show at the end that
                // openings are used at all.
                const bool within = (a.x0 > c.x0 && a.x1 < c.x1 && a.y0 > c.y0 && a.y1 < c.y1) ||
                                    (c.x0 > a.x0 && c.x1 < a.x1 && c.y0 > a.y0 && c.y1 < a.y1);
                inOpenings += within ? 1 : 0;
            }

        // The same board as a DXF library reads it: y up, so flipped about the board's lower edge.
        DxfRead dxf;
        DL_Dxf reader;
        ASSERT_TRUE(reader.in(QDir(dxfDir).filePath(QStringLiteral("fuji_board%1.dxf").arg(b)).toStdString(), &dxf));
        EXPECT_EQ(dxf.units, 4);
        // Every ring and every hole must arrive as one closed figure on the CUT layer.
        EXPECT_EQ(dxf.closed["CUT"], static_cast<int>(ringsCount + board.holes.size()));
        EXPECT_GE(dxf.x0, margin - 1e-3);
        EXPECT_GE(dxf.y0, margin - 1e-3);
        EXPECT_LE(dxf.x1, W - margin + 1e-3);
        EXPECT_LE(dxf.y1, H - margin + 1e-3);
        // Sums of absolute areas, with openings added and not subtracted, so the DXF side need not
        // know which ring belongs to which piece. Flipping y also turns a ring's direction round,
        // and with it the sign of its area.
        double svgArea = 0, dxfArea = 0;
        for (const auto &[id, rings] : board.pieces)
            for (const Line &ring : rings) svgArea += std::abs(RingsArea({ring}));
        for (const auto &line : dxf.polylines)
            if (line.layer == "CUT" && line.closed && line.points.size() > 2) dxfArea += std::abs(RingsArea({line.points}));
        EXPECT_NEAR(dxfArea, svgArea, 1e-3 * svgArea);
    }
    // Each id met on a board was found among the cards, so equal sizes mean that no piece is
    // missing; the loop after it rules out a piece placed twice.
    EXPECT_EQ(seen.size(), cardArea.size());
    for (const auto &[id, times] : seen) EXPECT_EQ(times, 1) << id.toStdString();
    EXPECT_EQ(labels, cardLabels);
    if (hollow) EXPECT_GT(inOpenings, 0);
}

// The values go to --hollow as they are, and the test takes anything but 0 as hollow.
INSTANTIATE_TEST_SUITE_P(BoardFiles, FujiBoards, testing::Values("0", "3"));

TEST(BoardFiles, ABoardTooSmallNamesThePieceAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const ProcessRun run = Kelvara({"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--interval", "100",
                                    "--last", "--svg", dir.filePath("svg"), "--dxf", dir.filePath("dxf"), "--board", "60x40", Fuji()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Piece 1-1"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("The smallest board it fits is"))) << run.err.toStdString();
    // The run was to make these folders itself, so their absence shows that the refusal came
    // before any output.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("svg")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("dxf")));
    // Not even the pattern file asked for with --kpx may be left.
    EXPECT_TRUE(QDir(dir.filePath("map")).isEmpty());
}

} // namespace
} // namespace kelvara::test::board_files_test
