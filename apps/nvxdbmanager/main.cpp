// NVXDbManager: the program starts with its main window and ends when that window unloads.
#include <QApplication>

#include "dbmanager/frm_main.h"
#include "dbmanager/import_run.h"
#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"
#include "platform/rt/program_start.h"

int main(int argc, char** argv) {
    rt::StartProgram();
    QApplication app(argc, argv);
    // Interrupted or terminated during an import, it leaves no staging files behind.
    dbm::ImportRun::StopOnSignals();
    gui::LoadFaces();
    gui::InstallWindowRules();
    MainWindow().Form_Load();
    return QApplication::exec();
}
