#pragma once
// The pseudo-3D view of a pattern: every pixel of the master stands as a column as high as its
// level, seen obliquely from one side, drawn from the far side to the near side so that nearer
// columns hide farther ones. The geometry is a set of plain numbers; DrawPseudo3D puts it on a surface.

#include "pattern/pattern_record.h"
#include "ui/surface.h"

#include <functional>
#include <vector>

namespace kelvara {

// The side the model is seen from.
enum ViewDirection { kFromBottom = 1, kFromTop = 2, kFromLeft = 3, kFromRight = 4 };

struct Pseudo3DSettings {
    int direction = kFromBottom; // 1 .. 4
    int angle = 45;              // depression angle in whole degrees, 1 .. 90
    int divisor = 20;            // elevations are divided by it: smaller is stronger relief, 1 .. 90
};

// The view's pi, kept as the program has always taken it so that the pictures stay the same.
inline constexpr double kViewPi = 3.141592;

// The numbers fixed for one draw of a W x H master on a CW x CH canvas.
struct Pseudo3DGeometry {
    int depth = 0;      // De: rows (directions 1, 2) or columns (3, 4) from far to near
    int breadth = 0;    // B: pixels across one depth step
    int screenDepth = 0; // m: the depth of the pattern on screen
    int nearWidth = 0;  // o: the width of the nearest row
    double scale = 1;   // r: 1, or what fits the view into 90 % of the canvas width
    int top = 0;        // T: the screen row of the farthest column's foot
    int centre = 0;     // cx: the canvas's centre line
    double depthSine = 0; // sin of the depression angle, taken as cos(90 - angle) where depth is spread
    double cosine = 0;    // cos of the depression angle
};

Pseudo3DGeometry ComputePseudo3DGeometry(int direction, int angle, int masterWidth, int masterHeight,
                                         int canvasWidth, int canvasHeight);

// One pixel of the master in drawing order: its place and its depth and breadth indices.
struct MasterStep {
    int x = 0;
    int y = 0;
    int depthIndex = 0;   // p: 0 is the farthest row
    int breadthIndex = 0; // q
};

// The master's pixel drawn at outer step `outer` (depth, far to near) and inner step `inner` (breadth);
// the depth index is the outer step and the breadth index the inner one.
MasterStep MasterStepAt(int direction, int masterWidth, int masterHeight, int outer, int inner);

// The screen distance of depth index p from the farthest row: p * r * sin(angle).
double DepthOffset(const Pseudo3DGeometry &g, int depthIndex);
// The column's left side: rows spread out from the centre line, the farthest at factor 1 growing
// linearly towards the nearest. With m = 0 every row keeps factor 1.
double ColumnLeft(const Pseudo3DGeometry &g, double depthOffset, int breadthIndex);
// The column's height in screen pixels before scaling, never below 0; base is the lowest land.
int ColumnHeight(const Pseudo3DGeometry &g, int elevation, int base, int divisor);
// The screen row of the column's top (rounded), from its foot ys and height h.
int ColumnTop(const Pseudo3DGeometry &g, int direction, double foot, int height);
// Heights are measured from the lowest level, or from 0 m when that lies in the sea.
int Pseudo3DBase(const std::vector<PatternLevel> &levels);

// The top offset T of the view, kept where the whole model stands on the canvas, else moved as
// little as keeps it there: highest is the topmost column top and lowest the bottom of the cut
// face, both measured with T = 0. A model taller than the canvas keeps its summit in sight.
int FittedTop(int top, int highest, int lowest, int canvasHeight);

// The colour of the cut face of the nearest row, and of the view's background.
inline constexpr Colour kCutFace = Rgb(200, 220, 200);
inline constexpr Colour kViewBackground = Rgb(128, 128, 255);

// Clears the canvas to the view's background and draws the master as columns. afterDepthStep runs
// after each row from far to near so that a window can show the view growing.
void DrawPseudo3D(Surface &canvas, const Surface &master, const std::vector<PatternLevel> &levels,
                  int contourInterval, const Pseudo3DSettings &settings,
                  const std::function<void()> &afterDepthStep = {});

} // namespace kelvara
