#pragma once
// Cutter-ready outlines of the cards of a pattern. Card k's cut line encloses every pixel of the
// master whose level is at or above the card's (its band and all bands above), its score line the
// region of card k + 1, so each card shows where the next one sits. Lines follow the pixel edges
// exactly, merged into straight runs; holes and islands are separate rings. A pixel counts as
// connected to its four side neighbours only, so regions that touch at a corner are separate
// rings meeting in one point, and no two rings ever cross.
//
// Sizes: the card's long side (400 pixels) is printed 2000/9 mm long, the length for which the
// pattern's scale caption "約 1/N" holds (N = 225 x the range's longer side in 50 m cells), so
// one pixel is 5/9 mm. Below the card a strip holds the card's captions.
// Conventions: cut red (#FF0000), score blue (#0000FF), both hairlines of 0.01 mm; captions black text.

#include "pattern/pattern_record.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

namespace kelvara {

inline constexpr double kCardPixelMm = 5.0 / 9.0;
inline constexpr int kCardCaptionStrip = 32; // pixels below the card
inline constexpr double kCutterHairlineMm = 0.01;

// A closed ring of pixel-corner points (the last joins the first), clockwise on screen around a
// region (y down), anticlockwise around a hole.
using Ring = std::vector<QPoint>;

// The region of card k: 1 for pixels at or above its level, row by row; width * height bytes.
std::vector<uint8_t> CardRegion(const QImage &cleanMaster, const PatternRecord &record, int k);

// The rings bounding the 1 pixels of the mask.
std::vector<Ring> TraceRegion(const std::vector<uint8_t> &mask, int width, int height);

struct CardOutline {
    int k = 0;
    int count = 0;
    int width = 0;
    int height = 0;
    std::vector<Ring> cut;
    std::vector<Ring> score; // empty for the top card
};

CardOutline TraceCard(const QImage &cleanMaster, const PatternRecord &record, int k);

// "名前  3枚目/12  150m  約　1/25000".
QString CardOutlineCaption(const PatternRecord &record, int k);

// The card as an SVG document in millimetres, one user unit per pixel; the caption, when shown, in a
// strip below the card, in group "caption" of the caption colour.
QByteArray CardSvg(const CardOutline &card, const QString &caption, bool captionShown = true);

// Path data of rings: "M x y H x V y ... Z" per ring.
QByteArray RingsPathData(const std::vector<Ring> &rings);

// Writes <base>_<k>.svg for every card and <base>_cut.pdf with all cards, one per page, into
// folder. Returns the error, empty on success; written is the paths made.
QString WriteCardOutlines(const QImage &cleanMaster, const PatternRecord &record, const QString &folder,
                          const QString &base, QStringList *written = nullptr, bool captionShown = true);

} // namespace kelvara
