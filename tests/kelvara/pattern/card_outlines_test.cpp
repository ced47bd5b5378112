// Cut and score lines of cards: tracing rules on small masks, and every card of the Fuji pattern
// checked against the card bitmaps of the same run, by the test's own path reader and by a real renderer.

#include "pattern/card_outlines.h"
#include "support/kelvara_process.h"
#include "support/vector_pdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace kelvara::test::card_outlines_test {
namespace {

using Rings = std::vector<std::vector<QPoint>>;

// The test's reader of the path data written: M x y, then H x / V y, Z.
Rings ParsePath(const QByteArray &d)
{
    // Takes just the four commands that pixel outlines use: M1 1H2V2H1Z becomes (1,1), (2,1),
    // (2,2), (1,2). Z adds no point, so the last side back to the start stays implied and the
    // functions below wrap their index to get it.
    Rings rings;
    static const QRegularExpression token(QStringLiteral("([MHVZ])\\s*(-?\\d+)?(?:\\s+(-?\\d+))?"));
    auto it = token.globalMatch(QString::fromLatin1(d));
    while (it.hasNext()) {
        const auto m = it.next();
        const QString op = m.captured(1);
        if (op == QLatin1String("M")) {
            rings.push_back({QPoint(m.captured(2).toInt(), m.captured(3).toInt())});
        } else if (op == QLatin1String("H")) {
            // H and V carry one number and take the other coordinate from the point before, so a
            // path must open with M.
            rings.back().push_back(QPoint(m.captured(2).toInt(), rings.back().back().y()));
        } else if (op == QLatin1String("V")) {
            rings.back().push_back(QPoint(rings.back().back().x(), m.captured(2).toInt()));
        }
    }
    return rings;
}

// Even-odd: a ray from the pixel centre to the east crosses vertical edges.
std::vector<uint8_t> EvenOddPixels(const Rings &rings, int w, int h)
{
    // Each vertical side flips the pixels to its west, so a pixel ends as 1 when an odd number of
    // sides lies to its east. For M1 1H2V2H1Z the side at x = 2 flips pixels 0 and 1 of row 1, and
    // the side at x = 1 flips pixel 0 back, leaving pixel 1.
    std::vector<uint8_t> inside(static_cast<size_t>(w) * h, 0);
    for (const auto &ring : rings) {
        for (size_t i = 0; i < ring.size(); ++i) {
            const QPoint a = ring[i];
            const QPoint b = ring[(i + 1) % ring.size()];
            if (a.x() != b.x()) continue;
            // A side from y0 to y1 covers the rows y0 to y1 - 1, so two sides that meet end to end
            // do not both flip the same row. The limits in the two loops keep a side beyond the
            // picture from writing outside it.
            const int y0 = std::min(a.y(), b.y());
            const int y1 = std::max(a.y(), b.y());
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                for (int x = 0; x < std::min(w, a.x()); ++x) inside[static_cast<size_t>(y) * w + x] ^= 1;
        }
    }
    return inside;
}

// Shoelace sum, which also checks the direction of the rings, something even-odd filling cannot
// see. With y pointing down, an outer ring as traced counts positive and a lake negative: the
// frame M0 0H3V3H0Z gives 9, its hole M1 1V2H2V1Z gives -1, and the sum 8 is the number of pixels
// set.
double SignedArea(const Rings &rings)
{
    double twice = 0;
    for (const auto &ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) {
            const QPoint a = ring[i];
            const QPoint b = ring[(i + 1) % ring.size()];
            twice += double(a.x()) * b.y() - double(b.x()) * a.y();
        }
    return twice / 2;
}

// Rectilinear rings on the pixel grid cross only where one passes straight through a corner that
// another (or itself) also passes; shared unit edges are overlaps. Returns the first fault.
QString CrossingFault(const Rings &rings)
{
    std::set<std::tuple<int, int, int, int>> edges;
    std::map<std::pair<int, int>, std::vector<bool>> passes; // corner -> straight-through flags
    for (const auto &ring : rings) {
        std::vector<QPoint> unit;
        for (size_t i = 0; i < ring.size(); ++i) {
            const QPoint a = ring[i];
            const QPoint b = ring[(i + 1) % ring.size()];
            // This must come before the walk: on a slanted side the step would be diagonal and
            // might never land on b, and the loop would not end.
            if (a.x() != b.x() && a.y() != b.y()) return QStringLiteral("diagonal segment");
            // One pixel towards b: from x = 3 to x = 0 the first term is 0 - 1 = -1.
            const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
            // b is left out because the next side begins with it; otherwise each corner would
            // appear twice in a row.
            for (QPoint p = a; p != b; p += step) unit.push_back(p);
        }
        for (size_t i = 0; i < unit.size(); ++i) {
            // Three corners in a row, wrapped round the end, so that the corner where the ring
            // closes is examined like the others.
            const QPoint p = unit[i];
            const QPoint q = unit[(i + 1) % unit.size()];
            const QPoint r = unit[(i + 2) % unit.size()];
            // The smaller coordinates go first, so a unit edge gets the same key whichever way it
            // is walked.
            const auto key = std::make_tuple(std::min(p.x(), q.x()), std::min(p.y(), q.y()), std::max(p.x(), q.x()),
                                             std::max(p.y(), q.y()));
            if (!edges.insert(key).second) return QStringLiteral("edge used twice at %1,%2").arg(p.x()).arg(p.y());
            // True when the ring goes straight through q, false when it turns there.
            passes[{q.x(), q.y()}].push_back((q - p) == (r - q));
        }
    }
    // Two rings may touch at a corner if both turn: in the mask "#." over ".#" they meet at (1,1)
    // and each turns away. As no edge is used twice by now, a straight pass at a corner visited
    // twice leaves the other visit just the two opposite edges, so the lines cross.
    for (const auto &[corner, flags] : passes) {
        if (flags.size() > 1 && std::count(flags.begin(), flags.end(), true) > 0)
            return QStringLiteral("crossing at %1,%2").arg(corner.first).arg(corner.second);
    }
    return {};
}

// Row by row from the top, 1 for # and 0 for any other character. The rows must be equally long,
// as the width is later taken from the first one.
std::vector<uint8_t> MaskOf(const std::vector<const char *> &rows)
{
    std::vector<uint8_t> mask;
    for (const char *row : rows)
        for (const char *c = row; *c; ++c) mask.push_back(*c == '#' ? 1 : 0);
    return mask;
}

// Each mask is traced and written as path data, and the text is read back by ParsePath. The exact
// text pins the starting corner, the direction and the merging of straight runs; pixels, area and
// crossings are checked for each mask, with or without an expected text.
TEST(CardOutlines, TracingSmallRegions)
{
    struct Case {
        const char *what;
        std::vector<const char *> rows;
        // Compared only together with path: where path is empty this number is not looked at.
        size_t rings;
        const char *path; // empty: not compared
    };
    const std::vector<Case> cases = {
        {"one pixel", {"...", ".#.", "..."}, 1, "M1 1H2V2H1Z"},
        {"the whole card, straight runs merged", {"###", "###"}, 1, "M0 0H3V2H0Z"},
        {"a lake: outer ring and hole", {"###", "#.#", "###"}, 2, "M0 0H3V3H0Z M1 1V2H2V1Z"},
        {"corners touching: two rings meeting in a point", {"#.", ".#"}, 2, "M0 0H1V1H0Z M1 1H2V2H1Z"},
        {"a hole touching the outline at a corner", {"####", "#.##", "##.#", "####"}, 0, ""},
        {"nothing", {"...", "..."}, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int w = static_cast<int>(strlen(c.rows[0]));
        const int h = static_cast<int>(c.rows.size());
        const std::vector<uint8_t> mask = MaskOf(c.rows);
        const std::vector<Ring> rings = TraceRegion(mask, w, h);
        const QByteArray d = RingsPathData(rings);
        if (*c.path) {
            EXPECT_EQ(rings.size(), c.rings);
            EXPECT_EQ(d, QByteArray(c.path));
        }
        const Rings parsed = ParsePath(d);
        EXPECT_EQ(EvenOddPixels(parsed, w, h), mask);
        EXPECT_EQ(SignedArea(parsed), double(std::count(mask.begin(), mask.end(), 1)));
        EXPECT_TRUE(CrossingFault(parsed).isEmpty()) << CrossingFault(parsed).toStdString();
    }
}

// [^>]* keeps the search inside one tag, and the space before d keeps an attribute whose name
// merely ends in d from matching. Without such a path the result is empty, which the score check
// of the top card relies on.
QByteArray PathOf(const QByteArray &svg, const char *id)
{
    const QRegularExpression re(QStringLiteral("<path id=\"%1\"[^>]* d=\"([^\"]*)\"").arg(QLatin1String(id)));
    const auto m = re.match(QString::fromUtf8(svg));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

// The expected shapes come from the bitmaps, gathered into one mask per card; the cut and score
// paths of the SVG files are filled and compared with them pixel by pixel. --outline pixel is
// needed here, since ParsePath knows only level and upright lines.
TEST(CardOutlines, EveryCardOfTheFujiPatternFromTheBatchCommand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString svgDir = dir.filePath(QStringLiteral("svg"));
    const ProcessRun run = RunProcess(QStringLiteral(KELVARA_BINARY),
                               {"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--interval", "100",
                                "--last", "--name", "富士", "--outline", "pixel", "--svg", svgDir, QStringLiteral(KELVARA_SAMPLE_DATA "/mem/533805.mem")
                                                                                  .prepend(QStringLiteral("0:"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Empty lines are dropped, and the colours are later found by position: card j is at lines[j +
    // 2], so card 1 is the fourth line that remains.
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines[0], QStringLiteral("約　1/45000"));
    // Level lines "k elevation r g b"; every level is a card here (no sea in 533805).
    const int count = CardsLevelLines(run.out);
    ASSERT_GT(count, 10);

    // The regions from the card bitmaps of the same run: card j keeps only its band's colour.
    const int w = 320, h = 400;
    // Indexed by card number, with slot 0 unused. The slot after the last card stays zero, so the
    // union below needs no special case for the top card.
    std::vector<std::vector<uint8_t>> band(static_cast<size_t>(count) + 2, std::vector<uint8_t>(w * h, 0));
    for (int j = 1; j <= count; ++j) {
        const QImage card(dir.filePath(QStringLiteral("map/fuji%1.bmp").arg(j)));
        ASSERT_EQ(card.size(), QSize(w, h));
        const QStringList level = lines[j + 2].split(' ');
        const QRgb colour = qRgb(level[2].toInt(), level[3].toInt(), level[4].toInt());
        // The alpha byte is masked off on both sides, leaving red, green and blue to compare.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) band[j][y * w + x] = (card.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    }
    std::vector<std::vector<uint8_t>> region(static_cast<size_t>(count) + 2, std::vector<uint8_t>(w * h, 0));
    // A card covers its own band and those above it, so the masks are gathered from the top down:
    // with 31 cards, region 31 is band 31, and region 30 is band 30 joined with region 31.
    for (int k = count; k >= 1; --k)
        for (int i = 0; i < w * h; ++i) region[k][i] = band[k][i] | region[k + 1][i];

    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    ASSERT_FALSE(rsvg.isEmpty()) << "rsvg-convert (librsvg2-bin) is needed to render the cards";
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(k);
        const QByteArray svg = [&] {
            QFile f(QDir(svgDir).filePath(QStringLiteral("fuji_%1.svg").arg(k)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ASSERT_FALSE(svg.isEmpty());
        // 400 pixels printed 2000/9 mm long; at 1:45000 that is the 200 cells of 50 m of the sheet.
        EXPECT_TRUE(svg.contains("width=\"177.777777777778mm\" height=\"240mm\" viewBox=\"0 0 320 432\""));
        // 400 x 5/9 mm is 222.22 mm, and 45000 times that is 10 000 m, the same as 200 x 50 m. 5/9
        // mm is also 240 mm / 432, so one unit of the viewBox is one card pixel.
        EXPECT_NEAR(400 * 5.0 / 9.0 * 45000 / 1000.0, 200 * 50.0, 1.0);

        const Rings cut = ParsePath(PathOf(svg, "cut"));
        const std::vector<uint8_t> inside = EvenOddPixels(cut, w, h);
        // The count is compared separately because its two numbers say more in a report than the
        // comparison of whole masks, which shows just true or false.
        EXPECT_EQ(std::count(inside.begin(), inside.end(), 1), std::count(region[k].begin(), region[k].end(), 1));
        EXPECT_TRUE(inside == region[k]) << "cut line of card " << k;
        EXPECT_DOUBLE_EQ(SignedArea(cut), double(std::count(region[k].begin(), region[k].end(), 1)));
        EXPECT_TRUE(CrossingFault(cut).isEmpty()) << CrossingFault(cut).toStdString();
        // The score line on a card is the outline of the card that lies on it, so filling it must
        // give the next region.
        if (k < count) {
            EXPECT_TRUE(EvenOddPixels(ParsePath(PathOf(svg, "score")), w, h) == region[k + 1]) << "score line";
        } else {
            EXPECT_TRUE(PathOf(svg, "score").isEmpty());
        }
        EXPECT_TRUE(svg.contains(QStringLiteral("富士  %1枚目/%2").arg(k).arg(count).toUtf8()));

        // A real renderer, the cut path filled and nothing else, at one pixel per card pixel.
        if (k % 4 != 1 && k != count) continue;
        QByteArray filled = svg;
        // If this text were not found, the path would stay unfilled and the pixel comparison would
        // fail.
        filled.replace("<path id=\"cut\" fill=\"none\"", "<path id=\"cut\" fill=\"#000000\"");
        // The score path and the caption would darken pixels too, so the file is cut off before
        // them and closed again. The top card has no score path, hence the second place to cut.
        filled = filled.left(filled.indexOf("<path id=\"score\"") >= 0 ? filled.indexOf("<path id=\"score\"")
                                                                       : filled.indexOf("<g id=\"caption\""))
                 + "</svg>\n";
        const QString filledPath = dir.filePath(QStringLiteral("filled.svg"));
        const QString png = dir.filePath(QStringLiteral("filled.png"));
        QFile out(filledPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(filled);
        out.close();
        // The picture gets the size of the viewBox, so picture pixel (x, y) is card pixel (x, y).
        const ProcessRun render = RunProcess(rsvg, {"-w", "320", "-h", "432", "-b", "white", "-o", png, filledPath});
        ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
        const QImage picture(png);
        ASSERT_EQ(picture.size(), QSize(320, 432));
        int compared = 0, wrong = 0;
        // The outermost pixels are left out, which keeps the 3 by 3 neighbourhood inside the mask.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                const uint8_t v = region[k][y * w + x];
                // Only a pixel whose eight neighbours lie on the same side of the outline is
                // compared, so blended pixels along the edge cannot count as wrong.
                bool interior = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) interior = interior && region[k][(y + dy) * w + x + dx] == v;
                if (!interior) continue;
                ++compared;
                const bool dark = qGray(picture.pixel(x, y)) < 128;
                wrong += dark != (v == 1);
            }
        // More than 64000 of the card's 128000 pixels must have been compared, or zero wrong ones
        // would prove little.
        EXPECT_GT(compared, w * h / 2);
        EXPECT_EQ(wrong, 0);
    }

    // One vector PDF, a page per card, no bitmaps in it.
    EXPECT_EQ(VectorPdfPages(QDir(svgDir).filePath(QStringLiteral("fuji_cut.pdf"))), count) << "pages";
}

} // namespace
} // namespace kelvara::test::card_outlines_test
