// One QApplication for the whole test program, headless, with the program's faces and window
// rules: text metrics, pictures and windows need them. Linked into a test as an object library so
// the registration is kept.
// NVX_SCREEN=WIDTHxHEIGHT gives the offscreen platform one screen of that size (through the
// configuration file the platform reads at start), so that a test can open its windows on the
// screens users have; without it the platform's own screen serves.
#include <QApplication>
#include <QScreen>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        const QByteArray screen = qgetenv("NVX_SCREEN");
        if (!screen.isEmpty() && !UseScreen(screen)) ADD_FAILURE() << "NVX_SCREEN=" << screen.constData();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        if (!screen.isEmpty()) {
            const QSize shown = QGuiApplication::primaryScreen()->size();
            if (QByteArray::number(shown.width()) + "x" + QByteArray::number(shown.height()) != screen)
                ADD_FAILURE() << "NVX_SCREEN=" << screen.constData() << " but the screen is " << shown.width()
                              << "x" << shown.height();
        }
        gui::LoadFaces();
        gui::InstallWindowRules();
    }
    void TearDown() override { app_.reset(); }

  private:
    bool UseScreen(const QByteArray& size) {
        const QList<QByteArray> wh = size.split('x');
        bool okW = false, okH = false;
        const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
        const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
        if (!okW || !okH || w <= 0 || h <= 0 || !screenConfig_.open()) return false;
        screenConfig_.write(
            QStringLiteral(R"({"screens": [{"name": "NVX", "x": 0, "y": 0, "width": %1, "height": %2,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(w)
                .arg(h)
                .toUtf8());
        screenConfig_.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenConfig_.fileName().toLocal8Bit());
        return true;
    }

    int argc_ = 1;
    char name_[9] = "nvx-test";
    char* argv_[2] = {name_, nullptr};
    QTemporaryFile screenConfig_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
