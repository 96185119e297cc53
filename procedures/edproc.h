// The holding pattern editor EdProc: one instance, opened modeless from the map window's
// "Pr&ocedure" command, every opening starting from the defaults. The user sets speed, circuit
// time, inbound heading and which leg end lies on the position, and places the position at a
// radial and distance from a VOR, NDB, intersection or plan waypoint. Place/Add builds the
// pattern's points, switches the map's holding layer on and closes. Its File menu opens
// ProcSave and ProcLoad (proc_windows.h), which read and set its controls.
#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>

#include "platform/gui/controls.h"
#include "platform/gui/updown.h"
#include "procedures/proc_preview.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace nvx {

// A label that reports a click (the Refpoint labels).
class ClickLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> Click;

  protected:
    void mousePressEvent(class QMouseEvent* e) override;
};

class EdProc : public QWidget {
  public:
    EdProc();
    ~EdProc() override;

    QMenuBar* menuBar = nullptr;
    QMenu* MenuFile = nullptr;
    QAction *MenuOpen = nullptr, *MenuSave = nullptr;
    QGroupBox *FrameProcProp = nullptr, *FrameProcLoc = nullptr;
    gui::UpDown *updnHeading = nullptr, *updnTime = nullptr, *updnSpeed = nullptr;
    gui::UpDown *updnRadial = nullptr, *updnVORDist = nullptr;
    QLabel* DistanceBox = nullptr;
    std::array<QRadioButton*, 4> optType{};
    QLineEdit* VorText = nullptr;
    gui::ListBox* VORList = nullptr;
    QLabel *VORLatLon = nullptr, *ProcLatLon = nullptr;
    std::array<ClickLabel*, 4> Refpoint{};
    QLabel* MessLabel = nullptr;
    gui::PictureBox *PictureProc = nullptr, *PicMap = nullptr;
    QPushButton *ButtonPlace = nullptr, *ButtonADD = nullptr, *cmdClose = nullptr, *cmdHelp = nullptr;

    ProcPreview Preview;

    void Form_Load();
    // The chosen optType element, -1 when none.
    int RefKind() const;
    void UpdateProcPosition();
    void UpdateCircuitDistance();
    void FillReferenceList();
    void VORList_Click();
    void VorText_Change();
    void optType_Click(int index);
    void Refpoint_Click(int index);
    void updnHeading_Change();
    void updnRadial_Change();
    void updnVORDist_Change();
    void updnSpeed_Change();
    void updnTime_Change();
    void ButtonPlace_Click();
    void ButtonADD_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void MenuOpen_Click();
    void MenuSave_Click();
    void RedrawProcedure();
    // Label index red, the other three black.
    void MarkRefpoint(int index);

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    void PlacePattern();
    void DrawIllustration();
};

// The map window's "Proce&dure" display entry: enabled, then checked, when a pattern is placed.
// The map window installs it; empty skips the step.
extern std::function<void()> CheckMenuDisplayProc;

EdProc& EdProcWindow(); // creates and loads it when needed
EdProc* EdProcIfLoaded();
void ShowEdProc();
void UnloadEdProc();

} // namespace nvx
