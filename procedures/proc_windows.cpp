/*
 * Implements the editor's save and load windows for holding patterns. Each window lives in one
 * global pointer, created through LoadWindowOnce by ShowProcSave/ShowProcLoad and dropped through
 * DropWindow by UnloadProcSave/UnloadProcLoad; buttons and close box all end there. ProcSave reads
 * the whole store, appends one record built from the editor's spin controls and the shared holding
 * state, and writes the store back. ProcLoad reads the store when it loads, marks deletions in
 * memory and rewrites the file from Form_Unload, which UnloadProcLoad calls before dropping the
 * window. ProcLoad's OK copies a record into the editor only when its reference VOR is in the
 * database.
 */
#include "procedures/proc_windows.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/state/holding_state.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "procedures/edproc.h"
#include "render/map_focus.h"

namespace nvx {

namespace {

// These are null while the window is not loaded; the *IfLoaded functions hand them out.
ProcSave* g_save = nullptr;
ProcLoad* g_load = nullptr;

const char* const kTitle = "Norvane";
const char* const kDamaged = "The procedure file is damaged and cannot be read!";

// Cut to 40 characters, then filled with spaces: "abc" becomes "abc" plus 37 spaces, so ProcName
// always has the width of the record's Name.
std::string Padded40(std::string_view s) {
    std::string t(s.substr(0, std::min<size_t>(s.size(), 40)));
    t.resize(40, ' ');
    return t;
}

void ReportWriteFailure(const std::exception& e) {
    gui::MsgBox(std::string("The procedure file could not be written!\r") + e.what(), gui::vbCritical,
                kTitle);
}

// The stored form of a reference text: cut to the field's width, trimmed, in capitals.
std::string StoredKey(std::string_view text, size_t width) {
    // The cut comes before the trim, so leading spaces use up width: "  abcdefg" with width 5
    // gives "  abc", stored as "ABC".
    return rt::UCase(rt::Trim(text.substr(0, std::min(text.size(), width))));
}

} // namespace

// --- ProcSave ------------------------------------------------------------------------------------

ProcSave::ProcSave() {
    setObjectName("ProcSave");
    setWindowTitle("Norvane - Save Procedure");
    auto* g = new QGridLayout(this);
    Caption = new QLabel("Enter procedure name (max. 40 letters):", this);
    ProcNameBox = new QLineEdit(this);
    ProcNameBox->setObjectName("ProcNameBox");
    ProcNameBox->setMaxLength(40);
    ButtonOK = new QPushButton("&OK", this);
    ButtonCancel = new QPushButton("&Cancel", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonCancel->setObjectName("ButtonCancel");
    g->addWidget(Caption, 0, 0, 1, 2);
    g->addWidget(ProcNameBox, 1, 0, 1, 2);
    g->addWidget(ButtonOK, 2, 0);
    g->addWidget(ButtonCancel, 2, 1);
    // ProcName takes the typed text only when focus leaves the box; ButtonOK_Click reads ProcName,
    // not the box.
    ProcNameBox->installEventFilter(this);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOK_Click(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancel_Click(); });
}

void ProcSave::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The box and ProcName start with the same default, so OK without any editing saves
    // "unspecified".
    ProcName = Padded40("unspecified");
    ProcNameBox->setText("unspecified");
}

bool ProcSave::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ProcNameBox && e->type() == QEvent::FocusOut) ProcNameBox_LostFocus();
    return QWidget::eventFilter(watched, e);
}

void ProcSave::ProcNameBox_LostFocus() {
    ProcName = Padded40(rt::FromUnicode(ProcNameBox->text()));
}

void ProcSave::ButtonOK_Click() {
    EdProc* ed = EdProcIfLoaded();
    // Without the editor there are no values to save, so OK does nothing and the window stays
    // open.
    if (!ed) return;
    const std::string path = ProcFilePath();
    std::vector<UserProcedure> records;
    try {
        // A missing file reads as no records, so the first save creates the file with a single
        // record.
        records = ReadProcFile(path);
    } catch (const std::exception&) {
        // Appending would overwrite what is left of the old patterns.
        gui::MsgBox(kDamaged, gui::vbExclamation, kTitle);
        return;
    }
    UserProcedure p;
    // The padding Padded40 added is dropped before the name is stored.
    p.Name = rt::Trim(ProcName);
    p.SpeedKt = static_cast<int16_t>(ed->updnSpeed->Value());
    p.TimeMin = static_cast<int16_t>(ed->updnTime->Value());
    // Circuit distance, positions and reference data come from the shared holding state; the rest
    // come from the editor's spin controls.
    p.CircuitDistanceNm = ProcCircuitDistance;
    p.HeadingDeg = static_cast<int16_t>(ed->updnHeading->Value());
    p.RadialDeg = static_cast<int16_t>(ed->updnRadial->Value());
    p.RefLat = ProcRefLat;
    p.RefLon = ProcRefLon;
    p.ProcLat = ProcLat;
    p.ProcLon = ProcLon;
    p.RefIdent = rt::Trim(ProcRefCode);
    p.RefName = rt::Trim(ProcRefName);
    p.RefFreq = ProcRefFreq;
    // The spin value is a whole number, but the record stores it as a float.
    p.DistanceNm = static_cast<float>(ed->updnVORDist->Value());
    p.RefPoint = ProcRefPoint;
    records.push_back(p);
    try {
        WriteProcFile(path, records);
    } catch (const std::exception& e) {
        // On failure the window stays open and ProcSaved is unchanged, so the user can try again.
        ReportWriteFailure(e);
        return;
    }
    // This is set only after the file has been written.
    ProcSaved = true;
    UnloadProcSave();
    FocusMapOrSkip();
}

void ProcSave::ButtonCancel_Click() {
    UnloadProcSave();
    FocusMapOrSkip();
}

void ProcSave::closeEvent(QCloseEvent* e) {
    // The close request is refused here and routed through UnloadProcSave, so g_save is dropped as
    // on Cancel but focus does not move to the map.
    e->ignore();
    UnloadProcSave();
}

// --- ProcLoad ------------------------------------------------------------------------------------

ProcLoad::ProcLoad() {
    setObjectName("ProcLoad");
    setWindowTitle("Norvane - Load Procedure");
    auto* g = new QGridLayout(this);
    ProcList = new gui::ListBox(this);
    ProcList->setObjectName("ProcList");
    // The list spans rows 0 to 6 of column 0; the reference labels fill column 1, and the buttons
    // take row 7.
    g->addWidget(ProcList, 0, 0, 7, 1);
    g->addWidget(new QLabel("Reference VOR:", this), 0, 1);
    auto label = [this, g](const char* name, int row) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        g->addWidget(l, row, 1);
        return l;
    };
    VorCodeLabel = label("VorCodeLabel", 1);
    VorNameLabel = label("VorNameLabel", 2);
    VorFreqLabel = label("VorFreqLabel", 3);
    VorLatLabel = label("VorLatLabel", 4);
    VorLonLabel = label("VorLonLabel", 5);
    ButtonOK = new QPushButton("&OK", this);
    ButtonDelete = new QPushButton("&Delete", this);
    ButtonCancel = new QPushButton("&Cancel", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonDelete->setObjectName("ButtonDelete");
    ButtonCancel->setObjectName("ButtonCancel");
    auto* row = new QHBoxLayout();
    for (QPushButton* b : {ButtonOK, ButtonDelete, ButtonCancel})
        row->addWidget(b);
    g->addLayout(row, 7, 0, 1, 2);
    ProcList->Click = [this] { ProcList_Click(); };
    // A double click acts as OK on the current row.
    ProcList->DblClick = [this] { ButtonOK_Click(); };
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOK_Click(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { ButtonDelete_Click(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancel_Click(); });
}

void ProcLoad::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Cleared first, so a failed read leaves no records from an earlier opening.
    LoadedProcedures.clear();
    ProcList->Clear();
    fileDamaged_ = false;
    try {
        LoadedProcedures = ReadProcFile(ProcFilePath());
    } catch (const std::exception&) {
        fileDamaged_ = true;
    }
    if (fileDamaged_) {
        // Nothing is listed, so nothing can be deleted and the file stays as it is.
        gui::MsgBox(kDamaged, gui::vbExclamation, kTitle);
        // A count of 0 lists nothing, and fileDamaged_ keeps Form_Unload from rewriting the file.
        ProcedureCount = 0;
    } else if (LoadedProcedures.empty()) {
        gui::MsgBox("No Procedure available!", gui::vbExclamation, kTitle);
        // A single blank-named placeholder gives the list one row. It is never written: deleting
        // it marks it "###", which leaves an empty store.
        UserProcedure empty;
        empty.Name = "";
        empty.RefIdent = "";
        empty.RefName = "";
        LoadedProcedures.push_back(empty);
        ProcedureCount = 1;
    } else {
        ProcedureCount = static_cast<int16_t>(LoadedProcedures.size());
    }
    for (int16_t i = 0; i < ProcedureCount; ++i) {
        ProcList->AddItem(LoadedProcedures[i].Name.raw());
        // Each row's item data is its index into LoadedProcedures, so the mapping survives when
        // rows are removed.
        ProcList->SetItemData(ProcList->NewIndex(), i);
    }
    if (ProcList->ListCount() > 0) ProcList->SetListIndex(0);
    ProceduresDeleted = false;
    // RemainingCount counts the rows not yet deleted; ButtonDelete_Click lowers it.
    RemainingCount = ProcedureCount;
}

void ProcLoad::ProcList_Click() {
    const int row = ProcList->ListIndex();
    if (row < 0) return;
    // SelectedProcedure comes from the row's item data. ButtonOK_Click and ButtonDelete_Click both
    // use it, so they act on the record last shown here.
    SelectedProcedure = static_cast<int16_t>(ProcList->ItemData(row));
    const UserProcedure& p = LoadedProcedures.at(static_cast<size_t>(SelectedProcedure));
    VorCodeLabel->setText(rt::ToUnicode(rt::Trim(p.RefIdent.view())));
    VorNameLabel->setText(rt::ToUnicode(rt::Trim(p.RefName.view())));
    VorFreqLabel->setText(rt::ToUnicode(rt::CStr(p.RefFreq)));
    VorLatLabel->setText(rt::ToUnicode(FormatLatitude(p.RefLat)));
    VorLonLabel->setText(rt::ToUnicode(FormatLongitude(p.RefLon)));
}

void ProcLoad::FindReferenceNavaid() {
    ReferenceFound = false;
    // An index outside the records leaves ReferenceFound false.
    if (SelectedProcedure < 0 || static_cast<size_t>(SelectedProcedure) >= LoadedProcedures.size()) return;
    const UserProcedure& p = LoadedProcedures[static_cast<size_t>(SelectedProcedure)];
    const std::string ident = StoredKey(p.RefIdent.view(), 5);
    const std::string name = StoredKey(p.RefName.view(), 20);
    // The record keeps 5 characters of the ident and 20 of the name: compare the VORs the same way.
    for (int32_t i = 0; i <= VorCount && i < static_cast<int32_t>(VorTable.size()); ++i) {
        const VorEntry& v = VorTable[i];
        if (StoredKey(v.Ident.str(), 5) == ident && StoredKey(v.Name.str(), 20) == name)
            ReferenceFound = true;
    }
}

void ProcLoad::ButtonOK_Click() {
    EdProc* ed = EdProcIfLoaded();
    // Without the editor or a selected row, OK does nothing.
    if (!ed || ProcList->ListIndex() < 0) return;
    FindReferenceNavaid();
    if (!ReferenceFound) {
        gui::MsgBox("Reference navaid is not in database!", gui::vbCritical, kTitle);
        return;
    }
    // Copies the record chosen by the last ProcList_Click, not necessarily the current row.
    const UserProcedure p = LoadedProcedures[static_cast<size_t>(SelectedProcedure)];
    ed->updnSpeed->SetValue(p.SpeedKt);
    ed->updnTime->SetValue(p.TimeMin);
    ProcCircuitDistance = p.CircuitDistanceNm;
    ed->updnHeading->SetValue(p.HeadingDeg);
    ed->updnRadial->SetValue(p.RadialDeg);
    ProcRefLat = p.RefLat;
    ProcRefLon = p.RefLon;
    ProcLat = p.ProcLat;
    ProcLon = p.ProcLon;
    ProcRefCode = rt::Trim(p.RefIdent.view());
    ProcRefName = rt::Trim(p.RefName.view());
    ProcRefFreq = p.RefFreq;
    // The stored float is rounded back to whole miles; under the default mode nearbyint turns 12.5
    // into 12.
    ed->updnVORDist->SetValue(static_cast<int>(std::nearbyint(p.DistanceNm)));
    ProcRefPoint = static_cast<uint8_t>(p.RefPoint);
    // Only 1 to 4 mark a reference point. MarkRefpoint counts from zero, so 3 marks index 2.
    if (p.RefPoint >= 1 && p.RefPoint <= 4) ed->MarkRefpoint(p.RefPoint - 1);

    const std::string ident = StoredKey(ProcRefCode, 5);
    const std::string name = StoredKey(ProcRefName, 20);
    // Each row of the editor's VOR list holds the ident, a tab, then the name. Both sides are
    // reduced by StoredKey, so a row matches the 5- and 20-character record. The first match is
    // selected and scrolled to the top; if none matches, the list keeps its selection.
    for (int k = 0; k < ed->VORList->ListCount(); ++k) {
        const std::string entry = ed->VORList->List(k);
        const size_t tab = entry.find('\t');
        if (tab == std::string::npos) continue;
        const std::string_view e(entry);
        if (StoredKey(e.substr(0, tab), 5) == ident && StoredKey(e.substr(tab + 1), 20) == name) {
            ed->VORList->SetListIndex(k);
            ed->VORList->scrollToItem(ed->VORList->item(k), QAbstractItemView::PositionAtTop);
            break;
        }
    }
    UnloadProcLoad();
    FocusMapOrSkip();
}

void ProcLoad::ButtonDelete_Click() {
    const int row = ProcList->ListIndex();
    if (row < 0) return;
    UserProcedure& p = LoadedProcedures.at(static_cast<size_t>(SelectedProcedure));
    if (gui::MsgBox("Are you sure you want to delete " + rt::Trim(p.Name.view()), gui::vbYesNo, kTitle) !=
        gui::vbYes)
        return;
    // The record is marked instead of erased, so the indices held as item data still point at the
    // right records; RewriteProcFile drops marked records.
    p.Name = "###";
    ProcList->RemoveItem(row);
    if (ProcList->ListCount() > 0) {
        // Clearing to no row first makes selecting row 0 a change even when row 0 was already
        // current.
        ProcList->setCurrentRow(-1);
        ProcList->SetListIndex(0);
    }
    ProceduresDeleted = true;
    // Clamped so the count never goes below 0.
    RemainingCount = static_cast<int16_t>(std::max(0, RemainingCount - 1));
}

bool ProcLoad::RewriteProcFile() {
    std::vector<UserProcedure> kept;
    for (const UserProcedure& p : LoadedProcedures)
        if (rt::Trim(p.Name.view()) != "###") kept.push_back(p);
    // The count is the records written: a pattern saved under "###" goes too.
    try {
        WriteProcFile(ProcFilePath(), kept);
    } catch (const std::exception& e) {
        ReportWriteFailure(e);
        return false;
    }
    return true;
}

void ProcLoad::Form_Unload() {
    // A damaged file is never rewritten, since its records were not read. The flag is reset so a
    // second call writes nothing.
    if (ProceduresDeleted && !fileDamaged_) RewriteProcFile();
    ProceduresDeleted = false;
}

void ProcLoad::ButtonCancel_Click() {
    UnloadProcLoad();
    FocusMapOrSkip();
}

void ProcLoad::closeEvent(QCloseEvent* e) {
    e->ignore();
    // Routed through UnloadProcLoad like Cancel, so deletions are written, but focus does not move
    // to the map.
    UnloadProcLoad();
}

// --- instances -----------------------------------------------------------------------------------

ProcSave* ProcSaveIfLoaded() {
    return g_save;
}

ProcLoad* ProcLoadIfLoaded() {
    return g_load;
}

void ShowProcSave() {
    LoadWindowOnce(g_save, "ProcSave", [] { UnloadProcSave(); });
    gui::ShowOnTop(g_save);
}

void ShowProcLoad() {
    LoadWindowOnce(g_load, "ProcLoad", [] { UnloadProcLoad(); });
    gui::ShowOnTop(g_load);
}

void UnloadProcSave() {
    DropWindow(g_save, "ProcSave");
}

void UnloadProcLoad() {
    // Deletions are written before the window is dropped, whether it closes by OK, Cancel or the
    // close box.
    if (g_load) g_load->Form_Unload();
    DropWindow(g_load, "ProcLoad");
}

} // namespace nvx
