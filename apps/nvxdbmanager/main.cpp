// NVXDbManager: the program starts with its main window and ends when that window unloads.
#include <QApplication>

#include "dbmanager/frm_main.h"
#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gui::LoadFaces();
    gui::InstallWindowRules();
    MainWindow().Form_Load();
    return QApplication::exec();
}
