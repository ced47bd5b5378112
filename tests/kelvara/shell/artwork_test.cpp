// The title panel's picture: the dashed rules between the steps keep clear of the words.

#include "shell/artwork.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace kelvara;

namespace artwork_test {
namespace {

int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

TEST(TitlePanel, TheDashedRulesBetweenTheStepsCrossNoWord)
{
    const QImage panel = TitlePanelPicture();
    // Right of the mountain, where the five steps stand. The background changes only from top to
    // bottom and is lighter than anything drawn on it: a row's lightest colour is its background.
    constexpr int kLeft = 294, kRight = 396, kTop = 80, kBottom = 240;
    std::vector<std::vector<bool>> ink(kBottom, std::vector<bool>(kRight, false));
    for (int y = kTop; y < kBottom; ++y) {
        QRgb background = 0;
        for (int x = kLeft; x < kRight; ++x)
            if (Distance(panel.pixel(x, y), qRgb(0, 0, 0)) > Distance(background, qRgb(0, 0, 0)))
                background = panel.pixel(x, y);
        for (int x = kLeft; x < kRight; ++x) ink[y][x] = Distance(panel.pixel(x, y), background) > 100;
    }
    // A rule row repeats the pen's dash (4 on, 2 off) at its right end, past most of the words.
    const auto isRule = [&](int y) {
        int on = 0;
        for (int x = 352; x < 380; ++x) {
            on += ink[y][x];
            if (x + 6 < 380 && ink[y][x] != ink[y][x + 6]) return false;
        }
        return on >= 12 && on <= 22;
    };
    std::vector<int> rules;
    for (int y = kTop; y < kBottom; ++y)
        if (isRule(y)) rules.push_back(y);
    ASSERT_FALSE(rules.empty()) << "no dashed rule found";

    // The words' bands: rows with ink left of the rules' dash test, rule rows left out, joined
    // across the few rows a rule takes.
    std::vector<std::pair<int, int>> bands;
    for (int y = kTop; y < kBottom; ++y) {
        bool rule = false;
        for (const int r : rules) rule = rule || std::abs(y - r) <= 1;
        bool any = false;
        for (int x = kLeft; x < 350 && !rule; ++x) any = any || ink[y][x];
        if (!any) continue;
        if (!bands.empty() && y - bands.back().second <= 6)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    EXPECT_EQ(bands.size(), 5u) << "five steps";
    for (const int r : rules)
        for (const auto &[top, bottom] : bands)
            EXPECT_FALSE(r >= top && r <= bottom) << "the rule in row " << r << " runs through the words in rows "
                                                  << top << " to " << bottom;
}

} // namespace
} // namespace artwork_test
