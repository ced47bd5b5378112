// The board-thickness calculator of the 型紙情報 panel: thickness and exaggeration at the pattern's
// scale (the true one where the sheets say where they lie) give the interval, which goes into the search window's interval box.

#include "catalogue/interval_text.h"
#include "shell/card_outline_commands.h"
#include "shell/frm_rinsetu.h"
#include "shell/frm_thickness.h"
#include "shell/search_window_fixture.h"

#include <QApplication>
#include <QTimer>

namespace kelvara::test::thickness_calculator_test {
namespace {

// Opens the calculator from the panel, enters 3 mm boards with heights doubled, checks the interval it
// shows and puts it into the interval box.
class ThicknessCalculatorTest : public SearchWindowTest {
protected:
    void CalculateThreeMillimetresDoubled(int expected);
};

void ThicknessCalculatorTest::CalculateThreeMillimetresDoubled(int expected)
{
    ASSERT_EQ(main.rinsetu, rinsetu.get());
    const QString interval = QStringLiteral("%1 m").arg(expected);
    bool seen = false;
    auto *timer = new QTimer(conter.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, interval] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<frmThickness *>(w);
            if (!dialog || !dialog->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            seen = true;
            dialog->spnThickness->setValue(3);
            dialog->spnExaggeration->setValue(2);
            EXPECT_EQ(dialog->lblInterval->text(), interval);
            dialog->cmdOk->click();
            return;
        }
    });
    timer->start();
    dialogs.ExpectMessage(QStringLiteral("等高間隔を %1 にしました").arg(interval));
    conter->cmdThickness->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(main.ContourInterval, expected);
    EXPECT_EQ(main.rinsetu->Combo1->currentIndex(), kTypedIntervalEntry);
    EXPECT_EQ(main.rinsetu->Label12->text(), ParseTypedInterval(QString::number(expected)).label);
}

TEST_F(ThicknessCalculatorTest, TheThicknessCalculatorFillsTheIntervalBox)
{
    CalculateThreeMillimetresDoubled(68); // 3 mm x 45000 / 1000 / 2 = 67.5
}

TEST_F(ThicknessCalculatorTest, AtTheCentreSheetsLatitudeTheCalculatorUsesTheTrueScale)
{
    // With 533805 in the centre a sheet frame is at 1/51,114: 3 mm x 51114 / 1000 / 2 = 76.7 m.
    main.CentreCode = QStringLiteral("533805");
    CalculateThreeMillimetresDoubled(77);
}

} // namespace
} // namespace kelvara::test::thickness_calculator_test
