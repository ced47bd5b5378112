/*
 * Checks that a two-band range picture is copied to the canvas and that contour lines can be drawn
 * over it and taken away again. SetUp paints the range into Picture3; RedrawRange carries it to
 * Picture1, where the tests read single pixels or compare whole snapshots. The contour commands
 * run on a canvas that RedrawRange has just filled.
 */
#include "shell/contour_commands.h"
#include "shell/main_window_fixture.h"

using namespace kelvara;

namespace contour_commands_test {
namespace {

constexpr Colour kLow = Rgb(0, 250, 17);
constexpr Colour kHigh = Rgb(255, 200, 0);

// A 200 x 160 range picture, the lower half one band higher, as the range commands leave it.
class RangeTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->ReleaseTitlePictures();
        // With no border the outer size of 200 x 160 is also the size of the drawing surface, so
        // the two fills reach its last row and column.
        window->Picture3->setBorder(PictureBox::Border::None);
        window->Picture3->resizeOuter(200, 160);
        Surface &range = window->Picture3->surface();
        range.fillBox(0, 0, 199, 79, kLow);
        range.fillBox(0, 80, 199, 159, kHigh);
        main.RangeChosen = true;
        main.Magnification = 1;
    }
    const Surface &Canvas() const { return window->Picture1->surface(); }
};

TEST_F(RangeTest, RedrawRangePutsTheRangeAtTheTopLeftAndKeepsACleanCopy)
{
    // A coloured canvas makes the white at (200, 0) and (0, 160), just right of and just below the
    // range, proof that the redraw wiped it.
    window->Picture1->surface().fillBox(0, 0, 599, 479, kHigh);
    window->mnuSaibyou->setEnabled(true);
    RedrawRange(main);
    EXPECT_EQ(Canvas().pixel(0, 0), kLow);
    EXPECT_EQ(Canvas().pixel(199, 159), kHigh);
    EXPECT_EQ(Canvas().pixel(200, 0), kWhite);
    EXPECT_EQ(Canvas().pixel(0, 160), kWhite);
    EXPECT_EQ(window->Picture2->surface().snapshot(), Canvas().snapshot());
    EXPECT_TRUE(window->mnuToko->isEnabled());
    EXPECT_TRUE(window->mnuRittai->isEnabled());
    EXPECT_FALSE(window->mnuSaibyou->isEnabled());
    EXPECT_FALSE(window->mnuTokonasi->isEnabled());
}

TEST_F(RangeTest, AMagnifiedRangeShowsThePartThatFits)
{
    main.Magnification = 4; // 800 x 640
    RedrawRange(main);
    // At 4 times the canvas holds 600 / 4 = 150 by 480 / 4 = 120 range pixels, and the band edge
    // moves from y 80 to 320.
    EXPECT_EQ(Canvas().pixel(599, 0), kLow);
    EXPECT_EQ(Canvas().pixel(599, 319), kLow);
    EXPECT_EQ(Canvas().pixel(0, 320), kHigh);
    EXPECT_EQ(Canvas().pixel(599, 479), kHigh);
}

TEST_F(RangeTest, RangeContoursAskNothingAndOutlineTheRightAndBottomEdges)
{
    RedrawRange(main);
    const QImage clean = Canvas().snapshot();
    mnuToko_Click(main); // no question: the scripted dialogs would fail on one
    EXPECT_TRUE(main.ContoursShown);
    EXPECT_TRUE(main.ContoursAdded);
    for (int y = 0; y <= 159; ++y) EXPECT_EQ(Canvas().pixel(199, y), kBlack) << "right, y " << y;
    for (int x = 0; x <= 199; ++x) {
        // The line lies on the upper side of a colour change: y 79 is the last row of the low
        // band, y 159 the last row above the white.
        EXPECT_EQ(Canvas().pixel(x, 159), kBlack) << "bottom, x " << x;
        EXPECT_EQ(Canvas().pixel(x, 79), kBlack) << "band edge, x " << x;
    }
    EXPECT_EQ(Canvas().pixel(0, 0), kLow);
    EXPECT_EQ(Canvas().pixel(200, 10), kWhite);
    EXPECT_EQ(window->Picture4->surface().pixel(199, 10), kBlack);

    mnuTokonasi_Click(main);
    EXPECT_EQ(Canvas().snapshot(), clean);
}

} // namespace
} // namespace contour_commands_test
