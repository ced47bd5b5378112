// The range's elevations kept beside a pattern's record: read back whole or not at all, a loaded
// pattern exporting the very files of the run that fixed it, and a pattern without them getting
// its pixel outlines smoothed within half a pixel.

#include "pattern/card_cuts.h"
#include "pattern/card_outlines.h"
#include "pattern/range_elevations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelvara::test::range_elevations_test {
namespace {

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(RangeElevations, ReadBackWholeOrNotAtAll)
{
    kit::ElevationField field;
    field.width = 3;
    field.height = 2;
    field.values = {1, 2.5f, NAN, -0.0f, 3776, 12};
    field.toCard = {0, -1.5, 300, 2.25, 0, 0};
    const QByteArray bytes = RangeElevationsBytes(field);
    const std::optional<kit::ElevationField> back = ReadRangeElevations(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->toCard.xv, -1.5);
    EXPECT_EQ(back->toCard.x0, 300);
    EXPECT_EQ(back->toCard.yu, 2.25);
    for (size_t i = 0; i < field.values.size(); ++i)
        EXPECT_TRUE(back->values[i] == field.values[i] || (std::isnan(back->values[i]) && std::isnan(field.values[i])));

    QByteArray huge = bytes;
    huge[8] = '\x7f'; // width 127 with the same number of values
    QByteArray wrongMagic = bytes;
    wrongMagic[0] = 'X';
    for (const QByteArray &damaged : {bytes.left(bytes.size() - 1), bytes + "x", huge, wrongMagic, QByteArray()})
        EXPECT_FALSE(ReadRangeElevations(damaged));
}

// The range of each pattern: a landscape one (turned onto the card) and a portrait one.
const QStringList kRanges[] = {
    {"--last", QStringLiteral("0:" KELVARA_SAMPLE_DATA "/mem/533805.mem")},
    {"--frame", "0@300,300", QStringLiteral("0:" KELVARA_SAMPLE_DATA "/mem/533805.mem"),
     QStringLiteral("7:" KELVARA_SAMPLE_DATA "/mem/523875.mem")},
};

class SavedPattern : public ::testing::TestWithParam<QStringList> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
        QProcess batch;
        batch.start(QStringLiteral(KELVARA_BINARY),
                    QStringList{"cards", "--app", dir.path(), "--kpx", dir.filePath("map/富士.kpx"), "--interval", "200",
                                "--name", "富士", "--svg", dir.filePath("batch"), "--holes", "1"} +
                        GetParam());
        ASSERT_TRUE(batch.waitForFinished(120000));
        ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
        loaded = LoadPatternFiles(app(), dir.filePath("map/富士.kpx"), PatternKind::Expanded);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    }
    QString app() const { return dir.path() + QStringLiteral("/"); }
    QTemporaryDir dir;
    LoadedPattern loaded;
};

TEST_P(SavedPattern, ALoadedPatternExportsTheSameSmoothCards)
{
    EXPECT_TRUE(QFile::exists(dir.filePath("map/富士.elx")));
    const std::optional<kit::ElevationField> field = LoadRangeElevations(app(), dir.filePath("map/富士.kpx"), PatternKind::Expanded);
    ASSERT_TRUE(field);
    CardCutOptions options;
    options.kit.holes = 1;
    ASSERT_EQ(WriteCardCuts(options, field, loaded.master, loaded.record, dir.filePath("again"), QStringLiteral("富士")), QString());
    const int count = static_cast<int>(loaded.cards.size());
    ASSERT_GT(count, 3);
    for (int k = 1; k <= count; ++k) {
        const QString name = QStringLiteral("/富士_%1.svg").arg(k);
        const QByteArray again = Bytes(dir.filePath("again") + name);
        EXPECT_FALSE(again.isEmpty());
        EXPECT_EQ(again, Bytes(dir.filePath("batch") + name)) << k;
    }
    // Saving a pattern whose elevations are unknown takes away a file another pattern left there.
    ASSERT_EQ(KeepRangeElevations(app(), dir.filePath("map/富士.kpx"), PatternKind::Expanded, std::nullopt), QString());
    EXPECT_FALSE(QFile::exists(dir.filePath("map/富士.elx")));
    EXPECT_FALSE(LoadRangeElevations(app(), dir.filePath("map/富士.kpx"), PatternKind::Expanded));
}

// Whether each pixel centre of the card lies inside the card's cut pieces (even-odd, row by row).
std::vector<uint8_t> CentresInside(const kit::KitCard &card, int w, int h)
{
    std::vector<uint8_t> inside(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const double cy = (y + 0.5) * kCardPixelMm;
        std::vector<double> xs;
        for (const kit::Piece &piece : card.cut) {
            std::vector<kit::Ring> rings{piece.outer};
            rings.insert(rings.end(), piece.lakes.begin(), piece.lakes.end());
            for (const kit::Ring &ring : rings)
                for (size_t i = 0; i < ring.size(); ++i) {
                    const kit::Point a = ring[i], b = ring[(i + 1) % ring.size()];
                    if ((a.y > cy) != (b.y > cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
                }
        }
        for (int x = 0; x < w; ++x) {
            const double cx = (x + 0.5) * kCardPixelMm;
            inside[static_cast<size_t>(y) * w + x] = std::count_if(xs.begin(), xs.end(), [&](double c) { return c < cx; }) % 2;
        }
    }
    return inside;
}

TEST_P(SavedPattern, SmoothOutlinesRegisterWithThePixels)
{
    const std::optional<kit::ElevationField> field = LoadRangeElevations(app(), dir.filePath("map/富士.kpx"), PatternKind::Expanded);
    ASSERT_TRUE(field);
    kit::KitOptions options;
    options.minFeatureMm = 0;
    const kit::Kit kit = CardCutKit(field, loaded.master, loaded.record, options);
    const int w = loaded.master.width(), h = loaded.master.height();
    for (const kit::KitCard &card : kit.cards) {
        SCOPED_TRACE(card.k);
        const std::vector<uint8_t> mask = CardRegion(loaded.master, loaded.record, card.k);
        const std::vector<uint8_t> inside = CentresInside(card, w, h);
        // The lines may differ from the pixel edges by the interpolation, never by more than a cell
        // (two pixels each way): a pixel on the other side has its own kind within two pixels.
        int wrong = 0, near = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t want = mask[static_cast<size_t>(y) * w + x];
                if (inside[static_cast<size_t>(y) * w + x] == want) continue;
                bool edge = false;
                for (int dy = -2; dy <= 2 && !edge; ++dy)
                    for (int dx = -2; dx <= 2 && !edge; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        edge = nx >= 0 && ny >= 0 && nx < w && ny < h && mask[static_cast<size_t>(ny) * w + nx] != want;
                    }
                (edge ? near : wrong) += 1;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_LT(near, w * h / 50);
    }
}

TEST_P(SavedPattern, WithoutElevationsThePixelOutlinesAreSmoothedWithinHalfAPixel)
{
    kit::KitOptions options;
    options.minFeatureMm = 0;
    const kit::Kit kit = CardCutKit(std::nullopt, loaded.master, loaded.record, options);
    ASSERT_EQ(kit.cards.size(), loaded.cards.size());
    const int w = loaded.master.width(), h = loaded.master.height();
    for (const kit::KitCard &card : kit.cards) {
        SCOPED_TRACE(card.k);
        const std::vector<uint8_t> mask = CardRegion(loaded.master, loaded.record, card.k);
        // Every pixel centre lies half a pixel from the pixel edges, so a line kept within half a
        // pixel of them leaves each centre on its own side.
        EXPECT_TRUE(CentresInside(card, w, h) == mask);
        EXPECT_FALSE(card.cut.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, SavedPattern, ::testing::ValuesIn(kRanges));

} // namespace
} // namespace kelvara::test::range_elevations_test
