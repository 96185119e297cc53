// NVX: the start window runs the start-up and opens the map window or the airport finder; the
// program ends when the last window unloads.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "apps/nvx/program_hooks.h"
#include "apps/nvx/startup.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/program_start.h"

namespace {

bool g_startupDone = false;

// Test hooks for unattended runs (scripts and the run-command test): NVX_QUIT_AFTER_MS ends the
// program that many milliseconds after the start, NVX_QUIT_FILE once that file exists (so that a
// test on a busy machine ends it when it has seen what it waits for); in either case once the
// start-up is through, by the map window's own unload (settings written, exit 0). A modal message
// still open at that time means the start-up stopped on an error, and one that the unload shows
// means the end could not save a file: either way the texts of the messages open go to stderr and
// the exit code is 3.
void QuitWhenDue() {
    static bool ending = false;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Every message still open: the one the end stopped on may stand under a later one.
        bool told = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            std::fprintf(stderr, "nvx: stopped on a message: %s\n", box->text().toLocal8Bit().constData());
            told = true;
        }
        if (!told)
            std::fprintf(stderr, "nvx: stopped on a message: %s\n",
                         modal->windowTitle().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(3);
    }
    if (!g_startupDone || ending) {
        QTimer::singleShot(200, QuitWhenDue);
        return;
    }
    ending = true;
    // Looks again while the unload runs: a message it shows waits in an event loop of its own.
    QTimer::singleShot(200, QuitWhenDue);
    if (MapIfLoaded()) UnloadNvxMap();
    QCoreApplication::exit(0);
}

void ArmQuitTimers() {
    if (const char* text = std::getenv("NVX_QUIT_AFTER_MS"); text && *text) {
        char* end = nullptr;
        const long ms = std::strtol(text, &end, 10);
        if (*end == '\0' && ms >= 0) QTimer::singleShot(static_cast<int>(ms), QuitWhenDue);
    }
    if (const char* file = std::getenv("NVX_QUIT_FILE"); file && *file) {
        auto* look = new QTimer(QCoreApplication::instance());
        const QString path = QString::fromLocal8Bit(file);
        QObject::connect(look, &QTimer::timeout, [look, path] {
            if (!QFileInfo::exists(path)) return;
            look->stop();
            QuitWhenDue();
        });
        look->start(200);
    }
}

} // namespace

int main(int argc, char** argv) {
    rt::StartProgram();
    QApplication app(argc, argv);
    gui::LoadFaces();
    gui::InstallWindowRules();
    // Hidden windows stay loaded; the end comes from the unload handling, not from Qt.
    QApplication::setQuitOnLastWindowClosed(false);
    SetCommandLineArguments(argc, argv);
    ArmQuitTimers();
    InstallProgramHooks();
    Intro();
    g_startupDone = true;
    // A start-up that was refused ends inside Intro with its own status (gui::ExitStatus).
    const int status = QApplication::exec();
    return status != 0 ? status : gui::ExitStatus();
}
