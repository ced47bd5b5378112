#include "pattern/level_list.h"

#include "common/message_language.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvara {

namespace {
const QString kAbout = QStringLiteral("約　");
} // namespace

std::vector<PatternLevel> BuildLevelList(const QImage &master, const TintTable &tints,
                                         const std::function<void(int y, int height)> &afterRow)
{
    std::vector<PatternLevel> levels;
    const QImage image = master.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = Rgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
            if (c == kWhite || c == kBlack) continue;
            bool known = false;
            for (const PatternLevel &l : levels)
                if (l.colour == c) known = true;
            if (known) continue;
            const int k = tints.find(c);
            if (k > 0) levels.push_back({c, tints.elevation(k)});
        }
        if (afterRow) afterRow(y, image.height());
    }
    SortLevels(levels);
    return levels;
}

void SortLevels(std::vector<PatternLevel> &levels)
{
    const size_t n = levels.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            if (levels[a].elevation < levels[b].elevation) std::swap(levels[a], levels[b]);
}

Readout LowestPatternReadout(const std::vector<PatternLevel> &levels)
{
    const PatternLevel &l = levels.front();
    Readout r;
    r.background = l.colour;
    r.text = l.elevation > 0 ? kBlack : kWhite;
    r.caption = l.elevation < 0 ? QStringLiteral("0m") : ReadoutNumber(l.elevation);
    return r;
}

Readout HighestPatternReadout(const std::vector<PatternLevel> &levels)
{
    const PatternLevel &l = levels.back();
    Readout r;
    r.background = l.colour;
    r.text = l.elevation < 2000 ? kBlack : kWhite;
    r.caption = ReadoutNumber(l.elevation);
    return r;
}

QString PatternRangeProblem(const QImage &master, const std::vector<PatternLevel> &levels)
{
    if (levels.empty()) return Say(QStringLiteral("この範囲には地図がありません。"), QStringLiteral("There is no map in this range."));
    if (master.width() == master.height())
        return Say(QStringLiteral("縦横の同じ範囲では縮尺が決まりません。\r\n範囲を指定し直して下さい。"),
                   QStringLiteral("A range as wide as it is high gives no scale.\r\nChoose the range again."));
    if (levels.back().elevation < 0)
        return Say(QStringLiteral("この範囲は海だけなので型紙になりません。"),
                   QStringLiteral("This range is all sea, so it makes no pattern."));
    if (static_cast<int>(levels.size()) > PatternRecord::kMaxLevels)
        return Say(QStringLiteral("この範囲は%1段あり、型紙は%2段までです。\r\n等高線間隔を広げて読み込み直して下さい。"),
                   QStringLiteral("This range has %1 levels; a pattern has at most %2.\r\nWiden the contour interval and open the sheets again."))
            .arg(levels.size())
            .arg(PatternRecord::kMaxLevels);
    return QString();
}

int32_t ScaleDenominatorFor(int width, int height, int magnification)
{
    const int longer = width > height ? width : height;
    return RoundHalfEven(225.0 * longer / magnification);
}

PixelGround PixelGroundMetres(double latitudeDeg)
{
    constexpr double a = 6378137.0, f = 1 / 298.257222101, e2 = f * (2 - f);
    constexpr double arcSecond = M_PI / 180 / 3600;
    const double phi = latitudeDeg * M_PI / 180, w = 1 - e2 * std::sin(phi) * std::sin(phi);
    const double prime = a / std::sqrt(w);                   // radius of the parallel's curvature
    const double meridian = a * (1 - e2) / (w * std::sqrt(w)); // radius of the meridian's
    return {prime * std::cos(phi) * 2.25 * arcSecond, meridian * 1.875 * arcSecond};
}

double TrueScaleDenominator(int width, int height, int magnification, double latitudeDeg)
{
    constexpr double kCardLongSideMm = 2000.0 / 9;
    const PixelGround pixel = PixelGroundMetres(latitudeDeg);
    const double metres = width > height ? width * pixel.across : height * pixel.down;
    return metres / std::max(magnification, 1) * 1000 / kCardLongSideMm;
}

QString TrueScaleCaption(double scaleDenominator)
{
    return QStringLiteral("実寸 約 1/") +
           GroupedNumber(static_cast<int64_t>(RoundHalfEven(scaleDenominator / 100)) * 100);
}

int32_t IntervalForThickness(double thicknessMm, double exaggeration, double scaleDenominator)
{
    const double metres = thicknessMm * scaleDenominator / 1000 / exaggeration;
    return static_cast<int32_t>(std::max(1.0, std::round(metres)));
}

QString ScaleCaption(int32_t scaleDenominator)
{
    return kAbout + QStringLiteral("1/") + CaptionNumber(scaleDenominator);
}

QString ThicknessCaption(int32_t contourInterval, double scaleDenominator)
{
    const double thickness = contourInterval / scaleDenominator * 1000;
    return kAbout + CaptionNumber(thickness).left(4) + QStringLiteral("mm");
}

QString SheetCountCaption(const std::vector<PatternLevel> &levels, int32_t contourInterval)
{
    const int32_t base =
        levels.front().elevation < 0 && levels.size() > 1 ? levels[1].elevation : levels.front().elevation;
    const double sheets = static_cast<double>(levels.back().elevation - base) / contourInterval + 1;
    return CaptionNumber(sheets) + QStringLiteral("枚");
}

QString LoadedSheetCountCaption(const std::vector<PatternLevel> &levels, int32_t contourInterval)
{
    if (levels.empty()) return QStringLiteral("0枚");
    const int32_t top = levels.back().elevation;
    const int32_t span = levels.front().elevation <= 0 ? top : top - levels.front().elevation;
    return CaptionNumber(static_cast<double>(span) / contourInterval + 1) + QStringLiteral("枚");
}

} // namespace kelvara
