// The plan file window SaveRoute: in open mode it reads a plan file into a new plan; in save mode
// it writes the plan file and the ticked export formats, the add-on aircraft ones below the
// simulator folder chosen in its lists. Modeless and topmost; the map window's Open and Save-as
// commands open it (through the SaveRoute hook), and every close gives the focus back to the map.
// Saving asks before it replaces another plan's file; a save that fails keeps the window open
// with one message listing what could not be written and why.
#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/file_lists.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nvx {

class SaveRoute : public QWidget {
  public:
    SaveRoute();

    QGroupBox* FramePlanPath = nullptr;
    gui::DriveListBox* drvFplan = nullptr;
    gui::DirListBox* dirFplan = nullptr;
    gui::FileListBox* flFplan = nullptr;
    QLabel* NameLabel = nullptr;
    QLineEdit* txtFplan = nullptr;
    QGroupBox* frameFSPath = nullptr;
    gui::DriveListBox* drvFS = nullptr;
    gui::DirListBox* dirFS = nullptr;
    QLabel* lblInvalidPath = nullptr;
    // 0 "NVX/FS ", 1 "Radar Contact", 2 "SquawkboxOld", 3 "SquawkboxNew", 4 "PMDG 737",
    // 5 "PMDG 747", 6 "IVAO", 7 "LevelD"
    std::array<gui::CheckBox*, 8> chckFormat{};
    QRadioButton *optIFR = nullptr, *optVFR = nullptr;
    QPushButton *RouteOKButton = nullptr, *RouteCancelButton = nullptr, *cmdClose = nullptr, *cmdDirChange = nullptr;

    // The plan lists were last sent to the program's own plan folder.
    bool ProgramFolderShown = true;

    void Form_Load();
    void chckFormat_Click(int index);
    void drvFplan_Change();
    void dirFplan_Change();
    void drvFS_Change();
    void dirFS_Change();
    void flFplan_Click();
    void optIFR_Click();
    void optVFR_Click();
    void CheckSimFolder();
    bool SimFolderValid();
    void cmdDirChange_Click();
    void RouteOKButton_Click();
    void RouteCancelButton_Click();
    void cmdClose_Click();
    void Form_Unload();

    // The mode the window was opened in; the OK button keeps acting by it.
    bool SaveMode() const { return saveMode_; }

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    bool saveMode_ = false;
};

SaveRoute* SaveRouteIfLoaded();
// Sets PlanDialogSaveMode and shows the window; an open window only comes to the front.
void ShowSaveRoute(bool planDialogSaveMode);
void UnloadSaveRoute();

} // namespace nvx
