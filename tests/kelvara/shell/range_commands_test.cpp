/*
 * Drives the range commands of conter through menu items, typed sizes and mouse events on the
 * picture, then checks the flags in main and what the canvas shows. Dialog answers are queued
 * before the action that asks for them, because they are consumed while trigger() or the mouse
 * event is still running. TearDown fails on an answer left over, so a script also proves that its
 * questions were asked. A frame command arms the range, a release on the canvas drops the frame
 * and asks for confirmation, and Yes leads on to the pattern question. mnuMama goes to that
 * question at once; No at either brings the mosaic back.
 */
#include "pattern/pattern_files.h"
#include "shell/range_window_fixture.h"
#include "ui/qt_colour.h"

#include <QDir>

using namespace kelvara;
using namespace kelvara::test::range_texts;

namespace range_commands_test {
namespace {

using test::RangeWindowTest;

TEST_F(RangeWindowTest, EveryRangeItemRefusesAScreenWithContours)
{
    OpenCentreAndRight();
    dialogs.ExpectMessage(QStringLiteral("範囲指定前に等高線を付けた画像は"), MsgAnswer::Ok);
    conter->mnuToko->trigger();
    // A disabled QAction ignores trigger(), so these items have to stay enabled and answer with
    // the refusal. If one were greyed out, its scripted message would be left over and TearDown
    // would fail.
    for (QAction *item : {conter->mnuMama, conter->mnuHan1, conter->mnuHan0, conter->mnuYokozuii, conter->mnuTatezuii}) {
        dialogs.ExpectMessage(kRefused);
        item->trigger();
        EXPECT_FALSE(main.RangeArmed) << item->objectName().toStdString();
        EXPECT_FALSE(main.RangeChosen) << item->objectName().toStdString();
    }
}

TEST_F(RangeWindowTest, OneSheetRefusesSheetFramesAndTakesTheLastSheetAsItIs)
{
    OpenCentre();
    dialogs.ExpectMessage(QStringLiteral("「最後の１枚をそのまま」で指定して下さい。"));
    conter->mnuHan1->trigger();
    dialogs.ExpectMessage(QStringLiteral("このままでは上下が収まり切れませぬ。"));
    conter->mnuHan0->trigger();
    EXPECT_FALSE(main.RangeArmed);

    // No frame, straight to the question; the side panel already tells the pattern's figures.
    dialogs.ExpectMessage(kMakePattern, MsgAnswer::No);
    // The panel is filled before the question is answered, which is why its texts can still be
    // read after the No. The thickness is 50000 mm / 51114 = 0.978 mm, cut to 0.97 and not rounded
    // to 0.98.
    conter->mnuMama->trigger();
    EXPECT_EQ(conter->Label8->text(), QStringLiteral("約　1/45000"));
    // A card is 50 m thick at the sheet's true scale, 1/51,114 at 35°22′30″ N (1.11 mm at 1/45000).
    EXPECT_EQ(conter->Label5->text(), QStringLiteral("約　0.97mm"));
    // The cards are the levels 100, 150, 200, 250 and 300 m. The ground at 120 m reaches only the
    // first of them.
    EXPECT_EQ(conter->Label1->text(), QStringLiteral("5枚")) << "sea is no card: 100 to 300 m";
    EXPECT_EQ(conter->Label3->text(), QStringLiteral("0m"));
    // No puts the mosaic back with every pattern state dropped.
    EXPECT_FALSE(main.PatternFixed);
    EXPECT_FALSE(main.RangeChosen);
    EXPECT_TRUE(ShowsTheMosaic());
    EXPECT_FALSE(conter->Label8->isVisible());
    EXPECT_TRUE(conter->MenuEnabled("mnuHanbai"));
    EXPECT_TRUE(conter->Label14[0]->isEnabled());
}

TEST_F(RangeWindowTest, AFrameOverEmptyCanvasWarnsAndNoKeepsTheMosaic)
{
    OpenCentreAndRight();
    dialogs.ExpectMessage(kHelp, MsgAnswer::Yes);
    conter->mnuHan1->trigger();
    ASSERT_TRUE(main.RangeArmed);
    // Released beside the canvas: nothing dropped, still armed.
    CanvasMouse(QEvent::MouseButtonPress, 300, 240);
    // The canvas is 600 pixels wide, so x = 650 lies outside it. No message is scripted here, as a
    // release out there must not lead to the confirmation.
    CanvasMouse(QEvent::MouseButtonRelease, 650, 240);
    EXPECT_TRUE(main.RangeArmed);
    EXPECT_FALSE(conter->DragOutline->isVisible());

    // Its top reaches into the empty row above the sheets.
    dialogs.ExpectMessage(QStringLiteral("画像以外の範囲を含みました。")).ExpectMessage(kConfirm, MsgAnswer::No);
    DragAndDrop(300, 200);
    EXPECT_FALSE(main.RangeArmed);
    EXPECT_FALSE(main.RangeChosen);
    EXPECT_FALSE(conter->Picture2->isVisible());
    EXPECT_TRUE(ShowsTheMosaic());
    EXPECT_TRUE(conter->Label14[0]->isEnabled());

    // The instruction comes while wanted; No keeps it away for good.
    dialogs.ExpectMessage(kHelp, MsgAnswer::No);
    conter->mnuHan1->trigger();
    // No message is scripted for this second command: the No just given also silences the
    // instruction for the other frame shape. Choosing it while the first is armed replaces the
    // mode.
    conter->mnuHan0->trigger();
    EXPECT_EQ(main.RangeMode, 0);
    // A portrait frame is taller than one row of sheets.
    dialogs.ExpectMessage(QStringLiteral("画像以外の範囲を含みました。"))
        .ExpectMessage(kConfirm, MsgAnswer::Yes)
        .ExpectMessage(kMakePattern, MsgAnswer::No);
    DragAndDrop(400, 240);
    EXPECT_TRUE(ShowsTheMosaic());
}

TEST_F(RangeWindowTest, TypedSizes)
{
    OpenCentreAndRight();
    // Zero, a negative number, text and a width one pixel beyond the 600 of the canvas are all
    // refused with the same message, and none leaves the range armed.
    for (const char *typed : {"0", "-3", "abc", "601"}) {
        dialogs.ExpectInput(QStringLiteral("横ピクセルを入力して下さい。"), QString::fromLatin1(typed))
            .ExpectMessage(QStringLiteral("ピクセル数で入力して下さい"));
        conter->mnuYokozuii->trigger();
        EXPECT_FALSE(main.RangeArmed) << typed;
        EXPECT_TRUE(conter->Label14[0]->isEnabled()) << typed;
    }
    // A null string stands for a cancelled input box. It ends the command without the complaint
    // that wrong input gets.
    dialogs.ExpectInput(QStringLiteral("縦ピクセルを入力して下さい。"), QString());
    conter->mnuTatezuii->trigger();
    EXPECT_FALSE(main.RangeArmed);

    dialogs.ExpectInput(QStringLiteral("横ピクセルを入力して下さい。"), QStringLiteral("250")).ExpectMessage(kHelp, MsgAnswer::No);
    conter->mnuYokozuii->trigger();
    ASSERT_TRUE(main.RangeArmed);
    CanvasMouse(QEvent::MouseButtonPress, 300, 240);
    // The height follows from the typed width in the canvas's 600:480 proportion: 250 x 480 / 600
    // = 200. The outline is one pixel larger on each side, hence 252 x 202.
    EXPECT_EQ(conter->DragOutline->size(), QSize(252, 202));
    // Released left of the canvas, so the frame is not dropped and no confirmation is scripted.
    CanvasMouse(QEvent::MouseButtonRelease, -20, 240);
}

TEST_F(RangeWindowTest, NamesColourPickAndBackToTheMosaic)
{
    OpenCentre();
    // A name no file could carry is asked again.
    dialogs.ExpectMessage(kMakePattern, MsgAnswer::Yes)
        .ExpectInput(kName, QStringLiteral("a\"b"))
        .ExpectMessage(QStringLiteral("型紙名に次の文字は使えません"))
        .ExpectInput(kName, QString());
    conter->mnuMama->trigger();
    // Cancelling the name box doesn't cancel the pattern; it is fixed under the default name.
    EXPECT_EQ(main.Pattern.name, QStringLiteral("無題"));
    const QImage pattern = Canvas().snapshot();
    EXPECT_EQ(Canvas().pixel(319, 0), kSea) << "the western sea lies at the top after the turn";

    dialogs.ExpectMessage(QStringLiteral("残したい色をクリックよ。"));
    conter->mnuKataprn->trigger();
    // The sunken border reads as no colour: a beep, and the pick stays.
    Mouse(conter->Picture1, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton, Qt::LeftButton);
    // The press before this goes through Mouse with raw widget coordinates, since CanvasMouse adds
    // the border width and would turn (0, 0) into a canvas pixel.
    EXPECT_TRUE(main.ColourPickArmed);
    dialogs.ExpectMessage(QStringLiteral("相分かりましたか？"));
    CanvasMouse(QEvent::MouseButtonPress, 10, 390);
    EXPECT_FALSE(main.ColourPickArmed);
    EXPECT_EQ(Canvas().snapshot(), pattern);

    conter->mnuKatagamikai->trigger();
    EXPECT_TRUE(ShowsTheMosaic());
    EXPECT_FALSE(main.PatternFixed);
    EXPECT_FALSE(conter->mnuKatagamikai->isEnabled());
    EXPECT_TRUE(conter->MenuEnabled("mnuHanbai"));
}

TEST_F(RangeWindowTest, AFailedLoadLeavesTheWindowAsItWas)
{
    OpenCentreAndRight();
    const QImage before = Canvas().snapshot();
    // The fixture writes neither lost.kpm nor lost.dat, and the message names the .dat.
    dialogs.ExpectOpenFile(dir.filePath(QStringLiteral("lost.kpm"))).ExpectMessage(QStringLiteral("lost.dat"));
    conter->mnuLoad_kpm->trigger();
    EXPECT_EQ(Canvas().snapshot(), before);
    EXPECT_FALSE(main.PatternFixed);
    EXPECT_FALSE(conter->mnuPrint1->isEnabled());
    EXPECT_TRUE(conter->MenuEnabled("mnuHanbai"));

    // Saving without the map folder says so and writes nothing.
    FixLastSheet(QStringLiteral("x"));
    // The pattern is fixed first, so that the save has something to write. x.kpm itself would go
    // into the program folder, which still exists; the absent map folder alone stops it.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("map"))).removeRecursively());
    dialogs.ExpectSaveFile(dir.filePath(QStringLiteral("x.kpm"))).ExpectMessage(QStringLiteral("map"));
    conter->mnuSaveThis->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.kpm"))));
}

} // namespace
} // namespace range_commands_test
