/*
 * Turns a card or a board of placed parts into the text of an SVG or DXF file. Both inputs are
 * first reduced to the same plain drawing of pieces, holes, score lines and labels, so each format
 * has one writer and a card and a board come out alike. The SVG writer keeps y down and adds the
 * caption; the DXF writer flips y and leaves the caption out. DXF objects refer to each other by
 * handles drawn from one running counter, so an owner's handle must be drawn before anything that
 * names it is written, and the header's seed is filled in last.
 */
#include "kit/kit_files.h"

#include "common/numbers.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <tuple>

namespace kelvara::kit {

namespace {

// To the micrometre.
std::string Number(double v) { return FileNumber(v, 3); }

// Works in one pass over the bytes, so the ampersand of an entity just added is not escaped again:
// a<b becomes a&lt;b. Bytes outside ASCII pass through unchanged, which keeps UTF-8 whole.
// Apostrophes stay too, so the result suits element text and double-quoted attributes only.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Adds to whatever d already holds. The first point gets M, which lifts the pen, so a line
// appended after another is not joined to it. A line without points adds nothing.
void AppendPoints(std::string &d, const Polyline &points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (!d.empty()) d += ' ';
        d += (i == 0 ? "M" : "L") + Number(points[i].x) + ' ' + Number(points[i].y);
    }
}

std::string Id(const char *what, int k, int j) { return std::string(what) + '-' + std::to_string(k) + '-' + std::to_string(j); }

} // namespace

std::string RingPathData(const std::vector<Ring> &rings)
{
    std::string d;
    for (const Ring &ring : rings) {
        // Without this an empty ring would still add its Z, with no M of its own before it.
        if (ring.empty()) continue;
        AppendPoints(d, ring);
        d += 'Z';
    }
    return d;
}

std::string LinePathData(const std::vector<Polyline> &lines)
{
    std::string d;
    for (const Polyline &line : lines) AppendPoints(d, line);
    return d;
}

namespace {

// What one file draws: each piece with its id, the holes, the score lines and each label with its id.
struct Drawing {
    // In each piece the outer ring comes first, then its lakes. The ids reach only the SVG; the
    // DXF tells things apart by layer.
    std::vector<std::pair<std::string, std::vector<Ring>>> pieces;
    std::vector<Hole> holes;
    std::vector<Polyline> score;
    std::vector<std::pair<std::string, std::vector<Polyline>>> labels;
};

// Pieces are numbered from 1 by their place in card.cut: the second piece of card 3 is piece-3-2.
// Labels take their number from label.piece instead, so the two ids pair up only while that field
// holds the same one-based place.
Drawing CardDrawing(const KitCard &card)
{
    Drawing d;
    for (size_t j = 0; j < card.cut.size(); ++j) {
        std::vector<Ring> rings{card.cut[j].outer};
        rings.insert(rings.end(), card.cut[j].lakes.begin(), card.cut[j].lakes.end());
        d.pieces.emplace_back(Id("piece", card.k, static_cast<int>(j) + 1), std::move(rings));
    }
    d.holes = card.holes;
    d.score = card.score;
    for (const Label &label : card.labels) d.labels.emplace_back(Id("label", card.k, label.piece), label.strokes);
    return d;
}

// The parts of a board may come from different cards, so each id is built from the part's own k
// and j, not from its place in the list. Coordinates are copied as they stand, so the parts must
// already be in board position.
Drawing PartsDrawing(const std::vector<KitPart> &parts)
{
    Drawing d;
    for (const KitPart &part : parts) {
        std::vector<Ring> rings{part.cut.outer};
        rings.insert(rings.end(), part.cut.lakes.begin(), part.cut.lakes.end());
        d.pieces.emplace_back(Id("piece", part.k, part.j), std::move(rings));
        d.holes.insert(d.holes.end(), part.holes.begin(), part.holes.end());
        d.score.insert(d.score.end(), part.score.begin(), part.score.end());
        if (part.label) d.labels.emplace_back(Id("label", part.k, part.j), part.label->strokes);
    }
    return d;
}

std::string SvgMm(const Drawing &drawing, const CardSheet &sheet)
{
    const std::string w = Number(sheet.widthMm);
    // The page is taller than the card by the strip, and the view box repeats the page's numbers,
    // which makes one unit a millimetre. A card 200 high with a strip of 10 gives a height of 210,
    // and the card's own coordinates need no shift because the strip lies below them.
    const std::string h = Number(sheet.heightMm + sheet.captionStripMm);
    const std::string hair = Number(kHairlineMm);
    const std::string caption = Escaped(sheet.caption);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w +
           ' ' + h + "\">\n";
    svg += "<title>" + caption + "</title>\n";
    svg += "<g id=\"cut\" fill=\"none\" stroke=\"#FF0000\" stroke-width=\"" + hair + "\">\n";
    for (const auto &[id, rings] : drawing.pieces)
        svg += "<path id=\"" + id + "\" fill-rule=\"evenodd\" d=\"" + RingPathData(rings) + "\"/>\n";
    for (const Hole &hole : drawing.holes)
        svg += "<circle class=\"hole\" cx=\"" + Number(hole.centre.x) + "\" cy=\"" + Number(hole.centre.y) + "\" r=\"" +
               Number(hole.diameterMm / 2) + "\"/>\n";
    svg += "</g>\n";
    svg += "<g id=\"score\" fill=\"none\" stroke=\"#0000FF\" stroke-width=\"" + hair + "\">\n";
    // Without score lines only the path is dropped, as it would have no data; the group itself
    // stays, so the file's structure is the same for each card.
    if (!drawing.score.empty()) svg += "<path d=\"" + LinePathData(drawing.score) + "\"/>\n";
    svg += "</g>\n";
    svg += "<g id=\"engrave\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" + hair +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const auto &[id, strokes] : drawing.labels)
        svg += "<g id=\"" + id + "\"><path d=\"" + LinePathData(strokes) + "\"/></g>\n";
    svg += "</g>\n";
    if (sheet.captionStripMm > 0) {
        // The caption strip as the pixel cards lay it out: 4 and 20 pixels of 5/9 mm in, 12 pixels high.
        constexpr double kPixel = 5.0 / 9.0;
        // With the 5/9 mm pixel the text starts 2.222 mm from the left, its baseline lies 11.111
        // mm below the card's lower edge, and the font is 6.667 mm high. The preserve setting
        // keeps runs of spaces in the caption.
        svg += std::string("<g id=\"caption\" fill=\"") + kCaptionColour + "\"><text xml:space=\"preserve\" x=\"" +
               Number(4 * kPixel) + "\" y=\"" + Number(sheet.heightMm + 20 * kPixel) + "\" font-size=\"" +
               Number(12 * kPixel) + "\" font-family=\"sans-serif\">" + caption + "</text></g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace

std::string CardSvgMm(const KitCard &card, const CardSheet &sheet) { return SvgMm(CardDrawing(card), sheet); }

std::string PartsSvgMm(const std::vector<KitPart> &parts, const CardSheet &sheet) { return SvgMm(PartsDrawing(parts), sheet); }

namespace {

// A DXF R2000 file written group by group. Every object carries a handle and its owner's, as
// readers of R2000 expect; the tables hold all that the entities name.
class DxfWriter {
public:
    // A DXF group is two lines, the code and then the value, so a value must hold no line break or
    // every group after it would be misread.
    void Pair(int code, const std::string &value) { out += std::to_string(code) + '\n' + value + '\n'; }
    // A bare integer would land here and be formatted as a measurement, so callers turn counts
    // into text first.
    void Pair(int code, double value) { Pair(code, Number(value)); }
    // Each call uses up a number, so a handle that is written more than once, as an object's own
    // and as another's owner, has to be kept by the caller. Handles are upper-case hexadecimal: 10
    // to 19, then 1A. to_chars writes no terminator, hence the string built from its end pointer.
    std::string Handle()
    {
        char hex[17];
        std::string text(hex, std::to_chars(hex, hex + sizeof hex, next++, 16).ptr);
        for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    // A table of entries written by entry(tableHandle), count of them.
    template <typename Entries>
    void Table(const char *name, int count, Entries entry)
    {
        // The handle is kept because the entries name it as their owner. The count is written
        // before entry runs and is not checked against it, so a caller that adds an entry must
        // raise its count as well.
        const std::string handle = Handle();
        Pair(0, "TABLE");
        Pair(2, name);
        Pair(5, handle);
        Pair(330, "0");
        Pair(100, "AcDbSymbolTable");
        Pair(70, std::to_string(count));
        if (std::string(name) == "DIMSTYLE") Pair(100, "AcDbDimStyleTable");
        entry(handle);
        Pair(0, "ENDTAB");
    }
    // Writes the part common to the table records and stops after the flags; groups particular to
    // a type must follow at once, before the next record starts. The handle's code is a parameter
    // because DIMSTYLE records carry theirs under 105 instead of 5.
    void Record(const char *type, const std::string &table, const char *subclass, const std::string &name,
                const char *handleCode = "5")
    {
        Pair(0, type);
        Pair(std::atoi(handleCode), Handle());
        Pair(330, table);
        Pair(100, "AcDbSymbolTableRecord");
        Pair(100, subclass);
        Pair(2, name);
        Pair(70, "0");
    }
    std::string out;
    // Starts above zero, as handle 0 stands for no owner.
    unsigned next = 0x10;
};

// A closed or open polyline in model space; bulges give each vertex's arc to the next (1: a half circle).
void DxfPolyline(DxfWriter &dxf, const std::string &owner, const char *layer, const Polyline &points, bool closed,
                 double flipY, const std::vector<double> &bulges = {})
{
    dxf.Pair(0, "LWPOLYLINE");
    dxf.Pair(5, dxf.Handle());
    dxf.Pair(330, owner);
    dxf.Pair(100, "AcDbEntity");
    dxf.Pair(8, layer);
    dxf.Pair(100, "AcDbPolyline");
    dxf.Pair(90, std::to_string(points.size()));
    dxf.Pair(70, closed ? "1" : "0");
    for (size_t i = 0; i < points.size(); ++i) {
        dxf.Pair(10, points[i].x);
        // With a card 200 high, y 30 becomes 170. A bulge belongs to the vertex just written, and
        // its sign is read after the flip, where positive runs anticlockwise. Vertices past the
        // end of bulges get none and so start straight segments.
        dxf.Pair(20, flipY - points[i].y);
        if (i < bulges.size()) dxf.Pair(42, bulges[i]);
    }
}

std::string Dxf(const Drawing &drawing, const CardSheet &sheet)
{
    // The card's height without the caption strip, so its lower edge falls on y 0 and the drawing
    // fills the extents given in the header.
    const double flip = sheet.heightMm;
    DxfWriter dxf;
    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "HEADER");
    dxf.Pair(9, "$ACADVER");
    dxf.Pair(1, "AC1015");
    dxf.Pair(9, "$HANDSEED");
    // Offsets, not pointers, because the text moves in memory as it grows. They enclose the whole
    // group, and stay right only while nothing before seedEnd changes length.
    const size_t seedAt = dxf.out.size();
    dxf.Pair(5, "0"); // replaced by the first unused handle at the end
    const size_t seedEnd = dxf.out.size();
    dxf.Pair(9, "$INSUNITS");
    dxf.Pair(70, "4"); // millimetres
    dxf.Pair(9, "$MEASUREMENT");
    dxf.Pair(70, "1"); // metric
    for (const auto &[name, x, y] : {std::tuple{"$EXTMIN", 0.0, 0.0}, {"$EXTMAX", sheet.widthMm, sheet.heightMm}}) {
        dxf.Pair(9, name);
        dxf.Pair(10, x);
        dxf.Pair(20, y);
        dxf.Pair(30, "0");
    }
    dxf.Pair(0, "ENDSEC");
    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "CLASSES");
    dxf.Pair(0, "ENDSEC");

    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "TABLES");
    // Tables without entries are still written, with a count of 0.
    const auto none = [](const std::string &) {};
    dxf.Table("VPORT", 0, none);
    dxf.Table("LTYPE", 3, [&](const std::string &table) {
        for (const auto &[name, description] :
             {std::pair{"ByBlock", ""}, {"ByLayer", ""}, {"Continuous", "Solid line"}}) {
            dxf.Record("LTYPE", table, "AcDbLinetypeTableRecord", name);
            dxf.Pair(3, description);
            dxf.Pair(72, "65");
            dxf.Pair(73, "0");
            dxf.Pair(40, "0");
        }
    });
    // The entities name their layers as plain text, so a layer used below must be listed here.
    // Colour indices 1, 5 and 7 are red, blue and black or white, matching the SVG's strokes;
    // layer 0 is the one the blocks below sit on.
    dxf.Table("LAYER", 4, [&](const std::string &table) {
        for (const auto &[name, colour] : {std::pair{"0", "7"}, {"CUT", "1"}, {"SCORE", "5"}, {"ENGRAVE", "7"}}) {
            dxf.Record("LAYER", table, "AcDbLayerTableRecord", name);
            dxf.Pair(62, colour);
            dxf.Pair(6, "Continuous");
        }
    });
    dxf.Table("STYLE", 1, [&](const std::string &table) {
        dxf.Record("STYLE", table, "AcDbTextStyleTableRecord", "Standard");
        dxf.Pair(40, "0");
        dxf.Pair(41, "1");
        dxf.Pair(50, "0");
        dxf.Pair(71, "0");
        dxf.Pair(42, "2.5");
        dxf.Pair(3, "txt");
        dxf.Pair(4, "");
    });
    dxf.Table("VIEW", 0, none);
    dxf.Table("UCS", 0, none);
    dxf.Table("APPID", 1, [&](const std::string &table) { dxf.Record("APPID", table, "AcDbRegAppTableRecord", "ACAD"); });
    dxf.Table("DIMSTYLE", 1,
              [&](const std::string &table) { dxf.Record("DIMSTYLE", table, "AcDbDimStyleTableRecord", "Standard", "105"); });
    std::string model, paper;
    dxf.Table("BLOCK_RECORD", 2, [&](const std::string &table) {
        // Written out here instead of through Record, which does not give back the handle it
        // draws: the blocks and the entities further down need these two as their owners.
        for (std::string *block : {&model, &paper}) {
            *block = dxf.Handle();
            dxf.Pair(0, "BLOCK_RECORD");
            dxf.Pair(5, *block);
            dxf.Pair(330, table);
            dxf.Pair(100, "AcDbSymbolTableRecord");
            dxf.Pair(100, "AcDbBlockTableRecord");
            dxf.Pair(2, block == &model ? "*Model_Space" : "*Paper_Space");
        }
    });
    dxf.Pair(0, "ENDSEC");

    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "BLOCKS");
    for (const std::string *block : {&model, &paper}) {
        const char *name = block == &model ? "*Model_Space" : "*Paper_Space";
        // Each block is an opening and a closing object, both with a handle of their own and both
        // owned by the block record. Nothing is put between them; the drawing goes in the entities
        // section and names the model space record as its owner.
        for (const char *end : {"BLOCK", "ENDBLK"}) {
            dxf.Pair(0, end);
            dxf.Pair(5, dxf.Handle());
            dxf.Pair(330, *block);
            dxf.Pair(100, "AcDbEntity");
            if (block == &paper) dxf.Pair(67, "1");
            dxf.Pair(8, "0");
            if (std::string(end) == "ENDBLK") {
                dxf.Pair(100, "AcDbBlockEnd");
                continue;
            }
            dxf.Pair(100, "AcDbBlockBegin");
            dxf.Pair(2, name);
            dxf.Pair(70, "0");
            dxf.Pair(10, "0");
            dxf.Pair(20, "0");
            dxf.Pair(30, "0");
            dxf.Pair(3, name);
            dxf.Pair(1, "");
        }
    }
    dxf.Pair(0, "ENDSEC");

    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "ENTITIES");
    for (const auto &[id, rings] : drawing.pieces)
        for (const Ring &ring : rings) DxfPolyline(dxf, model, "CUT", ring, true, flip);
    for (const Hole &hole : drawing.holes) {
        // A bulge is the tangent of a quarter of the arc's angle, so 1 is 180 degrees. A hole of
        // diameter 4 at (50, 30) gets the vertices (48, 30) and (52, 30) before the flip, and the
        // closing segment supplies the second half.
        const double r = hole.diameterMm / 2;
        // Two half circles make the whole.
        DxfPolyline(dxf, model, "CUT", {{hole.centre.x - r, hole.centre.y}, {hole.centre.x + r, hole.centre.y}}, true,
                    flip, {1.0, 1.0});
    }
    for (const Polyline &line : drawing.score) DxfPolyline(dxf, model, "SCORE", line, false, flip);
    for (const auto &[id, strokes] : drawing.labels)
        for (const Polyline &stroke : strokes) DxfPolyline(dxf, model, "ENGRAVE", stroke, false, flip);
    dxf.Pair(0, "ENDSEC");

    // The named objects: the root dictionary and the groups' one, empty.
    dxf.Pair(0, "SECTION");
    dxf.Pair(2, "OBJECTS");
    // Both are drawn first because the root dictionary names the groups' one before that is
    // written.
    const std::string root = dxf.Handle(), groups = dxf.Handle();
    dxf.Pair(0, "DICTIONARY");
    dxf.Pair(5, root);
    dxf.Pair(330, "0");
    dxf.Pair(100, "AcDbDictionary");
    dxf.Pair(281, "1");
    dxf.Pair(3, "ACAD_GROUP");
    dxf.Pair(350, groups);
    dxf.Pair(0, "DICTIONARY");
    dxf.Pair(5, groups);
    dxf.Pair(330, root);
    dxf.Pair(100, "AcDbDictionary");
    dxf.Pair(281, "1");
    dxf.Pair(0, "ENDSEC");
    dxf.Pair(0, "EOF");
    std::string seed;
    // The swap empties the writer, so the next Pair leaves just the seed group in it, ready to
    // take the placeholder's place whatever its length. This has to come after the last object:
    // the handle drawn here must be higher than those in the file.
    std::swap(seed, dxf.out);
    dxf.Pair(5, dxf.Handle());
    seed.replace(seedAt, seedEnd - seedAt, dxf.out);
    return seed;
}

} // namespace

std::string CardDxf(const KitCard &card, const CardSheet &sheet) { return Dxf(CardDrawing(card), sheet); }

std::string PartsDxf(const std::vector<KitPart> &parts, const CardSheet &sheet) { return Dxf(PartsDrawing(parts), sheet); }

} // namespace kelvara::kit
