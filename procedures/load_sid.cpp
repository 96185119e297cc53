/*
 * Runs the SID/STAR chooser. ShowLoadSID records the requested kind in SidRequested/StarRequested,
 * loads the single window and reloads it when an open window switches kind. Form_Load lists the
 * airport's procedures as "group#name" rows in a hidden sorted list box, builds a tree of runway
 * groups from those rows, and shows the window only when procedures were found. Choosing a child
 * node resolves it through its stored row to a procedure index, draws that procedure's points
 * around their midpoint and enables OK and zoom. OK applies the choice as a STAR or a SID; then,
 * as on Cancel or close, both flags are cleared and the window is unloaded.
 */
#include "procedures/load_sid.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <memory>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "mapwindow/map_hooks.h"
#include "planning/sid_star_insert.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "procedures/sid_star_files.h"
#include "render/map_focus.h"

namespace nvx {

// ShowLoadSID leaves at most one of these true, and every way out of the window clears both.
bool SidRequested = false;
bool StarRequested = false;

namespace {

// The loaded chooser, null when none is loaded.
LoadSID* g_window = nullptr;

// Prefix of a child node's stored key, followed by its row in lstSidStar; group nodes store their
// group text instead.
constexpr const char* kChildKey = "Child";

// The buttons share one row at top 3600, 1200 wide and 345 high in PlaceTwips units, differing
// only in left.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left) {
    return gui::PlaceTwips(new QPushButton(caption, parent), name, left, 3600, 1200, 345);
}

// Uses the destination for a STAR request, otherwise the departure airport. An index outside
// AirportTable, such as -1, yields an empty string.
std::string AirportIdent() {
    const int32_t i = StarRequested ? DestinationAirportIndex : DepartureAirportIndex;
    if (i < 0 || i >= static_cast<int32_t>(AirportTable.size())) return "";
    return rt::Trim(AirportTable[i].Ident.str());
}

} // namespace

LoadSID::LoadSID() {
    setObjectName("LoadSID");
    setWindowTitle("Norvane - Load SID/STAR");
    // 6720 by 4185 divided by 15 gives a fixed 448 by 279 pixels.
    setFixedSize(6720 / 15, 4185 / 15);
    // The load shows the window when it lists procedures: it is placed before.
    gui::CentreOnScreen(this);
    lblAirportRwy = new QLabel(this);
    lblAirportRwy->setObjectName("lblAirportRwy");
    lblAirportRwy->setGeometry(gui::TwipsRect(195, 120, 3195, 255));
    tvwSidStar = new QTreeWidget(this);
    tvwSidStar->setObjectName("tvwSidStar");
    tvwSidStar->setHeaderHidden(true);
    tvwSidStar->setGeometry(gui::TwipsRect(195, 460, 3195, 3000));
    lblSidStarName = new QLabel(this);
    lblSidStarName->setObjectName("lblSidStarName");
    lblSidStarName->setGeometry(gui::TwipsRect(3480, 120, 3000, 255));
    pctSid = new gui::PictureBox(this);
    pctSid->setObjectName("pctSid");
    pctSid->setGeometry(gui::TwipsRect(3480, 480, 3000, 3000));
    lstSidStar = new gui::ListBox(this);
    lstSidStar->setObjectName("lstSidStar");
    lstSidStar->SetSorted(true);
    // Never shown: it holds the sorted rows and their procedure indexes behind the tree.
    lstSidStar->hide();
    cmdZoom = Button(this, "cmdZoom", "&Zoom", 240);
    cmdUnzoom = Button(this, "cmdUnzoom", "&Unzoom", 2160);
    CancelButton = Button(this, "CancelButton", "&Cancel", 3960);
    OKButton = Button(this, "OKButton", "&OK", 5280);

    gui::ImageSurface& s = pctSid->Surface();
    s.SetScaleMode(gui::kScaleTwips);
    s.SetFontName("Small Fonts");
    s.SetFontSize(6.75f);

    // A click, the arrow and the paging keys choose the node they make current (a click on the
    // node already chosen changes nothing).
    connect(tvwSidStar, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) tvwSidStar_NodeClick(item);
    });
    // A double click steps the selection up and back down, as the arrow keys would.
    connect(tvwSidStar, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        tvwSidStar->setCurrentItem(item);
        tvwSidStar_NodeClick(item);
    });
    tvwSidStar->installEventFilter(this);
    connect(cmdZoom, &QPushButton::clicked, this, [this] { cmdZoom_Click(); });
    connect(cmdUnzoom, &QPushButton::clicked, this, [this] { cmdUnzoom_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

// A field starting with "00" means any runway; e.g. "00" gives "Any Rwy", and " 27L" gives "Rwy
// 27L".
std::string LoadSID::RunwayGroup(const std::string& runwayField) {
    if (runwayField.size() >= 2 && runwayField.compare(0, 2, "00") == 0) return "Any Rwy";
    return "Rwy " + rt::Trim(runwayField);
}

// Zoom stays off until a procedure is chosen, and each load starts again at zoom 4000.
void LoadSID::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    cmdZoom->setEnabled(false);
    cmdUnzoom->setEnabled(false);
    PreviewZoom = 4000;
    ListProcedures();
}

// Clears the list, tree, labels and picture before reading, so a reload for the other kind starts
// empty. Each procedure found becomes one row in lstSidStar, carrying its SidStarList index as
// item data.
void LoadSID::ListProcedures() {
    lstSidStar->Clear();
    tvwSidStar->clear();
    lblAirportRwy->setText(rt::ToUnicode(AirportIdent()));
    lblSidStarName->clear();
    pctSid->Surface().Cls();
    pctSid->update();
    ReadAirportProcedures(StarRequested, [this](int16_t index, const std::string&, const std::string& name) {
        const SidStarEntry& e = SidStarList[index];
        lstSidStar->AddItem(RunwayGroup(e.Runway.raw()) + "#" + name);
        lstSidStar->SetItemData(lstSidStar->NewIndex(), index);
    });
    const std::string kind = StarRequested ? "STAR" : "SID";
    if (SidStarFound) {
        // Shown only when procedures were found; otherwise only the message appears and the window
        // stays hidden.
        show();
        BuildProcedureTree();
        if (SidStarListFull)
            gui::MsgBox("This airport has more than " + std::to_string(kMaxAirportProcedures) + " " + kind +
                            "s: only the first " + std::to_string(kMaxAirportProcedures) + " are listed!",
                        gui::vbExclamation | gui::vbOKOnly, kMessageTitle);
    } else {
        gui::MsgBox("no " + kind + " available for this airport!", gui::vbExclamation | gui::vbOKOnly, kMessageTitle);
    }
    // OK waits until a child node is chosen.
    OKButton->setEnabled(false);
}

// Splits each row at its first '#', with the group before it and the name after. A new root starts
// whenever the group differs from the previous row's, so a group whose rows are not adjacent gets
// a second root. Each child stores "Child" plus its row number; e.g. row 3 stores "Child3".
void LoadSID::BuildProcedureTree() {
    tvwSidStar->clear();
    QTreeWidgetItem* root = nullptr;
    std::string lastGroup;
    for (int i = 0; i < lstSidStar->ListCount(); ++i) {
        const std::string item = lstSidStar->List(i);
        const size_t hash = item.find('#');
        const std::string group = item.substr(0, hash);
        // A row without '#' gives the whole row as the group and an empty name.
        const std::string name = hash == std::string::npos ? "" : item.substr(hash + 1);
        if (i == 0 || group != lastGroup) {
            root = new QTreeWidgetItem(tvwSidStar, QStringList(rt::ToUnicode(group)));
            root->setData(0, Qt::UserRole, rt::ToUnicode(group));
        }
        lastGroup = group;
        auto* child = new QTreeWidgetItem(root, QStringList(rt::ToUnicode(name)));
        child->setData(0, Qt::UserRole, rt::ToUnicode(kChildKey + std::to_string(i)));
    }
}

// The labels are updated before the key is checked. The text after the five-character "Child"
// prefix is the list row, whose item data is the SidStarList index; e.g. "Child3" reads row 3. If
// std::stoi throws on a malformed number, the catch ends the click with the labels already
// changed.
void LoadSID::tvwSidStar_NodeClick(QTreeWidgetItem* node) {
    if (!node || !node->parent()) return; // a group node changes nothing
    try {
        lblAirportRwy->setText(rt::ToUnicode(AirportIdent() + " - ") + node->parent()->text(0));
        SelectedSidStarName = rt::FromUnicode(node->text(0));
        lblSidStarName->setText(node->text(0));
        const std::string key = rt::FromUnicode(node->data(0, Qt::UserRole).toString());
        if (key.rfind(kChildKey, 0) != 0) return;
        const int position = std::stoi(key.substr(5));
        SelectedSidStar = static_cast<int16_t>(lstSidStar->ItemData(position));
        DrawProcedurePreview(SelectedSidStar);
        OKButton->setEnabled(true);
        cmdUnzoom->setEnabled(true);
        cmdZoom->setEnabled(true);
    } catch (const std::exception&) {
        // A failing step ends the click; what it did not reach stays as it was.
    }
}

// Screen y places the preview centre at 1500 twips with north up, at PreviewZoom units per degree;
// e.g. at zoom 4000, a point 0.1 degree north of the centre lands at y 1100.
float LoadSID::SidScrLat(float lat) const {
    return static_cast<float>((PreviewCenterLat - lat) * PreviewZoom + 1500);
}

// Longitude differences are scaled by the cosine of the point's latitude, so east-west degrees
// shrink away from the equator before zooming; the centre maps to x 1500.
float LoadSID::SidScrLon(float lon, float lat) const {
    return static_cast<float>(1500 - (PreviewCenterLon - lon) * std::cos(DegToRad(lat)) * PreviewZoom);
}

// Centres the preview on the midpoint of the first and last points drawn, which are points
// 1..PointCount+1 for a STAR and 0..PointCount for a SID. Each point gets a circle and its ident,
// and each point after the first is joined to the one before it.
void LoadSID::DrawProcedurePreview(int16_t index) {
    gui::ImageSurface& s = pctSid->Surface();
    s.Cls();
    s.SetForeColor(gui::Color(ColorRoute));
    if (index < 1 || index > SidStarCount) { // no procedure chosen in this opening
        pctSid->update();
        return;
    }
    const SidStarEntry& e = SidStarList[index];
    const int first = StarRequested ? 1 : 0;
    const int last = StarRequested ? e.PointCount + 1 : e.PointCount;
    const ProcedurePoint& f = e.Points[first];
    const ProcedurePoint& l = e.Points[last];
    PreviewCenterLat = f.Latitude - (f.Latitude - l.Latitude) / 2;
    PreviewCenterLon = f.Longitude - (f.Longitude - l.Longitude) / 2;
    float px = 0, py = 0;
    for (int i = first; i <= last; ++i) {
        const ProcedurePoint& p = e.Points[i];
        const float y = SidScrLat(p.Latitude);
        const float x = SidScrLon(p.Longitude, p.Latitude);
        s.Circle(x, y, 30);
        s.SetCurrentX(x);
        s.SetCurrentY(y);
        s.Print(p.Ident.raw());
        if (i > first) s.Line(px, py, x, y);
        px = x;
        py = y;
    }
    pctSid->update();
}

// Zoom grows in steps of 500; a value above 20000 refuses further steps, so the largest zoom is
// 20500.
void LoadSID::cmdZoom_Click() {
    if (PreviewZoom > 20000) return;
    PreviewZoom += 500;
    DrawProcedurePreview(SelectedSidStar);
}

void LoadSID::cmdUnzoom_Click() {
    // Zoom shrinks in steps of 500; a value below 1000 refuses further steps, so the smallest zoom
    // is 500.
    if (PreviewZoom < 1000) return;
    PreviewZoom -= 500;
    DrawProcedurePreview(SelectedSidStar);
}

// Three key codes zoom in and three zoom out; any other key does nothing here.
void LoadSID::tvwSidStar_KeyDown(int keyCode) {
    if (keyCode == 107 || keyCode == 34 || keyCode == 187) cmdZoom_Click();
    if (keyCode == 109 || keyCode == 33 || keyCode == 189) cmdUnzoom_Click();
}

// Only key presses on the tree are checked, converted through gui::VirtualKeyCode; a zero code
// skips the zoom check.
bool LoadSID::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tvwSidStar && e->type() == QEvent::KeyPress) {
        if (const int code = gui::VirtualKeyCode(*static_cast<QKeyEvent*>(e)))
            tvwSidStar_KeyDown(code); // the tree still gets the key
    }
    return QWidget::eventFilter(watched, e);
}

void LoadSID::OKButton_Click() {
    // One kind per opening: a choice is never applied as both a SID and a STAR.
    if (StarRequested)
        ApplyStar();
    else if (SidRequested)
        ApplySid();
    // Both flags are cleared on every exit, so the next ShowLoadSID starts only from its own
    // request.
    SidRequested = false;
    StarRequested = false;
    UnloadLoadSID();
    FocusMapOrSkip();
}

void LoadSID::CancelButton_Click() {
    SidRequested = false;
    StarRequested = false;
    UnloadLoadSID();
    FocusMapOrSkip();
}

// Closing from the window frame is refused as such; the flags are cleared and the window is
// unloaded instead, and unlike Cancel, focus is not moved back to the map.
void LoadSID::closeEvent(QCloseEvent* e) {
    e->ignore();
    SidRequested = false;
    StarRequested = false;
    UnloadLoadSID();
}

LoadSID* LoadSIDIfLoaded() {
    return g_window;
}

// switched is judged before the flags change: true when an open window showing SIDs gets a STAR
// request, or one showing STARs gets a SID request. E.g. with StarRequested set, a call of (true,
// false) sets switched, switches the flags to SID and makes Form_Load list SIDs. A call with both
// arguments false leaves the flags unchanged.
void ShowLoadSID(bool sidRequested, bool starRequested) {
    const bool switched = g_window && ((starRequested && !StarRequested) || (sidRequested && StarRequested));
    // One kind per opening: the later request decides it.
    if (starRequested) {
        StarRequested = true;
        SidRequested = false;
    } else if (sidRequested) {
        SidRequested = true;
        StarRequested = false;
    }
    // Open already: the other kind of procedure loads it again.
    if (!LoadWindowOnce(g_window, "LoadSID", [] { UnloadLoadSID(); }) && switched) g_window->Form_Load();
    gui::ShowOnTop(g_window);
}

void UnloadLoadSID() {
    DropWindow(g_window, "LoadSID", /*mayEndProgram=*/false);
}

// Sends the map hooks' LoadSID request to ShowLoadSID.
void InstallSidStarChooserHooks() {
    Hooks().LoadSID = [](bool sid, bool star) { ShowLoadSID(sid, star); };
}

} // namespace nvx
