// From the agency's GML file to a sheet on the canvas: imported into an empty map folder through
// the search window's menu, found by the search, opened with the tints of any other sheet.

#include "catalogue/sheet_catalog.h"
#include "common/text_file.h"
#include "shell/dem_import_commands.h"
#include "shell/search_window_fixture.h"
#include "ui/qt_colour.h"

#include <QDir>
#include <QFile>
#include <set>

using namespace kelvara;

namespace dem_import_scenario_test {
namespace {

QString DemFixture(const QString &name) { return QStringLiteral(KELVARA_FIXTURES "/gsi-dem/") + name; }

class DemImportScenario : public test::SearchWindowTest {
protected:
    void TearDown() override
    {
        SetDemFilePicker({});
        SearchWindowTest::TearDown();
    }
    void PickOnImport(const QStringList &files)
    {
        SetDemFilePicker([files](QWidget *, const QString &) { return files; });
    }
    QString MemFolder() const { return dir.filePath(QStringLiteral("mem")); }
};

TEST_F(DemImportScenario, ImportIntoAnEmptyMapFolderSearchAndOpen)
{
    EXPECT_EQ(rinsetu->mnuDemImport->text(), QStringLiteral("基盤地図DEMの取り込み…"));
    ASSERT_FALSE(QDir(MemFolder()).exists());
    const int row = main.Catalog.FindCode(QStringLiteral("523874"));
    ASSERT_GE(row, 0);
    main.Catalog.owned[row] = kNotOwnedFlag;

    // Cancel in the file dialog: nothing asked, nothing made.
    PickOnImport({});
    rinsetu->mnuDemImport->trigger();
    EXPECT_FALSE(QDir(MemFolder()).exists());

    PickOnImport({DemFixture(QStringLiteral("FG-GML-5238-74-00-DEM5A-20161001.xml"))});
    dialogs.ExpectMessage(QStringLiteral("523874  標高のあるセル 400 / 40000（元の点 33448、ファイル 1）"));
    rinsetu->mnuDemImport->trigger();
    EXPECT_TRUE(QFile::exists(MemFolder() + QStringLiteral("/523874.mem")));
    EXPECT_EQ(main.Catalog.owned[row], kOwnedFlag);
    const TextFileRead saved = ReadSjisFile(CatalogPath());
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved.text.contains(QStringLiteral("\"523874\",\"523874\",\"いる\"")));

    // The search finds it owned; 50 m, the centre opened alone.
    conter->cmdRinsetu->click();
    Search(QStringLiteral("523874"));
    const CellColours owned = PlainCellColours(kOwnedFlag);
    EXPECT_EQ(rinsetu->Label3[0]->backColour(), ToQColor(owned.background));
    rinsetu->Combo1->setCurrentIndex(2);
    RightClick(0);
    rinsetu->Label10_DblClick();
    EXPECT_EQ(main.SheetsDrawn, 1);

    // The tile's values, the no-data rest as sea, and every colour on the canvas from the tint table.
    EXPECT_EQ(main.ElevationGrid.at(181, 1), 155);
    EXPECT_EQ(main.ElevationGrid.at(200, 1), 361);
    EXPECT_LT(main.ElevationGrid.at(1, 1), 0);
    ASSERT_GE(main.Tints.count(), 3);
    std::set<QRgb> table;
    EXPECT_LT(main.Tints.elevation(1), 0) << "the cells without data, as sea";
    for (int k = 2; k <= main.Tints.count(); ++k) {
        EXPECT_GE(main.Tints.elevation(k), 100);
        EXPECT_LE(main.Tints.elevation(k), 600);
        table.insert(ToQColor(main.Tints.colour(k)).rgb());
    }
    table.insert(ToQColor(main.Tints.colour(1)).rgb());
    const QImage canvas = conter->Picture1->surface().snapshot();
    std::set<QRgb> land;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb c = canvas.pixel(x, y) | 0xff000000u;
            if (c != qRgb(255, 255, 255) && c != qRgb(51, 51, 255)) land.insert(c);
        }
    EXPECT_GE(land.size(), 2u);
    for (const QRgb c : land) EXPECT_TRUE(table.count(c)) << std::hex << c;
}

TEST_F(DemImportScenario, AReportNamesWhatCouldNotBeReadAndKeepsTheRest)
{
    const QString bad = dir.filePath(QStringLiteral("bad.xml"));
    ASSERT_TRUE(files::PutFileBytes(bad, "not xml"));
    PickOnImport({bad, DemFixture(QStringLiteral("FG-GML-3926-76-DEM10B.zip"))});
    // 392676 is not in the sample catalogue: written, but said to be unsearchable.
    dialogs.ExpectMessage(QStringLiteral("読めなかったもの:\n  ") + bad);
    rinsetu->mnuDemImport->trigger();
    EXPECT_TRUE(dialogs.asked().back().text.contains(QStringLiteral("目録にない図葉（名前では検索できません）: 392676")));
    EXPECT_TRUE(QFile::exists(MemFolder() + QStringLiteral("/392676.mem")));

    // Again: the existing sheet is kept when the question is answered No.
    const QByteArray before = files::FileBytes(MemFolder() + QStringLiteral("/392676.mem"));
    PickOnImport({DemFixture(QStringLiteral("FG-GML-3926-76-DEM10B.zip"))});
    dialogs.ExpectMessage(QStringLiteral("置き換えますか"), MsgAnswer::No);
    dialogs.ExpectMessage(QStringLiteral("既にあるので書き出さなかった図葉: 392676"));
    rinsetu->mnuDemImport->trigger();
    EXPECT_EQ(files::FileBytes(MemFolder() + QStringLiteral("/392676.mem")), before);
}

} // namespace
} // namespace dem_import_scenario_test
