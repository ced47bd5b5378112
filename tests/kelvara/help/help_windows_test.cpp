// The help and about windows: captions, sizes, scrolling, the link of the main help, and the
// search window shown again when the search help or the viewer window is closed.

#include "help/help_texts.h"
#include "shell/form1.h"
#include "shell/frm_about_mokei.h"
#include "shell/frm_help.h"
#include "shell/frm_kash.h"
#include "shell/search_window_fixture.h"
#include "shell/web_links.h"

#include "shell/help_windows.h"

#include <QMenuBar>
#include <QRegularExpression>
#include "ui/fonts.h"
#include "ui/surface.h"
#include <tuple>
#include <QWheelEvent>

using namespace kelvara;

namespace help_windows_test {
namespace {

// The helpers look windows up as children of conter and send mouse events straight to the main
// help's picture, so x and y are the picture's own coordinates, however far it is scrolled.
class HelpWindowsTest : public test::SearchWindowTest {
protected:
    // Searches all descendants and returns the first match, hidden or not, or null while no such
    // window exists.
    template <typename Window> Window *Find() const { return conter->findChild<Window *>(); }

    Form1 *OpenMainHelp()
    {
        conter->mnuSetumei->trigger();
        return Find<Form1>();
    }
    // The left button counts as held during the press and no button does at the release, as Qt
    // reports a real click.
    void Press(Form1 *form, int x, int y)
    {
        Mouse(form->Picture1, QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton, Qt::LeftButton);
        Mouse(form->Picture1, QEvent::MouseButtonRelease, QPoint(x, y), Qt::LeftButton, Qt::NoButton);
    }
    void Move(Form1 *form, int x, int y)
    {
        Mouse(form->Picture1, QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::NoButton);
    }
    // Existence alone is not enough: a closed window may still be found as a hidden child.
    bool SearchHelpShown() const { return Find<frmHelp>() != nullptr && Find<frmHelp>()->isVisible(); }
};

// Every item of a menu bar, the menus themselves included, by the caption the bar shows.
QStringList BarCaptions(const QMenuBar *bar)
{
    QStringList captions;
    // Holding the lambda in a named std::function lets it call itself for submenus; the capture by
    // reference is valid because all calls end before BarCaptions returns.
    const std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (const QAction *action : actions) {
            // Separators carry no caption, and counting them would help a short bar past the
            // minimum sizes the test asserts.
            if (action->isSeparator()) continue;
            captions << action->text();
            if (action->menu() != nullptr) walk(action->menu()->actions());
        }
    };
    walk(bar->actions());
    return captions;
}

TEST_F(HelpWindowsTest, EachHelpNamesEveryItemOfItsMenuBarAsTheBarDoes)
{
    Surface picture(640, 1500);
    picture.setFont(ProportionalGothic(11));
    const QString mainHelp = DrawMainHelp(picture);
    const QStringList mainItems = BarCaptions(conter->menuBar());
    // Without a minimum, an empty bar would run the loop below zero times and pass.
    ASSERT_GT(mainItems.size(), 20);
    for (const QString &caption : mainItems)
        EXPECT_TRUE(mainHelp.contains(caption)) << "main help lacks " << caption.toStdString();
    EXPECT_TRUE(mainHelp.contains(conter->cmdThickness->text())) << "the board thickness button";
    EXPECT_FALSE(mainHelp.contains(QStringLiteral("範囲と倍率"))) << "a menu the bar does not have";

    Surface searchPicture(500, 1500);
    searchPicture.setFont(ProportionalGothic(10));
    const QString searchHelp = DrawSearchHelp(searchPicture);
    const QStringList searchItems = BarCaptions(rinsetu->menuBar());
    ASSERT_GE(searchItems.size(), 9);
    for (const QString &caption : searchItems)
        EXPECT_TRUE(searchHelp.contains(caption)) << "search help lacks " << caption.toStdString();
}

TEST_F(HelpWindowsTest, BothHelpsScrollToTheirLastLineAndKeepTheirLinesWhole)
{
    Form1 *form = OpenMainHelp();
    frmHelp &help = ShowSearchHelp(main);
    // Gives the lowest row holding a pixel that is not opaque white, or 0 for a blank picture,
    // which then fails the lower limit below.
    const auto lastInk = [](const QImage &picture) {
        int last = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != qRgb(255, 255, 255)) last = y;
        return last;
    };
    // The casts give both tuples one type, which the braced list needs.
    for (auto [bar, picture, window] : {std::tuple{form->VScroll1, form->Picture1, static_cast<QWidget *>(form)},
                                        std::tuple{help.VScroll1, help.Picture1, static_cast<QWidget *>(&help)}}) {
        const QImage image = picture->surface().image();
        const int last = lastInk(image);
        // No line runs off the picture's right edge.
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() - 4; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255))
                    << window->windowTitle().toStdString() << ": a line cut at the right edge, row " << y;
        bar->setValue(bar->maximum());
        // The picture moves up by the bar's value, so the window's lower edge shows row value +
        // height. With the last ink in row 1200 and a window 553 high, the two checks would accept
        // a maximum from 648 to 706: less would hide the line, more would scroll too far into
        // blank space.
        const int visibleBottom = bar->value() + window->height();
        EXPECT_LT(last, visibleBottom) << window->windowTitle().toStdString();
        EXPECT_GT(last, visibleBottom - 60) << window->windowTitle().toStdString();
    }
}

TEST_F(HelpWindowsTest, TheMainHelpScrollsItsTallPicture)
{
    Form1 *form = OpenMainHelp();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("このフォームのご説明"));
    EXPECT_EQ(form->size(), QSize(647, 553));
    EXPECT_EQ(form->Picture1->surface().height(), 1500);
    EXPECT_EQ(form->VScroll1->minimum(), 0);
    // The bar clamps setValue to its range, so a smaller maximum would make the move to 276 below
    // stop short.
    EXPECT_GT(form->VScroll1->maximum(), 276);
    EXPECT_EQ(form->VScroll1->singleStep(), 10);
    EXPECT_EQ(form->VScroll1->pageStep(), 100);
    form->VScroll1->setValue(276);
    EXPECT_EQ(form->Picture1->top(), -276);
    EXPECT_NE(form->Picture1->surface().pixel(60, 41), form->Picture1->surface().pixel(60, 50)) << "the rule";
    conter->mnuSetumei->trigger();
    // Hidden windows are counted too, so a second Form1 created by the second trigger would show
    // up here.
    EXPECT_EQ(conter->findChildren<Form1 *>().size(), 1) << "one window, shown again";
}

TEST_F(HelpWindowsTest, TheWheelScrollsBothHelpsAndTheSearchHelpEndsOnItsLastLines)
{
    // Sent to the window: a wheel turned over the picture reaches it only when it comes from the system.
    const auto turn = [](QWidget *over, int delta) {
        // The pixel delta is left empty, so the scrolling has to come from the angle delta. There
        // 120 is one notch of a common wheel, and a negative value scrolls down.
        QWheelEvent wheel(QPointF(50, 50), over->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    };
    Form1 *form = OpenMainHelp();
    turn(form, -120);
    EXPECT_GT(form->VScroll1->value(), 0);
    EXPECT_EQ(form->Picture1->top(), -form->VScroll1->value());

    frmHelp &help = ShowSearchHelp(main);
    turn(&help, -120);
    EXPECT_GT(help.VScroll1->value(), 0);
    EXPECT_EQ(help.Picture1->top(), -help.VScroll1->value());
    // Scrolled to the end, the last printed line stands near the window's bottom.
    const QImage picture = help.Picture1->surface().image();
    int lastInk = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) lastInk = y;
    help.VScroll1->setValue(help.VScroll1->maximum());
    const int visibleBottom = help.VScroll1->value() + help.height();
    EXPECT_LT(lastInk, visibleBottom);
    EXPECT_GT(lastInk, visibleBottom - 60);
}

TEST_F(HelpWindowsTest, OnlyAPressStrictlyInsideTheLinkOpensTheSearchHelp)
{
    Form1 *form = OpenMainHelp();
    // The points pin down the link's borders on all four sides: x 158 and 256 and y 268 and 286
    // are outside, while x 159 and 255 and y 269 and 285 are inside. That makes the link 158 < x <
    // 256 and 268 < y < 286.
    struct {
        int x, y;
        bool inside;
    } cases[] = {
        {158, 277, false}, {256, 277, false}, {200, 268, false}, {200, 286, false},
        {159, 277, true},  {255, 285, true},  {200, 269, true},
    };
    for (const auto &c : cases) {
        Move(form, c.x, c.y);
        EXPECT_EQ(form->cursor().shape(), c.inside ? Qt::UpArrowCursor : Qt::ArrowCursor) << c.x << ", " << c.y;
        EXPECT_EQ(InsideSearchHelpLink(c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
    for (const auto &c : cases) {
        // The outside points are pressed before the one that opens the help: once it is visible,
        // SearchHelpShown would be true whatever a later press did.
        if (c.inside) continue;
        Press(form, c.x, c.y);
        EXPECT_FALSE(SearchHelpShown()) << c.x << ", " << c.y;
    }
    // Moving onto the link first gives the up arrow, so the plain arrow after the press is a real
    // change back.
    Move(form, 200, 277);
    Press(form, 200, 277);
    EXPECT_TRUE(SearchHelpShown());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor) << "the normal pointer after the press";
}

TEST_F(HelpWindowsTest, ClosingTheSearchHelpShowsTheSearchWindowFromEitherRoad)
{
    rinsetu->mnuHelp->trigger();
    EXPECT_FALSE(rinsetu->isVisible());
    frmHelp *help = Find<frmHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("隣接図検索Ver.2　ＨＥＬＰ"));
    EXPECT_EQ(help->size(), QSize(515, 512));
    EXPECT_EQ(help->Picture1->surface().height(), 1500);
    // 1500 - 512 = 988 would be the last position if the bar ran to the picture's foot; the
    // maximum has to stop before that.
    EXPECT_LT(help->VScroll1->maximum(), 1500 - 512) << "never scrolled to a blank picture";
    EXPECT_TRUE(help->windowFlags() & Qt::Dialog) << "no task-bar button";
    help->VScroll1->setValue(50);
    EXPECT_EQ(help->Picture1->top(), -50);
    help->close();
    EXPECT_TRUE(rinsetu->isVisible());

    // Hiding the window again makes the second road a real test: left visible, the last check
    // would pass without the help doing anything.
    rinsetu->hide();
    Form1 *form = OpenMainHelp();
    Press(form, 200, 277);
    ASSERT_TRUE(SearchHelpShown());
    Find<frmHelp>()->close();
    EXPECT_TRUE(rinsetu->isVisible()) << "closing the help shows the search window too";
}

TEST_F(HelpWindowsTest, TheModelAboutStaysOnTopUntilItsButton)
{
    conter->mnuAbout->trigger();
    frmAboutMokei *about = Find<frmAboutMokei>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("00:02:09(水) 15:24:19　Kelvara について"));
    EXPECT_EQ(about->size(), QSize(498, 362));
    EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
    EXPECT_EQ(about->Label1->text(), QStringLiteral("立体地図模型の世界へようこそ!!"));
    EXPECT_TRUE(about->Label2->text().contains(QStringLiteral("厚みを1.4倍位にした方が実感が増します。")));
    EXPECT_TRUE(about->Label2->text().contains(QStringLiteral("⑩")));
    EXPECT_FALSE(about->Image1->pixmap().isNull());
    EXPECT_FALSE(about->Image2->pixmap().isNull());
    EXPECT_TRUE(about->Command1->isDefault());
    // The tips and the caption of the photograph fit their boxes, their lines no closer than the
    // boxes make them.
    for (ControlLabel *label : {about->Label2, about->Label3}) {
        const QString name = label->objectName();
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name.toStdString();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("line-height:(\\d+)%")).match(label->text());
        ASSERT_TRUE(m.hasMatch()) << name.toStdString();
        const int percent = m.captured(1).toInt();
        // Below 100 per cent the lines are squeezed, which is accepted only if looser ones do not
        // fit. At 90, for example, the probe is set with 94 and has to overflow, so the value must
        // lie within 4 points of the largest that fits.
        if (percent < 100) {
            // The probe copies the box, font and wrapping, so only the line height differs. As a
            // local it is destroyed before its parent, which takes it off the parent's list of
            // children.
            ControlLabel wider(about, QStringLiteral("probe"));
            wider.setGeometry(label->geometry());
            wider.setFont(label->font());
            wider.setWordWrap(true);
            // The replace works in place, so it is done on a copy; it changes every occurrence of
            // the first percentage found.
            wider.setText(QString(label->text()).replace(m.captured(0), QStringLiteral("line-height:%1%").arg(percent + 4)));
            EXPECT_GT(wider.heightForWidth(wider.width()), wider.height()) << name.toStdString() << ": room for wider lines";
        }
    }
    about->Command1->click();
    EXPECT_FALSE(about->isVisible());
}

TEST_F(HelpWindowsTest, TheViewerWindowsLinkChangesColourAndOpensTheSite)
{
    rinsetu->mnuKashmir->trigger();
    EXPECT_FALSE(rinsetu->isVisible());
    frmKash *kash = Find<frmKash>();
    ASSERT_NE(kash, nullptr);
    EXPECT_TRUE(kash->isVisible());
    EXPECT_EQ(kash->windowTitle(), QStringLiteral("カシミールについて"));
    EXPECT_EQ(kash->size(), QSize(452, 108));
    EXPECT_EQ(kash->Label3->text(), ViewerAddress());
    // The link shows its state by colour: light grey untouched, red while pressed, white once
    // released.
    EXPECT_EQ(kash->Label3->foreColour(), QColor(224, 224, 224));
    const QPoint at = kash->Label3->rect().center();
    Mouse(kash->Label3, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(kash->Label3->foreColour(), QColor(255, 0, 0));
    EXPECT_TRUE(platform.opened.isEmpty()) << "a press alone opens nothing";
    Mouse(kash->Label3, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(kash->Label3->foreColour(), QColor(255, 255, 255));
    // Comparing the whole list also proves that one click opened the address just once.
    EXPECT_EQ(platform.opened, QStringList{ViewerAddress()});
    kash->Command1->click();
    EXPECT_FALSE(kash->isVisible());
    EXPECT_TRUE(rinsetu->isVisible());
}

} // namespace
} // namespace help_windows_test
