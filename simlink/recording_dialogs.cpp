#include "simlink/recording_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "core/loaded_windows.h"
#include "core/state/sim_state.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "simlink/live_window.h"
#include "simlink/recording_file.h"
#include "simlink/replay.h"

namespace simlink {

namespace {

frmSaveRec* g_save = nullptr;
frmLoadRec* g_load = nullptr;

// The letters of text that a recording's name, in Windows-1252, cannot hold: each once, in order,
// as "U+0436", for the user cannot be shown them in the program's texts either.
std::string LettersWithout1252Form(const QString& text) {
  std::string letters;
  for (const char32_t u : text.toUcs4()) {
    const QString letter = QString::fromUcs4(&u, 1);
    if (rt::ToUnicode(rt::FromUnicode(letter)) == letter) continue;
    const std::string code = QString::asprintf("U+%04X", static_cast<unsigned>(u)).toStdString();
    if (letters.find(code) != std::string::npos) continue;
    letters += (letters.empty() ? "" : ", ") + code;
  }
  return letters;
}

void AfterDialog() {
  nvx::FocusMapOrSkip();
  try {
    nvx::RedrawMap();
  } catch (...) {
  }
}

}  // namespace

frmSaveRec::frmSaveRec() {
  setObjectName("frmSaveRec");
  setWindowTitle("Norvane - Save Recording");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout(this);
  lblFilename = new QLabel("Filename (max 40):", this);
  txtFilename = new QLineEdit(this);
  txtFilename->setMaxLength(40);
  lblFileDescription = new QLabel("File Description (max 40):", this);
  txtFileDescription = new QTextEdit(this);
  // Tab leaves the box for the next control, as in every text box of the program.
  txtFileDescription->setTabChangesFocus(true);
  cmdOK = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);
  grid->addWidget(lblFilename, 0, 0, 1, 2);
  grid->addWidget(txtFilename, 1, 0, 1, 2);
  grid->addWidget(lblFileDescription, 2, 0, 1, 2);
  grid->addWidget(txtFileDescription, 3, 0, 1, 2);
  grid->addWidget(cmdOK, 4, 0);
  grid->addWidget(cmdCancel, 4, 1);
  QObject::connect(txtFilename, &QLineEdit::textChanged, this, [this] { txtFilename_Change(); });
  QObject::connect(txtFileDescription, &QTextEdit::textChanged, this, [this] { txtFileDescription_Change(); });
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmSaveRec::Form_Load() {
  flight = CopyOfRecording();
  txtFilename->setText("untitled");
  txtFileDescription->setPlainText(" ");
  txtFilename_Change();
  txtFileDescription_Change();
}

void frmSaveRec::txtFilename_Change() { strFilename = rt::FromUnicode(txtFilename->text()); }

void frmSaveRec::txtFileDescription_Change() {
  // At most 40 characters in all, line breaks included.
  std::string text = rt::FromUnicode(txtFileDescription->toPlainText());
  if (text.size() > 40) {
    text.resize(40);
    const QSignalBlocker quiet(txtFileDescription);
    txtFileDescription->setPlainText(rt::ToUnicode(text));
  }
  strFileDescription = text;
}

void frmSaveRec::cmdOK_Click() {
  // strFilename holds the name in Windows-1252, where a letter it has no form for became "?":
  // such a name is refused, never saved under another.
  if (const std::string letters = LettersWithout1252Form(txtFilename->text()); !letters.empty()) {
    gui::MsgBox("A recording name may hold only letters of the Western European code page (Windows-1252); "
                "this name also holds " + letters + ".",
                gui::vbExclamation, "Norvane");
    return;
  }
  RecordingFileName = strFilename.empty() ? "untitled" : strFilename;
  std::string description = strFileDescription.substr(0, 40);
  description.resize(40, ' ');
  RecordingDescription = description;
  // A refused name or a failed write keeps the dialog and the recording.
  if (!SaveRecord(FlightToSave(flight))) return;
  UnloadSaveRecordingDialog();
  EraseRecording();
  AfterDialog();
}

void frmSaveRec::cmdCancel_Click() {
  UnloadSaveRecordingDialog();
  EraseRecording();
  AfterDialog();
}

frmLoadRec::frmLoadRec() {
  setObjectName("frmLoadRec");
  setWindowTitle("Norvane - Load Recording");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout(this);
  flstFiles = new gui::ListBox(this);
  lbldescription = new QLabel(this);
  cmdOK = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdDelete = new QPushButton("&Delete", this);
  grid->addWidget(flstFiles, 0, 0, 1, 3);
  grid->addWidget(lbldescription, 1, 0, 1, 3);
  grid->addWidget(cmdOK, 2, 0);
  grid->addWidget(cmdCancel, 2, 1);
  grid->addWidget(cmdDelete, 2, 2);
  flstFiles->Click = [this] { flstFiles_Click(); };
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  QObject::connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
}

void frmLoadRec::RefreshFiles() {
  flstFiles->Clear();
  try {
    for (const std::string& name : rt::DirList(rt::AppPath() + "\\user\\*.rcd")) flstFiles->AddItem(name);
  } catch (...) {
  }
}

void frmLoadRec::Form_Load() {
  RefreshFiles();
  if (flstFiles->ListCount() > 0) flstFiles->SetListIndex(0);
}

void frmLoadRec::flstFiles_Click() {
  strFilename = flstFiles->Text();
  std::string description;
  try {
    description = RecordingDescriptionOf(rt::ReadWholeFile(RecordingPath(strFilename)));
  } catch (...) {
  }
  lbldescription->setText(rt::ToUnicode(description));
}

void frmLoadRec::cmdDelete_Click() {
  const std::string name = flstFiles->Text();
  if (name.empty()) return;
  if (gui::MsgBox("do you really want to delete " + name + "?", gui::vbOKCancel, "Norvane") != gui::vbOK) return;
  const std::string path = RecordingPath(name);
  try {
    // A file another program removed meanwhile is gone as asked; only a file still there can fail.
    // The name is the file's own, letter for letter: its * or ? never reach other recordings.
    if (rt::FileExists(path)) rt::KillFile(path);
  } catch (const std::exception& e) {
    // The file stays, and so do the list and the choice.
    gui::MsgBox(name + " could not be deleted!\r" + e.what(), gui::vbExclamation, "Norvane");
    return;
  }
  RefreshFiles();
  lbldescription->clear();
  strFilename.clear();
}

void frmLoadRec::cmdOK_Click() {
  // Nothing chosen, or a file that cannot be loaded: the dialog stays open.
  if (strFilename.empty() || !LoadRecord(strFilename)) return;
  ReplayStart();
  UnloadLoadRecordingDialog();
  if (nvx::MapWindowView* v = nvx::MapView()) {
    try {
      v->SetMapFocus();
    } catch (...) {
    }
  }
  if (!(LiveWin() && LiveWin()->PostUpKey()) && nvx::ReplayMode) {
    ReplayStep(38);
    RedrawReplayedAircraft();
  }
}

void frmLoadRec::cmdCancel_Click() {
  if (LiveWindow* w = LiveWin()) w->SetChecked(LiveItem::MenuReplay, !w->Checked(LiveItem::MenuReplay));
  UnloadLoadRecordingDialog();
  nvx::FocusMapOrSkip();
}

frmSaveRec* SaveRecordingDialog() { return g_save; }
frmLoadRec* LoadRecordingDialog() { return g_load; }

void ShowSaveRecordingDialog() {
  // Among the loaded windows, so that the program's end unloads it: the recording it holds is
  // then lost, and the user is told.
  LoadWindowOnce(g_save, "frmSaveRec", [] {
    if (!g_save) return;
    gui::MsgBox("The recording has not been saved: Norvane ends with the Save Recording dialog still open.",
                gui::vbExclamation, "Norvane");
    UnloadSaveRecordingDialog();
  });
  gui::ShowOnTop(g_save);
}

void ShowLoadRecordingDialog() {
  if (!g_load) {
    g_load = new frmLoadRec();
    g_load->Form_Load();
  }
  gui::ShowOnTop(g_load);
}

void UnloadSaveRecordingDialog() {
  // The map window stays: closing the dialog never ends the program.
  DropWindow(g_save, "frmSaveRec", /*mayEndProgram=*/false);
}

void UnloadLoadRecordingDialog() {
  if (!g_load) return;
  g_load->hide();
  g_load->deleteLater();
  g_load = nullptr;
}

}  // namespace simlink
