// The cut kit on hand-made elevation grids whose answers are known: a cone, a cliff, a saddle, a
// crater with an island, parts and lakes below the minimum feature, the lip at the range's edge,
// and ranges with little or nothing on them.

#include "kit/board_pack.h"
#include "kit/cut_kit.h"
#include "kit/elevation_field.h"
#include "kit/kit_files.h"
#include "pattern/card_cuts.h"
#include "pattern/card_outlines.h"
#include "support/cut_files_read.h"


#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelvara::test::cut_kit_test {
namespace {

using kit::BuildKit;
using kit::ElevationField;
using kit::Kit;
using kit::KitOptions;
using kit::Point;
using kit::Region;
using kit::Ring;

// A w x h grid of samples `step` mm apart; elevation(x, y) is read at each sample's place on the card.
ElevationField Field(int w, int h, double step, const std::function<double(double, double)> &elevation)
{
    ElevationField f;
    f.width = w;
    f.height = h;
    f.toCard = {step, 0, 0, 0, step, 0};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) f.values.push_back(static_cast<float>(elevation((i + 0.5) * step, (j + 0.5) * step)));
    return f;
}

Kit KitOf(const ElevationField &f, const std::vector<double> &levels, KitOptions o = {})
{
    std::vector<std::vector<Ring>> rings;
    for (const double level : levels) rings.push_back(kit::TraceLevel(f, level));
    return BuildKit(rings, o, kit::FieldFrame(f));
}

// Every point of the rings, and the middle of every side, as distances from c.
std::pair<double, double> DistanceRange(const std::vector<Ring> &rings, Point c)
{
    double lo = INFINITY, hi = 0;
    for (const Ring &ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i], b = ring[(i + 1) % ring.size()];
            for (const Point p : {a, Point{(a.x + b.x) / 2, (a.y + b.y) / 2}}) {
                const double d = std::hypot(p.x - c.x, p.y - c.y);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
        }
    return {lo, hi};
}

void ExpectSimpleRings(const Kit &kit)
{
    for (const auto &card : kit.cards)
        for (const auto &piece : card.cut) {
            EXPECT_EQ(kit::RingFault(piece.outer), "") << "card " << card.k;
            for (const Ring &lake : piece.lakes) EXPECT_EQ(kit::RingFault(lake), "") << "card " << card.k;
        }
}

void ExpectNested(const Kit &kit, double lip = 0)
{
    for (size_t k = 1; k < kit.cards.size(); ++k)
        if (!kit.cards[k].cut.empty())
            EXPECT_TRUE(kit::RegionWithin(kit.cards[k].cut, kit.cards[k - 1].cut, 1e-9 - lip)) << "card " << k + 1;
}

// One cell of the real cards: two pixels of 5/9 mm.
constexpr double kCell = 10.0 / 9.0;

TEST(CutKit, TheConeIsCutAlongItsCircleWhereThePixelsStepAway)
{
    // 100 m at the centre falling 4 m per mm: the 40 m level is a circle of 15 mm.
    const Point c{30, 30};
    const ElevationField f = Field(54, 54, kCell, [&](double x, double y) { return 100 - 4 * std::hypot(x - c.x, y - c.y); });
    const Kit kit = KitOf(f, {20, 40});
    ASSERT_EQ(kit.cards.size(), 2u);
    ASSERT_EQ(kit.cards[1].cut.size(), 1u);
    const auto [lo, hi] = DistanceRange({kit.cards[1].cut[0].outer}, c);
    EXPECT_GT(lo, 15 - 0.1);
    EXPECT_LT(hi, 15 + 0.1);
    // The pixel outline of the same samples wanders by about half a cell.
    std::vector<uint8_t> mask;
    for (const float v : f.values) mask.push_back(v >= 40 ? 1 : 0);
    std::vector<Ring> pixel;
    for (const auto &ring : TraceRegion(mask, f.width, f.height)) {
        Ring r;
        for (const QPoint &p : ring) r.push_back({p.x() * kCell, p.y() * kCell});
        pixel.push_back(r);
    }
    const auto [plo, phi] = DistanceRange(pixel, c);
    EXPECT_GT(std::max(15 - plo, phi - 15), 0.3);
    // The 20 m circle of 20 mm is the score line on card 1, and card 2 sits inside card 1.
    ExpectNested(kit);
    ASSERT_FALSE(kit.cards[0].score.empty());
    const auto [slo, shi] = DistanceRange(kit.cards[0].score, c);
    EXPECT_GT(slo, 15 - 0.1);
    EXPECT_LT(shi, 15 + 0.1);
}

TEST(CutKit, LevelsAlmostTouchingOnACliffStayNested)
{
    // A round table with a wall one sample wide: 50 m and 51 m pass the wall 1/90 of a sample apart.
    const Point c{25, 25};
    const ElevationField f = Field(45, 45, kCell, [&](double x, double y) { return std::hypot(x - c.x, y - c.y) < 14 ? 100 : 10; });
    const Kit kit = KitOf(f, {50, 51, 52});
    ASSERT_EQ(kit.cards.size(), 3u);
    ExpectSimpleRings(kit);
    ExpectNested(kit);
    // Where the lines lie on the cut line below, nothing is scored twice.
    EXPECT_TRUE(kit.cards[0].score.empty());
    // With a lip, each card keeps 0.5 mm inside the one below.
    KitOptions lip;
    lip.lipMm = 0.5;
    const Kit lipped = KitOf(f, {50, 51, 52}, lip);
    ExpectNested(lipped, 0.5);
    EXPECT_EQ(lipped.cards[0].score.size(), 1u);
}

TEST(CutKit, ASaddleJoinsOnlyAtOrBelowItsPass)
{
    // Two peaks of 100 m, 20 mm apart; between the samples nearest the pass, 64 m.
    const auto peaks = [](double x, double y) {
        const double a = std::hypot(x - 20, y - 25), b = std::hypot(x - 40, y - 25);
        return 100 * std::max(std::exp(-a * a / 200), std::exp(-b * b / 200)) + 0 * x;
    };
    const ElevationField f = Field(54, 45, kCell, peaks);
    const Kit kit = KitOf(f, {20, 62, 66, 90});
    ExpectSimpleRings(kit);
    ExpectNested(kit);
    EXPECT_EQ(kit.cards[0].cut.size(), 1u);
    EXPECT_EQ(kit.cards[1].cut.size(), 1u);
    EXPECT_EQ(kit.cards[2].cut.size(), 2u);
    EXPECT_EQ(kit.cards[3].cut.size(), 2u);

    // Four samples alone, high and low crosswise: the mean decides.
    ElevationField square;
    square.width = square.height = 2;
    square.values = {10, 0, 0, 10};
    square.toCard = {5, 0, 0, 0, 5, 0};
    KitOptions keepAll;
    keepAll.minFeatureMm = 0;
    EXPECT_EQ(KitOf(square, {5}, keepAll).cards[0].cut.size(), 1u);
    EXPECT_EQ(KitOf(square, {6}, keepAll).cards[0].cut.size(), 2u);
}

TEST(CutKit, ACraterIsALakeAndItsIslandAPieceOfItsOwn)
{
    // A rim of 100 m 15 mm from the centre, a crater floor of 20 m, and an island of 80 m in its middle.
    const auto volcano = [](double x, double y) {
        const double r = std::hypot(x - 30, y - 30);
        const double rim = 100 - 8 * std::abs(r - 15);
        const double island = 80 - 20 * r;
        return std::max({rim, island, 20.0});
    };
    const ElevationField f = Field(54, 54, kCell, volcano);
    const Kit kit = KitOf(f, {30, 50});
    ExpectSimpleRings(kit);
    ExpectNested(kit);
    for (const auto &card : kit.cards) {
        ASSERT_EQ(card.cut.size(), 2u) << "card " << card.k;
        EXPECT_EQ(card.cut[0].lakes.size(), 1u);
        EXPECT_TRUE(card.cut[1].lakes.empty());
        // The island lies in the lake.
        EXPECT_TRUE(kit::RingContains(card.cut[0].lakes[0], card.cut[1].outer[0]));
        EXPECT_FALSE(kit::RingContains(card.cut[0].lakes[0], card.cut[0].outer[0]));
    }
}

TEST(CutKit, FeaturesBelowTheMinimumGoOnEveryCard)
{
    // A hill of 20 mm, a spike of one sample beside it reaching above both levels, and a pit of one
    // sample in the hill's top: at these levels both are well under a millimetre across.
    const Point hill{18.5 * kCell, 18.5 * kCell}, spike{40.5 * kCell, 13.5 * kCell};
    const auto land = [&](double x, double y) {
        if (std::hypot(x - spike.x, y - spike.y) < 0.1) return 40.0;
        if (std::hypot(x - hill.x, y - hill.y) < 0.1) return 0.0;
        return std::hypot(x - hill.x, y - hill.y) < 10 ? 60.0 : 0.0;
    };
    const ElevationField f = Field(54, 36, kCell, land);
    KitOptions keepAll;
    keepAll.minFeatureMm = 0;
    const Kit all = KitOf(f, {30, 35}, keepAll);
    const Kit kept = KitOf(f, {30, 35});
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(all.cards[k].cut.size(), 2u) << "card " << k + 1;
        EXPECT_EQ(all.cards[k].cut[0].lakes.size(), 1u);
        ASSERT_EQ(kept.cards[k].cut.size(), 1u) << "card " << k + 1;
        EXPECT_TRUE(kept.cards[k].cut[0].lakes.empty());
    }
    ExpectNested(kept);
}

TEST(CutKit, LabelsAndHolesSitWhereTheNextCardHidesThem)
{
    const Point c{45, 45};
    const ElevationField f = Field(81, 81, kCell, [&](double x, double y) { return 100 - 2 * std::hypot(x - c.x, y - c.y); });
    KitOptions o;
    o.holes = 2;
    const Kit kit = KitOf(f, {10, 20, 30, 40, 50, 60}, o);
    ASSERT_EQ(kit.cards.size(), 6u);
    EXPECT_EQ(kit.unlabelledPieces, 0);
    for (const auto &card : kit.cards) {
        ASSERT_EQ(card.labels.size(), card.cut.size());
        EXPECT_EQ(card.labels[0].text, std::to_string(card.k) + "-1");
        // In sight on the top card, so at the least height.
        EXPECT_DOUBLE_EQ(card.labels[0].heightMm, card.k < 6 ? 3.0 : 1.5);
        const Region *above = card.k < 6 ? &kit.cards[static_cast<size_t>(card.k)].cut : nullptr;
        for (const auto &stroke : card.labels[0].strokes)
            for (const Point &p : stroke) {
                EXPECT_TRUE(kit::RingContains(card.cut[0].outer, p));
                if (above) EXPECT_TRUE(kit::RingContains((*above)[0].outer, p)) << "card " << card.k;
            }
    }
    // Two columns, the same place on every card they go through, each circle 1 mm inside the card above.
    ASSERT_EQ(kit.cards[0].holes.size(), 2u);
    EXPECT_TRUE(kit.cards[5].holes.empty());
    for (const auto &card : kit.cards) {
        for (const auto &hole : card.holes) {
            const Ring &above = kit.cards[static_cast<size_t>(card.k)].cut[0].outer;
            for (int a = 0; a < 16; ++a) {
                const double t = a * M_PI / 8, r = hole.diameterMm / 2 + 1;
                EXPECT_TRUE(kit::RingContains(above, {hole.centre.x + r * std::cos(t), hole.centre.y + r * std::sin(t)}));
            }
        }
    }
    KitOptions plain;
    plain.labels = false;
    for (const auto &card : KitOf(f, {10, 20}, plain).cards) EXPECT_TRUE(card.labels.empty());
    const double apart = std::hypot(kit.cards[0].holes[0].centre.x - kit.cards[0].holes[1].centre.x,
                                    kit.cards[0].holes[0].centre.y - kit.cards[0].holes[1].centre.y);
    EXPECT_GT(apart, 10);
}

TEST(CutKit, ANumberTooWideForANarrowRidgeTurnsAlongIt)
{
    // A ridge 3 mm wide and 30 mm long: "1-1" at 1.5 mm is wider than that, so it runs along the ridge.
    const ElevationField f = Field(36, 36, kCell, [](double x, double y) {
        return std::abs(x - 20) < 1.5 && y > 5 && y < 35 ? 100.0 : 0.0;
    });
    const Kit kit = KitOf(f, {50});
    ASSERT_EQ(kit.cards[0].cut.size(), 1u);
    ASSERT_EQ(kit.cards[0].labels.size(), 1u);
    const auto &label = kit.cards[0].labels[0];
    EXPECT_NE(label.angleDeg, 0);
    for (const auto &stroke : label.strokes)
        for (const Point &p : stroke) EXPECT_TRUE(kit::RingContains(kit.cards[0].cut[0].outer, p));
}

// A volcano whose crater holds an island cone: every card has the ring round the lake and the island.
double Volcano(double x, double y)
{
    const double r = std::hypot(x - 40, y - 40);
    return std::max({100 - 10 * std::abs(r - 26), 90 - 6 * r, 10.0});
}

TEST(CutKit, AnIslandKeepsItsOwnScoreLinesHolesAndNumberOnTheBoards)
{
    const ElevationField f = Field(72, 72, kCell, Volcano);
    KitOptions o;
    o.holes = 8;
    const Kit kit = KitOf(f, {30, 45, 60}, o);
    ASSERT_TRUE(kit.error.empty()) << kit.error;
    ASSERT_EQ(kit.cards[0].cut.size(), 2u);
    ASSERT_EQ(kit.cards[0].cut[0].lakes.size(), 1u);
    // The island of card 1 carries card 2's island outline and a pin hole.
    const kit::Piece &island = kit.cards[0].cut[1];
    ASSERT_TRUE(kit::RingContains(kit.cards[0].cut[0].lakes[0], island.outer[0]));
    const auto onIsland = [&](kit::Point p) { return kit::RingContains(island.outer, p); };
    ASSERT_TRUE(std::any_of(kit.cards[0].score.begin(), kit.cards[0].score.end(),
                            [&](const kit::Polyline &line) { return onIsland(line[0]); }));
    ASSERT_TRUE(std::any_of(kit.cards[0].holes.begin(), kit.cards[0].holes.end(),
                            [&](const kit::Hole &hole) { return onIsland(hole.centre); }));

    // One board holds every piece in its own box, so no piece lies in another's lake there.
    const std::vector<kit::KitPart> parts = kit::KitParts(kit);
    const kit::Packing packing = kit::PackParts(parts, {1000, 1000, 5, 2});
    ASSERT_EQ(packing.boards, 1);
    const SvgCard board = FirstBoardReadBack(parts, packing, {1000, 1000, 0, ""});
    ASSERT_EQ(board.pieces.size(), parts.size());
    // Each mark lies in the material of a piece: inside its outer ring and outside its lakes.
    const auto inMaterial = [&](P p) {
        return std::any_of(board.pieces.begin(), board.pieces.end(), [&](const auto &piece) { return Inside(piece.second, p); });
    };
    size_t scoreLines = 0, holes = 0;
    for (const auto &card : kit.cards) scoreLines += card.score.size(), holes += card.holes.size();
    EXPECT_EQ(board.score.size(), scoreLines);
    EXPECT_EQ(board.holes.size(), holes);
    for (const Line &line : board.score)
        for (size_t i = 0; i + 1 < line.size(); ++i)
            EXPECT_TRUE(inMaterial({(line[i].x + line[i + 1].x) / 2, (line[i].y + line[i + 1].y) / 2}))
                << "score line at " << line[i].x << ", " << line[i].y;
    for (const auto &[centre, radius] : board.holes) EXPECT_TRUE(inMaterial(centre)) << centre.x << ", " << centre.y;
    for (const auto &[id, strokes] : board.labels)
        for (const Line &stroke : strokes)
            for (const P &p : stroke) EXPECT_TRUE(inMaterial(p)) << id.toStdString();
}

TEST(CutKit, TheLipKeepsOffTheContoursButTheRangeEdgeStaysPut)
{
    // A slope rising 10 m a millimetre to the right: level 100 + 2 m (k - 1) runs down the card at x =
    // 10 + 0.2 (k - 1) mm, closer than the lip, so card k's left side is the lip's: 10 + (k - 1) mm.
    const ElevationField f = Field(36, 27, kCell, [](double x, double) { return 10 * x; });
    const double w = 36 * kCell, h = 27 * kCell;
    KitOptions o;
    o.lipMm = 1;
    const Kit kit = KitOf(f, {100, 102, 104, 106, 108, 110}, o);
    ASSERT_EQ(kit.cards.size(), 6u);
    for (const auto &card : kit.cards) {
        ASSERT_EQ(card.cut.size(), 1u) << "card " << card.k;
        const Box b = BoxOf({[&] {
            Line line;
            for (const Point &p : card.cut[0].outer) line.push_back({p.x, p.y});
            return line;
        }()});
        EXPECT_NEAR(b.y0, 0, 1e-6) << "card " << card.k;
        EXPECT_NEAR(b.y1, h, 1e-6) << "card " << card.k;
        EXPECT_NEAR(b.x1, w, 1e-6) << "card " << card.k;
        EXPECT_NEAR(b.x0, 10 + (card.k - 1), 0.01) << "card " << card.k;
        // The range's corners stay square under the minimum feature's rounding.
        EXPECT_TRUE(kit::RingContains(card.cut[0].outer, {w - 0.02, 0.02})) << "card " << card.k;
        EXPECT_TRUE(kit::RingContains(card.cut[0].outer, {w - 0.02, h - 0.02})) << "card " << card.k;
    }
    // Without a lip the cards follow their contours.
    const Kit plain = KitOf(f, {100, 110});
    double left = INFINITY;
    for (const Point &p : plain.cards[1].cut[0].outer) left = std::min(left, p.x);
    EXPECT_NEAR(left, 11, 0.01);
}

TEST(CutKit, NoWallOrSpikeThinnerThanTheMinimumFeatureIsLeft)
{
    // A block of 20 x 30 mm holding a crater whose wall is 0.4 mm on the right and 1.4 mm on the
    // left, and a spike 0.5 mm wide and 10 mm long off its lower side.
    const auto land = [](double x, double y) {
        const double block = 50 + 40 * std::min(10 - std::abs(x - 25), 15 - std::abs(y - 25));
        const double crater = 50 + 40 * (std::hypot(x - 25.5, y - 25) - 9.1);
        const double spike = x > 24 && x < 26 && y > 38 && y < 48 ? 50 + 200 * (0.25 - std::abs(x - 25)) : 0;
        return std::clamp(std::max(std::min(block, crater), spike), 0.0, 100.0);
    };
    const ElevationField f = Field(180, 180, kCell / 4, land);
    const Point thinWall{34.8, 25}, thickWall{15.7, 25};
    const auto inMaterial = [](const kit::Piece &piece, Point p) {
        return kit::RingContains(piece.outer, p) &&
               std::none_of(piece.lakes.begin(), piece.lakes.end(), [&](const Ring &lake) { return kit::RingContains(lake, p); });
    };
    KitOptions keepAll;
    keepAll.minFeatureMm = 0;
    const Kit all = KitOf(f, {50}, keepAll);
    ASSERT_EQ(all.cards[0].cut.size(), 1u);
    EXPECT_EQ(all.cards[0].cut[0].lakes.size(), 1u) << "the crater is a lake behind its thin wall";
    EXPECT_TRUE(inMaterial(all.cards[0].cut[0], thinWall));
    double lowest = 0;
    for (const Point &p : all.cards[0].cut[0].outer) lowest = std::max(lowest, p.y);
    EXPECT_GT(lowest, 47) << "the spike reaches down";

    const Kit kept = KitOf(f, {50});
    ASSERT_EQ(kept.cards[0].cut.size(), 1u);
    const kit::Piece &piece = kept.cards[0].cut[0];
    EXPECT_TRUE(piece.lakes.empty()) << "the thin wall is gone, so the crater opens to the outside";
    EXPECT_FALSE(inMaterial(piece, thinWall));
    EXPECT_TRUE(inMaterial(piece, thickWall)) << "the wall of 1.4 mm stays";
    lowest = 0;
    for (const Point &p : piece.outer) lowest = std::max(lowest, p.y);
    EXPECT_LT(lowest, 41) << "the spike is gone";
}

TEST(CutKit, AnInvalidSimplificationNeverReachesTheCards)
{
    // A piece and its lake that the topology-preserving simplification of this library release,
    // at this tolerance, turns into a lake outside its piece.
    Ring outer{{3, 15}, {6, 10}, {1, 3}, {5, 2}, {0, 0}};
    Ring lake{{4, 13}, {3, 14}, {3, 13}};
    if (kit::TwiceSignedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
    if (kit::TwiceSignedArea(lake) > 0) std::reverse(lake.begin(), lake.end());
    KitOptions o;
    o.simplifyMm = 10;
    o.minFeatureMm = 0;
    o.labels = false;
    const Kit kit = BuildKit({{outer, lake}}, o);
    EXPECT_TRUE(kit.error.empty()) << kit.error;
    EXPECT_TRUE(kit.failedCards.empty());
    ASSERT_EQ(kit.cards.size(), 1u);
    ASSERT_EQ(kit.cards[0].cut.size(), 1u);
    ExpectSimpleRings(kit);
    for (const Ring &l : kit.cards[0].cut[0].lakes)
        for (const Point &p : l) EXPECT_TRUE(kit::RingContains(kit.cards[0].cut[0].outer, p)) << p.x << ", " << p.y;
    EXPECT_NEAR(kit::RegionArea(kit.cards[0].cut), kit::RegionArea({{outer, {lake}}}), 1.5);
}

// Ranges with little or nothing on them: what the kit could not make is said, and nothing in the
// tracer or the polygon library goes astray.
TEST(CutKit, RangesWithLittleOnThemSayWhatCouldNotBeMade)
{
    const auto grid = [](int w, int h, const std::function<double(double, double)> &e) { return Field(w, h, kCell, e); };
    struct Case {
        const char *name;
        ElevationField field;
        std::vector<double> levels;
        std::vector<size_t> pieces; // per card
        size_t lakes;               // on every card with pieces
        const char *says;           // in the batch's line, empty for nothing said
    };
    const double sea = NAN;
    const Case cases[] = {
        {"all sea", grid(20, 15, [&](double, double) { return sea; }), {10, 20}, {0, 0}, 0, "card 1–2: no piece left"},
        {"above every level", grid(20, 15, [](double, double) { return 500; }), {10, 20}, {1, 1}, 0,
         "no contour crosses the range"},
        {"one sample wide", grid(1, 20, [](double, double y) { return 5 * y; }), {10, 50}, {1, 1}, 0,
         "2 pieces too small for a number"},
        {"no samples at all", grid(0, 20, [](double, double) { return 100; }), {10, 50}, {0, 0}, 0,
         "card 1–2: no piece left"},
        {"an inland hole without data", grid(30, 30, [&](double x, double y) { return std::hypot(x - 16, y - 16) < 4 ? sea : 100; }),
         {10, 50}, {1, 1}, 1, "1 patch without elevation inside the range"},
        {"the top above the range", grid(20, 15, [](double x, double) { return 2 * x; }), {10, 20, 60}, {1, 1, 0}, 0,
         "card 3: no piece left"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Kit kit = KitOf(c.field, c.levels);
        EXPECT_TRUE(kit.error.empty()) << kit.error;
        ASSERT_EQ(kit.cards.size(), c.levels.size());
        for (size_t k = 0; k < kit.cards.size(); ++k) {
            EXPECT_EQ(kit.cards[k].cut.size(), c.pieces[k]) << "card " << k + 1;
            for (const auto &piece : kit.cards[k].cut) EXPECT_EQ(piece.lakes.size(), c.lakes) << "card " << k + 1;
        }
        ExpectSimpleRings(kit);
        ExpectNested(kit);
        const QStringList lines = ShortfallLines(ShortfallOf(kit, c.field), false);
        if (*c.says) EXPECT_TRUE(lines.join('\n').contains(QString::fromUtf8(c.says))) << lines.join('\n').toStdString();
        else EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    }

    // Hills of one sample, each a piece far too small for a number, are counted.
    const ElevationField dots = Field(40, 8, kCell, [](double x, double y) {
        return std::fmod(x, 4 * kCell) < kCell && std::abs(y - 4.5 * kCell) < kCell / 2 ? 100.0 : 0.0;
    });
    KitOptions keepAll;
    keepAll.minFeatureMm = 0;
    const Kit small = KitOf(dots, {50}, keepAll);
    EXPECT_EQ(small.cards[0].cut.size(), 10u);
    EXPECT_EQ(small.unlabelledPieces, 10);
    EXPECT_TRUE(ShortfallLines(ShortfallOf(small, dots), false).contains(QStringLiteral("10 pieces too small for a number")));
    EXPECT_TRUE(ShortfallLines(ShortfallOf(small, dots), true).join(QString()).contains(QStringLiteral("10 個")));
}

} // namespace
} // namespace kelvara::test::cut_kit_test
