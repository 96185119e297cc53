/*
 * Edits the user waypoint table in place. The list shows every record with its table index as item
 * data, and a click on a row fills the edit boxes. Add, Edit and Delete change UserWaypointTable
 * and UserWaypointCount and then refill the list. While the window lives, BindBoxes ties its eight
 * coordinate boxes both ways to the shared frmUserBoxes texts. Closing by either button goes
 * through UnloadFrmUser, which unbinds the boxes, saves the file and redraws the map. At program
 * end, SaveUserWaypointsAtProgramEnd and the quit and exit hooks set up in ShowFrmUser save the
 * table of an editor still open, and g_savedAtEnd keeps the hooks from saving a second time.
 */
#include "settings/frmuser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/magvar.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "core/state/user_wp_boxes.h"
#include "core/table_generation.h"
#include "platform/gui/fonts.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/redraw_map.h"
#include "settings/user_wp_file.h"

namespace nvx {

namespace {

// The open editor, or null. UnloadFrmUser clears it before tearing the window down, so a second
// call finds nothing to do.
frmUser* g_user = nullptr;
// The end of the program saved the open editor's table, or the user chose to end without it.
bool g_savedAtEnd = false;
const char* const kTitle = "Norvane";
const char* const kSaveFailedText = "The user waypoints could not be saved!";

std::string Text(const QLineEdit* box) {
    return rt::FromUnicode(box->text());
}

QLineEdit* PositionBox(QWidget* parent, int maxLength, bool bold) {
    auto* b = new QLineEdit(parent);
    b->setMaxLength(maxLength);
    b->setAlignment(Qt::AlignCenter);
    // This leaves room for the longest entry: 22 pixels for a hemisphere letter and 42 for three
    // digits.
    b->setFixedWidth(12 + 10 * maxLength);
    if (bold) {
        b->setFont(gui::FaceFont("MS Sans Serif", 8.25f, /*bold=*/true));
    }
    return b;
}

// Degrees, minutes and seconds (or ".frac" minutes) of one coordinate.
float ParseCoordinate(const QLineEdit* deg, const QLineEdit* min, const QLineEdit* sec, const QLineEdit* hemi,
                      const char* negative) {
    // For example, N 53 24 15 gives 53 + 24/60 + 15/3600 = 53.4042. N 53 24 .25 gives 53 + (24 +
    // 0.25)/60, the same value, because a seconds box starting with a dot holds decimal minutes.
    const float d = static_cast<float>(rt::Val(Text(deg)));
    float m = 0, s = 0;
    const std::string secText = Text(sec);
    if (!secText.empty() && secText[0] == '.') {
        m = static_cast<float>((rt::Val(Text(min)) + rt::Val(secText)) / 60);
    } else {
        m = static_cast<float>(rt::Val(Text(min)) / 60);
        s = static_cast<float>(rt::Val(secText) / 3600);
    }
    float result = d + m + s;
    // Only the exact letter given as negative (S or W) turns the sign; any other text leaves the
    // value positive.
    if (Text(hemi) == negative) result = -result;
    return result;
}

} // namespace

frmUser::frmUser() {
    setObjectName("frmUser");
    setWindowTitle("Norvane - User Waypoints");
    auto* top = new QGridLayout(this);
    Frame1 = new QGroupBox("Add/Delete/Edit user waypoints", this);
    auto* g = new QGridLayout(Frame1);
    lstWP = new gui::ListBox(Frame1);
    lstWP->setObjectName("lstWP");
    lstWP->setMinimumWidth(220);
    g->addWidget(lstWP, 0, 0, 6, 1);
    optSort[0] = new QRadioButton("by ICAO", Frame1);
    optSort[1] = new QRadioButton("by Name", Frame1);
    optSort[0]->setChecked(true);
    g->addWidget(optSort[0], 6, 0);
    g->addWidget(optSort[1], 7, 0);

    g->addWidget(new QLabel("ICAO (max. 10 char):", Frame1), 0, 1);
    g->addWidget(new QLabel("Name (max. 40 char):", Frame1), 0, 2);
    txtICAO = new QLineEdit(Frame1);
    txtICAO->setMaxLength(10);
    txtName = new QLineEdit(Frame1);
    txtName->setMaxLength(40);
    g->addWidget(txtICAO, 1, 1);
    g->addWidget(txtName, 1, 2);

    Label1[0] = new QLabel("Latitude (e.g. N 53  24 15 or N 53  24  .25)", Frame1);
    g->addWidget(Label1[0], 2, 1, 1, 2);
    auto* latRow = new QHBoxLayout();
    txtLatNS = PositionBox(Frame1, 1, true);
    txtLatDeg = PositionBox(Frame1, 2, false);
    txtLatMin = PositionBox(Frame1, 2, false);
    txtLatSec = PositionBox(Frame1, 3, false);
    for (QLineEdit* b : {txtLatNS, txtLatDeg, txtLatMin, txtLatSec})
        latRow->addWidget(b);
    g->addLayout(latRow, 3, 1, 1, 2);
    Label1[1] = new QLabel("Longitude (e.g. E 123  24 15 or E 123  24  .25)", Frame1);
    g->addWidget(Label1[1], 4, 1, 1, 2);
    auto* lonRow = new QHBoxLayout();
    txtLonEW = PositionBox(Frame1, 1, true);
    txtLonDeg = PositionBox(Frame1, 3, false);
    txtLonMin = PositionBox(Frame1, 2, false);
    txtLonSec = PositionBox(Frame1, 3, false);
    for (QLineEdit* b : {txtLonEW, txtLonDeg, txtLonMin, txtLonSec})
        lonRow->addWidget(b);
    g->addLayout(lonRow, 5, 1, 1, 2);
    // Entries 2 and 3 point at the same two labels as entries 0 and 1.
    Label1[2] = Label1[0];
    Label1[3] = Label1[1];
    // The design's blanks broke the caption into two lines on a button of its width; this
    // button does not wrap, so the break is written out.
    cmdFSPos = new QPushButton("Transfer Current Position of\nFlight Simulator Aircraft to here", Frame1);
    cmdFSPos->setObjectName("cmdFSPos");
    g->addWidget(cmdFSPos, 3, 3, 3, 1);
    top->addWidget(Frame1, 0, 0, 1, 4);

    cmdAdd = new QPushButton("Add", this);
    cmdDelete = new QPushButton("Delete", this);
    cmdEdit = new QPushButton("Edit", this);
    cmdCancel = new QPushButton("Close", this);
    top->addWidget(cmdAdd, 1, 0);
    top->addWidget(cmdDelete, 1, 1);
    top->addWidget(cmdEdit, 1, 2);
    top->addWidget(cmdCancel, 1, 3);

    setTabOrder(txtICAO, txtName);
    // Tab goes from the name through the latitude and longitude boxes, the buttons, the sort
    // options and the list, with the transfer button last.
    QWidget* order[] = {txtName,   txtLatNS,   txtLatDeg,  txtLatMin, txtLatSec, txtLonEW,
                        txtLonDeg, txtLonMin,  txtLonSec,  cmdAdd,    cmdDelete, cmdEdit,
                        cmdCancel, optSort[0], optSort[1], lstWP,     cmdFSPos};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // IdentText and NameText follow the boxes as the user types, and validation reads them.
    connect(txtICAO, &QLineEdit::textChanged, this, [this] { IdentText = Text(txtICAO); });
    connect(txtName, &QLineEdit::textChanged, this, [this] { NameText = Text(txtName); });
    for (QLineEdit* b :
         {txtLatNS, txtLatDeg, txtLatMin, txtLatSec, txtLonEW, txtLonDeg, txtLonMin, txtLonSec}) {
        // The filter passes each typed character to FilterKey before it reaches the box.
        gui::FilterTypedCharacters(b, [this, b](int ascii) { return FilterKey(b, ascii, *this); });
        b->installEventFilter(this); // the hemisphere boxes switch on a click
    }
    connect(optSort[0], &QRadioButton::clicked, this, [this] { FillWaypointList(); });
    connect(optSort[1], &QRadioButton::clicked, this, [this] { FillWaypointList(); });
    lstWP->Click = [this] { lstWP_Click(); };
    connect(cmdFSPos, &QPushButton::clicked, this, [this] { cmdFSPos_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Binding comes last, after every box it refers to exists.
    BindBoxes(true);
}

frmUser::~frmUser() {
    // The boxes are unbound before they go, so the shared texts no longer write into deleted
    // boxes. g_user is cleared only if it still points at this window.
    BindBoxes(false);
    if (g_user == this) g_user = nullptr;
}

void frmUser::BindBoxes(bool bind) {
    // frmUserBoxes is state held outside the window. Binding gives each BoxText a setter that
    // writes into its box, and connects the box so that typing writes back into the BoxText.
    UserWpCoordinateBoxes& b = frmUserBoxes();
    const std::pair<BoxText*, QLineEdit*> pairs[] = {{&b.txtLatNS, txtLatNS},   {&b.txtLatDeg, txtLatDeg},
                                                     {&b.txtLatMin, txtLatMin}, {&b.txtLatSec, txtLatSec},
                                                     {&b.txtLonEW, txtLonEW},   {&b.txtLonDeg, txtLonDeg},
                                                     {&b.txtLonMin, txtLonMin}, {&b.txtLonSec, txtLonSec}};
    for (const auto& pair : pairs) {
        // Plain names: a lambda may not capture a structured binding before C++20 compilers catch up.
        BoxText* text = pair.first;
        QLineEdit* box = pair.second;
        if (!bind) {
            // Unbinding removes only the setters. The textChanged connections end with the window,
            // since the window is their context object.
            text->onSet = nullptr;
            continue;
        }
        text->onSet = [box](const std::string& s) { box->setText(rt::ToUnicode(s)); };
        connect(box, &QLineEdit::textChanged, this, [text, box] { text->assign(Text(box)); });
    }
}

void frmUser::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    txtLatNS->setText("N");
    txtLonEW->setText("E");
    // The transfer button works only while the simulator is connected.
    cmdFSPos->setEnabled(SimConnected);
    // The database manager may have merged waypoints into the file since nvx read it: they are
    // listed, drawn and saved with the user's own.
    if (TakeInUserWaypointsAddedElsewhere() > 0) RedrawMap();
    FillWaypointList();
}

void frmUser::FillWaypointList() {
    lstWP->Clear();
    // The list covers indices 0 through UserWaypointCount inclusive. Each row's item data is its
    // table index, so the row text can put the ident first or the name first and edits and deletes
    // still reach the right record.
    const int32_t last = UserWaypointCount;
    for (int32_t i = 0; i <= last; ++i) {
        const UserWaypointRecord& r = UserWaypointTable[i];
        const std::string ident = rt::Trim(r.Ident.view()), name = rt::Trim(r.Name.view());
        lstWP->AddItem(optSort[0]->isChecked() ? ident + "  " + name : name + "  " + ident);
        lstWP->SetItemData(lstWP->NewIndex(), i);
    }
}

// Returns the character to keep, or 0 for none. Backspace always passes. The hemisphere boxes take
// only their two letters and turn lower case into upper ('s', 115, becomes 'S', 83). The other
// boxes take digits, and the seconds boxes also take a dot for decimal minutes.
int frmUser::FilterKey(const QLineEdit* box, int key, const frmUser& w) {
    if (key == '\b') return key;
    if (box == w.txtLatNS) {
        if (key == 'n' || key == 's') return key - 32;
        return key == 'N' || key == 'S' ? key : 0;
    }
    if (box == w.txtLonEW) {
        if (key == 'e' || key == 'w') return key - 32;
        return key == 'E' || key == 'W' ? key : 0;
    }
    if (key >= '0' && key <= '9') return key;
    if (key == '.' && (box == w.txtLatSec || box == w.txtLonSec)) return key;
    return 0;
}

bool frmUser::eventFilter(QObject* watched, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only the line edits are watched, and every event is still passed on to the base filter
    // rather than consumed.
    if (!box) return QWidget::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonPress) {
        if (box == txtLatNS) txtLatNS_Click();
        if (box == txtLonEW) txtLonEW_Click();
    }
    return QWidget::eventFilter(watched, e);
}

void frmUser::txtLatNS_Click() {
    // Any text other than N turns into N, and N turns into S.
    txtLatNS->setText(Text(txtLatNS) == "N" ? "S" : "N");
}

void frmUser::txtLonEW_Click() {
    txtLonEW->setText(Text(txtLonEW) == "E" ? "W" : "E");
}

void frmUser::lstWP_Click() {
    const int row = lstWP->ListIndex();
    if (row < 0) return;
    const UserWaypointRecord& r = UserWaypointTable[lstWP->ItemData(row)];
    // Without the padding: a box full of blanks would drop what the user types after the name.
    txtICAO->setText(rt::ToUnicode(r.Ident.str()));
    txtName->setText(rt::ToUnicode(r.Name.str()));
    FormatLatText(r.Lat);
    FormatLonText(r.Lon);
}

// Copies the aircraft's current position into the boxes through the same formatting used for a
// list choice.
void frmUser::cmdFSPos_Click() {
    FormatLatText(AircraftLat);
    FormatLonText(AircraftLon);
}

bool frmUser::ValidateWaypointInput() {
    struct Check {
        bool failed;
        const char* message;
    };
    // Every condition is worked out before any message is shown, but only the first failing one in
    // this order is reported. For example, an empty ICAO code hides every later problem.
    const Check checks[] = {
        {IdentText.empty(), "You need to specify an ICAO code!"},
        {NameText.empty(), "You need to specify a name!"},
        {Text(txtLatNS).empty() || Text(txtLatDeg).empty(), "Missing latitude values!"},
        {rt::Val(Text(txtLatDeg)) > 89, "Illegal latitude degree!"},
        {rt::Val(Text(txtLatMin)) > 59, "Illegal latitude minutes!"},
        {Text(txtLonEW).empty() || Text(txtLonDeg).empty(), "Missing longitude values!"},
        {rt::Val(Text(txtLonDeg)) > 179, "Illegal longitude degree!"},
        {rt::Val(Text(txtLonMin)) > 59, "Illegal longitude minutes!"},
    };
    for (const Check& c : checks) {
        if (c.failed) {
            gui::MsgBox(c.message, gui::vbOKOnly, kTitle);
            return false;
        }
    }
    return true;
}

float frmUser::ParseLatitudeInput() {
    return ParseCoordinate(txtLatDeg, txtLatMin, txtLatSec, txtLatNS, "S");
}

float frmUser::ParseLongitudeInput() {
    return ParseCoordinate(txtLonDeg, txtLonMin, txtLonSec, txtLonEW, "W");
}

void frmUser::ClearInput() {
    for (QLineEdit* b : {txtICAO, txtName, txtLatDeg, txtLatMin, txtLatSec, txtLonDeg, txtLonMin, txtLonSec})
        b->clear();
}

namespace {

void FillRecord(UserWaypointRecord& r, const std::string& ident, const std::string& name, float lat,
                float lon) {
    r.Ident = ident;
    r.Name = name;
    r.Lat = lat;
    r.Lon = lon;
    // The magnetic variation comes from the whole degrees below the position: latitude 53.4 with
    // longitude -8.7 asks for 53 and -9.
    r.MagVar = static_cast<float>(GetMagVar(std::floor(lat), std::floor(lon)));
}

} // namespace

void frmUser::cmdAdd_Click() {
    // The TableChange is held for the whole handler, early returns included.
    const TableChange change(TableKind::kUserWaypoints);
    if (!ValidateWaypointInput()) return;
    WaypointLat = ParseLatitudeInput();
    WaypointLon = ParseLongitudeInput();
    // The table grows to hold index Count + 1 and the new record is written there before the count
    // moves. With Count 4, the record lands at index 5 and Count becomes 5.
    UserWaypointTable.redimPreserve(UserWaypointCount + 1);
    FillRecord(UserWaypointTable[UserWaypointCount + 1], Text(txtICAO), Text(txtName), WaypointLat,
               WaypointLon);
    UserWaypointCount += 1;
    FillWaypointList();
    gui::MsgBox(Text(txtICAO) + " has been added", gui::vbOKOnly, kTitle);
    ClearInput();
}

void frmUser::cmdEdit_Click() {
    const TableChange change(TableKind::kUserWaypoints);
    const int row = lstWP->ListIndex();
    if (row < 0) {
        gui::MsgBox("Please select item fromlist!", gui::vbOKOnly, kTitle);
        return;
    }
    if (!ValidateWaypointInput()) return;
    WaypointLat = ParseLatitudeInput();
    WaypointLon = ParseLongitudeInput();
    UserWaypointRecord& r = UserWaypointTable[lstWP->ItemData(row)];
    // The record is overwritten in place and keeps its table index.
    FillRecord(r, Text(txtICAO), Text(txtName), WaypointLat, WaypointLon);
    FillWaypointList();
    gui::MsgBox(r.Ident.str() + " has been changed", gui::vbOKOnly, kTitle);
    ClearInput();
}

void frmUser::cmdDelete_Click() {
    const TableChange change(TableKind::kUserWaypoints);
    const int row = lstWP->ListIndex();
    if (row < 0) {
        gui::MsgBox("Please select item fromlist!", gui::vbOKOnly, kTitle);
        return;
    }
    const int32_t i = lstWP->ItemData(row);
    const std::string ident = UserWaypointTable[i].Ident.str();
    // Any answer other than Yes leaves the table as it is.
    if (gui::MsgBox("Are you sure you want to delete " + ident, gui::vbYesNo, kTitle) != gui::vbYes) return;
    // The later records move down one place. Only the count drops, so the old last slot now lies
    // beyond the count.
    for (int32_t k = i; k < UserWaypointCount; ++k)
        UserWaypointTable[k] = UserWaypointTable[k + 1];
    UserWaypointCount -= 1;
    FillWaypointList();
    gui::MsgBox(ident + " has been deleted", gui::vbOKOnly, kTitle);
    ClearInput();
}

void frmUser::Form_Unload() {
    std::string failure;
    // A failed save only warns: the records stay in memory, and the map is redrawn either way.
    if (!SaveUserWaypointFile(&failure))
        gui::MsgBox(
            std::string(kSaveFailedText) + "\r" + failure +
                "\rThey stay in Norvane and are saved again when this window closes or when Norvane ends.",
            gui::vbExclamation, kTitle);
    RedrawMap();
}

void frmUser::cmdCancel_Click() {
    UnloadFrmUser();
}

void frmUser::closeEvent(QCloseEvent* e) {
    e->ignore();
    UnloadFrmUser();
}

void SaveUserWaypointsOfOpenEditor() {
    // Runs from the quit signal and from atexit. It is skipped once the program-end save has run
    // for this editor.
    if (g_user && !g_savedAtEnd) SaveUserWaypointFile();
}

void SaveUserWaypointsAtProgramEnd() {
    // There is nothing to do when no editor is open and no earlier save failed. Otherwise the save
    // is tried again for as long as the user asks for a retry.
    if (!g_user && !UserWaypointSaveFailed()) return;
    for (;;) {
        std::string failure;
        if (SaveUserWaypointFile(&failure)) break;
        if (!RetrySaveAtProgramEnd(std::string(kSaveFailedText) + "\r" + failure, "the user waypoints"))
            break;
    }
    // Done here, with the user's answer: the last-chance save as the program exits stays out.
    g_savedAtEnd = g_user != nullptr;
}

frmUser* UserWindowIfLoaded() {
    return g_user;
}

void ShowFrmUser() {
    if (!g_user) {
        // A new editor needs its own program-end save.
        g_savedAtEnd = false;
        g_user = new frmUser();
        WindowLoaded("frmUser", [] { UnloadFrmUser(); });
        // Edits made in an editor still open when the program ends are saved too, whether the
        // program quits or ends at once.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, g_user,
                         [] { SaveUserWaypointsOfOpenEditor(); });
        // The static makes the atexit registration happen only for the first editor. Later editors
        // are covered by it as well, because it saves whichever editor g_user holds when the
        // program exits.
        static const bool registered = std::atexit([] { SaveUserWaypointsOfOpenEditor(); }) == 0;
        (void)registered;
        // Form_Load runs only when the window is created, so showing an open editor again keeps
        // what is in its boxes.
        g_user->Form_Load();
    }
    gui::ShowOnTop(g_user);
}

void UnloadFrmUser() {
    frmUser* w = g_user;
    if (!w) return;
    // g_user is cleared first, so a re-entrant call stops at the check above and the destructor
    // finds nothing to clear.
    g_user = nullptr;
    // The boxes are unbound before saving and hiding, so no shared text writes into the window
    // while it waits to be deleted.
    w->BindBoxes(false);
    w->Form_Unload();
    w->hide();
    // The window is deleted later rather than now, because this may run inside one of its own
    // button handlers.
    w->deleteLater();
    WindowUnloaded("frmUser");
}

} // namespace nvx
