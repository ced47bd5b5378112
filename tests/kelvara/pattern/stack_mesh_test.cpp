// The stacked model as STL, read back by the test's own reader: every edge shared by exactly two
// triangles running opposite ways (closed and consistently oriented, outward), and the volume the
// pieces' areas times the layer thickness: for hand-made cards whose layers share edges and carry
// lakes and holes, and for the Fuji pattern from the batch command.

#include "kit/kit_mesh.h"
#include "support/cut_files_read.h"

#include <QImage>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <tuple>

namespace kelvara::test::stack_mesh_test {
namespace {

using Corner = std::array<float, 3>;
using Facet = std::array<Corner, 3>;

std::vector<Facet> ReadStl(const QByteArray &bytes)
{
    std::vector<Facet> facets;
    if (bytes.size() < 84) return facets;
    uint32_t count = 0;
    std::memcpy(&count, bytes.constData() + 80, 4);
    EXPECT_EQ(static_cast<qsizetype>(84 + 50 * static_cast<qsizetype>(count)), bytes.size());
    for (uint32_t i = 0; i < count && 84 + 50 * (i + 1) <= static_cast<uint32_t>(bytes.size()); ++i) {
        float v[12];
        std::memcpy(v, bytes.constData() + 84 + 50 * i, sizeof v);
        facets.push_back({Corner{v[3], v[4], v[5]}, Corner{v[6], v[7], v[8]}, Corner{v[9], v[10], v[11]}});
    }
    return facets;
}

// The facets of an STL file; none when it cannot be read.
std::vector<Facet> ReadStlFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ReadStl(file.readAll()) : std::vector<Facet>();
}

struct MeshCheck {
    size_t edges = 0;
    size_t unpaired = 0; // directed edges without exactly one reverse, or used twice
    double volume = 0;
};

MeshCheck Check(const std::vector<Facet> &facets)
{
    MeshCheck check;
    std::map<std::pair<Corner, Corner>, int> directed;
    for (const Facet &f : facets) {
        for (int e = 0; e < 3; ++e) ++directed[{f[e], f[(e + 1) % 3]}];
        const auto &[a, b, c] = f;
        check.volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                         double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                         double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
                        6;
    }
    check.edges = directed.size();
    for (const auto &[edge, times] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (times != 1 || back == directed.end() || back->second != 1) ++check.unpaired;
    }
    return check;
}

kit::Piece Square(double x0, double y0, double side)
{
    return {{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, {}};
}

TEST(StackMesh, HandMadeCardsMakeOneClosedSolidOfTheirVolume)
{
    // Card 2 shares card 1's left edge in part (cut at other points), card 1 has a lake and a
    // second piece; a hole goes through cards 1 and 2 and card 3 closes it from above.
    kit::Kit kit;
    kit::KitCard one, two, three;
    one.k = 1;
    one.cut = {Square(0, 0, 40), Square(60, 0, 10)};
    one.cut[0].lakes = {{{30, 30}, {30, 35}, {35, 35}, {35, 30}}};
    two.k = 2;
    two.cut = {{{{0, 5}, {20, 5}, {20, 25}, {0, 25}}, {}}};
    two.holes = {{{10, 15}, 3}};
    one.holes = {{{10, 15}, 3}};
    three.k = 3;
    three.cut = {Square(5, 10, 12)};
    kit.cards = {one, two, three};
    const double t = 2.5;
    std::string error;
    const std::vector<kit::Triangle> mesh = kit::StackMesh(kit, t, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::vector<Facet> facets = ReadStl(QByteArray::fromStdString(kit::StlBinary(mesh, "test")));
    ASSERT_EQ(facets.size(), mesh.size());
    const MeshCheck check = Check(facets);
    EXPECT_EQ(check.unpaired, 0u) << "of " << check.edges << " directed edges";
    const double hole = 3.1214451522580524 * 1.5 * 1.5; // a 32-sided polygon of radius 1.5
    const double area = (1600 - 25 + 100 - hole) + (400 - hole) + 144;
    EXPECT_NEAR(check.volume, area * t, 1e-3) << "positive: the faces point outwards";
}

TEST(StackMesh, SectionsTouchingAlongAJointMakeOneSolid)
{
    // A ring cut into two sections: the joint is inside the solid, no wall of its own.
    kit::Kit kit;
    kit::KitCard one;
    one.k = 1;
    one.cut = {{{{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 35}, {20, 35}, {20, 40}, {0, 40}}, {}},
               {{{20, 0}, {40, 0}, {40, 40}, {20, 40}, {20, 35}, {35, 35}, {35, 5}, {20, 5}}, {}}};
    kit.cards = {one};
    std::string error;
    const std::vector<kit::Triangle> mesh = kit::StackMesh(kit, 2, error);
    ASSERT_TRUE(error.empty()) << error;
    const MeshCheck check = Check(ReadStl(QByteArray::fromStdString(kit::StlBinary(mesh, "test"))));
    EXPECT_EQ(check.unpaired, 0u) << "of " << check.edges << " directed edges";
    EXPECT_NEAR(check.volume, (1600 - 900) * 2, 1e-3);
}

TEST(StackMesh, TwoVerticesNearEachOthersEdgesEndTheRepair)
{
    // Corner q of the strip lies within the weld distance of the triangle's edge x-p, and p on the
    // line from q to the triangle's corner y: splitting x-p-y at q, then its piece at p, gave x-p-y back.
    kit::Kit kit;
    kit::KitCard one;
    one.k = 1;
    one.cut = {{{{0, 9.999}, {10, 10}, {20, 20}}, {}},
               {{{9.99, 5}, {9.9999, 5}, {9.9999, 9.9999}, {9.99, 9.9999}}, {}}};
    kit.cards = {one};
    std::string error;
    const std::vector<kit::Triangle> mesh = kit::StackMesh(kit, 1, error);
    ASSERT_TRUE(error.empty()) << error;
    const MeshCheck check = Check(ReadStl(QByteArray::fromStdString(kit::StlBinary(mesh, "test"))));
    EXPECT_GT(check.edges, 0u);
}

// Solid cards, and hollow ones whose openings go through the model as holes through its layers.
class FujiModel : public testing::TestWithParam<const char *> {};

TEST_P(FujiModel, IsClosedWithThePiecesVolume)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString svgDir = dir.filePath(QStringLiteral("svg")), stl = dir.filePath(QStringLiteral("fuji.stl"));
    const ProcessRun run = Kelvara({"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--thickness", "3",
                                    "--last", "--svg", svgDir, "--holes", "2", "--stl", stl, "--hollow", GetParam(), Fuji()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<Facet> facets = ReadStlFile(stl);
    ASSERT_GT(facets.size(), 1000u);
    const MeshCheck check = Check(facets);
    EXPECT_EQ(check.unpaired, 0u) << "of " << check.edges << " directed edges";

    // The pieces' area from the card files, less the holes.
    double area = 0;
    int cards = 0;
    for (const QString &name : QDir(svgDir).entryList({"fuji_*.svg"}, QDir::Files)) {
        const SvgCard card = ReadSvg(QDir(svgDir).filePath(name));
        ++cards;
        for (const auto &[id, rings] : card.pieces)
            for (size_t r = 0; r < rings.size(); ++r) {
                double twice = 0;
                for (size_t i = 0; i < rings[r].size(); ++i) {
                    const P a = rings[r][i], b = rings[r][(i + 1) % rings[r].size()];
                    twice += a.x * b.y - b.x * a.y;
                }
                area += (r == 0 ? 0.5 : -0.5) * std::abs(twice);
            }
        for (const auto &[centre, radius] : card.holes) area -= M_PI * radius * radius;
    }
    ASSERT_GT(cards, 20);
    EXPECT_NEAR(check.volume, area * 3, area * 3 * 1e-4);
}

// Models with vertices closer than the weld distance to each other's edges: the repair of their
// T-junctions must end, and leave them closed. The nine sheets at 25 m once kept three open facets.
struct ClosedModel {
    const char *name;
    QStringList arguments;
};

void PrintTo(const ClosedModel &model, std::ostream *os) { *os << model.name; }

class ClosedModels : public testing::TestWithParam<ClosedModel> {};

TEST_P(ClosedModels, EndAndAreClosed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString stl = dir.filePath(QStringLiteral("model.stl"));
    const ProcessRun run = Kelvara(QStringList{"cards", "--app", dir.path(), "--kpx", dir.filePath("map/model.kpx"), "--stl", stl} +
                                   GetParam().arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<Facet> facets = ReadStlFile(stl);
    ASSERT_GT(facets.size(), 1000u);
    const MeshCheck check = Check(facets);
    EXPECT_EQ(check.unpaired, 0u) << "of " << check.edges << " directed edges";
    EXPECT_GT(check.volume, 0);
}

QStringList NineSheets()
{
    // By cell, 0 the centre .. 8 the lower right.
    const char *const codes[9] = {"533805", "533814", "533815", "533816", "533804", "533806", "523874", "523875", "523876"};
    QStringList sheets;
    for (int cell = 0; cell < 9; ++cell)
        sheets << QStringLiteral("%1:" KELVARA_SAMPLE_DATA "/mem/%2.mem").arg(cell).arg(QLatin1String(codes[cell]));
    return sheets;
}

INSTANTIATE_TEST_SUITE_P(StackMesh, ClosedModels,
                         testing::Values(ClosedModel{"FujiAtAHundredMetres", {"--last", "--interval", "100", Fuji()}},
                                         ClosedModel{"NineSheetsAtTwentyFiveMetres",
                                                     QStringList{"--frame", "1@300,240", "--interval", "25"} + NineSheets()}),
                         [](const testing::TestParamInfo<ClosedModel> &info) { return std::string(info.param.name); });

TEST(StackMesh, WithoutABoardThicknessALayerIsOneIntervalAtTheTrueScale)
{
    // 100 m at 1/51,114 (the sheet's 7′30″ at 35°22′30″ N, 11,359 m, on 2000/9 mm) is 1.9564 mm a
    // layer; at the caption's 1/45000 it would be 2.2222 mm, 13.6 % too tall.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    const QString stl = dir.filePath(QStringLiteral("fuji.stl"));
    const ProcessRun run = Kelvara({"cards", "--app", dir.path(), "--kpx", dir.filePath("map/fuji.kpx"), "--interval", "100",
                                    "--last", "--stl", stl, Fuji()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<Facet> facets = ReadStlFile(stl);
    ASSERT_FALSE(facets.empty());
    float top = 0;
    for (const Facet &f : facets)
        for (const Corner &c : f) top = std::max(top, c[2]);
    const int cards = CardsLevelLines(run.out);
    ASSERT_GT(cards, 20);
    EXPECT_NEAR(top, cards * 1.95640, 1e-3) << cards << " layers";
}
INSTANTIATE_TEST_SUITE_P(StackMesh, FujiModel, testing::Values("0", "4"));

} // namespace
} // namespace kelvara::test::stack_mesh_test

namespace kelvara::test::stack_mesh_test {
namespace {

// The tints of the cards, as the batch command prints them (k elevation r g b per level).
std::vector<QRgb> PrintedTints(const QString &out)
{
    std::vector<QRgb> tints;
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ');
        if (f.size() == 5) tints.push_back(qRgb(f[2].toInt(), f[3].toInt(), f[4].toInt()));
    }
    return tints;
}

TEST(StackPicture, EveryLayerShowsInItsTintAndPullingApartRaisesTheTop)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
    // The tints from the cards command's level list.
    const ProcessRun cards = Kelvara({"cards", "--app", dir.path(), "--kpx", dir.filePath("map/t.kpx"), "--thickness", "3",
                                      "--last", Fuji()});
    ASSERT_EQ(cards.exitCode, 0) << cards.err.toStdString();
    const std::vector<QRgb> levels = PrintedTints(cards.out);
    ASSERT_GT(levels.size(), 10u);

    QImage pictures[2];
    for (const int explode : {0, 10}) {
        const QString png = dir.filePath(QStringLiteral("stack%1.png").arg(explode));
        const ProcessRun run = Kelvara({"stack", "--out", png, "--thickness", "3", "--explode", QString::number(explode),
                                        "--azimuth", "30", "--elevation", "35", "--size", "640x480", "--last", Fuji()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QImage &picture = pictures[explode ? 1 : 0];
        ASSERT_TRUE(picture.load(png));
        EXPECT_EQ(picture.size(), QSize(640, 480));
    }
    // Pulled apart, the top face of every card is seen in its own tint; the top card's tint is
    // higher up than in the closed stack, where the lower layers' faces are seen too.
    const auto highest = [](const QImage &image, QRgb tint) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (tint & 0xFFFFFF)) return y;
        return -1;
    };
    int shown = 0;
    for (size_t k = levels.size() >= 2 ? 1 : 0; k < levels.size(); ++k) shown += highest(pictures[1], levels[k]) >= 0;
    EXPECT_GE(shown, static_cast<int>(levels.size()) - 2) << "of " << levels.size() << " tints";
    const int topClosed = highest(pictures[0], levels.back()), topOpen = highest(pictures[1], levels.back());
    ASSERT_GE(topClosed, 0);
    ASSERT_GE(topOpen, 0);
    EXPECT_LT(topOpen, topClosed);

    const ProcessRun bad = Kelvara({"stack", "--out", dir.filePath("x.png"), "--thickness", "3", "--elevation", "95", "--last", Fuji()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--elevation must be a number from 0 to 90"))) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
}

} // namespace
} // namespace kelvara::test::stack_mesh_test
