/*
 * Checks the main window from its opening layout through the title screen to closing. The tests
 * read widget geometry, sample pixels of the drawn form, tick the title animation by hand and send
 * mouse clicks. The window, the shared state main, the scripted dialogs and the recording platform
 * come from the fixture, so questions are answered and web links caught without a user. Menus
 * become usable only after the title screen has been left, which the quit test therefore does
 * first.
 */
#include "shell/main_window_fixture.h"
#include "shell/web_links.h"

#include <QMenuBar>
#include <QTest>

using namespace kelvara;
namespace frm_conter_test {
namespace {

using kelvara::test::MainWindowTest;

TEST_F(MainWindowTest, ControlsStandWhereTheDesignerPutThem)
{
    // Geometry is the outer rectangle. Picture1 is 604 x 484 outside but has a 600 x 480 surface,
    // because its border takes 2 pixels on each side.
    struct { QWidget *control; QRect geometry; } cases[] = {
        {window->Picture1, {8, 8, 604, 484}},   {window->Picture2, {200, 160, 200, 160}},
        {window->Picture3, {200, 480, 200, 160}}, {window->Picture4, {100, 480, 400, 300}},
        {window->Label6, {312, 248, 73, 41}},   {window->cmdRinsetu, {528, 500, 83, 21}},
        {window->Picture9, {624, 352, 89, 17}}, {window->Command1, {632, 376, 73, 17}},
        {window->Label15, {616, 338, 102, 17}}, {window->frmColor, {628, 460, 85, 61}},
        {window->Label2, {672, 15, 41, 17}},    {window->Label7, {672, 88, 41, 17}},
        {window->Label12, {8, 500, 227, 22}},   {window->Label13, {244, 500, 261, 22}},
        {window->Label14[0], {650, 285, 36, 26}}, {window->Label14[1], {615, 260, 36, 26}},
        {window->Label14[5], {685, 285, 36, 26}}, {window->Label14[8], {685, 310, 36, 26}},
    };
    for (const auto &c : cases) EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();
    EXPECT_EQ(window->Picture1->surface().width(), 600);
    EXPECT_EQ(window->Picture1->surface().height(), 480);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("Kelvara　Ver.2.10")));
    EXPECT_EQ(window->Label12->text(), ElevationDataAddress());
    // isVisible also needs a visible parent, so the false results here mean something only because
    // the Label14 cells in the same window are visible.
    for (QWidget *hidden : std::initializer_list<QWidget *>{window->Picture5, window->Picture8, window->Picture9,
                                                            window->Command1, window->Label15, window->frmColor,
                                                            window->Frame1, window->Image1, window->cmdRinsetu})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    for (ControlLabel *cell : window->Label14) EXPECT_TRUE(cell->isVisible());
}

TEST_F(MainWindowTest, SidePanelIsDrawnOnTheWindow)
{
    const Surface &form = window->Form->surface();
    EXPECT_EQ(form.pixel(618, 200), kBlack);             // box outline
    EXPECT_EQ(form.pixel(720, 250), kBlack);
    EXPECT_EQ(form.pixel(700, 120), Rgb(255, 224, 192)); // gap in the top edge under the title
    EXPECT_EQ(form.pixel(300, 300), Rgb(200, 200, 250)); // under the canvas
    EXPECT_EQ(form.pixel(8, 300), kBlack);
    EXPECT_EQ(form.pixel(611, 300), Rgb(220, 220, 220));
    EXPECT_EQ(form.pixel(5, 5), Rgb(255, 255, 192));
    // Adding a comparison counts matching pixels. Text is checked by a minimum count inside a box,
    // since exact glyph pixels depend on the font in use.
    int purple = 0, black = 0;
    for (int y = 100; y < 130; ++y)
        for (int x = 640; x < 700; ++x) purple += form.pixel(x, y) == Rgb(150, 0, 150);
    for (int y = 20; y < 40; ++y)
        for (int x = 622; x < 670; ++x) black += form.pixel(x, y) == kBlack;
    EXPECT_GT(purple, 20) << "title of the pattern box";
    EXPECT_GT(black, 20) << "the read-out texts";
}

TEST_F(MainWindowTest, ThePatternNameStandsOnABlankPartOfThePatternPicture)
{
    // Where Label15 crosses Image1, inside the sheet's border, the picture is plain white: the name
    // written there reads, and the picture's own caption is elsewhere.
    const QImage picture = window->Image1->pixmap().toImage();
    // The overlap is computed in window coordinates and then shifted by the position of Image1,
    // because the loops below read pixels of the picture itself.
    const QRect band = window->Label15->geometry().intersected(window->Image1->geometry()).translated(-window->Image1->pos());
    ASSERT_GE(band.height(), 10);
    int marked = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = std::max(band.left(), 9); x <= std::min(band.right(), 70); ++x) marked += picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(marked, 0);
    int caption = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            caption += qRed(c) > 100 && qGreen(c) < 100 && qBlue(c) > 100;
        }
    EXPECT_GT(caption, 10) << "the picture keeps its 型紙 caption";
}

TEST_F(MainWindowTest, MenusAreOffUntilTheTitleScreenIsLeft)
{
    // MenuEnabled reports on a top-level menu, while isEnabled on an item reports that item's own
    // flag. An item such as mnuToko can thus be enabled inside a menu that is off.
    for (const char *top : {"mnuBack", "mnuHanbai", "mnuSousa", "mnuFile", "mnuMokei", "mnuEnd"})
        EXPECT_FALSE(window->MenuEnabled(QString::fromLatin1(top))) << top;
    EXPECT_FALSE(window->mnuKatagamikai->isEnabled());
    EXPECT_TRUE(window->mnuToko->isEnabled()); // items keep their own state

    // A click on Label6 leaves the title screen. Afterwards the top menus differ: mnuHanbai and
    // mnuSousa stay off while the others come on.
    QTest::mouseClick(window->Label6, Qt::LeftButton);
    const std::pair<const char *, bool> expected[] = {{"mnuBack", true},  {"mnuHanbai", false}, {"mnuSousa", false},
                                                      {"mnuFile", true},  {"mnuMokei", true},   {"mnuEnd", true}};
    for (const auto &[name, enabled] : expected) EXPECT_EQ(window->MenuEnabled(QString::fromLatin1(name)), enabled) << name;
    EXPECT_FALSE(window->mnuPrint1->isEnabled());
    EXPECT_FALSE(window->mnuSaveThis->isEnabled());
    EXPECT_TRUE(window->mnuLoad->menuAction()->isEnabled());
    EXPECT_FALSE(window->Picture2->isVisible());
    EXPECT_FALSE(window->Picture4->isVisible());
    EXPECT_EQ(window->Picture3->size(), QSize(162, 202));
    EXPECT_EQ(window->Picture3->border(), PictureBox::Border::Single);
    EXPECT_FALSE(main.PatternFileLoaded);
}

TEST_F(MainWindowTest, TitleAnimationEndsWithThePanelAtRest)
{
    // 76 ticks at the timer's rate: the title rises for about 1.2 s, as on the system it was made for.
    EXPECT_GE(76 * window->Timer1->interval(), 1100);
    // With whole milliseconds, intervals from 15 (76 * 15 = 1140) to 17 (76 * 17 = 1292) pass both
    // bounds; 14 gives 1064 and 18 gives 1368.
    EXPECT_LE(76 * window->Timer1->interval(), 1300);
    // The very long interval keeps the timer active, which the checks below need, without letting
    // it add a tick of its own.
    window->Timer1->start(1000000); // ticked by hand below
    for (int tick = 1; tick <= 64; ++tick) window->TitleTick();
    // Picture2 starts at y 160, so 64 ticks move it 320 pixels, 5 a tick on average. At -160, its
    // own height, it has just left the window. Picture4 covers 480 - 100 = 380 pixels in 76 ticks,
    // the same pace.
    EXPECT_EQ(window->Picture2->top(), -160);
    EXPECT_TRUE(window->Timer1->isActive());
    for (int tick = 65; tick <= 76; ++tick) window->TitleTick();
    EXPECT_EQ(window->Picture4->pos(), QPoint(100, 100));
    EXPECT_FALSE(window->Timer1->isActive());
}

TEST_F(MainWindowTest, QuitAsksFirst)
{
    QWidget searchWindow;
    searchWindow.show();
    main.searchWindow = &searchWindow;
    window->LeaveTitleScreen(); // the quit item is usable from here on
    // The replies are used in the order they are queued: the first quit is refused and leaves both
    // windows open, the second is accepted and closes both.
    dialogs.ExpectMessage(QStringLiteral("ホントに終了しちゃうんですか？"), MsgAnswer::No)
        .ExpectMessage(QStringLiteral("ホントに終了しちゃうんですか？"), MsgAnswer::Yes);
    window->mnuEnd->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(searchWindow.isVisible());
    window->mnuEnd->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(searchWindow.isVisible());
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("残念だナァ"));
    EXPECT_EQ(dialogs.asked().back().buttons, MsgButtons::YesNo);
    // searchWindow is a local that dies at the end of this body, before the fixture is torn down.
    // The shared pointer must be cleared first or it would dangle.
    main.searchWindow = nullptr;
}

TEST_F(MainWindowTest, ClosingTheWindowUnloadsTheSearchWindow)
{
    QWidget searchWindow;
    searchWindow.show();
    main.searchWindow = &searchWindow;
    window->close();
    EXPECT_FALSE(searchWindow.isVisible());
    main.searchWindow = nullptr;
}

TEST_F(MainWindowTest, WebLinksOpenTheirCaptionAndShowThePress)
{
    // The press only turns the caption red. The release turns it blue again, and by then the
    // address has been opened exactly once.
    QTest::mousePress(window->Label13, Qt::LeftButton);
    EXPECT_EQ(window->Label13->foreColour(), QColor(255, 0, 0));
    QTest::mouseRelease(window->Label13, Qt::LeftButton);
    EXPECT_EQ(window->Label13->foreColour(), QColor(0, 0, 255));
    ASSERT_EQ(platform.opened.size(), 1);
    EXPECT_EQ(platform.opened[0], WebMapAddress());
}

} // namespace
} // namespace frm_conter_test
