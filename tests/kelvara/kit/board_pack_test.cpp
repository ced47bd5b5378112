// Pieces packed onto boards where the best packing is known: equal squares tiling a board exactly,
// pieces that fit only turned, shapes that interlock only by their real outlines, a piece too large;
// each result checked for boards, margins and gaps from the placed outlines themselves.

#include "kit/board_pack.h"
#include "kit/kit_files.h"
#include "support/cut_files_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelvara::test::board_pack_test {
namespace {

using kit::BoardOptions;
using kit::KitPart;

KitPart Rectangle(int k, double w, double h)
{
    KitPart part;
    part.k = k;
    part.j = 1;
    part.cut.outer = {{10, 20}, {10 + w, 20}, {10 + w, 20 + h}, {10, 20 + h}};
    return part;
}

struct Bounds {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

Bounds Of(const kit::Ring &ring)
{
    Bounds b;
    for (const kit::Point &p : ring) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

struct Case {
    const char *name;
    std::vector<std::pair<double, double>> pieces; // w x h
    BoardOptions board;
    int boards;      // the best packing's count
    int turned = -1; // pieces that must be turned, where known
};

TEST(BoardPack, SmallSetsPackAsTheirBestPackings)
{
    const auto squares = [](int n, double side) { return std::vector<std::pair<double, double>>(n, {side, side}); };
    const Case cases[] = {
        // (21 + 2) x 4 = 90 + 2: sixteen squares fill the room between the margins exactly.
        {"16 squares tile one board", squares(16, 21), {100, 100, 5, 2}, 1},
        {"a 17th square needs a second board", squares(17, 21), {100, 100, 5, 2}, 2},
        {"squares without gap or margin", squares(9, 10), {30, 30, 0, 0}, 1},
        {"upright pieces fit only turned", {{80, 150}, {20, 130}}, {200, 120, 5, 2}, 1, 2},
        {"two upright pieces, each a board", {{60, 150}, {60, 150}}, {200, 100, 5, 2}, 2, 2},
        {"four quarters with the gap", squares(4, 44), {100, 100, 5, 2}, 1},
        {"mixed boxes", {{90, 40}, {90, 40}, {40, 90}, {88, 40}}, {200, 100, 5, 2}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KitPart> parts;
        double area = 0;
        for (const auto &[w, h] : c.pieces) {
            parts.push_back(Rectangle(static_cast<int>(parts.size()) + 1, w, h));
            area += w * h;
        }
        const kit::Packing packing = kit::PackParts(parts, c.board);
        ASSERT_EQ(packing.tooLarge, -1);
        EXPECT_EQ(packing.boards, c.boards);
        EXPECT_NEAR(packing.fill, area / (c.boards * c.board.widthMm * c.board.heightMm), 1e-9);
        ASSERT_EQ(packing.placements.size(), parts.size());
        std::vector<std::vector<Bounds>> placed(packing.boards);
        int turned = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const KitPart moved = kit::PlacedPart(parts[i], packing.placements[i]);
            const Bounds b = Of(moved.cut.outer);
            EXPECT_NEAR(std::abs(kit::TwiceSignedArea(moved.cut.outer)) / 2, c.pieces[i].first * c.pieces[i].second, 1e-6);
            EXPECT_GT(kit::TwiceSignedArea(moved.cut.outer), 0) << "turning keeps the ring's direction";
            EXPECT_GE(b.x0, c.board.marginMm - 1e-6);
            EXPECT_GE(b.y0, c.board.marginMm - 1e-6);
            EXPECT_LE(b.x1, c.board.widthMm - c.board.marginMm + 1e-6);
            EXPECT_LE(b.y1, c.board.heightMm - c.board.marginMm + 1e-6);
            if (std::abs((b.x1 - b.x0) - c.pieces[i].second) < 1e-6 && c.pieces[i].first != c.pieces[i].second) ++turned;
            placed[packing.placements[i].board].push_back(b);
        }
        if (c.turned >= 0) EXPECT_EQ(turned, c.turned);
        for (const auto &board : placed)
            for (size_t i = 0; i < board.size(); ++i)
                for (size_t j = i + 1; j < board.size(); ++j) {
                    const Bounds &a = board[i], &b = board[j];
                    const double apart = std::max({b.x0 - a.x1, a.x0 - b.x1, b.y0 - a.y1, a.y0 - b.y1});
                    EXPECT_GE(apart, c.board.gapMm - 1e-6) << "pieces " << i << " and " << j;
                }
    }
}

// Pieces whose bounding boxes need two boards but whose outlines, one turned half round, nest on one.
TEST(BoardPack, InterlockingShapesShareABoardTheirBoxesCouldNot)
{
    struct Shapes {
        const char *name;
        kit::Ring outline;
        BoardOptions board;
    };
    const Shapes cases[] = {
        // Two 80 x 50 boxes cannot share a 110 x 75 room; two Ls, one turned, take 102 x 72.
        {"L shapes", {{0, 0}, {80, 0}, {80, 20}, {20, 20}, {20, 50}, {0, 50}}, {120, 85, 5, 2}},
        // Two 80 x 40 boxes cannot share a 90 x 50 room; the triangles' long sides lie 2 mm apart.
        {"right triangles", {{0, 0}, {80, 0}, {0, 40}}, {100, 60, 5, 2}},
        {"right triangles, no gap", {{0, 0}, {80, 0}, {0, 40}}, {94, 50, 5, 0}},
    };
    for (const Shapes &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KitPart> parts(2);
        for (int i = 0; i < 2; ++i) {
            parts[i].k = i + 1;
            parts[i].j = 1;
            parts[i].cut.outer = c.outline;
        }
        const kit::Packing packing = kit::PackParts(parts, c.board);
        ASSERT_EQ(packing.boards, 1);

        const SvgCard read = FirstBoardReadBack(parts, packing, {c.board.widthMm, c.board.heightMm, 0, "b"});
        ASSERT_EQ(read.pieces.size(), 2u);
        const double area = std::abs(kit::TwiceSignedArea(c.outline)) / 2;
        for (const auto &[id, rings] : read.pieces) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_NEAR(RingsArea(rings), area, 1e-3 * area);
            const Box b = BoxOf(rings);
            EXPECT_GE(b.x0, c.board.marginMm - 1e-3);
            EXPECT_GE(b.y0, c.board.marginMm - 1e-3);
            EXPECT_LE(b.x1, c.board.widthMm - c.board.marginMm + 1e-3);
            EXPECT_LE(b.y1, c.board.heightMm - c.board.marginMm + 1e-3);
        }
        const std::vector<Line> &a = read.pieces.begin()->second, &b = read.pieces.rbegin()->second;
        const Box boxA = BoxOf(a), boxB = BoxOf(b);
        EXPECT_LT(std::max({boxB.x0 - boxA.x1, boxA.x0 - boxB.x1, boxB.y0 - boxA.y1, boxA.y0 - boxB.y1}), 0)
            << "the boxes overlap";
        // Apart is 0 for outlines that touch, cross or lie one in the other.
        EXPECT_GE(Apart(a, b), std::max(c.board.gapMm - 1e-3, 1e-6));
    }
}

TEST(BoardPack, ARingGoesIntoAnotherRingsOpeningAndASquareIntoItsOwn)
{
    // A 100 mm frame with a 94 mm opening, a 40 x 86 mm frame with a 30 x 76 mm one, a 20 mm square:
    // by their boxes the three take two boards of 120 x 120; nested, one.
    const auto frame = [](int k, double x, double y, double w, double h, double rim) {
        KitPart part;
        part.k = k;
        part.j = 1;
        part.cut.outer = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        if (rim > 0)
            part.cut.lakes = {{{x + rim, y + rim}, {x + rim, y + h - rim}, {x + w - rim, y + h - rim}, {x + w - rim, y + rim}}};
        return part;
    };
    const std::vector<KitPart> parts{frame(1, 0, 0, 100, 100, 3), frame(2, 300, 400, 40, 86, 5), frame(3, 50, 50, 20, 20, 0)};
    const kit::BoardOptions board{120, 120, 5, 2};
    const kit::Packing packing = kit::PackParts(parts, board);
    ASSERT_EQ(packing.boards, 1);
    const SvgCard read = FirstBoardReadBack(parts, packing, {120, 120, 0, "b"});
    ASSERT_EQ(read.pieces.size(), 3u);
    const std::vector<Line> &big = read.pieces.at("piece-1-1"), &ring = read.pieces.at("piece-2-1"),
                            &square = read.pieces.at("piece-3-1");
    EXPECT_NEAR(RingsArea(ring), 40 * 86 - 30 * 76, 1e-3);
    // Both inside the large frame's opening: within its outer ring, outside its material, the gap kept
    // to it and between them.
    const auto within = [](const std::vector<Line> &inner, const std::vector<Line> &outer) {
        const Box a = BoxOf(inner), b = BoxOf(outer);
        return a.x0 > b.x0 && a.x1 < b.x1 && a.y0 > b.y0 && a.y1 < b.y1;
    };
    EXPECT_TRUE(within(ring, big));
    EXPECT_TRUE(within(square, big));
    for (const auto &[one, other] : {std::pair{&ring, &big}, std::pair{&square, &big}, std::pair{&square, &ring}}) {
        for (const Line &line : *one)
            for (const P &p : line) EXPECT_FALSE(Inside(*other, p));
        EXPECT_GE(Apart(*one, *other), 2 - 1e-3);
    }
    const Box all = BoxOf(big);
    EXPECT_GE(all.x0, 5 - 1e-3);
    EXPECT_LE(all.x1, 115 + 1e-3);
}

TEST(BoardPack, APieceTooLargeIsNamedWithTheSmallestBoardThatHoldsIt)
{
    std::vector<KitPart> parts{Rectangle(1, 50, 50), Rectangle(2, 60.2, 300), Rectangle(3, 400, 400)};
    const kit::Packing packing = kit::PackParts(parts, {200, 100, 5, 2});
    EXPECT_EQ(packing.tooLarge, 1) << "the first piece too large";
    EXPECT_EQ(packing.neededWidthMm, 310);
    EXPECT_EQ(packing.neededHeightMm, 71) << "60.2 + 10 rounded up, in the board's orientation";
    EXPECT_EQ(packing.boards, 0);
    EXPECT_TRUE(packing.placements.empty());
}

TEST(BoardPack, PartsCarryTheirScoreLinesHolesAndLabels)
{
    kit::Kit kit;
    kit::KitCard card;
    card.k = 3;
    card.cut = {Rectangle(3, 40, 20).cut, Rectangle(3, 10, 10).cut};
    for (kit::Point &p : card.cut[1].outer) p.x += 100;
    card.score = {{{15, 25}, {25, 25}}, {{112, 25}, {115, 25}}};
    card.holes = {{{40, 30}, 3}};
    kit::Label label;
    label.piece = 2;
    label.strokes = {{{113, 27}, {114, 28}}};
    card.labels = {label};
    kit.cards = {card};
    const std::vector<KitPart> parts = kit::KitParts(kit);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].j, 1);
    EXPECT_EQ(parts[1].j, 2);
    EXPECT_EQ(parts[0].score.size(), 1u);
    EXPECT_EQ(parts[1].score.size(), 1u);
    EXPECT_EQ(parts[0].holes.size(), 1u);
    EXPECT_FALSE(parts[0].label);
    ASSERT_TRUE(parts[1].label);

    // Turned, everything moves with the piece.
    const KitPart moved = kit::PlacedPart(parts[0], {0, 7, 9, true});
    const Bounds b = Of(moved.cut.outer);
    EXPECT_NEAR(b.x0, 7, 1e-9);
    EXPECT_NEAR(b.y0, 9, 1e-9);
    EXPECT_NEAR(b.x1 - b.x0, 20, 1e-9);
    EXPECT_NEAR(b.y1 - b.y0, 40, 1e-9);
    EXPECT_TRUE(kit::RingContains(moved.cut.outer, moved.holes[0].centre));
    EXPECT_TRUE(kit::RingContains(moved.cut.outer, moved.score[0][0]));
}

} // namespace
} // namespace kelvara::test::board_pack_test
