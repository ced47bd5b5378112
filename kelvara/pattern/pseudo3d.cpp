/*
 * Draws the master as a relief of upright columns seen at an angle from one of four sides. The
 * geometry is computed once, then every master pixel is visited from the farthest row to the
 * nearest. One pass over the columns only measures how far the model reaches, FittedTop moves it
 * to fit, and a second pass paints it. Both passes share the same walk, so what was measured is
 * what gets drawn.
 */
#include "pattern/pseudo3d.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace kelvara {

namespace {
double Radians(double degrees) { return degrees * kViewPi / 180; }
bool SeenAlongColumns(int direction) { return direction == kFromLeft || direction == kFromRight; }
} // namespace

Pseudo3DGeometry ComputePseudo3DGeometry(int direction, int angle, int masterWidth, int masterHeight,
                                         int canvasWidth, int canvasHeight)
{
    Pseudo3DGeometry g;
    g.depth = SeenAlongColumns(direction) ? masterWidth : masterHeight;
    g.breadth = SeenAlongColumns(direction) ? masterHeight : masterWidth;
    g.centre = RoundHalfEven(canvasWidth / 2.0);
    // The cosine of 90 - angle is the sine of the angle, the share of the depth that shows on the
    // screen; the cosine of the angle is the share of the heights.
    g.depthSine = std::cos(Radians(90 - angle));
    g.cosine = std::cos(Radians(angle));
    // An empty master stops here, because the width formula below divides by the depth.
    if (g.depth <= 0 || g.breadth <= 0) return g;
    g.screenDepth = RoundHalfEven(std::sin(Radians(angle)) * g.depth);
    // With depth 400, breadth 320 and angle 30, screenDepth is 200 and nearWidth is 2 x 320 x 600
    // / 800 = 480.
    g.nearWidth = RoundHalfEven(2.0 * g.breadth * (2.0 * g.depth - g.screenDepth) / (2.0 * g.depth));
    // A near row as wide as the canvas or wider is shrunk to nine tenths of it. On a canvas 400
    // wide, the 480 above gives 360 / 480 = 0.75.
    if (g.nearWidth >= canvasWidth && g.nearWidth > 0) g.scale = canvasWidth * 0.9 / g.nearWidth;
    // Only the view from the bottom centres the scaled depth. On a canvas 500 high with
    // screenDepth 200 and scale 0.75 it starts at 175, the other views at 150.
    g.top = direction == kFromBottom ? RoundHalfEven((canvasHeight - g.screenDepth * g.scale) / 2)
                                     : RoundHalfEven((canvasHeight - g.screenDepth) / 2.0);
    return g;
}

MasterStep MasterStepAt(int direction, int masterWidth, int masterHeight, int outer, int inner)
{
    MasterStep s;
    s.depthIndex = outer;
    s.breadthIndex = inner;
    // Outer step 0 has to be the row farthest from the viewer: the last row seen from the top, the
    // last column seen from the left. The inner step then runs from the viewer's left to right.
    switch (direction) {
    case kFromTop:
        s.x = masterWidth - 1 - inner;
        s.y = masterHeight - 1 - outer;
        break;
    case kFromLeft:
        s.x = masterWidth - 1 - outer;
        s.y = inner;
        break;
    case kFromRight:
        s.x = outer;
        s.y = masterHeight - 1 - inner;
        break;
    default:
        s.x = inner;
        s.y = outer;
        break;
    }
    return s;
}

double DepthOffset(const Pseudo3DGeometry &g, int depthIndex)
{
    return depthIndex * g.scale * g.depthSine;
}

double ColumnLeft(const Pseudo3DGeometry &g, double depthOffset, int breadthIndex)
{
    const double b = g.breadth;
    // A master too shallow to show any depth (m rounds to 0) would divide by zero; it has no
    // near side to spread towards, so every row keeps the farthest row's width.
    const double spread = g.screenDepth == 0 ? 0 : depthOffset * (g.nearWidth - b) / g.screenDepth;
    // Rows widen around the centre as they come nearer. With breadth 320, nearWidth 480, scale 1
    // and a depth offset equal to screenDepth 200, spread is 160, the factor is 1.5, and the first
    // column starts 240 left of the centre.
    return ((spread + b) / b) * (breadthIndex - b / 2) * g.scale + g.centre;
}

int ColumnHeight(const Pseudo3DGeometry &g, int elevation, int base, int divisor)
{
    // Elevation 500 over base 100 with divisor 2 and cosine 0.5 gives a height of 100. Ground
    // below the base would come out negative and is drawn flat instead. The divisor must not be 0.
    const int h = RoundHalfEven(static_cast<double>(elevation - base) / divisor * g.cosine);
    return h < 0 ? 0 : h;
}

int ColumnTop(const Pseudo3DGeometry &g, int direction, double foot, int height)
{
    const double top = foot - height * g.scale;
    return RoundHalfEven(direction == kFromBottom ? top - g.scale : top);
}

int Pseudo3DBase(const std::vector<PatternLevel> &levels)
{
    // The first level counts as the lowest, so the list must be sorted by elevation. Land that
    // starts at 200 m stands on 200; a list that is empty or starts below sea level stands on 0.
    if (levels.empty() || levels.front().elevation < 0) return 0;
    return levels.front().elevation;
}

int FittedTop(int top, int highest, int lowest, int canvasHeight)
{
    // The top edge goes first. With highest -150 and top 100 the model moves down to 150. With
    // lowest 450 on a canvas 500 high it moves up to 49, but no further than -highest, so a model
    // too tall for the canvas runs over at the bottom.
    if (top + highest < 0) return -highest;
    if (top + lowest > canvasHeight - 1) return std::max(-highest, canvasHeight - 1 - lowest);
    return top;
}

void DrawPseudo3D(Surface &canvas, const Surface &master, const std::vector<PatternLevel> &levels,
                  int contourInterval, const Pseudo3DSettings &settings, const std::function<void()> &afterDepthStep)
{
    canvas.clearBackgroundPicture();
    canvas.setBackgroundColour(kViewBackground);
    canvas.clear();
    const int width = master.width(), height = master.height();
    Pseudo3DGeometry g =
        ComputePseudo3DGeometry(settings.direction, settings.angle, width, height, canvas.width(), canvas.height());
    const int base = Pseudo3DBase(levels);
    const double cutDepth = static_cast<double>(contourInterval) / settings.divisor;
    // Every column in drawing order: its colour, left side, foot and top, and whether it is in the
    // nearest row.
    const auto columns = [&](const std::function<void(Colour, double, double, int, bool)> &column,
                             const std::function<void()> &afterStep) {
        int h = 0; // carried over: a colour of no level keeps the height of the pixel before it
        // Going from far to near lets each nearer column paint over what it hides behind it.
        // Reversing the order would show hidden ground.
        for (int outer = 0; outer < g.depth; ++outer) {
            const double w = DepthOffset(g, outer);
            const double foot = w + g.top;
            for (int inner = 0; inner < g.breadth; ++inner) {
                const MasterStep s = MasterStepAt(settings.direction, width, height, outer, inner);
                const Colour c = master.pixel(s.x, s.y);
                // The search does not stop at a match, so with repeated colours the last level
                // decides the height.
                for (const PatternLevel &level : levels)
                    if (level.colour == c) h = ColumnHeight(g, level.elevation, base, settings.divisor);
                column(c, ColumnLeft(g, w, s.breadthIndex), foot, ColumnTop(g, settings.direction, foot, h),
                       s.depthIndex == g.depth - 1);
            }
            if (afterStep) afterStep();
        }
    };
    // Where the offset of the view would put the highest columns above the canvas (seen from 上, 左
    // or 右 with strong relief), the model moves down just enough to stand whole on it.
    const int formulaTop = g.top;
    // The lambda holds g by reference. With top at 0 the first pass measures plain offsets, and
    // the value set after it applies to the second pass without recomputing anything.
    g.top = 0;
    int highest = 0, lowest = 0;
    // The measuring pass gets an empty callback, so afterDepthStep runs once per row and not
    // twice.
    columns(
        [&](Colour, double, double foot, int top, bool nearest) {
            highest = std::min(highest, top);
            lowest = std::max(lowest, static_cast<int>(std::ceil(foot + (nearest ? cutDepth : 0))));
        },
        {});
    g.top = FittedTop(formulaTop, highest, lowest, canvas.height());
    columns(
        [&](Colour c, double left, double foot, int top, bool nearest) {
            canvas.fillBox(left, foot, left + g.scale, top, c);
            // The nearest row gets a cut face after its column, reaching one contour interval
            // below the foot. cutDepth was added to lowest in the first pass so that this edge is
            // fitted too.
            if (nearest) canvas.fillBox(left, foot + cutDepth, left + g.scale, top, kCutFace);
        },
        afterDepthStep);
}

} // namespace kelvara
