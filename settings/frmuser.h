// The user waypoint editor frmUser: lists UserWaypointTable and adds, changes and deletes
// waypoints in memory; a position is typed as hemisphere, degrees, minutes and seconds or a
// minute fraction (".25"), or taken from the aircraft or a right click on the map. Loading and
// saving first take in the waypoints another program added to the file. Unloading saves the table
// to the user waypoint file and repaints the map; so does the program's end while the window is
// open.
#pragma once

#include <QWidget>

#include <array>
#include <string>

#include "platform/gui/controls.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nvx {

class frmUser : public QWidget {
  public:
    frmUser();
    ~frmUser() override;
    QGroupBox* Frame1 = nullptr;
    QLineEdit *txtICAO = nullptr, *txtName = nullptr;
    QLineEdit *txtLatNS = nullptr, *txtLatDeg = nullptr, *txtLatMin = nullptr, *txtLatSec = nullptr;
    QLineEdit *txtLonEW = nullptr, *txtLonDeg = nullptr, *txtLonMin = nullptr, *txtLonSec = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdDelete = nullptr, *cmdEdit = nullptr, *cmdCancel = nullptr,
                *cmdFSPos = nullptr;
    std::array<QRadioButton*, 2> optSort{};
    gui::ListBox* lstWP = nullptr;
    std::array<QLabel*, 4> Label1{};

    std::string IdentText, NameText; // copies of txtICAO and txtName
    float WaypointLat = 0, WaypointLon = 0;

    void Form_Load();
    void FillWaypointList();
    bool ValidateWaypointInput();
    float ParseLatitudeInput();
    float ParseLongitudeInput();
    void txtLatNS_Click();
    void txtLonEW_Click();
    void lstWP_Click();
    void cmdFSPos_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void Form_Unload();
    // The key filter of a position box: the key to keep (changed to upper case where allowed),
    // or 0 to discard it.
    static int FilterKey(const QLineEdit* box, int key, const frmUser& w);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

  public:
    // Ties the coordinate boxes of core/coord_text.h to this window's text boxes, or unties them.
    void BindBoxes(bool bind);

  private:
    void ClearInput();
};

frmUser* UserWindowIfLoaded();
void ShowFrmUser();
void UnloadFrmUser();
// The program's exit with the editor open: its table is saved, without a word (nothing when it is
// not open, or when SaveUserWaypointsAtProgramEnd took care of it).
void SaveUserWaypointsOfOpenEditor();
// nvx's end: the table is saved when the editor is open or an earlier save failed; while that
// fails the user may remove the cause and retry, or end without the waypoints.
void SaveUserWaypointsAtProgramEnd();

} // namespace nvx
