#pragma once
// The search window loaded on a temporary program folder (the sample catalogue and a settings
// file), beside the main window, with scripted dialogs and a recording platform.

#include "shell/frm_rinsetu.h"
#include "catalogue/sheet_catalog.h"
#include "catalogue/catalogue_files.h"
#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "support/fake_platform.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace kelvara::test {

class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files::PutFileBytes(CatalogPath(), files::FileBytes(files::SamplePath(kCatalogFileName))));
        ASSERT_TRUE(files::PutFileBytes(SettingsPath(), SettingsLine()));
        main.AppFolder = dir.path() + QStringLiteral("/");
        main.EndProgram = [this] { ++ended; };
        conter = std::make_unique<frmConter>(main);
        conter->Load();
        rinsetu = std::make_unique<frmRinsetu>(main);
        ASSERT_TRUE(rinsetu->Load());
        rinsetu->show();
    }
    void TearDown() override { EXPECT_TRUE(dialogs.AllAnswered()) << "a scripted answer was never asked for"; }

    QString CatalogPath() const { return dir.filePath(kCatalogFileName); }
    QString SettingsPath() const { return dir.filePath(QStringLiteral("kash.csv")); }
    QByteArray SettingsLine() const
    {
        return QStringLiteral("\"/opt/kash/kash.exe\",\"%1/mem\",0,\"Q\"\r\n").arg(dir.path()).toUtf8();
    }

    void Search(const QString &name)
    {
        rinsetu->Text1->setText(name);
        QTest::mouseClick(rinsetu->Command1, Qt::LeftButton);
    }

    static void Mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Where target's centre lies in the coordinates of the pressed cell (the cell keeps the mouse while dragging).
    QPoint Over(int cell, QWidget *target) const
    {
        QWidget *client = rinsetu->centralWidget();
        return rinsetu->Label3[cell]->mapFrom(client, target->geometry().center());
    }
    void RightClick(int cell) { QTest::mouseClick(rinsetu->Label3[cell], Qt::RightButton); }
    void DoubleClick(QWidget *widget) { QTest::mouseDClick(widget, Qt::LeftButton); }

    // Presses on the cell, moves over each widget in turn (nullptr: back over the cell) and releases over the last.
    void Drag(int cell, std::initializer_list<QWidget *> path)
    {
        ControlLabel *source = rinsetu->Label3[cell];
        const QPoint start = source->rect().center();
        Mouse(source, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QPoint at = start;
        for (QWidget *target : path) {
            at = target == nullptr ? start + QPoint(12, 0) : Over(cell, target);
            Mouse(source, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        Mouse(source, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakePlatform platform;
    MapMain main{dialogs, platform};
    std::unique_ptr<frmConter> conter;
    std::unique_ptr<frmRinsetu> rinsetu;
    int ended = 0;
};

} // namespace kelvara::test
