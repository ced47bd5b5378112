// Hollow layers on a hand-made cone whose answer is known: each card a ring from its own circle in
// to the rim under the next card, the top solid, marks inside the material, and a closed model of
// the material's volume.

#include "kit/cut_kit.h"
#include "kit/elevation_field.h"
#include "kit/hollow_sections.h"
#include "kit/kit_mesh.h"

#include "support/cone_kit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvara::test::hollow_layers_test {
namespace {

using kit::Kit;
using kit::KitOptions;
using kit::Point;
using kit::Ring;

const Point kCentre = kConeCentre;
// Levels 10 .. 90 m of a cone falling 1 m per mm from 100 m: circles of 90, 70, 50, 30 and 10 mm.
const std::vector<double> kLevels{10, 30, 50, 70, 90};
double Radius(size_t card) { return 100 - kLevels[card]; }

Kit Cone(const KitOptions &o) { return ConeKit(kLevels, o); }

double Distance(Point p) { return std::hypot(p.x - kCentre.x, p.y - kCentre.y); }

// The least and greatest distance from the centre of the ring's corners and the middles of its sides.
std::pair<double, double> Reach(const Ring &ring)
{
    double lo = INFINITY, hi = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i], b = ring[(i + 1) % ring.size()];
        for (const Point p : {a, Point{(a.x + b.x) / 2, (a.y + b.y) / 2}}) {
            lo = std::min(lo, Distance(p));
            hi = std::max(hi, Distance(p));
        }
    }
    return {lo, hi};
}

TEST(HollowLayers, TheConesCardsBecomeRingsRestingOnARimAndTheTopStaysSolid)
{
    struct Case {
        double hollow, minFeature, rim;
    };
    // A rim is never narrower than the minimum feature.
    for (const Case c : {Case{5, 1, 5}, Case{5, 6, 6}, Case{12, 0, 12}}) {
        KitOptions o;
        o.hollowMm = c.hollow;
        o.minFeatureMm = c.minFeature;
        const Kit kit = Cone(o);
        ASSERT_EQ(kit.cards.size(), kLevels.size());
        ASSERT_EQ(kit.solidCuts.size(), kLevels.size());
        for (size_t k = 0; k < kit.cards.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "rim " << c.rim << " card " << k + 1);
            double expected = M_PI * Radius(k) * Radius(k);
            const bool cutOut = k + 1 < kit.cards.size() && Radius(k + 1) > c.rim;
            const double opening = cutOut ? Radius(k + 1) - c.rim : 0;
            // A ring with less material than kSectionedShare of its box comes in sections, each in the ring.
            if (M_PI * (1 - opening * opening / (Radius(k) * Radius(k))) / 4 < kit::kSectionedShare) {
                ASSERT_EQ(kit.cards[k].cut.size(), 4u);
                for (const kit::Piece &section : kit.cards[k].cut)
                    for (const Point p : section.outer) {
                        EXPECT_GT(Distance(p), opening - 0.3);
                        EXPECT_LT(Distance(p), Radius(k) + 0.2);
                    }
                expected -= M_PI * opening * opening;
                EXPECT_NEAR(kit::RegionArea(kit.cards[k].cut), expected, 0.01 * expected);
                continue;
            }
            ASSERT_EQ(kit.cards[k].cut.size(), 1u);
            const kit::Piece &piece = kit.cards[k].cut[0];
            const auto [outLo, outHi] = Reach(piece.outer);
            EXPECT_NEAR(outLo, Radius(k), 0.2);
            EXPECT_NEAR(outHi, Radius(k), 0.2);
            // Under a peak narrower than the rim, nothing is cut out.
            if (!cutOut) {
                EXPECT_TRUE(piece.lakes.empty());
            } else {
                ASSERT_EQ(piece.lakes.size(), 1u);
                EXPECT_EQ(kit::RingFault(piece.lakes[0]), "");
                const auto [inLo, inHi] = Reach(piece.lakes[0]);
                EXPECT_NEAR(inLo, opening, 0.3);
                EXPECT_NEAR(inHi, opening, 0.3);
                expected -= M_PI * opening * opening;
            }
            EXPECT_NEAR(kit::RegionArea(kit.cards[k].cut), expected, 0.01 * expected);
            EXPECT_NEAR(kit::RegionArea(kit.solidCuts[k]), M_PI * Radius(k) * Radius(k), 0.01 * expected);
            // The next card rests on the rim: its outline is scored there.
            if (k + 1 < kit.cards.size()) {
                ASSERT_FALSE(kit.cards[k].score.empty());
                for (const auto &line : kit.cards[k].score)
                    for (const Point p : line) EXPECT_NEAR(Distance(p), Radius(k + 1), 0.2);
            }
        }
    }
}

TEST(HollowLayers, NumbersAndHolesLieInTheMaterialUnderTheNextCard)
{
    KitOptions o;
    o.hollowMm = 8;
    o.holes = 2;
    const Kit kit = Cone(o);
    const double reach = o.holeDiameterMm / 2 + kit::kHoleMarginMm;
    int holes = 0;
    for (size_t k = 0; k + 1 < kit.cards.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "card " << k + 1);
        const double opening = Radius(k + 1) - o.hollowMm;
        ASSERT_EQ(kit.cards[k].labels.size(), 1u);
        for (const auto &stroke : kit.cards[k].labels[0].strokes)
            for (const Point p : stroke) {
                EXPECT_GT(Distance(p), opening);
                EXPECT_LT(Distance(p), Radius(k + 1)); // hidden under the next card
            }
        for (const kit::Hole &hole : kit.cards[k].holes) {
            ++holes;
            EXPECT_GE(Distance(hole.centre), opening + reach - 0.3);
            EXPECT_LE(Distance(hole.centre), Radius(k + 1) - reach + 0.3);
        }
    }
    EXPECT_GT(holes, 0);
    EXPECT_TRUE(kit.cards.back().holes.empty());
}

TEST(HollowLayers, TheModelIsClosedWithTheMaterialsVolume)
{
    KitOptions o;
    o.hollowMm = 5;
    o.holes = 1;
    const Kit kit = Cone(o);
    std::string error;
    const double thickness = 3;
    const std::vector<kit::Triangle> mesh = kit::StackMesh(kit, thickness, error);
    ASSERT_EQ(error, "");
    // The divergence theorem: a closed mesh's signed tetrahedra from the origin sum to its volume;
    // an open one gives a number that depends on where the origin is, so it is summed from two.
    const auto volume = [&](double shift) {
        double v = 0;
        for (const auto &t : mesh) {
            const kit::Vertex3 a{t.a.x + shift, t.a.y, t.a.z}, b{t.b.x + shift, t.b.y, t.b.z}, c{t.c.x + shift, t.c.y, t.c.z};
            v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
        }
        return v;
    };
    double material = 0;
    for (const auto &card : kit.cards) {
        material += kit::RegionArea(card.cut);
        for (const kit::Hole &hole : card.holes) material -= M_PI * hole.diameterMm * hole.diameterMm / 4;
    }
    EXPECT_NEAR(volume(0), material * thickness, 0.01 * material * thickness);
    EXPECT_NEAR(volume(500), volume(0), 1e-6 * material * thickness);
}

} // namespace
} // namespace kelvara::test::hollow_layers_test
