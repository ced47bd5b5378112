// Hollow rings cut into sections, on hand-made stacks whose answer is known: square frames stepping
// in 4 mm a card, and circles 3 mm apart. The sections are checked with plain rules on their rings:
// they tile the ring, the odd card's are thin bars meeting at the corners, the even card's joints
// stand away from both neighbours', holes and score lines keep to one section.

#include "kit/board_pack.h"
#include "kit/cut_kit.h"
#include "kit/elevation_field.h"
#include "kit/hollow_sections.h"

#include "support/cone_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelvara::test::hollow_sections_test {
namespace {

using kit::Kit;
using kit::KitOptions;
using kit::Point;
using kit::Ring;

constexpr double kRim = 5;

Ring Square(double inset)
{
    return {{inset, inset}, {200 - inset, inset}, {200 - inset, 200 - inset}, {inset, 200 - inset}};
}

// Cards 1-4 inset 0, 4, 8 and 12 mm in a 200 mm frame, card 5 a block in the middle: cards 1-3 are
// rings a few millimetres wide, card 4 is mostly material.
const std::vector<double> kInsets{0, 4, 8, 12, 60};

Kit Squares(const KitOptions &o)
{
    std::vector<std::vector<Ring>> rings;
    for (const double inset : kInsets) rings.push_back({Square(inset)});
    return kit::BuildKit(rings, o, Square(0));
}

// The material of square card k (0 first) with the rules written out: inside its own square, and
// outside the next card's square shrunk by the rim. Near an edge: unknown.
int InSquareRing(size_t k, Point p)
{
    const auto inside = [&](double inset, double by) {
        return std::min({p.x - inset, p.y - inset, 200 - inset - p.x, 200 - inset - p.y}) - by;
    };
    const double out = inside(kInsets[k], 0), in = inside(kInsets[k + 1] + kRim, 0);
    constexpr double kNear = 0.05;
    if (std::abs(out) < kNear || std::abs(in) < kNear) return -1;
    return out > 0 && in < 0;
}

const Point kCentre = kConeCentre;
// Cards of a cone falling 1 m per mm from 100 m: circles of 90, 87 and 84 mm, then 50 mm.
const std::vector<double> kLevels{10, 13, 16, 50};

Kit Circles(const KitOptions &o) { return ConeKit(kLevels, o); }

int InCircleRing(size_t k, Point p)
{
    const double r = std::hypot(p.x - kCentre.x, p.y - kCentre.y);
    const double out = 100 - kLevels[k], in = 100 - kLevels[k + 1] - kRim;
    // The traced circles are polygons a fraction of a millimetre off.
    constexpr double kNear = 0.3;
    if (std::abs(r - out) < kNear || std::abs(r - in) < kNear) return -1;
    return r < out && r > in;
}

bool InPiece(const kit::Piece &piece, Point p)
{
    return kit::RingContains(piece.outer, p) &&
           std::none_of(piece.lakes.begin(), piece.lakes.end(),
                        [&](const Ring &lake) { return kit::RingContains(lake, p); });
}

// The vertices two sections share: the ends of their joints.
std::vector<Point> JointEnds(const kit::Region &sections)
{
    std::vector<Point> ends;
    for (size_t a = 0; a < sections.size(); ++a)
        for (const Point p : sections[a].outer)
            for (size_t b = a + 1; b < sections.size(); ++b)
                for (const Point q : sections[b].outer)
                    if (std::hypot(p.x - q.x, p.y - q.y) < 1e-6) ends.push_back(p);
    return ends;
}

double NearestApart(const std::vector<Point> &a, const std::vector<Point> &b)
{
    double nearest = INFINITY;
    for (const Point p : a)
        for (const Point q : b) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
    return nearest;
}

TEST(HollowSections, ThinRingsAreTiledBySectionsAndThickOnesStayWhole)
{
    struct Case {
        const char *name;
        std::function<Kit(const KitOptions &)> make;
        std::function<int(size_t, Point)> material; // 1 in, 0 out, -1 too near an edge to say
        size_t sectioned;                           // the first cards, rings under a quarter of their box
    };
    const Case cases[] = {{"squares", Squares, InSquareRing, 3}, {"circles", Circles, InCircleRing, 2}};
    for (const Case &c : cases) {
        KitOptions o;
        o.hollowMm = kRim;
        const Kit kit = c.make(o);
        for (size_t k = 0; k + 1 < kit.cards.size(); ++k) {
            SCOPED_TRACE(testing::Message() << c.name << " card " << k + 1);
            const kit::Region &cut = kit.cards[k].cut;
            ASSERT_EQ(cut.size(), k < c.sectioned ? 4u : 1u);
            // Every point of the ring lies in exactly one section, and no point off it in any.
            // Off the diagonals, where the odd cards' joints run.
            for (double y = 0.6; y < 200; y += 0.9)
                for (double x = 0.35; x < 200; x += 0.9) {
                    const int expected = c.material(k, {x, y});
                    if (expected < 0) continue;
                    const auto holding =
                        std::count_if(cut.begin(), cut.end(), [&](const kit::Piece &s) { return InPiece(s, {x, y}); });
                    ASSERT_EQ(holding, expected) << "at " << x << ", " << y;
                }
            // Sections are numbered largest first, each with its own number.
            for (size_t j = 1; j < cut.size(); ++j)
                EXPECT_GE(kit::RegionArea({cut[j - 1]}), kit::RegionArea({cut[j]}) - 1e-6);
            EXPECT_EQ(kit.cards[k].labels.size(), cut.size());
        }
    }
}

TEST(HollowSections, OddCardsAreMitredBarsAndEvenCardsMoveTheirJoints)
{
    KitOptions o;
    o.hollowMm = kRim;
    const Kit kit = Squares(o);
    std::vector<std::vector<Point>> ends;
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "card " << k + 1);
        const kit::Region &cut = kit.cards[k].cut;
        ASSERT_EQ(cut.size(), 4u);
        ends.push_back(JointEnds(cut));
        EXPECT_EQ(ends.back().size(), 8u); // four joints, each from the outer edge to the lake
        if (k % 2 == 1) continue;
        // A bar along each side, as wide as the ring, meeting the next at the corners (the kit bevels
        // the inner squares' corners a little).
        const double width = kInsets[k + 1] + kRim - kInsets[k];
        constexpr double kBevel = 0.3;
        for (const kit::Piece &bar : cut) {
            double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (const Point p : bar.outer)
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            EXPECT_NEAR(std::min(x1 - x0, y1 - y0), width, kBevel);
            EXPECT_NEAR(std::max(x1 - x0, y1 - y0), 200 - 2 * kInsets[k], kBevel);
            EXPECT_TRUE(bar.lakes.empty());
        }
        const double a = kInsets[k], b = 200 - kInsets[k];
        EXPECT_NEAR(NearestApart(ends.back(), {{a, a}, {b, a}, {b, b}, {a, b}}), 0, kBevel);
    }
    // The even card's joints stand on no joint of the card below or the card above.
    EXPECT_GT(NearestApart(ends[1], ends[0]), 10);
    EXPECT_GT(NearestApart(ends[1], ends[2]), 10);
}

TEST(HollowSections, AScoreLineCrossingAJointIsCutThereAndEachPartGoesWithItsSection)
{
    KitOptions o;
    o.hollowMm = kRim;
    const Kit kit = Squares(o);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "card " << k + 1);
        const kit::KitCard &card = kit.cards[k];
        ASSERT_EQ(card.scorePieces.size(), card.score.size());
        double length = 0;
        for (size_t s = 0; s < card.score.size(); ++s) {
            const kit::Polyline &line = card.score[s];
            const kit::Piece &section = card.cut[card.scorePieces[s] - 1];
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const Point a = line[i], b = line[i + 1];
                length += std::hypot(b.x - a.x, b.y - a.y);
                for (const double t : {0.25, 0.5, 0.75})
                    EXPECT_TRUE(InPiece(section, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
            }
        }
        // The next card's whole outline, none of it lost at the joints.
        double outline = 0;
        const Ring &next = kit.solidCuts[k + 1][0].outer;
        for (size_t i = 0; i < next.size(); ++i)
            outline += std::hypot(next[(i + 1) % next.size()].x - next[i].x, next[(i + 1) % next.size()].y - next[i].y);
        EXPECT_NEAR(length, outline, 1e-3);
        EXPECT_GE(card.score.size(), 4u);
    }
}

TEST(HollowSections, TheFramesBarsShareOneBoardWhereTheRingsTakeOneEach)
{
    KitOptions o;
    o.hollowMm = kRim;
    const Kit kit = Squares(o);
    std::vector<kit::KitPart> bars;
    for (const kit::KitPart &part : kit::KitParts(kit))
        if (part.k <= 3) bars.push_back(part);
    ASSERT_EQ(bars.size(), 12u);
    // No 192 mm ring goes into a 182 mm opening: whole, the three rings would take a board each.
    const kit::Packing packing = kit::PackParts(bars, {250, 250, 5, 2});
    EXPECT_EQ(packing.tooLarge, -1);
    EXPECT_EQ(packing.boards, 1);
}

TEST(HollowSections, AHoleOnAJointsPathStaysWholeInOneSection)
{
    kit::GeosSession g;
    const kit::Geom ring = g.polygon(Square(0), {Square(9)});
    const kit::Geom opening = g.polygon(Square(9), {});
    struct Case {
        int k;
        Point hole;
    };
    // On the corner's diagonal of an odd card; 20 mm on along the top of an even one.
    for (const Case c : {Case{1, {4.5, 4.5}}, Case{2, {21.5, 3}}}) {
        SCOPED_TRACE(testing::Message() << "card " << c.k);
        const double reach = 1.5 + kit::kHoleMarginMm;
        const std::vector<kit::Geom> sections = kit::Sections(g, ring.get(), opening.get(), c.k, {{c.hole}, reach}, 1);
        ASSERT_EQ(sections.size(), 4u);
        int holding = -1;
        for (int step = 0; step < 32; ++step) {
            const double a = step * M_PI / 16;
            const Point p{c.hole.x + reach * 0.999 * std::cos(a), c.hole.y + reach * 0.999 * std::sin(a)};
            int in = -1;
            for (size_t s = 0; s < sections.size(); ++s)
                if (InPiece(g.pieceOf(sections[s].get()), p)) in = static_cast<int>(s);
            ASSERT_GE(in, 0);
            if (holding < 0) holding = in;
            EXPECT_EQ(in, holding);
        }
    }
}

TEST(HollowSections, SolidKitsAndRingsWithoutAnOpeningStayWhole)
{
    const Kit solid = Squares(KitOptions{});
    for (const kit::KitCard &card : solid.cards) EXPECT_EQ(card.cut.size(), 1u) << "card " << card.k;
    kit::GeosSession g;
    // A thin ring whose lake is the land's own, not an opening: nothing was cut out of this card.
    const kit::Geom ring = g.polygon(Square(0), {Square(9)});
    const kit::Geom elsewhere = g.polygon(Square(80), {});
    EXPECT_EQ(kit::Sections(g, ring.get(), elsewhere.get(), 1, {}, 1).size(), 1u);
}

} // namespace
} // namespace kelvara::test::hollow_sections_test
