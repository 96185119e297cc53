// NVXDbManager: the program starts with its main window and ends when that window unloads.
#include <QApplication>

#include "dbmanager/frm_main.h"
#include "platform/gui/fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gui::LoadFaces();
    MainWindow().Form_Load();
    return QApplication::exec();
}
