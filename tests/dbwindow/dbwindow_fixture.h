// A scratch program folder and simulator folders for the database manager's window tests, with
// the message box, dialog and system services replaced by the toolkit's test doubles.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dbmanager/dbm_settings.h"
#include "dbmanager/frm_main.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/scratch_folder.h"

// "Let pending events run" runs a test's script instead: what the user does while a run waits.
class ScriptedSystem : public gui::FakeSystem {
  public:
    std::function<void()> onDoEvents;
    void DoEvents() override {
        FakeSystem::DoEvents();
        if (onDoEvents) onDoEvents();
    }
};

class DbWindowTest : public ::testing::Test, public ScratchFolder {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Valid());
        MakeFolder("program/database");
        rt::SetAppPathForTesting(Path("program"));
        dbm::Sim() = {};
    }
    void TearDown() override {
        DestroyMainWindow();
        rt::CloseAll();
        rt::SetAppPathForTesting("");
        dbm::Sim() = {};
    }

    // A simulator folder: scenery.cfg, and fsx.exe for an FSX one. Returns its path (no trailing '/').
    std::string MakeSim(const std::string& relative, bool fsx,
                        const std::string& sceneryCfg = "[General]\r\n") {
        Put(relative + "/scenery.cfg", sceneryCfg);
        if (fsx) Put(relative + "/fsx.exe", "MZ");
        return Path(relative);
    }

    // The texts the program showed.
    std::vector<std::string> Shown() const {
        std::vector<std::string> t;
        for (const auto& s : msg.shown)
            t.push_back(s.text);
        return t;
    }

    gui::FakeMessageBoxes msg;
    gui::FakeDialogs dialogs;
    ScriptedSystem sys;

  private:
    gui::ServiceOverride<gui::MessageBoxService> msgOverride_{&gui::SetMessageBoxes, &msg};
    gui::ServiceOverride<gui::DialogService> dialogsOverride_{&gui::SetDialogs, &dialogs};
    gui::ServiceOverride<gui::SystemService> sysOverride_{&gui::SetSystem, &sys};
};
