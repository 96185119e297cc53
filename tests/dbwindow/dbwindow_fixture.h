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

// "Let pending events run" runs a test's script instead: what the user does while a run waits.
class ScriptedSystem : public gui::FakeSystem {
  public:
    std::function<void()> onDoEvents;
    void DoEvents() override {
        FakeSystem::DoEvents();
        if (onDoEvents) onDoEvents();
    }
};

class DbWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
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

    // Below the scratch folder; relative uses '/'.
    std::string Path(const std::string& relative) const { return dir_.path().toStdString() + "/" + relative; }
    void Put(const std::string& relative, const std::string& bytes) const {
        const QString p = QString::fromStdString(Path(relative));
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << relative;
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    void MakeFolder(const std::string& relative) const {
        QDir().mkpath(QString::fromStdString(Path(relative)));
    }
    bool Exists(const std::string& relative) const {
        return QFileInfo::exists(QString::fromStdString(Path(relative)));
    }
    std::string Get(const std::string& relative) const {
        QFile f(QString::fromStdString(Path(relative)));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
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
    QTemporaryDir dir_;
    gui::ServiceOverride<gui::MessageBoxService> msgOverride_{&gui::SetMessageBoxes, &msg};
    gui::ServiceOverride<gui::DialogService> dialogsOverride_{&gui::SetDialogs, &dialogs};
    gui::ServiceOverride<gui::SystemService> sysOverride_{&gui::SetSystem, &sys};
};
