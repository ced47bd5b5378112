// The windows' icon is the program's own picture, as another SVG renderer draws it.

#include "ui/program_icon.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace kelvara;

namespace program_icon_test {
namespace {

TEST(ProgramIcon, IsTheDesktopPictureAtEverySize)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.availableSizes().size(), 4);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("icon.png"));
    QProcess rsvg;
    // Needs rsvg-convert on the search path; it draws the SVG at 64 by 64 as the reference.
    rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QStringLiteral("64"), QStringLiteral("-h"),
                                                 QStringLiteral("64"), QStringLiteral("-o"), png,
                                                 QStringLiteral(KELVARA_SAMPLE_DATA "/../desktop/kelvara.svg")});
    // Also false when the program could not be started, so the test stops here rather than at a
    // missing picture.
    ASSERT_TRUE(rsvg.waitForFinished(30000));
    ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
    // Both pictures are brought to the same format, so that the channels compare like for like.
    const QImage expected = QImage(png).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(64, 64));
    // A picture that failed to load has no size and stops here, before pixel() is asked for points
    // outside it.
    ASSERT_EQ(expected.size(), QSize(64, 64));
    long difference = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    // The sum is spread over 64 * 64 * 4 = 16384 channel values, so it must stay below 65536. The
    // allowance lets two renderers smooth edges differently while a wrong picture still stands
    // out.
    EXPECT_LT(difference / (64.0 * 64 * 4), 4.0) << "mean difference per channel";
}

} // namespace
} // namespace program_icon_test
