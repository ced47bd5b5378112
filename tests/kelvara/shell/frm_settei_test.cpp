/*
 * Drives the settings window through its own buttons and compares the controls, main.Settings in
 * memory and the bytes of the settings file. Open() reaches the window through a menu of the
 * search window, which is hidden until the settings window is left. Command1 turns the view into
 * text boxes, Command3 and Command5 fill them from dialogs, and Command2 writes the file and
 * unloads the window; Command4 leaves without writing and keeps it loaded. Dialog answers have to
 * be scripted before the click that asks for them, since the click runs the whole exchange before
 * it returns.
 */
#include "catalogue/folder_settings.h"
#include "shell/frm_settei.h"
#include "search_window_fixture.h"

#include <QDir>

using namespace kelvara;
using namespace kelvara::test;

namespace frm_settei_test {
namespace {

class SettingsWindowTest : public SearchWindowTest {
protected:
    frmSettei *Open()
    {
        // The menu command loads the window, so Settei() is asked only afterwards; it returns null
        // again once Command2 has unloaded the window.
        rinsetu->mnuFolder->trigger();
        frmSettei *settei = rinsetu->Settei();
        EXPECT_NE(settei, nullptr);
        return settei;
    }
    QByteArray Written() const { return files::FileBytes(SettingsPath()); }
};

TEST_F(SettingsWindowTest, ViewingThenChangingWithBothBrowseButtons)
{
    frmSettei *settei = Open();
    EXPECT_FALSE(rinsetu->isVisible());
    EXPECT_TRUE(settei->isVisible());
    EXPECT_EQ(settei->windowTitle(), QStringLiteral("ｶｼﾐｰﾙﾌｫﾙﾀﾞｰ設定"));
    EXPECT_EQ(settei->Label3->text(), QStringLiteral("/opt/kash/kash.exe"));
    EXPECT_EQ(settei->Label5->text(), dir.path() + QStringLiteral("/mem"));
    EXPECT_TRUE(settei->Command1->isEnabled());
    EXPECT_TRUE(settei->Command4->isVisible());
    EXPECT_FALSE(settei->Command2->isVisible());
    EXPECT_FALSE(settei->Text1->isVisible());

    settei->Command1->click();
    EXPECT_TRUE(settei->Text1->isVisible());
    EXPECT_EQ(settei->Text2->text(), dir.path() + QStringLiteral("/mem"));
    EXPECT_FALSE(settei->Command1->isEnabled());
    EXPECT_TRUE(settei->Command3->isVisible());
    EXPECT_FALSE(settei->Command4->isVisible());

    dialogs.ExpectOpenFile(QStringLiteral("/usr/local/bin/viewer"));
    settei->Command3->click();
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Ｋａｓｈ．ｅｘｅ は何処かしら？"));
    // The browse button changes main.Settings at once; only the file waits for the unload.
    EXPECT_EQ(main.Settings.ViewerPath, QStringLiteral("/usr/local/bin/viewer"));
    EXPECT_EQ(settei->Text1->text(), QStringLiteral("/usr/local/bin/viewer"));

    // Yes to the disc, but no drive: the file dialog follows and the disc is off again.
    dialogs.ExpectMessage(QStringLiteral("地理院の CD-ROM から直接読み込みますか？"), MsgAnswer::Yes)
        .ExpectInput(QStringLiteral("ドライブ名"), QString())
        .ExpectOpenFile(QStringLiteral("/srv/maps/fuji/533805.mem"));
    settei->Command5->click();
    EXPECT_EQ(main.Settings.ReadFromCdRom, 0);
    // The dialog returns a sheet, but the setting is the folder around it:
    // /srv/maps/fuji/533805.mem gives /srv/maps/fuji.
    EXPECT_EQ(main.Settings.MapFolder, QStringLiteral("/srv/maps/fuji"));
    EXPECT_EQ(settei->Text2->text(), QStringLiteral("/srv/maps/fuji"));
    EXPECT_EQ(Written(), SettingsLine()) << "nothing reaches the file before the window unloads";

    // Settei() is null after this click, so the checks that follow go through rinsetu and the
    // file, not through the settei pointer.
    settei->Command2->click();
    EXPECT_EQ(Written(), QByteArray("\"/usr/local/bin/viewer\",\"/srv/maps/fuji\",0,\"Q\"\r\n"));
    EXPECT_EQ(rinsetu->Settei(), nullptr);
    EXPECT_TRUE(rinsetu->isVisible());
}

TEST_F(SettingsWindowTest, TheDiscAndTheCancelledFolder)
{
    QTemporaryDir disc;
    ASSERT_TRUE(QDir(disc.path()).mkpath(QStringLiteral("Data")));
    frmSettei *settei = Open();
    settei->Command1->click();
    dialogs.ExpectMessage(QStringLiteral("CD-ROM"), MsgAnswer::Yes).ExpectInput(QStringLiteral("ドライブ名"), disc.path());
    settei->Command5->click();
    EXPECT_EQ(main.Settings.ReadFromCdRom, 1);
    EXPECT_EQ(main.Settings.CdDrive, disc.path());
    EXPECT_EQ(main.Settings.MapFolder, disc.filePath(QStringLiteral("Data")));
    EXPECT_EQ(settei->Text2->text(), main.Settings.MapFolder);

    // No, then Cancel: the folder stays, the disc is off.
    dialogs.ExpectMessage(QStringLiteral("CD-ROM"), MsgAnswer::No).ExpectOpenFile(QString());
    settei->Command5->click();
    EXPECT_EQ(main.Settings.ReadFromCdRom, 0);
    // Cancel keeps the folder of the earlier answer, even though it lies on the disc that has just
    // been switched off.
    EXPECT_EQ(main.Settings.MapFolder, disc.filePath(QStringLiteral("Data")));
}

TEST_F(SettingsWindowTest, TypedPathsAreTakenOver)
{
    frmSettei *settei = Open();
    settei->Command1->click();
    // setText goes past Command3, so the new path exists only in the box until Command2 takes it
    // over.
    settei->Text1->setText(QStringLiteral("/opt/other/viewer"));
    settei->Command2->click();
    EXPECT_EQ(main.Settings.ViewerPath, QStringLiteral("/opt/other/viewer"));
    EXPECT_EQ(main.Settings.MapFolder, dir.path() + QStringLiteral("/mem")) << "an untouched box changes nothing";
    EXPECT_EQ(Written(), QStringLiteral("\"/opt/other/viewer\",\"%1/mem\",0,\"Q\"\r\n").arg(dir.path()).toUtf8());
}

TEST_F(SettingsWindowTest, LeaveUnchangedWritesOnlyWhenTheProgramEnds)
{
    // The layout differs from SettingsLine() while the values do not, so the bytes alone show
    // whether the file has been rewritten.
    const QByteArray fourLines = QStringLiteral("\"/opt/kash/kash.exe\"\r\n\"%1/mem\"\r\n0\r\n\"Q\"\r\n").arg(dir.path()).toUtf8();
    ASSERT_TRUE(files::PutFileBytes(SettingsPath(), fourLines));
    frmSettei *settei = Open();
    settei->Command4->click();
    EXPECT_FALSE(settei->isVisible());
    EXPECT_TRUE(rinsetu->isVisible());
    EXPECT_EQ(rinsetu->Settei(), settei) << "it stays loaded";
    EXPECT_EQ(Written(), fourLines);

    rinsetu->mnuOwari->trigger();
    EXPECT_EQ(Written(), SettingsLine()) << "the same values, now on one line";
    EXPECT_EQ(ended, 1);
}

} // namespace
} // namespace frm_settei_test
