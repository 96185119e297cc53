// The two small windows of the editor's File menu, both modeless and topmost:
// - ProcSave appends the pattern being edited to "\user\proc.nvx" under a name;
// - ProcLoad lists the stored patterns with the reference of the chosen one, deletes patterns
//   (the file is rewritten when the window closes) and loads one back into the editor.
// They work on the editor's controls and close with it.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "procedures/proc_file.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nvx {

class ProcSave : public QWidget {
  public:
    ProcSave();
    QLabel* Caption = nullptr;
    QLineEdit* ProcNameBox = nullptr;
    QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;
    std::string ProcName; // exactly 40 characters

    void Form_Load();
    void ProcNameBox_LostFocus();
    void ButtonOK_Click();
    void ButtonCancel_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;
};

class ProcLoad : public QWidget {
  public:
    ProcLoad();
    gui::ListBox* ProcList = nullptr;
    QLabel *VorCodeLabel = nullptr, *VorNameLabel = nullptr, *VorFreqLabel = nullptr;
    QLabel *VorLatLabel = nullptr, *VorLonLabel = nullptr;
    QPushButton *ButtonOK = nullptr, *ButtonDelete = nullptr, *ButtonCancel = nullptr;

    std::vector<UserProcedure> LoadedProcedures;
    int16_t ProcedureCount = 0;
    int16_t SelectedProcedure = 0;
    bool ProceduresDeleted = false;
    int16_t RemainingCount = 0;
    bool ReferenceFound = false;

    void Form_Load();
    void ProcList_Click();
    void ButtonOK_Click();
    void ButtonDelete_Click();
    void ButtonCancel_Click();
    void FindReferenceNavaid();
    // Writes the file anew; false (after a message) when it could not be written.
    bool RewriteProcFile();
    // Closing by any way: deletions are written first.
    void Form_Unload();

  protected:
    void closeEvent(class QCloseEvent* e) override;

  private:
    bool fileDamaged_ = false;
};

ProcSave* ProcSaveIfLoaded();
ProcLoad* ProcLoadIfLoaded();
void ShowProcSave();
void ShowProcLoad();
void UnloadProcSave();
void UnloadProcLoad();

} // namespace nvx
