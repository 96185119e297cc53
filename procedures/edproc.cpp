/*
 * Builds and runs the holding pattern editor window. The constructor lays out the property and
 * location frames, the preview pictures and the buttons, and wires each control to a handler.
 * Form_Load sets default values, enables the reference kinds according to whether a flight plan is
 * filed, and fills the reference list. Choosing a list row copies that reference's ident, position
 * and frequency into the shared ProcRef globals; UpdateProcPosition derives ProcLat/ProcLon from
 * them. Placing calls Makeprocedure with those values, turns the holding layer on and unloads the
 * window, whose single instance is kept in g_edproc.
 */
#include "procedures/edproc.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/plan_table.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "procedures/holding_geometry.h"
#include "procedures/proc_windows.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

namespace nvx {

// Starts empty; PlacePattern calls it only when something has been installed.
std::function<void()> CheckMenuDisplayProc;

// Only a left-button press with a handler installed reports; other buttons, or an empty Click, do
// nothing.
void ClickLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && Click) Click();
}

namespace {

// Null when no editor is loaded; the destructor resets it only when it points at the window being
// destroyed, so EdProcIfLoaded never returns that window afterwards.
EdProc* g_edproc = nullptr;

// Both tables are indexed by the optType position that RefKind returns; the prefixes label the
// reference position shown in VORLatLon.
const char* const kKindCaptions[4] = {"VOR", "NDB", "INT", "Route"};
const char* const kKindPrefixes[4] = {"VOR: ", "NDB: ", "INT:  ", "WP:  "};

// Row text is the trimmed, upper-cased ident, then the separator, then the trimmed name,
// upper-cased only on request; e.g. ident " abc", name "x", upperName true and '\t' give "ABC\tX",
// so typed upper-case text can match the start of the row.
std::string ListText(std::string_view ident, std::string_view name, bool upperName, char sep) {
    std::string t = rt::UCase(rt::Trim(ident));
    t += sep;
    t += upperName ? rt::UCase(rt::Trim(name)) : rt::Trim(name);
    return t;
}

// Black restores the other labels, so after MarkRefpoint exactly one of the four shows red.
void SetRed(QLabel* l, bool red) {
    l->setStyleSheet(red ? "color: #ff0000;" : "color: #000000;");
}

gui::UpDown* MakeUpDown(QWidget* parent, const char* name, int min, int max, int step) {
    auto* u = new gui::UpDown(parent);
    u->setObjectName(name);
    u->SetRange(min, max, step);
    return u;
}

} // namespace

// Creates every child widget with the window as its Qt parent, so they are deleted with it; no
// control gets its starting value here, Form_Load does that.
EdProc::EdProc() {
    setObjectName("EdProc");
    setWindowTitle("Norvane - Procedure Window");

    auto* top = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    MenuFile = menuBar->addMenu("&File");
    MenuOpen = MenuFile->addAction("&Open");
    MenuSave = MenuFile->addAction("&Save");
    top->setMenuBar(menuBar);

    auto* columns = new QHBoxLayout();
    top->addLayout(columns);

    // Procedure properties.
    FrameProcProp = new QGroupBox("Procedure Properties", this);
    auto* prop = new QGridLayout(FrameProcProp);
    updnHeading = MakeUpDown(FrameProcProp, "updnHeading", 1, 360, 1);
    updnTime = MakeUpDown(FrameProcProp, "updnTime", 2, 20, 1);
    updnSpeed = MakeUpDown(FrameProcProp, "updnSpeed", 40, 300, 10);
    DistanceBox = new QLabel(FrameProcProp);
    DistanceBox->setObjectName("DistanceBox");
    prop->addWidget(new QLabel("Heading: ", FrameProcProp), 0, 0);
    prop->addWidget(updnHeading, 0, 1);
    prop->addWidget(new QLabel("deg", FrameProcProp), 0, 2);
    prop->addWidget(new QLabel("Distance:   ", FrameProcProp), 1, 0);
    prop->addWidget(DistanceBox, 1, 1);
    prop->addWidget(new QLabel("NM", FrameProcProp), 1, 2);
    prop->addWidget(new QLabel("Time:", FrameProcProp), 2, 0);
    prop->addWidget(updnTime, 2, 1);
    prop->addWidget(new QLabel("min", FrameProcProp), 2, 2);
    prop->addWidget(new QLabel("Speed:", FrameProcProp), 3, 0);
    prop->addWidget(updnSpeed, 3, 1);
    prop->addWidget(new QLabel("kts", FrameProcProp), 3, 2);
    MessLabel = new QLabel("Select reference point!", FrameProcProp);
    MessLabel->setObjectName("MessLabel");
    prop->addWidget(MessLabel, 4, 0, 1, 3);
    PictureProc = new gui::PictureBox(FrameProcProp);
    PictureProc->setObjectName("PictureProc");
    // The illustration uses drawing units 15 times the pixel size: 4000 by 1900 units become a
    // fixed 266 by 126 pixels.
    PictureProc->setFixedSize(4000 / 15, 1900 / 15);
    prop->addWidget(PictureProc, 5, 0, 1, 3);
    // "1" and "2" at the ends of the upper leg, "3" and "4" at the ends of the lower one.
    const int labelPos[4][2] = {{1000, 330}, {3000, 330}, {1000, 1600}, {3000, 1600}};
    for (int k = 0; k < 4; ++k) {
        Refpoint[k] = new ClickLabel(QString::number(k + 1), PictureProc);
        Refpoint[k]->setObjectName(QString("Refpoint%1").arg(k));
        // Drawing units divided by 15, shifted 3 pixels left; e.g. label 2 at (3000, 330) lands at
        // pixel (197, 22).
        Refpoint[k]->move(labelPos[k][0] / 15 - 3, labelPos[k][1] / 15);
        // Each label captures its own k, so Refpoint_Click receives 0..3.
        Refpoint[k]->Click = [this, k] { Refpoint_Click(k); };
    }
    columns->addWidget(FrameProcProp);

    // Procedure location.
    FrameProcLoc = new QGroupBox("Procedure Location", this);
    auto* loc = new QGridLayout(FrameProcLoc);
    auto* kinds = new QHBoxLayout();
    for (int k = 0; k < 4; ++k) {
        optType[k] = new QRadioButton(kKindCaptions[k], FrameProcLoc);
        optType[k]->setObjectName(QString("optType%1").arg(k));
        kinds->addWidget(optType[k]);
        // clicked comes only from a user activation, not from setChecked, which is why Form_Load
        // fills the list itself after checking a kind.
        connect(optType[k], &QRadioButton::clicked, this, [this, k] { optType_Click(k); });
    }
    loc->addLayout(kinds, 0, 0, 1, 4);
    VorText = new QLineEdit(FrameProcLoc);
    VorText->setObjectName("VorText");
    loc->addWidget(VorText, 1, 0, 1, 4);
    VORList = new gui::ListBox(FrameProcLoc);
    VORList->setObjectName("VORList");
    // Sorted, so the row order differs from the table order; each row keeps its table index in its
    // item data, and VORList_Click reads that.
    VORList->SetSorted(true);
    loc->addWidget(VORList, 2, 0, 1, 4);
    updnRadial = MakeUpDown(FrameProcLoc, "updnRadial", 1, 360, 1);
    updnVORDist = MakeUpDown(FrameProcLoc, "updnVORDist", 0, 50, 1);
    loc->addWidget(new QLabel("Radial:", FrameProcLoc), 3, 0);
    loc->addWidget(updnRadial, 3, 1);
    loc->addWidget(new QLabel("Distance WP:", FrameProcLoc), 3, 2);
    loc->addWidget(updnVORDist, 3, 3);
    VORLatLon = new QLabel(FrameProcLoc);
    VORLatLon->setObjectName("VORLatLon");
    ProcLatLon = new QLabel(FrameProcLoc);
    ProcLatLon->setObjectName("ProcLatLon");
    loc->addWidget(VORLatLon, 4, 0, 1, 4);
    loc->addWidget(ProcLatLon, 5, 0, 1, 4);
    columns->addWidget(FrameProcLoc);

    PicMap = new gui::PictureBox(this);
    PicMap->setObjectName("PicMap");
    PicMap->setFixedSize(4000 / 15, 4000 / 15);
    // The map preview's coordinates run 0..4000 each way across its 266 pixels.
    PicMap->Surface().Resize(4000 / 15, 4000 / 15);
    PicMap->Surface().SetScaleWidth(4000);
    PicMap->Surface().SetScaleHeight(4000);
    columns->addWidget(PicMap);

    auto* buttons = new QHBoxLayout();
    ButtonPlace = new QPushButton("&Place procedure on map", this);
    ButtonADD = new QPushButton("&Add procedure to flight plan", this);
    cmdClose = new QPushButton("&Close", this);
    cmdHelp = new QPushButton("&Help", this);
    ButtonPlace->setObjectName("ButtonPlace");
    ButtonADD->setObjectName("ButtonADD");
    cmdClose->setObjectName("cmdClose");
    cmdHelp->setObjectName("cmdHelp");
    for (QPushButton* b : {ButtonPlace, ButtonADD, cmdClose, cmdHelp})
        buttons->addWidget(b);
    top->addLayout(buttons);

    updnHeading->Change = [this] { updnHeading_Change(); };
    updnRadial->Change = [this] { updnRadial_Change(); };
    updnVORDist->Change = [this] { updnVORDist_Change(); };
    updnSpeed->Change = [this] { updnSpeed_Change(); };
    updnTime->Change = [this] { updnTime_Change(); };
    VORList->Click = [this] { VORList_Click(); };
    connect(VorText, &QLineEdit::textChanged, this, [this] { VorText_Change(); });
    connect(ButtonPlace, &QPushButton::clicked, this, [this] { ButtonPlace_Click(); });
    connect(ButtonADD, &QPushButton::clicked, this, [this] { ButtonADD_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(MenuOpen, &QAction::triggered, this, [this] { MenuOpen_Click(); });
    connect(MenuSave, &QAction::triggered, this, [this] { MenuSave_Click(); });
}

EdProc::~EdProc() {
    if (g_edproc == this) g_edproc = nullptr;
}

void EdProc::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    gui::WaitCursor busy;
    PicMap->Surface().SetBackColor(ColorMapBackground);

    // Values set here run their change handlers, as a user's change does.
    updnRadial->SetValue(270);
    updnVORDist->SetValue(0);
    // 1.5 times the approach speed, rounded down to tens and capped at 250; e.g. 120 kt gives 180,
    // and 200 kt gives 300, which is capped to 250.
    const int speed =
        std::min(static_cast<int>(std::floor(CurrentAircraft.ApproachSpeed * 1.5 / 10)) * 10, 250);
    updnSpeed->SetValue(speed);
    updnTime->SetValue(4);
    updnHeading->SetValue(90);
    UpdateCircuitDistance();

    // With a filed plan, only Route references and adding to the plan are open. Without one, VOR
    // and NDB are open, INT only when at least one intersection exists, and only placing is
    // offered.
    const bool filed = FlightPlanFiled;
    for (QRadioButton* o : optType)
        o->setEnabled(!filed);
    optType[kRefInt]->setEnabled(!filed && IntersectionCount >= 1);
    optType[kRefRoute]->setEnabled(filed);
    ButtonADD->setEnabled(filed);
    ButtonPlace->setEnabled(!filed);
    // The kind is checked in code, which raises no clicked signal, so FillReferenceList is called
    // explicitly below.
    optType[filed ? kRefRoute : kRefVor]->setChecked(true);

    FillReferenceList();
    // ProcRefPoint counts from 1 while label indexes count from 0, so reference point 1 is marked
    // as label 0.
    ProcRefPoint = 1;
    MarkRefpoint(0);
    // While this is false, PlacePattern asks for confirmation before placing.
    ProcSaved = false;
    DrawIllustration();
    RedrawProcedure();
}

// Draws the racetrack in drawing units: legs from x 1000 to 3000 at y 300 and y 1572, joined at
// each end by a half circle centred at y 937 with radius 636, which meets the legs at about 301
// and 1573.
void EdProc::DrawIllustration() {
    gui::Surface& s = PictureProc->Surface();
    s.Cls();
    s.Line(1000, 300, 3000, 300);
    s.Circle(3000, 937, 636, {}, 4.712, 1.57);
    s.Line(3000, 1572, 1000, 1572);
    s.Circle(1000, 937, 636, {}, 1.57, 4.712);
}

int EdProc::RefKind() const {
    for (int k = 0; k < 4; ++k)
        if (optType[k]->isChecked()) return k;
    return -1;
}

void EdProc::MarkRefpoint(int index) {
    for (int k = 0; k < 4; ++k)
        SetRed(Refpoint[k], k == index);
}

// Passes heading, radial, whether the distance is zero and the reference kind to Preview. Speed
// and time play no part, which is why their handlers skip the redraw.
void EdProc::RedrawProcedure() {
    PreviewInputs in;
    in.headingDeg = updnHeading->Value();
    in.radialDeg = updnRadial->Value();
    in.atReference = updnVORDist->Value() == 0;
    in.refKind = RefKind();
    Preview.RedrawProcedure(PicMap->Surface(), in);
}

// Places the procedure position at the radial, and the Distance WP in NM, from the current
// ProcRefLat/ProcRefLon. Before a row is chosen, those are the previous choice, or (0, 0) at
// program start.
void EdProc::UpdateProcPosition() {
    ProcNewPosition(ProcRefLat, ProcRefLon, static_cast<float>(updnRadial->Value()),
                    static_cast<float>(updnVORDist->Value()));
    ProcLatLon->setText(rt::ToUnicode("Proc: " + FormatLatitude(ProcLat) + " " + FormatLongitude(ProcLon)));
}

void EdProc::UpdateCircuitDistance() {
    // Distance is speed times time over 60; e.g. 180 kt and 4 min give 180 / 15 = 12.0 NM. The
    // time up-down's range starts at 2, so the divisor is not zero.
    ProcCircuitDistance = static_cast<float>(updnSpeed->Value() / (60.0 / updnTime->Value()));
    DistanceBox->setText(rt::ToUnicode(rt::Format(ProcCircuitDistance, "##.0")));
    DistanceBox->repaint();
}

// Rebuilds the list for the checked kind and selects its first row. VOR and NDB tables are read
// from index 0, intersections and route waypoints from index 1; with no kind checked, the list
// stays empty.
void EdProc::FillReferenceList() {
    gui::WaitCursor busy;
    VORList->Clear();
    auto add = [this](const std::string& text, int32_t index) {
        VORList->AddItem(text);
        VORList->SetItemData(VORList->NewIndex(), index);
    };
    switch (RefKind()) {
    case kRefVor:
        for (int32_t i = 0; i < VorCount; ++i)
            add(ListText(VorTable[i].Ident.view(), VorTable[i].Name.view(), true, '\t'), i);
        break;
    case kRefNdb:
        for (int32_t i = 0; i < NdbCount; ++i)
            add(ListText(NdbTable[i].Ident.view(), NdbTable[i].Name.view(), true, '\t'), i);
        break;
    case kRefInt:
        for (int32_t i = 1; i <= IntersectionCount; ++i)
            add(ListText(IntersectionTable[i].Ident.view(), IntersectionTable[i].Name.view(), false, ' '), i);
        break;
    case kRefRoute:
        // Lists route waypoints 1..PlanLastIndex-1; e.g. with PlanLastIndex 5, waypoints 1 to 4
        // are listed and the plan's last entry is left out.
        for (int32_t i = 1; i <= PlanLastIndex - 1; ++i)
            add(ListText(PlanWaypoints[i].Ident.view(), PlanWaypoints[i].Name.view(), true, '\t'), i);
        break;
    default:
        break;
    }
    // An empty list leaves no row selected, and VORList_Click then returns early.
    if (VORList->ListCount() > 0) VORList->SetListIndex(0);
}

// Copies the chosen reference into the ProcRef globals from the table its kind names. The row's
// item data gives the table index, because the list is sorted. Intersections store frequency 0. A
// route choice also records the waypoint index and its trimmed kind for the preview. Afterwards
// the procedure position, the reference label and the preview are refreshed.
void EdProc::VORList_Click() {
    const int row = VORList->ListIndex();
    // No row selected: the shared values stay as they were.
    if (row < 0) return;
    const int32_t i = VORList->ItemData(row);
    const int kind = RefKind();
    switch (kind) {
    case kRefVor: {
        const VorEntry& v = VorTable[i];
        ProcRefCode = v.Ident.str();
        ProcRefName = v.Name.str();
        ProcRefLat = v.Latitude;
        ProcRefLon = v.Longitude;
        ProcRefFreq = v.Frequency;
        break;
    }
    case kRefNdb: {
        const NdbEntry& n = NdbTable[i];
        ProcRefCode = n.Ident.str();
        ProcRefName = n.Name.str();
        ProcRefLat = n.Latitude;
        ProcRefLon = n.Longitude;
        ProcRefFreq = n.Frequency;
        break;
    }
    case kRefInt: {
        const IntersectionEntry& x = IntersectionTable[i];
        ProcRefCode = x.Ident.str();
        ProcRefName = x.Name.str();
        ProcRefLat = x.Latitude;
        ProcRefLon = x.Longitude;
        ProcRefFreq = 0;
        break;
    }
    case kRefRoute: {
        const PlanWaypoint& w = PlanWaypoints[i];
        Preview.RefWaypointKind = rt::Trim(w.Kind.str());
        ProcRefCode = w.Ident.str();
        ProcRefName = w.Name.str();
        ProcRefLat = w.Latitude;
        ProcRefLon = w.Longitude;
        ProcRefFreq = w.Frequency;
        ProcWaypointIndex = static_cast<int16_t>(i);
        break;
    }
    default:
        // No kind checked: the reference values and labels stay as they were.
        return;
    }
    UpdateProcPosition();
    VORLatLon->setText(
        rt::ToUnicode(kKindPrefixes[kind] + FormatLatitude(ProcRefLat) + " " + FormatLongitude(ProcRefLon)));
    RedrawProcedure();
}

// Selects the first row, in sorted order, whose text starts with the typed text upper-cased; e.g.
// "ab" matches "ABC\t...". Clearing the box returns to row 0, and a text with no match leaves the
// selection unchanged.
void EdProc::VorText_Change() {
    const std::string text = rt::FromUnicode(VorText->text());
    if (text.empty()) {
        if (VORList->ListCount() > 0) VORList->SetListIndex(0);
        return;
    }
    const std::string wanted = rt::UCase(text);
    for (int k = 0; k < VORList->ListCount(); ++k) {
        if (VORList->List(k).compare(0, wanted.size(), wanted) == 0) {
            VORList->SetListIndex(k);
            return;
        }
    }
}

// Refills the list for the new kind. The reference values copied for the previous kind stay until
// a row of the new list is chosen.
void EdProc::optType_Click(int index) {
    optType[index]->setChecked(true);
    FillReferenceList();
    RedrawProcedure();
}

// Label index 0..3 becomes ProcRefPoint 1..4, the 1-based value Makeprocedure reads to pick its
// layout.
void EdProc::Refpoint_Click(int index) {
    MarkRefpoint(index);
    ProcRefPoint = static_cast<uint8_t>(index + 1);
    RedrawProcedure();
}

void EdProc::updnHeading_Change() {
    RedrawProcedure();
}

void EdProc::updnRadial_Change() {
    UpdateProcPosition();
    RedrawProcedure();
}

void EdProc::updnVORDist_Change() {
    UpdateProcPosition();
    RedrawProcedure();
}

void EdProc::updnSpeed_Change() {
    UpdateCircuitDistance();
}

void EdProc::updnTime_Change() {
    UpdateCircuitDistance();
}

// Asks for confirmation when nothing was saved and stops on Cancel. Otherwise it builds points
// 1..14 from ProcLat/ProcLon with the current speed, time and heading, turns the holding layer on,
// lets the map window update its menu entry and repaints. Unloading the editor comes last.
void EdProc::PlacePattern() {
    if (!ProcSaved && gui::MsgBox("Are sure you don't want to save procedure?",
                                  gui::vbOKCancel + gui::vbExclamation, "Norvane") == gui::vbCancel)
        return;
    Makeprocedure(updnSpeed->Value(), updnTime->Value(), updnHeading->Value());
    ShowHoldingPattern = true;
    if (CheckMenuDisplayProc) CheckMenuDisplayProc();
    RedrawMap();
    UnloadEdProc();
}

// Place and Add act the same way; Form_Load enables only one of them, depending on whether a plan
// is filed.
void EdProc::ButtonPlace_Click() {
    PlacePattern();
}

void EdProc::ButtonADD_Click() {
    PlacePattern();
}

void EdProc::cmdClose_Click() {
    UnloadEdProc();
    FocusMapOrSkip();
}

void EdProc::cmdHelp_Click() {
    gui::System().ShowHelp(rt::AppPath() + "/nvx.hlp");
}

void EdProc::MenuOpen_Click() {
    ShowProcLoad();
}

void EdProc::MenuSave_Click() {
    ShowProcSave();
}

// Closing from the window frame is refused as such; the window is unloaded through UnloadEdProc
// instead, which also unloads the save and load windows.
void EdProc::closeEvent(QCloseEvent* e) {
    e->ignore();
    UnloadEdProc();
}

// Loads the editor on first use, with UnloadEdProc as its unload action. The result dereferences
// g_edproc, so it relies on LoadWindowOnce having set it.
EdProc& EdProcWindow() {
    LoadWindowOnce(g_edproc, "EdProc", [] { UnloadEdProc(); });
    return *g_edproc;
}

EdProc* EdProcIfLoaded() {
    return g_edproc;
}

void ShowEdProc() {
    EdProc& w = EdProcWindow();
    gui::ShowOnTop(&w);
}

void UnloadEdProc() {
    // Does nothing when no editor is loaded, so a second unload has no further effect.
    if (!g_edproc) return;
    // The save and load windows work on the editor's controls: they go with it.
    UnloadProcSave();
    UnloadProcLoad();
    DropWindow(g_edproc, "EdProc");
}

} // namespace nvx
