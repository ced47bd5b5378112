#include "kit/kit_files.h"

#include <cstdio>

namespace kelvara::kit {

namespace {

std::string Number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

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
    std::vector<std::pair<std::string, std::vector<Ring>>> pieces;
    std::vector<Hole> holes;
    std::vector<Polyline> score;
    std::vector<std::pair<std::string, std::vector<Polyline>>> labels;
};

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
        svg += "<text id=\"caption\" xml:space=\"preserve\" x=\"" + Number(4 * kPixel) + "\" y=\"" +
               Number(sheet.heightMm + 20 * kPixel) + "\" font-size=\"" + Number(12 * kPixel) +
               "\" font-family=\"sans-serif\" fill=\"#000000\">" + caption + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace

std::string CardSvgMm(const KitCard &card, const CardSheet &sheet) { return SvgMm(CardDrawing(card), sheet); }

std::string PartsSvgMm(const std::vector<KitPart> &parts, const CardSheet &sheet) { return SvgMm(PartsDrawing(parts), sheet); }

namespace {

void Pair(std::string &out, int code, const std::string &value)
{
    out += std::to_string(code) + '\n' + value + '\n';
}

// An R12 polyline: flags 1 when closed; bulges give each vertex's arc to the next (1: a half circle).
void DxfPolyline(std::string &out, const char *layer, const Polyline &points, bool closed, double flipY,
                 const std::vector<double> &bulges = {})
{
    Pair(out, 0, "POLYLINE");
    Pair(out, 8, layer);
    Pair(out, 66, "1");
    Pair(out, 10, "0");
    Pair(out, 20, "0");
    Pair(out, 30, "0");
    Pair(out, 70, closed ? "1" : "0");
    for (size_t i = 0; i < points.size(); ++i) {
        Pair(out, 0, "VERTEX");
        Pair(out, 8, layer);
        Pair(out, 10, Number(points[i].x));
        Pair(out, 20, Number(flipY - points[i].y));
        Pair(out, 30, "0");
        if (i < bulges.size()) Pair(out, 42, Number(bulges[i]));
    }
    Pair(out, 0, "SEQEND");
    Pair(out, 8, layer);
}

} // namespace

namespace {

std::string Dxf(const Drawing &drawing, const CardSheet &sheet)
{
    const double flip = sheet.heightMm;
    std::string out;
    Pair(out, 0, "SECTION");
    Pair(out, 2, "HEADER");
    Pair(out, 9, "$ACADVER");
    Pair(out, 1, "AC1009");
    Pair(out, 9, "$INSUNITS");
    Pair(out, 70, "4");
    Pair(out, 9, "$EXTMIN");
    Pair(out, 10, "0");
    Pair(out, 20, "0");
    Pair(out, 9, "$EXTMAX");
    Pair(out, 10, Number(sheet.widthMm));
    Pair(out, 20, Number(sheet.heightMm));
    Pair(out, 0, "ENDSEC");
    Pair(out, 0, "SECTION");
    Pair(out, 2, "TABLES");
    Pair(out, 0, "TABLE");
    Pair(out, 2, "LAYER");
    Pair(out, 70, "3");
    for (const auto &[name, colour] : {std::pair{"CUT", "1"}, {"SCORE", "5"}, {"ENGRAVE", "7"}}) {
        Pair(out, 0, "LAYER");
        Pair(out, 2, name);
        Pair(out, 70, "0");
        Pair(out, 62, colour);
        Pair(out, 6, "CONTINUOUS");
    }
    Pair(out, 0, "ENDTAB");
    Pair(out, 0, "ENDSEC");
    Pair(out, 0, "SECTION");
    Pair(out, 2, "ENTITIES");
    for (const auto &[id, rings] : drawing.pieces)
        for (const Ring &ring : rings) DxfPolyline(out, "CUT", ring, true, flip);
    for (const Hole &hole : drawing.holes) {
        const double r = hole.diameterMm / 2;
        // Two half circles make the whole.
        DxfPolyline(out, "CUT", {{hole.centre.x - r, hole.centre.y}, {hole.centre.x + r, hole.centre.y}}, true, flip,
                    {1.0, 1.0});
    }
    for (const Polyline &line : drawing.score) DxfPolyline(out, "SCORE", line, false, flip);
    for (const auto &[id, strokes] : drawing.labels)
        for (const Polyline &stroke : strokes) DxfPolyline(out, "ENGRAVE", stroke, false, flip);
    Pair(out, 0, "ENDSEC");
    Pair(out, 0, "EOF");
    return out;
}

} // namespace

std::string CardDxf(const KitCard &card, const CardSheet &sheet) { return Dxf(CardDrawing(card), sheet); }

std::string PartsDxf(const std::vector<KitPart> &parts, const CardSheet &sheet) { return Dxf(PartsDrawing(parts), sheet); }

} // namespace kelvara::kit
