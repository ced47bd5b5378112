#pragma once
// From the raw outlines of every card to the pieces a cutter cuts: simplified, nested, small
// pieces dropped and small lakes filled, score lines, numbered pieces and alignment holes.
//
// Card k + 1 always lies inside card k (each level is clipped with the one below, after every
// other step), at least `lipMm` inside where card k's outline is a contour when a lip is asked for;
// along the range's own edge the cards stay flush, as the terrain goes on there.

#include "kit/kit_geometry.h"

#include <string>
#include <vector>

namespace kelvara::kit {

struct KitOptions {
    double minFeatureMm = 1.0; // every part (piece, wall, spike) and lake narrower than this goes; 0 keeps all
    double lipMm = 0;          // how far every upper layer stays inside the contours of the one below
    bool labels = true;
    int holes = 0;             // alignment pin columns
    double holeDiameterMm = 3;
    double simplifyMm = 0.05;  // how far simplified lines may stray from the traced ones
    // Above 0, each card is cut out under the next but for a rim this wide (at least the minimum
    // feature) inside the next card's outline, where that card rests; 0 keeps every card solid.
    double hollowMm = 0;
};

struct Hole {
    Point centre;
    double diameterMm = 0;
    int piece = 0; // of its card, 1 first; 0 when not known
};

// The engraved number of a piece, "k-j", in single strokes.
struct Label {
    int piece = 0;
    std::string text;
    double heightMm = 0;
    Point centre;
    double angleDeg = 0; // turned clockwise on screen from level, where only that fits
    std::vector<Polyline> strokes;
};

struct KitCard {
    int k = 0;
    Region cut;                  // piece j is cut[j - 1], largest first; a thin hollow ring's sections each one
    std::vector<Polyline> score; // where card k + 1 sits, less what the cut line already cuts
    std::vector<int> scorePieces; // the piece each score line lies in, 1 first; empty when not known
    // In piece order; a piece without room for 1.5 mm has none. A number goes where the next card
    // hides it; where none can, and on every piece no card covers (the top cards), it stays in sight
    // on the upper face at the least height, along the nearest edge where it must turn.
    std::vector<Label> labels;
    std::vector<Hole> holes;
};

struct Kit {
    std::vector<KitCard> cards; // card 1 first
    int unlabelledPieces = 0;   // pieces in which no label of 1.5 mm found room
    std::vector<int> failedCards; // cards the polygon library failed on even unsimplified, left empty
    bool noContour = false;       // every card is the whole range: no level crosses it
    std::string error;          // what went wrong in the polygon library; the cards are not to be cut then
    // With hollow layers, each card's pieces as they would be cut solid (card 1 first), to weigh the
    // board saved; empty otherwise.
    std::vector<Region> solidCuts;
    // Hollow pieces cut into sections (each section then a piece of its card), and the sections.
    int sectionedPieces = 0;
    int sections = 0;
};

// Label heights tried, largest first.
inline constexpr double kLabelHeightsMm[] = {3.0, 2.5, 2.0, 1.5};
// The stretches of card k + 1's outline this close to card k's cut line are not scored.
inline constexpr double kScoreGapMm = 0.05;
// An alignment hole keeps this much of its card round it.
inline constexpr double kHoleMarginMm = 1.0;

// rings[k - 1]: the raw rings of card k (outer rings positive, lakes negative in TwiceSignedArea);
// frame, unless empty, the card's edge, where every outline is cut off.
Kit BuildKit(const std::vector<std::vector<Ring>> &rings, const KitOptions &options, const Ring &frame = {});

// Everything that makes a card ring unfit to cut: not closed into at least three points, or
// crossing or touching itself. Empty when the ring is simple.
std::string RingFault(const Ring &ring);

// Whether region inner lies inside region outer, allowing slackMm.
bool RegionWithin(const Region &inner, const Region &outer, double slackMm);

} // namespace kelvara::kit
