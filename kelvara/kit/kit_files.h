#pragma once
// A card of the cut kit as the files cutters read: SVG and DXF, both in millimetres.
//
// SVG: one user unit is 1 mm. Group `cut` (red) holds one even-odd path per piece, id piece-K-J,
// and each alignment hole as a circle of class "hole"; group `score` (blue) the score lines; group
// `engrave` (black) one group label-K-J per piece. A strip below the card carries the caption, in
// group `caption` of a colour of its own, which the cutter is to leave alone; no strip, no caption.
// DXF: R2000 (AC1015), the oldest version whose header carries millimetres ($INSUNITS 4,
// $MEASUREMENT 1), with the tables, blocks and objects its readers expect; layers CUT, SCORE and
// ENGRAVE; every ring and every hole a closed LWPOLYLINE, score lines and label strokes open ones.
// y grows upwards in DXF, so the card is flipped about its lower edge.

#include "kit/board_pack.h"

#include <string>

namespace kelvara::kit {

// Red cut, blue score, black engraving, all as hairlines.
inline constexpr double kHairlineMm = 0.01;
// The caption's colour: grey, which no cutting, scoring or engraving operation uses, so cutter
// software gives it a layer of its own to leave off.
inline constexpr char kCaptionColour[] = "#808080";

struct CardSheet {
    double widthMm = 0;
    double heightMm = 0;       // the card itself
    double captionStripMm = 0; // below it
    std::string caption;       // UTF-8
};

std::string CardSvgMm(const KitCard &card, const CardSheet &sheet);

std::string CardDxf(const KitCard &card, const CardSheet &sheet);

// A board: the placed parts from any cards, with the same groups, layers and ids as a card. A sheet
// without a caption strip draws no caption.
std::string PartsSvgMm(const std::vector<KitPart> &parts, const CardSheet &sheet);
std::string PartsDxf(const std::vector<KitPart> &parts, const CardSheet &sheet);

// SVG path data: "M x y L x y ... Z" per ring, coordinates to 1/1000 mm.
std::string RingPathData(const std::vector<Ring> &rings);
std::string LinePathData(const std::vector<Polyline> &lines);

} // namespace kelvara::kit
