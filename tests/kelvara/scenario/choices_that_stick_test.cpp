// Choices a user makes stay made: the interval the thickness calculator set survives the way back
// to the search, the cut-file dialog refuses a value it cannot use where the user sees it and stays
// open until the files can be written, and its folder dialog starts where the user can find the files.

#include "catalogue/interval_text.h"
#include "pattern/card_cuts.h"
#include "shell/frm_cut_lines.h"
#include "shell/frm_thickness.h"
#include "shell/open_file_commands.h"
#include "shell/range_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <functional>

using namespace kelvara;

namespace choices_that_stick_test {
namespace {

// Once a dialog of type D is up, lets act handle it (on the event loop the dialog runs).
template <typename D>
void WhenShown(QObject *owner, std::function<void(D &)> act)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<D *>(w);
            if (!dialog || !dialog->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            act(*dialog);
            return;
        }
    });
    timer->start();
}

void Type(QAbstractSpinBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

class ChoicesThatStick : public test::RangeWindowTest {
protected:
    QString MapFile(const QString &name) const { return dir.filePath(QStringLiteral("map/") + name); }
    // The centre sheet fixed and expanded as map/富士.kpx: the cards are on the screen.
    void ExpandedPattern()
    {
        OpenCentre();
        FixLastSheet(QStringLiteral("富士"));
        dialogs.ExpectSaveFile(MapFile(QStringLiteral("富士.kpx"))).ExpectMessage(QStringLiteral("時間が掛かります。"), MsgAnswer::No);
        conter->mnuPrint1->trigger();
        ASSERT_FALSE(conter->Picture7->isHidden());
    }
    // The cut-file dialog accepted as it comes up, and the folder where the folder dialog started.
    QString StartFolderOfExport(const QString &chosen)
    {
        WhenShown<frmCutLines>(conter.get(), [](frmCutLines &d) { d.cmdOk->click(); });
        dialogs.ExpectFolder(chosen);
        if (!chosen.isEmpty()) dialogs.ExpectMessage(QStringLiteral("枚のカードの切り抜き線"));
        CutLines();
        return FolderAsked();
    }
    // 切り抜き線の書き出し… as the menu offers it when it opens.
    void CutLines()
    {
        emit conter->mnuFile->aboutToShow();
        ASSERT_TRUE(conter->mnuCutLines->isEnabled());
        conter->mnuCutLines->trigger();
    }
    QString FolderAsked() const
    {
        for (auto it = dialogs.asked().rbegin(); it != dialogs.asked().rend(); ++it)
            if (it->kind == test::ScriptedDialogs::Kind::ChooseFolder) return it->folder;
        return {};
    }
};

TEST_F(ChoicesThatStick, TheIntervalFromTheThicknessCalculatorOutlivesTheWayBackToTheSearch)
{
    ExpandedPattern();
    int shown = 0;
    WhenShown<frmThickness>(conter.get(), [&shown](frmThickness &d) {
        d.spnThickness->setValue(3);
        d.spnExaggeration->setValue(1);
        shown = d.interval();
        d.cmdOk->click();
    });
    dialogs.ExpectMessage(QStringLiteral("にしました"));
    conter->cmdThickness->click();
    ASSERT_GT(shown, 0);
    const QString label = rinsetu->Label12->text();

    conter->mnuBack->trigger();
    ASSERT_TRUE(rinsetu->isVisible());
    EXPECT_EQ(rinsetu->Combo1->currentIndex(), kTypedIntervalEntry);
    EXPECT_EQ(rinsetu->Label12->text(), label);
    EXPECT_TRUE(rinsetu->Label10->isEnabled());
    OpenCentre();
    EXPECT_EQ(main.ContourInterval, shown) << "the next sheet is drawn at the interval that was set";
}

TEST_F(ChoicesThatStick, AValueOutOfRangeIsRefusedInTheDialogNotCutShort)
{
    ExpandedPattern();
    bool checked = false;
    WhenShown<frmCutLines>(conter.get(), [&checked](frmCutLines &d) {
        d.grpBoards->setChecked(true);
        d.cboBoard->setCurrentIndex(static_cast<int>(std::size(kBoardPresets))); // 任意
        ASSERT_TRUE(d.cmdOk->isEnabled());

        Type(d.spnMargin, QStringLiteral("150"));
        EXPECT_DOUBLE_EQ(d.spnMargin->value(), 150) << "the typing is kept as typed";
        EXPECT_FALSE(d.cmdOk->isEnabled());
        EXPECT_TRUE(d.lblProblem->isVisible());
        EXPECT_TRUE(d.lblProblem->text().contains(QStringLiteral("板の縁の余白は 0〜100 mm の範囲で入れてください")))
            << d.lblProblem->text().toStdString();
        EXPECT_EQ(d.spnMargin->palette().color(QPalette::Text), QColor(200, 0, 0));
        Type(d.spnMargin, QStringLiteral("15"));
        EXPECT_TRUE(d.cmdOk->isEnabled());
        EXPECT_FALSE(d.lblProblem->isVisible());

        Type(d.spnHoles, QStringLiteral("25"));
        EXPECT_EQ(d.spnHoles->value(), 25);
        EXPECT_TRUE(d.lblProblem->text().contains(QStringLiteral("位置合わせ穴の数は 0〜20個"))) << d.lblProblem->text().toStdString();
        EXPECT_FALSE(d.cmdOk->isEnabled());
        Type(d.spnHoles, QStringLiteral("2"));
        EXPECT_TRUE(d.cmdOk->isEnabled());

        // A board the largest piece does not fit: said in the dialog, which will not write.
        Type(d.spnBoardWidth, QStringLiteral("40"));
        EXPECT_TRUE(d.lblProblem->text().contains(QStringLiteral("収まる最小の板"))) << d.lblProblem->text().toStdString();
        EXPECT_FALSE(d.cmdOk->isEnabled());
        EXPECT_FALSE(d.lblBoardPreview->isVisible()) << "no empty bar where the board would be";
        QTest::keyClick(&d, Qt::Key_Return);
        d.accept();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        Type(d.spnBoardWidth, QStringLiteral("600"));
        EXPECT_TRUE(d.cmdOk->isEnabled());
        EXPECT_TRUE(d.lblBoardPreview->isVisible());
        checked = true;
        d.cmdCancel->click();
    });
    CutLines();
    EXPECT_TRUE(checked);
}

// A window manager keeps a dialog within the screen; one whose boxes need more height than that gets
// every box squashed.
TEST_F(ChoicesThatStick, TheCutFileDialogFitsTheScreenWithItsBoxesWhole)
{
    ExpandedPattern();
    bool checked = false;
    WhenShown<frmCutLines>(conter.get(), [&checked](frmCutLines &d) {
        const int room = d.screen()->availableGeometry().height();
        for (bool boards : {false, true}) {
            d.grpBoards->setChecked(boards);
            QApplication::processEvents();
            EXPECT_LE(d.minimumSizeHint().height(), room) << "boards " << boards;
            EXPECT_LE(d.frameGeometry().height(), room) << "boards " << boards;
            EXPECT_TRUE(d.screen()->availableGeometry().contains(d.cmdOk->mapToGlobal(d.cmdOk->rect().bottomRight())))
                << "the buttons stay on the screen, boards " << boards;
            for (QWidget *box : std::initializer_list<QWidget *>{d.spnMinFeature, d.spnHoles, d.cboBoard, d.spnBoardWidth,
                                                                 d.spnMargin, d.spnGap})
                EXPECT_GE(box->height(), box->sizeHint().height()) << box->objectName().toStdString() << " boards " << boards;
        }
        checked = true;
        d.cmdCancel->click();
    });
    CutLines();
    EXPECT_TRUE(checked);
}

TEST_F(ChoicesThatStick, TheExportFolderStartsWhereAUserFindsItAndIsRemembered)
{
    ExpandedPattern();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    EXPECT_EQ(StartFolderOfExport(QString()), documents) << "not the program's map folder";

    const QString cuts = dir.filePath(QStringLiteral("cuts"));
    ASSERT_TRUE(QDir().mkpath(cuts));
    StartFolderOfExport(cuts);
    EXPECT_TRUE(QFile::exists(cuts + QStringLiteral("/富士_1.svg")));
    EXPECT_EQ(StartFolderOfExport(QString()), cuts) << "the last folder is remembered";

    // Gone, the remembered folder gives way to the folder of a pattern opened from elsewhere.
    ASSERT_TRUE(QDir(cuts).removeRecursively());
    const QString stick = dir.filePath(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(stick));
    for (const QString &piece : QDir(dir.filePath(QStringLiteral("map"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(MapFile(piece), stick + QLatin1Char('/') + piece));
    conter->mnuBack->trigger();
    OpenOutsideFile(main, stick + QStringLiteral("/富士.kpx"));
    ASSERT_TRUE(main.PatternFixed);
    EXPECT_EQ(QFileInfo(StartFolderOfExport(QString())), QFileInfo(stick));
}

} // namespace
} // namespace choices_that_stick_test
