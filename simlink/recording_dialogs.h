// The two recording dialogs: frmSaveRec (name and description, opened by the trace reset) and
// frmLoadRec (the recordings of the user folder, opened by the replay command). Each exists once
// while open and is shown without waiting, above all other windows.
#pragma once

#include <QWidget>

#include <string>

#include "simlink/replay.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace gui {
class ListBox;
}

namespace simlink {

class frmSaveRec : public QWidget {
 public:
  frmSaveRec();
  QLabel* lblFilename = nullptr;
  QLineEdit* txtFilename = nullptr;
  QLabel* lblFileDescription = nullptr;
  QTextEdit* txtFileDescription = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  std::string strFilename;
  std::string strFileDescription;
  // The flight the dialog was opened for, taken when it loads: OK saves it with the samples taken
  // since, whatever empties or replaces the recording in memory meanwhile.
  RecordedFlight flight;

  void Form_Load();
  void txtFilename_Change();
  void txtFileDescription_Change();
  void cmdOK_Click();
  void cmdCancel_Click();
};

class frmLoadRec : public QWidget {
 public:
  frmLoadRec();
  gui::ListBox* flstFiles = nullptr;
  QLabel* lbldescription = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdDelete = nullptr;
  std::string strFilename;

  void Form_Load();
  void flstFiles_Click();
  void cmdDelete_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  // Fills flstFiles with the user folder's *.rcd files.
  void RefreshFiles();
};

// The open dialog, or nullptr.
frmSaveRec* SaveRecordingDialog();
frmLoadRec* LoadRecordingDialog();
// Creates (first use) and shows the dialog without waiting.
void ShowSaveRecordingDialog();
void ShowLoadRecordingDialog();
// Unloads the dialog (closes and forgets it); nothing when it is not open.
void UnloadSaveRecordingDialog();
void UnloadLoadRecordingDialog();

}  // namespace simlink
