/*
 * Lets the user either save a run of flight plan waypoints as a segment file or open a saved
 * segment and insert it into the plan. The global SegmentSaveMode, set by ShowSaveSegment, picks
 * the mode. SetSegmentDialogMode rebuilds the controls for that mode, and optSegmentType_Click
 * switches between type 0 enroute, 1 departure and 2 arrival. Enroute segments are one .enr file
 * each. Departure and arrival segments are blocks in one file named after the plan's first or last
 * waypoint. In open mode, picking a runway refills the file list, picking an entry shows its
 * waypoints or draws a preview, and OK inserts them and recalculates the plan.
 */
#include "procedures/save_segment.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <exception>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "mapwindow/map_hooks.h"
#include "planning/plan_model.h"
#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/text.h"
#include "procedures/segment_files.h"
#include "render/map_focus.h"

namespace nvx {

// Changing this while the window is open takes effect only once SetSegmentDialogMode runs, as
// ShowSaveSegment does after setting it.
bool SegmentSaveMode = false;

namespace {

// The one window of this kind, or null. SaveSegmentIfLoaded hands it out, ShowSaveSegment passes
// it to LoadWindowOnce and UnloadSaveSegment passes it to DropWindow.
frmSaveSegment* g_window = nullptr;
// Placeholder entry for an empty file list. Form_KeyDown never treats an entry with this text as a
// file to delete.
constexpr const char* kNoSegments = "No segments available!";
constexpr const char* kInvalidEnrouteFile = "This is no valid enroute file";
constexpr const char* kInvalidSegmentFile = "This is no valid segment file";

// Q and S convert between the program's std::string text and QString through the rt conversions,
// in both directions.
QString Q(const std::string& s) {
    return rt::ToUnicode(s);
}

std::string S(const QString& s) {
    return rt::FromUnicode(s);
}

void Warn(const std::string& text) {
    gui::MsgBox(text, gui::vbExclamation | gui::vbOKOnly, kMessageTitle);
}

// List text is the trimmed ident and trimmed name joined by one space, e.g. ident "ABC  " and name
// "Alpha" give "ABC Alpha".
std::string PlanEntryText(int32_t i) {
    const PlanWaypoint& w = PlanWaypoints[i];
    return rt::Trim(w.Ident.str()) + " " + rt::Trim(w.Name.str());
}

// Gives an empty string for an index outside the airport table, such as -1, so the airport label
// simply shows nothing.
std::string Ident(int32_t airport) {
    if (airport < 0 || airport >= static_cast<int32_t>(AirportTable.size())) return "";
    return rt::Trim(AirportTable[airport].Ident.str());
}

// The file list below the file name box (enroute) or alone in its frame, ending above the frame's
// bottom line: the frame cuts off what reaches past it.
QRect FileListPlace(bool enroute) {
    // The enroute list starts at 720, below the name box that ends at 300 + 315, and ends at 2280.
    // The terminal list starts at 200 and ends at 2300. Both stay under the frame's 2400 height.
    return enroute ? gui::TwipsRect(120, 720, 3060, 1560) : gui::TwipsRect(120, 200, 3060, 2100);
}

} // namespace

// Builds every control at a twip rectangle through gui::TwipsRect, then wires the handlers.
// Nothing reads plan or airport data until Form_Load.
frmSaveSegment::frmSaveSegment() {
    setObjectName("frmSaveSegment");
    setWindowTitle("Norvane");
    // The twip size divided by 15: 460 by 510 pixels.
    setFixedSize(6900 / 15, 7650 / 15);

    fraWaypoints = new QGroupBox(this);
    fraWaypoints->setGeometry(gui::TwipsRect(120, 60, 6660, 3900));
    lstFpWaypoints = new gui::ListBox(fraWaypoints);
    lstFpWaypoints->setObjectName("lstFpWaypoints");
    lstFpWaypoints->setGeometry(gui::TwipsRect(120, 300, 2900, 3000));
    lblArrow = new QLabel(">>>", fraWaypoints);
    lblArrow->setObjectName("lblArrow");
    lblArrow->setFont(gui::FaceFont("MS Sans Serif", 8.25f, /*bold=*/true));
    lblArrow->setGeometry(gui::TwipsRect(3080, 1600, 420, 255));
    lstSegments = new gui::ListBox(fraWaypoints);
    lstSegments->setObjectName("lstSegments");
    lstSegments->setGeometry(gui::TwipsRect(3540, 300, 3000, 3000));
    pctSid = new gui::PictureBox(fraWaypoints);
    pctSid->setObjectName("pctSid");
    // Same rectangle as lstSegments: the preview lies over the waypoint list and is shown instead
    // of it only for departure and arrival segments in open mode.
    pctSid->setGeometry(gui::TwipsRect(3540, 300, 3000, 3000));
    // Twip scale, so DrawSegmentPreview's coordinates, centred at 1500 in this 3000-wide box, are
    // twips.
    pctSid->Surface().SetScaleMode(gui::kScaleTwips);
    lblZoomHint = new QLabel("Zoom use +/- key", fraWaypoints);
    lblZoomHint->setGeometry(gui::TwipsRect(3540, 3340, 3000, 255));

    auto* descCaption = new QLabel("Segment Description:", this);
    descCaption->setGeometry(gui::TwipsRect(120, 4020, 2000, 255));
    txtSegments = new QLineEdit(this);
    txtSegments->setObjectName("txtSegments");
    txtSegments->setMaxLength(60);
    txtSegments->setGeometry(gui::TwipsRect(2160, 4000, 4620, 315));

    fraType = new QGroupBox("Segment Type", this);
    fraType->setGeometry(gui::TwipsRect(120, 4440, 3240, 3060));
    // The array index is the segment type, so this caption order must stay Enroute, Departure,
    // Arrival, matching SegmentType and optSegmentType.
    const char* captions[] = {"Enroute", "Departure ", "Arrival"};
    const int tops[] = {600, 300, 900}; // Departure, Enroute, Arrival from the top
    for (int k = 0; k < 3; ++k) {
        optSegmentType[static_cast<size_t>(k)] = new QRadioButton(captions[k], fraType);
        optSegmentType[static_cast<size_t>(k)]->setObjectName(QString("optSegmentType%1").arg(k));
        optSegmentType[static_cast<size_t>(k)]->setGeometry(gui::TwipsRect(120, tops[k], 1500, 255));
        // QRadioButton::clicked comes only from the user, not from setChecked, so
        // optSegmentType_Click calling setChecked does not call itself again.
        connect(optSegmentType[static_cast<size_t>(k)], &QRadioButton::clicked, this,
                [this, k] { optSegmentType_Click(static_cast<int16_t>(k)); });
    }
    // Matches the SegmentType of 0 that Form_Load sets.
    optSegmentType[0]->setChecked(true);
    auto* apCaption = new QLabel("Airport:", fraType);
    apCaption->setGeometry(gui::TwipsRect(1700, 300, 700, 255));
    lblAirport = new QLabel(fraType);
    lblAirport->setObjectName("lblAirport");
    lblAirport->setGeometry(gui::TwipsRect(2400, 300, 800, 255));
    auto* rwCaption = new QLabel("Runways:", fraType);
    rwCaption->setGeometry(gui::TwipsRect(1700, 600, 800, 255));
    lstRwys = new gui::ListBox(fraType);
    lstRwys->setObjectName("lstRwys");
    lstRwys->setGeometry(gui::TwipsRect(1700, 900, 1400, 2000));

    fraFiles = new QGroupBox("File List", this);
    fraFiles->setGeometry(gui::TwipsRect(3480, 4440, 3300, 2400));
    txtSegFilename = new QLineEdit(fraFiles);
    txtSegFilename->setObjectName("txtSegFilename");
    txtSegFilename->setMaxLength(60);
    txtSegFilename->setGeometry(gui::TwipsRect(120, 300, 3060, 315));
    lstFiles = new gui::ListBox(fraFiles);
    lstFiles->setObjectName("lstFiles");
    // Starts in the enroute layout, the type the window opens with.
    lstFiles->setGeometry(FileListPlace(/*enroute=*/true));

    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(gui::TwipsRect(3480, 6960, 1500, 400));
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(gui::TwipsRect(5280, 6960, 1500, 400));

    lstFpWaypoints->Click = [this] { lstFpWaypoints_Click(); };
    lstFiles->Click = [this] { lstFiles_Click(); };
    lstRwys->Click = [this] { lstRwys_Click(); };
    // Typing in either box drops any selected line in the segment list. See txtSegments_Change.
    connect(txtSegments, &QLineEdit::textChanged, this, [this] { txtSegments_Change(); });
    connect(txtSegFilename, &QLineEdit::textChanged, this, [this] { txtSegments_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The window sees every key before its controls (the zoom keys also while a list has the
    // focus), and the control still gets it.
    auto* keys = new gui::KeyPreview(this);
    // Returning false leaves the key to the focused control as well.
    keys->KeyDown = [this](int code, int) {
        Form_KeyDown(code);
        return false;
    };
}

// Each load resets the zoom to 4000 and the type to enroute. In open mode it also fills the
// enroute file list. In save mode the file list is left empty.
void frmSaveSegment::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SegmentZoom = 4000;
    SegmentType = 0;
    SetSegmentDialogMode();
    if (!SegmentSaveMode) FillSegmentFileList(0);
}

// Rebuilds the window for the current SegmentSaveMode and clears the picked waypoints and both
// text boxes. It runs on load, on a mode change, and after every save, insert or delete.
void frmSaveSegment::SetSegmentDialogMode() {
    // In save mode the airport shows "Any" and the runway list only "Any", and the preview is
    // hidden.
    if (SegmentSaveMode) ShowSegmentAirport(0);
    setWindowTitle(SegmentSaveMode ? "Norvane Save Segment" : "Norvane Open Segment");
    fraWaypoints->setTitle(SegmentSaveMode ? "Select waypoints for segment" : "Select waypoint for insertion");
    lblArrow->setVisible(SegmentSaveMode);
    // In open mode the preview is shown only for departure and arrival types; for enroute it keeps
    // whatever visibility it had.
    if (SegmentSaveMode)
        pctSid->hide();
    else if (SegmentType != 0)
        pctSid->show();
    txtSegments->setEnabled(SegmentSaveMode);
    lstSegments->setEnabled(SegmentSaveMode);
    txtSegFilename->setEnabled(SegmentSaveMode);
    lstFpWaypoints->Clear();
    // Save mode leaves out plan entries 0 and PlanLastIndex. With PlanLastIndex 5, save mode lists
    // entries 1..4 and open mode lists 0..5. So the item data keeps the plan index, which then
    // differs from the list position.
    const int32_t first = SegmentSaveMode ? 1 : 0;
    const int32_t last = SegmentSaveMode ? PlanLastIndex - 1 : PlanLastIndex;
    for (int32_t i = first; i <= last; ++i) {
        lstFpWaypoints->AddItem(PlanEntryText(i));
        lstFpWaypoints->SetItemData(lstFpWaypoints->NewIndex(), i);
    }
    lstSegments->Clear();
    txtSegments->setText("");
    txtSegFilename->setText("");
    // Any other type falls back to enroute. In open mode optSegmentType_Click(0) also refills the
    // enroute file list through ShowSegmentAirport and lstRwys_Click.
    if (SegmentType != 0) {
        optSegmentType[0]->setChecked(true);
        optSegmentType_Click(0);
    }
}

// Switching type clears the file name, the picked segment lines and the preview, and moves the
// file list. ShowSegmentAirport then fills the runways and, in open mode, the file list for the
// new type.
void frmSaveSegment::optSegmentType_Click(int16_t k) {
    SegmentType = k;
    // Needed when called from code, as SetSegmentDialogMode does, rather than by a click.
    optSegmentType[static_cast<size_t>(k)]->setChecked(true);
    txtSegFilename->setText("");
    txtSegFilename->setVisible(k == 0);
    // Terminal types hide the name box and the frame title, and the file list moves up into the
    // freed space (see FileListPlace).
    fraFiles->setTitle(k == 0 ? "File List" : "");
    lstFiles->setGeometry(FileListPlace(/*enroute=*/k == 0));
    lstSegments->Clear();
    pctSid->Surface().Cls();
    pctSid->update();
    ShowSegmentAirport(k);
}

// The runway list always starts with "Any". Type 1 uses the departure airport and type 2 the
// destination airport.
void frmSaveSegment::ShowSegmentAirport(int16_t type) {
    lstRwys->Clear();
    lstRwys->AddItem("Any");
    if (type == 0) {
        lblAirport->setText("Any");
        pctSid->hide();
    } else {
        const int32_t airport = type == 1 ? DepartureAirportIndex : DestinationAirportIndex;
        lblAirport->setText(Q(Ident(airport)));
        FillRunwayList(airport);
        if (!SegmentSaveMode) pctSid->show();
    }
    // "Any" is selected first. In open mode lstRwys_Click then fills the file list for that runway
    // choice.
    lstRwys->SetListIndex(0);
    if (!SegmentSaveMode) lstRwys_Click();
}

// Each runway adds both of its ends as separate lines. A runway is skipped only when neither end
// was ever assigned, so one with a single set end still adds two lines.
void frmSaveSegment::FillRunwayList(int32_t airport) {
    if (airport < 0 || airport >= static_cast<int32_t>(AirportTable.size())) return;
    const AirportEntry& a = AirportTable[airport];
    for (const RunwayEntry& r : a.Runways) {
        if (r.PrimaryEnd.neverAssigned() && r.SecondaryEnd.neverAssigned()) continue;
        lstRwys->AddItem(rt::Trim(r.PrimaryEnd.str()));
        lstRwys->AddItem(rt::Trim(r.SecondaryEnd.str()));
    }
}

// In save mode each click appends that waypoint to the segment list, so click order becomes
// segment order and the same waypoint may be added twice. In open mode the click sets the
// insertion point.
void frmSaveSegment::lstFpWaypoints_Click() {
    const int index = lstFpWaypoints->ListIndex();
    if (index < 0) return;
    const int32_t planIndex = lstFpWaypoints->ItemData(index);
    if (SegmentSaveMode) {
        const PlanWaypoint& w = PlanWaypoints[planIndex];
        lstSegments->AddItem(w.Ident.raw() + " " + w.Name.raw());
        // Picked later uses this plan index to copy the waypoint.
        lstSegments->SetItemData(lstSegments->NewIndex(), planIndex);
        return;
    }
    // The final waypoint is refused because InsertEnrouteSegment only inserts after an index below
    // PlanLastIndex. The selection jumps back to the first line, which is plan entry 0.
    if (planIndex == PlanLastIndex) {
        gui::MsgBox("you cannot select the final waypoint for insertion!", gui::vbOKOnly, kMessageTitle);
        lstFpWaypoints->SetListIndex(0);
    }
    // Reads the selection again because the branch above may have moved it. max(..., 0) covers a
    // list with nothing selected.
    SegmentInsertIndex = static_cast<int16_t>(lstFpWaypoints->ItemData(std::max(lstFpWaypoints->ListIndex(), 0)));
}

void frmSaveSegment::txtSegments_Change() {
    if (lstSegments->ListIndex() >= 0) lstSegments->SetListIndex(-1);
}

// Delete acts on the selected file entry if there is one, otherwise on the selected segment line.
// The zoom keys change SegmentZoom in steps of 500.
void frmSaveSegment::Form_KeyDown(int keyCode) {
    if (keyCode == 46) {
        if (lstFiles->ListIndex() >= 0) {
            const std::string entry = lstFiles->List(lstFiles->ListIndex());
            if (gui::MsgBox("Are you sure you want to delete this File?", gui::vbYesNo, kMessageTitle) != gui::vbYes)
                return;
            // Only an enroute file is a file of its own; the entry names come from the folder, but a
            // name reaching outside it is never deleted.
            if (SegmentType == 0 && entry != kNoSegments && !UnsafeSegmentFileName(entry)) {
                // For example, entry "north" gives the enroute folder followed by "north.enr".
                const std::string path = EnrouteSegmentFolder() + entry + ".enr";
                try {
                    // That one file: a * or ? in its name is a letter, never a pattern.
                    if (rt::FileExists(path)) rt::KillFile(path);
                } catch (const rt::Error& err) {
                    Warn("The segment file could not be deleted!\r" + std::string(err.what()));
                }
            }
            // Runs also for terminal entries, which are blocks inside a shared file: for those
            // nothing is deleted and only the window is reset.
            SetSegmentDialogMode();
            if (!SegmentSaveMode) FillSegmentFileList(SegmentType);
        } else if (lstSegments->ListIndex() >= 0) {
            lstSegments->RemoveItem(lstSegments->ListIndex());
        }
        return;
    }
    bool changed = false;
    // From 4000, each step moves 500. The checks let the zoom reach 20500 at most and 500 at
    // least.
    if ((keyCode == 107 || keyCode == 187 || keyCode == 34) && SegmentZoom <= 20000) {
        SegmentZoom += 500;
        changed = true;
    }
    if ((keyCode == 109 || keyCode == 189 || keyCode == 33) && SegmentZoom >= 1000) {
        SegmentZoom -= 500;
        changed = true;
    }
    // Redraws only while the preview is shown.
    if (changed && pctSid->isVisible()) DrawSegmentPreview();
}

// Departure files are named after plan entry 0 and arrival files after the last entry, e.g. ident
// "ABC " gives "ABC.dep". The name comes from the plan, not from lblAirport.
std::string frmSaveSegment::TerminalFileName(bool departure) const {
    const int32_t i = departure ? 0 : PlanLastIndex;
    return rt::Trim(PlanWaypoints[i].Ident.str()) + (departure ? ".dep" : ".arr");
}

// In save mode OK checks the picks, description and name, then writes. In open mode it checks the
// selection, then inserts into the plan.
void frmSaveSegment::cmdOK_Click() {
    if (SegmentSaveMode) {
        if (lstSegments->ListCount() == 0) return Warn("You have to select waypoints for the segment!");
        if (rt::Trim(S(txtSegments->text())).empty()) return Warn("You have to specify a description!");
        if (SegmentType == 0 && rt::Trim(S(txtSegFilename->text())).empty())
            return Warn("You have to specify a file name!");
        std::string folder, name;
        bool written;
        // Enroute names gain ".enr" unless typed with it, e.g. "north" becomes "north.enr".
        if (SegmentType == 0) {
            name = EnrouteFileName(S(txtSegFilename->text()));
            // The name makes a path: it must stay inside the segment folder.
            if (UnsafeSegmentFileName(name)) return Warn("The file name must not contain a folder or \"..\"!");
            // WriteEnrouteSegment fills in folder itself; it is empty until then.
            written = WriteEnrouteSegment(folder, name);
        } else {
            // Terminal segments are appended as a new block to the airport's shared file.
            folder = SegmentType == 1 ? DepartureSegmentFolder() : ArrivalSegmentFolder();
            name = TerminalFileName(SegmentType == 1);
            if (UnsafeSegmentFileName(name)) return Warn("The file name must not contain a folder or \"..\"!");
            written = WriteTerminalSegment(folder, name);
        }
        // After a failed write the picks and text stay so the user can try again. Only success
        // resets the window.
        if (!written) return;
        SetSegmentDialogMode();
        update();
        return;
    }
    // In open mode this box holds the entry copied by ReadEnrouteSegment or ReadTerminalSegment,
    // even while hidden, so an empty box means no segment was shown.
    if (S(txtSegFilename->text()).empty()) return Warn("You have to specify a file name!");
    // Only enroute segments need an insertion point. Terminal segments go at a fixed place in
    // InsertTerminalSegment.
    if (SegmentType == 0 && lstFpWaypoints->ListIndex() < 0)
        return Warn("You have to select a waypoint for insertion!");
    if (SegmentType == 0) {
        const std::string name = EnrouteFileName(S(txtSegFilename->text()));
        if (UnsafeSegmentFileName(name)) return Warn(kInvalidEnrouteFile);
        InsertEnrouteSegment(EnrouteSegmentFolder(), name, SegmentInsertIndex);
    } else {
        const bool departure = SegmentType == 1;
        InsertTerminalSegment(departure ? DepartureSegmentFolder() : ArrivalSegmentFolder(), TerminalFileName(departure),
                              departure);
    }
    // The plan changed, so the waypoint list and the file list are rebuilt from it.
    SetSegmentDialogMode();
    FillSegmentFileList(SegmentType);
    update();
}

void frmSaveSegment::cmdCancel_Click() {
    UnloadSaveSegment();
    FocusMapOrSkip();
}

namespace {

// Copies the plan waypoints whose indexes sit in the list's item data, in list order. Indexes
// outside 0..PlanLastIndex are skipped.
std::vector<PlanWaypoint> Picked(const gui::ListBox* list) {
    std::vector<PlanWaypoint> out;
    for (int k = 0; k < list->ListCount(); ++k) {
        const int32_t i = list->ItemData(k);
        if (i >= 0 && i <= PlanLastIndex) out.push_back(PlanWaypoints[i]);
    }
    return out;
}

} // namespace

// Creates the segment folders, reports the enroute folder back through folder, and writes the
// whole file from the picked waypoints. Any exception becomes a message and a false result.
bool frmSaveSegment::WriteEnrouteSegment(std::string& folder, std::string& name) {
    MakeSegmentFolders();
    folder = EnrouteSegmentFolder();
    try {
        WriteEnrouteSegmentFile(folder + name, S(txtSegments->text()), Picked(lstSegments));
    } catch (const std::exception& e) {
        gui::MsgBox("The segment file could not be written!\r" + std::string(e.what()), gui::vbCritical, kMessageTitle);
        return false;
    }
    return true;
}

bool frmSaveSegment::WriteTerminalSegment(std::string& folder, std::string& name) {
    MakeSegmentFolders();
    // The runway saved with the block is the selected runway line, or "Any" when none is selected.
    const std::string runway = lstRwys->ListIndex() >= 0 ? lstRwys->List(lstRwys->ListIndex()) : "Any";
    try {
        AppendTerminalSegmentFile(folder + name, S(txtSegments->text()), runway, Picked(lstSegments));
    } catch (const std::exception& e) {
        gui::MsgBox("The segment file could not be written!\r" + std::string(e.what()), gui::vbCritical, kMessageTitle);
        return false;
    }
    return true;
}

// The zoom hint shows only for departure and arrival types, the only ones with a preview.
void frmSaveSegment::FillSegmentFileList(int16_t type) {
    if (type == 0)
        FillEnrouteSegmentList();
    else
        FillTerminalSegmentList(type == 1);
    lblZoomHint->setVisible(type > 0);
}

// Lists the .enr files in the enroute folder without their extension, e.g. "north.ENR" shows as
// "north". A failed directory listing leaves only the placeholder.
void frmSaveSegment::FillEnrouteSegmentList() {
    MakeSegmentFolders();
    lstFiles->Clear();
    std::vector<std::string> names;
    try {
        names = rt::DirList(EnrouteSegmentFolder() + "*.enr");
    } catch (const rt::Error&) {
    }
    for (const std::string& n : names)
        if (n.size() >= 4 && rt::UCase(n.substr(n.size() - 4)) == ".ENR") lstFiles->AddItem(n.substr(0, n.size() - 4));
    if (lstFiles->ListCount() == 0) lstFiles->AddItem(kNoSegments);
}

// Lists the descriptions of the airport file's blocks whose runway matches the selected runway,
// where "Any" on either side matches. A missing file or a file without the header gives only the
// placeholder.
void frmSaveSegment::FillTerminalSegmentList(bool departure) {
    MakeSegmentFolders();
    // Kept for the later reads of the same file.
    SegmentFolder = departure ? DepartureSegmentFolder() : ArrivalSegmentFolder();
    lstFiles->Clear();
    const auto fields = ReadSegmentFile(SegmentFolder + TerminalFileName(departure));
    const auto blocks = fields ? SegmentBlocks(*fields) : std::nullopt;
    if (!blocks) {
        lstFiles->AddItem(kNoSegments);
        return;
    }
    const std::string runway = lstRwys->ListIndex() >= 0 ? lstRwys->List(lstRwys->ListIndex()) : "Any";
    for (const SegmentBlockHead& b : *blocks)
        if (SegmentRunwayMatches(b.Runway, runway)) lstFiles->AddItem(b.Description);
    // The placeholder is also added when the file has no blocks, or when its last block has an
    // empty description.
    if (blocks->empty() || blocks->back().Description.empty()) lstFiles->AddItem(kNoSegments);
}

// The runway only labels a saved block, so save mode ignores it. In open mode a new runway clears
// the shown segment and lists the blocks that match.
void frmSaveSegment::lstRwys_Click() {
    if (SegmentSaveMode) return;
    lstSegments->Clear();
    txtSegFilename->setText("");
    txtSegments->setText("");
    FillSegmentFileList(SegmentType);
}

void frmSaveSegment::lstFiles_Click() {
    if (SegmentSaveMode || lstFiles->ListIndex() < 0) return;
    MakeSegmentFolders();
    try {
        if (SegmentType == 0) {
            // Set before ReadEnrouteSegment, which builds its path from it.
            SegmentFolder = EnrouteSegmentFolder();
            ReadEnrouteSegment();
        } else {
            ReadTerminalSegment(SegmentType == 1);
        }
    } catch (const std::exception&) {
        // Showing ends at the first failure; what was set stays.
    }
}

// Field 0 is the header, 1 the description, 2 and 3 the two "Any" lines that
// WriteEnrouteSegmentFile writes, and waypoint records follow from field 4. A record is "WP=n",
// kind, ident, name and more, so ident and name sit two and three fields after the marker.
void frmSaveSegment::ReadEnrouteSegment() {
    const std::string entry = lstFiles->List(lstFiles->ListIndex());
    txtSegFilename->setText(Q(entry));
    lstSegments->Clear();
    // A name with a separator or ".." is still shown in the box but never read.
    if (UnsafeSegmentFileName(entry)) return;
    const auto fields = ReadSegmentFile(SegmentFolder + entry + ".enr");
    if (!fields) return;
    if (fields->empty() || (*fields)[0] != kSegmentHeader) {
        gui::MsgBox(kInvalidSegmentFile, gui::vbOKOnly, kMessageTitle);
        return;
    }
    const auto& f = *fields;
    if (f.size() > 1) txtSegments->setText(Q(f[1]));
    lstSegments->AddItem("Rwy: " + rt::Trim(f.size() > 3 ? f[3] : ""));
    for (size_t i = 4; i < f.size(); ++i) {
        if (f[i].rfind("WP=", 0) != 0) continue;
        const std::string ident = i + 2 < f.size() ? f[i + 2] : "";
        const std::string name = i + 3 < f.size() ? f[i + 3] : "";
        lstSegments->AddItem(ident + " " + name);
        // Together with the loop's ++i this lands on the record's latitude field. The remaining
        // fields are not "WP=" fields and are skipped.
        i += 3;
    }
}

// Finds the block whose description matches the selected entry and whose runway matches the chosen
// runway. It copies the waypoints into SegmentPoints from slot 1 and draws them. If there is no
// block, only the airport is drawn.
void frmSaveSegment::ReadTerminalSegment(bool departure) {
    SegmentFolder = departure ? DepartureSegmentFolder() : ArrivalSegmentFolder();
    const std::string description = lstFiles->List(lstFiles->ListIndex());
    txtSegFilename->setText(Q(description));
    // Slot 0 is kept for the departure airport, which DrawSegmentPreview writes there.
    SegmentPoints.assign(1, SegmentPoint{});
    SegmentPointCount = 0;
    lstSegments->Clear();
    const auto fields = ReadSegmentFile(SegmentFolder + TerminalFileName(departure));
    const std::string runway = lstRwys->ListIndex() >= 0 ? lstRwys->List(lstRwys->ListIndex()) : "Any";
    bool found = false;
    SegmentWaypoints wps;
    if (fields) wps = ReadTerminalWaypoints(*fields, description, runway, &found);
    // A damaged block shows as no block: only the airport is drawn.
    if (found && !wps.Damaged) {
        // The block's runway for the list line.
        for (size_t i = 0; i + 2 < fields->size(); ++i)
            if ((*fields)[i] == kSegmentBegin && rt::UCase(rt::Trim((*fields)[i + 1])) == rt::UCase(rt::Trim(description)) &&
                SegmentRunwayMatches((*fields)[i + 2], runway)) {
                lstSegments->AddItem("Rwy: " + rt::Trim((*fields)[i + 2]));
                break;
            }
        // Table entries 1..Count become SegmentPoints 1..Count, right after slot 0.
        for (int n = 1; n <= wps.Count; ++n) {
            const PlanWaypoint& w = wps.Table[static_cast<size_t>(n)];
            SegmentPoints.push_back({w.Ident.str(), w.Name.str(), w.Latitude, w.Longitude});
        }
        SegmentPointCount = wps.Count;
    }
    DrawSegmentPreview();
}

float frmSaveSegment::SegScrLat(float lat) const {
    // Up is north: at zoom 4000 a point 0.1 degrees north of the centre gets y = 1500 - 400 = 1100
    // twips.
    return static_cast<float>(1500 + (SegmentCenterLat - lat) * SegmentZoom);
}

float frmSaveSegment::SegScrLon(float lon, float lat) const {
    // East-west degrees are scaled by cos(lat). At 60 degrees the factor is 0.5, so 0.1 degrees
    // east at zoom 4000 gives x = 1500 + 200 = 1700.
    return static_cast<float>(1500 - (SegmentCenterLon - lon) * std::cos(DegToRad(lat)) * SegmentZoom);
}

// Adds the airport before the waypoints (departure) or after them (arrival). It centres on the
// midpoint of the first and last points drawn, then draws a circle and ident at each point and a
// line from each point to the one before.
void frmSaveSegment::DrawSegmentPreview() {
    gui::ImageSurface& s = pctSid->Surface();
    s.Cls();
    s.SetForeColor(gui::Color(ColorRoute));
    const bool departure = SegmentType == 1;
    const std::string airport = S(lblAirport->text());
    // Count + 2 entries give room for both slot 0 and slot Count + 1. With Count 3 there are 5
    // entries: departure draws 0..3 and arrival draws 1..4.
    SegmentPoints.resize(static_cast<size_t>(SegmentPointCount) + 2);
    int first, last;
    if (departure) {
        SegmentPoints[0] = {airport, airport, DepartureLat, DepartureLon};
        first = 0;
        last = SegmentPointCount;
    } else {
        SegmentPoints[static_cast<size_t>(SegmentPointCount) + 1] = {airport, airport, DestinationLat, DestinationLon};
        first = 1;
        last = SegmentPointCount + 1;
    }
    const SegmentPoint& f = SegmentPoints[static_cast<size_t>(first)];
    const SegmentPoint& l = SegmentPoints[static_cast<size_t>(last)];
    // The centre comes from the end points only, not from every point.
    SegmentCenterLat = f.Lat - (f.Lat - l.Lat) / 2;
    SegmentCenterLon = f.Lon - (f.Lon - l.Lon) / 2;
    float px = 0, py = 0;
    for (int i = first; i <= last; ++i) {
        const SegmentPoint& p = SegmentPoints[static_cast<size_t>(i)];
        const float x = SegScrLon(p.Lon, p.Lat);
        const float y = SegScrLat(p.Lat);
        s.Circle(x, y, 30);
        s.SetCurrentX(x);
        s.SetCurrentY(y);
        s.Print(p.Ident);
        if (i > first) s.Line(px, py, x, y);
        px = x;
        py = y;
    }
    pctSid->update();
    if (pctSid->isVisible()) pctSid->setFocus();
}

namespace {

// Inserts table entries 1..count after position, all or nothing: a damaged file is refused with
// the reader's message, and a segment the plan has no room for goes in not at all.
void InsertRun(const SegmentWaypoints& wps, int32_t position, const char* invalidFileMessage) {
    if (wps.Damaged) {
        gui::MsgBox(invalidFileMessage, gui::vbOKOnly, kMessageTitle);
        return;
    }
    // All-or-nothing room check, e.g. PlanLastIndex 10 and a 5-point segment need 15 to fit within
    // kPlanLastSlot.
    if (PlanLastIndex + wps.Count > kPlanLastSlot) {
        Warn("The flight plan has no room for the " + std::to_string(wps.Count) +
             " waypoints of this segment!");
        return;
    }
    for (int j = 1; j <= wps.Count; ++j) {
        InsertWaypoint(position, wps.Table[static_cast<size_t>(j)], false);
        // Each waypoint goes one place further on, so the plan keeps the file's order.
        ++position;
    }
}

} // namespace

// The plan rows are refreshed and the route recalculated even when nothing was inserted, for
// example with an insertion index outside 0..PlanLastIndex - 1.
void frmSaveSegment::InsertEnrouteSegment(const std::string& folder, const std::string& name, int16_t index) {
    const auto fields = ReadSegmentFile(folder + name);
    if (!fields || fields->empty() || (*fields)[0] != kSegmentHeader) {
        gui::MsgBox(kInvalidEnrouteFile, gui::vbOKOnly, kMessageTitle);
        return;
    }
    if (index >= 0 && index < PlanLastIndex)
        InsertRun(ReadEnrouteWaypoints(*fields), index, kInvalidEnrouteFile);
    RefreshPlanRows(1);
    RecalcAndRedraw();
}

void frmSaveSegment::InsertTerminalSegment(const std::string& folder, const std::string& name, bool departure) {
    // Departure waypoints go in at plan position 0 and arrival waypoints at PlanLastIndex - 1. A
    // plan with PlanLastIndex 0 gives -1, and nothing is inserted.
    const int32_t position = departure ? 0 : PlanLastIndex - 1;
    const auto fields = ReadSegmentFile(folder + name);
    const std::string runway = lstRwys->ListIndex() >= 0 ? lstRwys->List(lstRwys->ListIndex()) : "Any";
    // The block is found the same way ReadTerminalSegment finds it: the selected list entry plus
    // the selected runway.
    const std::string description = lstFiles->ListIndex() >= 0 ? lstFiles->List(lstFiles->ListIndex()) : "";
    if (fields && position >= 0)
        InsertRun(ReadTerminalWaypoints(*fields, description, runway), position, kInvalidSegmentFile);
    RefreshPlanRows(1);
    RecalcAndRedraw();
}

void frmSaveSegment::closeEvent(QCloseEvent* e) {
    // Qt is not left to close the widget. UnloadSaveSegment drops it through DropWindow instead.
    e->ignore();
    UnloadSaveSegment();
}

frmSaveSegment* SaveSegmentIfLoaded() {
    return g_window;
}

void ShowSaveSegment(bool saveMode) {
    // Counts as a change only when the window is already open and the mode differs.
    const bool changed = g_window && saveMode != SegmentSaveMode;
    SegmentSaveMode = saveMode;
    if (!LoadWindowOnce(g_window, "frmSaveSegment", [] { UnloadSaveSegment(); }) && changed) {
        // The other command while open: the window resets to the new mode.
        g_window->SetSegmentDialogMode();
        if (!saveMode) g_window->FillSegmentFileList(g_window->SegmentType);
    }
    // Shown and raised on top in every case.
    gui::ShowOnTop(g_window);
}

void UnloadSaveSegment() {
    DropWindow(g_window, "frmSaveSegment", /*mayEndProgram=*/false);
}

// Gives the map window's segment command a way to open this window in either mode.
void InstallSegmentHooks() {
    Hooks().frmSaveSegment = [](bool saveMode) { ShowSaveSegment(saveMode); };
}

} // namespace nvx
