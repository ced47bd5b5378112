#pragma once
// The kit's pieces laid out on the user's boards: each piece whole with its score lines, label and
// holes, turned in steps of 90°, the gap kept between pieces and the margin round each board.
//
// Three packings are tried and the one on fewest boards kept (then the one filling its first boards
// most): the pieces' bounding boxes as best-area-fit maximal rectangles, largest first; plain shelves
// of those boxes, so never more boards than shelves would take; and a bottom-left fill of the real
// outlines, where pieces interlock inside each other's boxes. Then, where that leaves boards to gain,
// smaller pieces are fitted into the openings of larger ones (a hollowed card's core, a lake) and
// travel with them while the rest is packed again; that is kept only where it is better.

#include "kit/cut_kit.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvara::kit {

// Bounds of the values the board options take.
inline constexpr double kMinBoardMm = 10;
inline constexpr double kMaxBoardMm = 5000;
inline constexpr double kMaxMarginMm = 100;
inline constexpr double kMaxGapMm = 50;

struct BoardOptions {
    double widthMm = 0;
    double heightMm = 0;
    double marginMm = 5;
    double gapMm = 2;
};

// One piece of a card and everything drawn on it, in its card's millimetres.
struct KitPart {
    int k = 0;
    int j = 0;
    Piece cut;
    std::vector<Polyline> score;
    std::optional<Label> label;
    std::vector<Hole> holes;
};

// Every piece of every card, card 1 first, each card's pieces in order.
std::vector<KitPart> KitParts(const Kit &kit);

// Where a part goes: its bounding box, turned `turns` quarters clockwise on screen (0 .. 3), has its
// upper left corner at (x, y) on board `board` (0 first).
struct Placement {
    int board = 0;
    double x = 0;
    double y = 0;
    int turns = 0;
};

struct Packing {
    std::vector<Placement> placements; // one per part, in the parts' order
    int boards = 0;
    double fill = 0; // the pieces' area over the boards' area, 0 .. 1
    // A part that fits on the board in no orientation: its index (else -1), and the smallest board
    // (with the margins) that holds it, in the board's orientation, whole millimetres.
    int tooLarge = -1;
    double neededWidthMm = 0;
    double neededHeightMm = 0;
};

Packing PackParts(const std::vector<KitPart> &parts, const BoardOptions &options);

// The bounding box of everything a part draws.
void PartBounds(const KitPart &part, double &x0, double &y0, double &x1, double &y1);

// The part moved to its place on its board.
KitPart PlacedPart(const KitPart &part, const Placement &placement);

// The parts placed on each board, boards[b] in the parts' order.
std::vector<std::vector<KitPart>> BoardParts(const std::vector<KitPart> &parts, const Packing &packing);

} // namespace kelvara::kit
