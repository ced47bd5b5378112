#include "pattern/pseudo3d.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kelvara;

namespace pseudo3d_test {
namespace {

constexpr Colour kLow = Rgb(0, 250, 17);
constexpr Colour kHigh = Rgb(255, 255, 0);
const std::vector<PatternLevel> kTwoLevels = {{kLow, 0}, {kHigh, 200}};

Surface Master(int width, int height, Colour fill)
{
    Surface s(width, height);
    s.fillBox(0, 0, width - 1, height - 1, fill);
    return s;
}

TEST(Pseudo3DGeometry, TheFixedPatternOnItsOwnCanvas)
{
    struct {
        const char *name;
        int direction, angle;
        int depth, breadth, m, o;
        double r;
        int top;
    } cases[] = {
        // 2 x 320 x 517 / 800 = 413.6; 320 x 0.9 / 414; (400 - 283 x r) / 2 = 101.57
        {"from below at 45", 1, 45, 400, 320, 283, 414, 288.0 / 414, 102},
        // (400 - 283) / 2 = 58.5, the half to the even 58
        {"from above at 45", 2, 45, 400, 320, 283, 414, 288.0 / 414, 58},
        // 2 x 400 x (640 - 226) / 640 = 517.5, the half to the even 518; (400 - 226) / 2 = 87
        {"from the left at 45", 3, 45, 320, 400, 226, 518, 288.0 / 518, 87},
        {"from the right at 45", 4, 45, 320, 400, 226, 518, 288.0 / 518, 87},
        // sin 90 x 400 = 400; 640 x 400 / 800 = 320, not narrower than the canvas: r = 0.9
        {"from below at 90", 1, 90, 400, 320, 400, 320, 0.9, 20},
        // sin 20 x 320 = 109.4; 2 x 400 x (640 - 109) / 640 = 663.75
        {"from the left at 20", 3, 20, 320, 400, 109, 664, 288.0 / 664, 146},
        // sin 1 x 400 = 6.98; 2 x 320 x 793 / 800 = 634.4
        {"from below at 1", 1, 1, 400, 320, 7, 634, 288.0 / 634, 198},
    };
    for (const auto &c : cases) {
        const Pseudo3DGeometry g = ComputePseudo3DGeometry(c.direction, c.angle, 320, 400, 320, 400);
        EXPECT_EQ(g.depth, c.depth) << c.name;
        EXPECT_EQ(g.breadth, c.breadth) << c.name;
        EXPECT_EQ(g.screenDepth, c.m) << c.name;
        EXPECT_EQ(g.nearWidth, c.o) << c.name;
        EXPECT_DOUBLE_EQ(g.scale, c.r) << c.name;
        EXPECT_EQ(g.top, c.top) << c.name;
        EXPECT_EQ(g.centre, 160) << c.name;
    }
    EXPECT_NEAR(ComputePseudo3DGeometry(1, 45, 320, 400, 320, 400).scale, 0.696, 0.0005);
    // A narrow view keeps r = 1: 2 x 100 x (200 - 71) / 200 = 129 < 600.
    const Pseudo3DGeometry small = ComputePseudo3DGeometry(1, 45, 100, 100, 600, 480);
    EXPECT_EQ(small.nearWidth, 129);
    EXPECT_EQ(small.scale, 1.0);
    EXPECT_EQ(small.centre, 300);
}

TEST(Pseudo3DGeometry, AtNinetyDegreesTheMapIsFlat)
{
    const Pseudo3DGeometry g = ComputePseudo3DGeometry(1, 90, 320, 400, 320, 400);
    EXPECT_EQ(ColumnHeight(g, 3776, 0, 1), 0) << "no height even for the highest peak at the strongest relief";
    for (int p : {0, 200, 399}) {
        const double w = DepthOffset(g, p);
        EXPECT_NEAR(ColumnLeft(g, w, 0), 160 - 160 * 0.9, 1e-9) << "every row at factor 1, row " << p;
        EXPECT_NEAR(ColumnLeft(g, w, 320), 160 + 160 * 0.9, 1e-9) << "row " << p;
    }
}

TEST(Pseudo3DGeometry, RowsSpreadFromTheCentreLineTowardsTheNearSide)
{
    // r = 1: the nearest row stands o / B wider than the farthest.
    const Pseudo3DGeometry g = ComputePseudo3DGeometry(1, 45, 100, 100, 600, 480);
    EXPECT_DOUBLE_EQ(ColumnLeft(g, 0, 0), 300 - 50) << "farthest row at factor 1";
    EXPECT_DOUBLE_EQ(ColumnLeft(g, g.screenDepth, 0), 300 - 50 * 129.0 / 100) << "a depth of m gives o / B";
    EXPECT_DOUBLE_EQ(ColumnLeft(g, 20, 50), 300) << "the centre line does not move";
    EXPECT_NEAR(DepthOffset(g, 10), 10 * std::cos((90 - 45) * 3.141592 / 180), 1e-12) << "p r cos(90 - angle)";
}

TEST(Pseudo3DGeometry, AMasterWithNoDepthOnScreenKeepsEveryRowAtFactorOne)
{
    // 20 rows at 1 degree: sin 1 x 20 = 0.35, m rounds to 0.
    const Pseudo3DGeometry g = ComputePseudo3DGeometry(1, 1, 30, 20, 320, 400);
    ASSERT_EQ(g.screenDepth, 0);
    for (int p : {0, 19}) {
        const double left = ColumnLeft(g, DepthOffset(g, p), 0);
        EXPECT_TRUE(std::isfinite(left)) << "row " << p;
        EXPECT_DOUBLE_EQ(left, 160 - 15) << "row " << p;
    }
}

TEST(Pseudo3DGeometry, EachDirectionWalksTheMasterFromItsFarSide)
{
    // W = 4, H = 3; the drawing order of the loops, written out by side.
    struct {
        const char *name;
        int direction, outer, inner, x, y;
    } cases[] = {
        {"below: top row first, left to right", 1, 0, 0, 0, 0},
        {"below: the bottom row last", 1, 2, 3, 3, 2},
        {"above: bottom row first, right to left", 2, 0, 0, 3, 2},
        {"above: the top row last", 2, 2, 3, 0, 0},
        {"left: right column first, top to bottom", 3, 0, 0, 3, 0},
        {"left: the left column last", 3, 3, 2, 0, 2},
        {"right: left column first, bottom to top", 4, 0, 0, 0, 2},
        {"right: the right column last", 4, 3, 2, 3, 0},
    };
    for (const auto &c : cases) {
        const MasterStep s = MasterStepAt(c.direction, 4, 3, c.outer, c.inner);
        EXPECT_EQ(s.x, c.x) << c.name;
        EXPECT_EQ(s.y, c.y) << c.name;
        EXPECT_EQ(s.depthIndex, c.outer) << c.name;
        EXPECT_EQ(s.breadthIndex, c.inner) << c.name;
    }
}

TEST(Pseudo3DGeometry, HeightsFromTheLowestLandAndNeverBelowIt)
{
    EXPECT_EQ(Pseudo3DBase({{kLow, -1000}, {kHigh, 0}}), 0) << "sea: land measured from 0 m";
    EXPECT_EQ(Pseudo3DBase({{kLow, 300}, {kHigh, 400}}), 300) << "no sea: from the lowest level";
    EXPECT_EQ(Pseudo3DBase({}), 0);
    const Pseudo3DGeometry g = ComputePseudo3DGeometry(1, 45, 10, 10, 40, 40);
    EXPECT_EQ(ColumnHeight(g, -1000, 0, 20), 0) << "the sea stands at height 0";
    EXPECT_EQ(ColumnHeight(g, 200, 0, 20), 7) << "200 / 20 x cos 45 = 7.07";
    EXPECT_EQ(ColumnHeight(g, 500, 300, 1), 141) << "200 x cos 45 = 141.4";
    EXPECT_EQ(ColumnTop(g, kFromBottom, 18.0, 7), 10) << "from below one more r above";
    EXPECT_EQ(ColumnTop(g, kFromTop, 18.0, 7), 11);
}

// A 6 x 6 master of one high level on a 40 x 40 canvas at 45 degrees, divisor 20, interval 50:
// m = 4, o = 8, r = 1, T = 18, cx = 20, h = 7. The farthest row's feet at y 18, x 17 .. 23, its tops
// at 18 - 7 - 1 = 10 from below and 11 otherwise. The nearest row's feet at 18 + 5 x 0.7071 = 21.5,
// its cut face down to 21.5 + 50 / 20 = 24.0.
TEST(DrawPseudo3D, ColumnTopsCutFaceAndBackgroundFromEachSide)
{
    const Surface master = Master(6, 6, kHigh);
    for (int direction = 1; direction <= 4; ++direction) {
        Surface canvas(40, 40);
        int steps = 0;
        DrawPseudo3D(canvas, master, kTwoLevels, 50, {direction, 45, 20}, [&steps] { ++steps; });
        const int top = direction == kFromBottom ? 10 : 11;
        EXPECT_EQ(steps, 6) << "one refresh per row, direction " << direction;
        EXPECT_EQ(canvas.pixel(0, 0), kViewBackground) << direction;
        EXPECT_EQ(canvas.pixel(39, 39), kViewBackground) << direction;
        EXPECT_EQ(canvas.pixel(20, top), kHigh) << "the farthest column's top, direction " << direction;
        EXPECT_EQ(canvas.pixel(20, top - 1), kViewBackground) << "above it, direction " << direction;
        EXPECT_EQ(canvas.pixel(20, 22), kCutFace) << "the nearest row, direction " << direction;
        EXPECT_EQ(canvas.pixel(20, 24), kCutFace) << "an interval / divisor below its feet, direction " << direction;
        EXPECT_EQ(canvas.pixel(20, 25), kViewBackground) << direction;
    }
}

TEST(DrawPseudo3D, AColourOfNoLevelKeepsTheHeightOfThePixelBefore)
{
    // From below: the far row high, white, low; the near row low. De = 2, B = 3: m = 1, o = 4 (4.5 to
    // even), r = 1, T = 20 (19.5 to even), cx = 20. Far feet at y 20; columns from x 18.5, 19.5, 20.5.
    Surface master = Master(3, 2, kLow);
    master.setPixel(0, 0, kHigh);
    master.setPixel(1, 0, kWhite);
    Surface canvas(40, 40);
    DrawPseudo3D(canvas, master, kTwoLevels, 50, {kFromBottom, 45, 20});
    EXPECT_EQ(canvas.pixel(18, 12), kHigh) << "20 - 7 - 1";
    EXPECT_EQ(canvas.pixel(19, 12), kWhite) << "the white column carries the height 7";
    EXPECT_EQ(canvas.pixel(20, 12), kWhite);
    EXPECT_EQ(canvas.pixel(21, 19), kLow) << "the low column after it";
    EXPECT_EQ(canvas.pixel(21, 18), kViewBackground);
}

TEST(DrawPseudo3D, AnEmptyMasterLeavesTheBackground)
{
    Surface canvas(10, 10);
    canvas.fillBox(0, 0, 9, 9, kHigh);
    DrawPseudo3D(canvas, Surface(0, 0), kTwoLevels, 50, {});
    EXPECT_EQ(canvas.pixel(5, 5), kViewBackground);
}

// Strong relief seen from each side: the view's offset would lift the highest columns off the top
// of a low canvas. The whole model must stand on it, as it does on a canvas with room to spare.
TEST(DrawPseudo3D, TheWholeModelStaysOnTheCanvas)
{
    const auto model = [](const Surface &canvas) {
        QRect box;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixel(x, y) != kViewBackground) box |= QRect(x, y, 1, 1);
        return canvas.image().copy(box);
    };
    Surface master = Master(6, 6, kLow);
    master.fillBox(2, 2, 3, 3, kHigh);
    const std::vector<PatternLevel> steep = {{kLow, 0}, {kHigh, 900}};
    for (int direction = 1; direction <= 4; ++direction) {
        Surface low(40, 60), tall(40, 400);
        DrawPseudo3D(low, master, steep, 50, {direction, 45, 15});
        DrawPseudo3D(tall, master, steep, 50, {direction, 45, 15});
        const QImage seen = model(low);
        EXPECT_GT(seen.height(), 40) << "direction " << direction;
        EXPECT_TRUE(seen == model(tall)) << "direction " << direction;
    }
    // The offset moves only as far as it must; a model taller than the canvas keeps its summit.
    EXPECT_EQ(FittedTop(20, -10, 30, 100), 20) << "fits as it is";
    EXPECT_EQ(FittedTop(5, -10, 30, 100), 10) << "lifted off the top";
    EXPECT_EQ(FittedTop(80, -10, 30, 100), 69) << "below the bottom";
    EXPECT_EQ(FittedTop(50, -80, 60, 100), 80) << "taller than the canvas";
}

} // namespace
} // namespace pseudo3d_test
