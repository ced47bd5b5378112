/*
 * Pins down the drawing surface and the bitmap files pixel by pixel. The surface tests draw and
 * read back single points, chiefly at the ends, corners and borders where an error of one would
 * show; the file tests save and load an image and try files and folders that cannot work.
 */
#include "ui/bitmap_file.h"
#include "ui/surface.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvara;

namespace surface_test {
namespace {

TEST(Surface, ReadBackIsExactAndMinusOneOutside)
{
    Surface s(10, 8);
    s.setPixel(3, 4, Rgb(1, 2, 3));
    EXPECT_EQ(s.pixel(3, 4), Rgb(1, 2, 3));
    EXPECT_EQ(s.pixel(0, 0), kWhite);
    // One step past each of the four borders; on a 10 by 8 surface the last valid point is (9, 7).
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {10, 0}, {0, 8}}) EXPECT_EQ(s.pixel(x, y), kOutside) << x << "," << y;
    s.setPixel(10, 0, kBlack); // outside: ignored
    // The nearest pixel is still white, so an outside point is dropped and not moved to the
    // border.
    EXPECT_EQ(s.pixel(9, 0), kWhite);
}

TEST(Surface, LinesAndBoxesIncludeBothEnds)
{
    Surface s(20, 20);
    s.line(2, 3, 12, 3, kBlack);
    EXPECT_EQ(s.pixel(2, 3), kBlack);
    EXPECT_EQ(s.pixel(12, 3), kBlack);
    EXPECT_EQ(s.pixel(13, 3), kWhite);
    // Drawn from right to left and sloping, to show that both ends are set in this direction too.
    s.line(15, 15, 5, 10, Rgb(9, 9, 9));
    EXPECT_EQ(s.pixel(5, 10), Rgb(9, 9, 9));
    EXPECT_EQ(s.pixel(15, 15), Rgb(9, 9, 9));
    s.box(1, 1, 4, 4, Rgb(0, 0, 255));
    EXPECT_EQ(s.pixel(4, 4), Rgb(0, 0, 255));
    // box draws only the outline, unlike fillBox below.
    EXPECT_EQ(s.pixel(2, 2), kWhite);
    s.fillBox(6, 6, 3, 3, Rgb(255, 0, 0)); // corners in any order
    EXPECT_EQ(s.pixel(3, 3), Rgb(255, 0, 0));
    EXPECT_EQ(s.pixel(6, 6), Rgb(255, 0, 0));
    EXPECT_EQ(s.pixel(7, 6), kWhite);
}

TEST(Surface, ClearShowsBackgroundColourAndPicture)
{
    Surface s(4, 4, Rgb(255, 255, 192));
    // Smaller than the 4 by 4 surface, so that (0, 0) lies under the picture and (3, 3) shows the
    // plain colour: it is neither tiled nor stretched.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    s.setBackgroundPicture(picture);
    s.setPixel(0, 0, kBlack);
    s.setPixel(3, 3, kBlack);
    s.clear();
    EXPECT_EQ(s.pixel(0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(s.pixel(3, 3), Rgb(255, 255, 192));
    s.clearBackgroundPicture();
    // The colour is back without another clear().
    EXPECT_EQ(s.pixel(0, 0), Rgb(255, 255, 192));
}

TEST(Surface, StretchedPaintRepeatsPixelsWithoutBlending)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 0, 255));
    Surface s(8, 4);
    // Two pixels over eight columns: 0 to 3 are red and 4 to 7 blue. Columns 3 and 4 are read
    // because blending would show at that seam.
    s.paint(source, 0, 0, 8, 4);
    EXPECT_EQ(s.pixel(3, 3), Rgb(255, 0, 0));
    EXPECT_EQ(s.pixel(4, 0), Rgb(0, 0, 255));
    s.paint(source, 6, 0, -1, -1, QRect(1, 0, 1, 1));
    EXPECT_EQ(s.pixel(6, 0), Rgb(0, 0, 255));
}

TEST(Surface, UserScaleMapsDrawingUnits)
{
    Surface s(100, 50);
    // 10 by 5 units over 100 by 50 pixels makes a unit 10 pixels, so (5, 2.5) is the pixel (50,
    // 25) read after the reset.
    s.setUserScale(10, 5);
    s.setPixel(5, 2.5, kBlack);
    EXPECT_EQ(s.pixel(5, 2.5), kBlack);
    s.resetScale();
    EXPECT_EQ(s.pixel(50, 25), kBlack);
}

TEST(BitmapFile, TwentyFourBitRoundTripKeepsEveryColour)
{
    QTemporaryDir dir;
    // A row takes 257 * 3 = 771 bytes and is padded to 772, as BMP rows end on a multiple of four.
    QImage image(257, 3, QImage::Format_RGB32); // odd width: rows need padding
    for (int x = 0; x < 257; ++x) {
        // Red and green run through all 256 values; column 256 starts again at 0.
        image.setPixel(x, 0, qRgb(x % 256, 255 - x % 256, (x * 7) % 256));
        image.setPixel(x, 1, qRgb(1, 2, 3));
        image.setPixel(x, 2, qRgb(250, 255, 0));
    }
    const QString path = dir.filePath("level.bmp");
    ASSERT_TRUE(SaveBitmap(image, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    EXPECT_EQ(header.left(2), "BM");
    // Byte 28 is the low byte of the bits-per-pixel field.
    EXPECT_EQ(static_cast<unsigned char>(header[28]), 24);
    const auto loaded = LoadBitmap(path);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), image.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 257; ++x) ASSERT_EQ(loaded->pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

TEST(BitmapFile, MissingOrBrokenFilesLoadNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(LoadBitmap(dir.filePath("none.bmp")).has_value());
    QFile broken(dir.filePath("broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The right signature is there, so the file has to be rejected for what follows it.
    broken.write("BM not really a bitmap");
    // Closed first, so that the bytes are on disk when LoadBitmap reads them.
    broken.close();
    EXPECT_FALSE(LoadBitmap(broken.fileName()).has_value());
    EXPECT_FALSE(SaveBitmap(QImage(2, 2, QImage::Format_RGB32), dir.filePath("no/such/folder/x.bmp")));
}

} // namespace
} // namespace surface_test
