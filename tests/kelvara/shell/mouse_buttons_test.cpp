// Each handler reacts to the buttons it is for: double-clicks and clicks are the left button's.

#include "shell/search_window_fixture.h"
#include "support/mesh_fixture.h"

#include <QDir>

using namespace kelvara;

namespace mouse_buttons_test {
namespace {

class MouseButtonsTest : public test::SearchWindowTest {
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mem")));
        ASSERT_TRUE(test::WriteFile(dir.filePath(QStringLiteral("mem/533805.mem")), test::MeshText([](int, int) { return 500; })));
        conter->cmdRinsetu->click();
        Search(QStringLiteral("富士山"));
    }
};

TEST_F(MouseButtonsTest, RightDoubleClicksAndRightClicksDoNotActAsLeftOnes)
{
    // A right double-click on a neighbour does not walk there; its two presses mark and unmark it.
    QTest::mouseDClick(rinsetu->Label3[2], Qt::RightButton);
    EXPECT_EQ(main.CentreCode.trimmed(), QStringLiteral("533805"));

    // A right double-click on the open-maps button opens nothing.
    rinsetu->Combo1->setCurrentIndex(2);
    RightClick(0);
    ASSERT_EQ(main.MarkedCount(), 1);
    QTest::mouseDClick(rinsetu->Label10, Qt::RightButton);
    EXPECT_EQ(main.SheetsDrawn, 0);
    rinsetu->Label10_DblClick();
    ASSERT_EQ(main.SheetsDrawn, 1);

    // A right click on a sheet name of the main window loads nothing; a left one does.
    QTest::mouseClick(conter->Label14[0], Qt::RightButton);
    EXPECT_EQ(main.SheetsDrawn, 1);
    QTest::mouseClick(conter->Label14[0], Qt::LeftButton);
    EXPECT_EQ(main.SheetsDrawn, 2);
}

} // namespace
} // namespace mouse_buttons_test
