#pragma once
// The main window on the offscreen platform with scripted dialogs and a recording platform.

#include "shell/frm_conter.h"
#include "shell/map_main.h"
#include "support/fake_platform.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>
#include <memory>

namespace kelvara::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<frmConter>(main);
        window->Load();
        window->show();
    }
    void TearDown() override { EXPECT_TRUE(dialogs.AllAnswered()) << "a scripted answer was never asked for"; }

    ScriptedDialogs dialogs;
    FakePlatform platform;
    MapMain main{dialogs, platform};
    std::unique_ptr<frmConter> window;
};

} // namespace kelvara::test
