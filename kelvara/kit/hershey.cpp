#include "kit/hershey.h"

#include "kit/hershey_font.inc" // kHersheyFont: the text of the font file

#include <cstdlib>
#include <string_view>

namespace kelvara::kit {

namespace {

// A capital or digit spans these font units, from its top (-12) to its baseline (9).
constexpr int kCapTop = -12;
constexpr int kCapHeight = 21;

struct Glyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};

// Each glyph: a 5-character number, a 3-character count of coordinate pairs (the first pair being
// the left and right bounds), then the pairs as letters offset from 'R'; " R" lifts the pen. Long
// glyphs go on over several lines.
std::vector<Glyph> ParseFont(std::string_view text)
{
    std::vector<Glyph> glyphs;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
        if (at + 8 > text.size()) break;
        const int pairs = std::atoi(std::string(text.substr(at + 5, 3)).c_str());
        at += 8;
        std::string data;
        while (data.size() < static_cast<size_t>(2 * pairs) && at < text.size()) {
            if (text[at] != '\n' && text[at] != '\r') data += text[at];
            ++at;
        }
        while (at < text.size() && text[at] != '\n') ++at; // anything after the pairs
        Glyph glyph;
        if (data.size() >= 2) {
            glyph.left = data[0] - 'R';
            glyph.right = data[1] - 'R';
        }
        glyph.strokes.emplace_back();
        for (size_t i = 2; i + 1 < data.size(); i += 2) {
            if (data[i] == ' ' && data[i + 1] == 'R') {
                glyph.strokes.emplace_back();
                continue;
            }
            glyph.strokes.back().emplace_back(data[i] - 'R', data[i + 1] - 'R');
        }
        std::erase_if(glyph.strokes, [](const auto &s) { return s.size() < 2; });
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

const std::vector<Glyph> &Font()
{
    static const std::vector<Glyph> font = ParseFont(kHersheyFont);
    return font;
}

} // namespace

StrokeText HersheyText(const std::string &text, double heightMm)
{
    const double scale = heightMm / kCapHeight;
    StrokeText out;
    double pen = 0; // font units
    for (const char c : text) {
        const int index = static_cast<unsigned char>(c) - 32;
        if (index < 0 || index >= static_cast<int>(Font().size())) continue;
        const Glyph &glyph = Font()[static_cast<size_t>(index)];
        for (const auto &stroke : glyph.strokes) {
            Polyline line;
            for (const auto &[x, y] : stroke) line.push_back({(pen + x - glyph.left) * scale, (y - kCapTop) * scale});
            out.strokes.push_back(std::move(line));
        }
        pen += glyph.right - glyph.left;
    }
    out.width = pen * scale;
    return out;
}

} // namespace kelvara::kit
