/*
 * Builds on the search window's fixture with two mesh files of known heights and an interval that
 * makes card counts easy to work out by hand. SetUp writes the files and searches for the centre
 * sheet; a test then calls OpenCentre or OpenCentreAndRight before it uses the canvas. The mouse
 * helpers speak in canvas pixels, and ShowsTheMosaic tells whether the main window is back in its
 * plain state.
 */
#pragma once
// The main window beside the search window on two small sheets: the centre one with sea in its left
// quarter, 120 m above and 300 m below; the one to its right all 300 m. Interval 50 m.

#include "shell/search_window_fixture.h"
#include "support/mesh_fixture.h"

#include <QDir>

namespace kelvara::test {

namespace range_texts {
inline constexpr Colour kSea = Rgb(51, 51, 255);
inline const QString kRefused = QStringLiteral("等高線付き画面は範囲指定に使えません。");
inline const QString kHelp = QStringLiteral("ドラッグ＆ドロップで範囲を決めて下さい");
inline const QString kConfirm = QStringLiteral("これでよろしか？");
inline const QString kMakePattern = QStringLiteral("この範囲を型紙にしますか？");
inline const QString kName = QStringLiteral("型紙名をど～ぞ");
} // namespace range_texts

class RangeWindowTest : public SearchWindowTest {
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mem")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("map")));
        // Heights are in tenths of a metre, so 1200 is 120 m; -9999 marks sea.
        Write("533805", [](int r, int c) { return c <= 50 ? -9999 : (r <= 100 ? 1200 : 3000); });
        Write("533806", [](int, int) { return 3000; });
        conter->cmdRinsetu->click();
        Search(QStringLiteral("富士山"));
        rinsetu->Combo1->setCurrentIndex(2); // 50 m
    }
    void Write(const char *code, const std::function<int(int, int)> &tenths)
    {
        ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("mem/%1.mem").arg(QLatin1String(code))), MeshText(tenths)));
    }
    void OpenCentre()
    {
        rinsetu->DropOn(rinsetu->Label10, 0);
        ASSERT_EQ(main.SheetsDrawn, 1);
    }
    void OpenCentreAndRight()
    {
        RightClick(5);
        RightClick(0);
        // The handler is called directly, after both cells have been chosen by right click.
        rinsetu->Label10_DblClick();
        ASSERT_EQ(main.SheetsDrawn, 2);
    }
    // Takes canvas pixels and adds the border: with 2 pixels a side, (300, 240) becomes (302, 242)
    // in the widget. Points outside the canvas are allowed. As in real Qt events, a move names no
    // button but holds the left one, and a release holds none.
    void CanvasMouse(QEvent::Type type, int x, int y)
    {
        const int b = conter->Picture1->borderWidth();
        const bool press = type == QEvent::MouseButtonPress;
        Mouse(conter->Picture1, type, QPoint(x + b, y + b), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
              press || type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton);
    }
    void DragAndDrop(int x, int y)
    {
        CanvasMouse(QEvent::MouseButtonPress, x, y);
        CanvasMouse(QEvent::MouseMove, x, y);
        CanvasMouse(QEvent::MouseButtonRelease, x, y);
    }
    // The last sheet as it is, fixed under the name given.
    void FixLastSheet(const QString &name)
    {
        dialogs.ExpectMessage(range_texts::kMakePattern, MsgAnswer::Yes).ExpectInput(range_texts::kName, name);
        conter->mnuMama->trigger();
        ASSERT_TRUE(main.PatternFixed);
    }
    const Surface &Canvas() const { return conter->Picture1->surface(); }
    // Needs both the picture's home position and its pixels to match. Picture5 keeps the mosaic,
    // and its top left 600 x 480 pixels are what the canvas shows inside the 604 x 484 widget.
    bool ShowsTheMosaic() const
    {
        return conter->Picture1->geometry() == QRect(8, 8, 604, 484) &&
               Canvas().image() == conter->Picture5->surface().image().copy(0, 0, 600, 480);
    }
};

} // namespace kelvara::test
