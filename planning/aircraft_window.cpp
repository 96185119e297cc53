/*
 * The Aircraft window: a sorted list of aircraft types, editable boxes for the selected type, and
 * menus to create, edit, delete and print types. Each list item's data holds its index in
 * AircraftTable, and each box edit goes straight into that entry, so the table is the single
 * working copy. The table is written to the file only by OK, and only after a New, Edit or Delete.
 * filePositions_ records each entry's line in the file as read, with -1 for new entries, so Cancel
 * can name the current type by its file position. The window is created and loaded once and then
 * reused until it is unloaded.
 */
#include "planning/aircraft_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "core/loaded_windows.h"
#include "core/ui_utils.h"
#include "planning/aircraft_file.h"
#include "platform/gui/forms.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

using nvx::AircraftLastIndex;
using nvx::AircraftTable;
using nvx::AircraftType;
using nvx::CurrentAircraft;

namespace {

constexpr const char* kWindowName = "Aircraft";
std::unique_ptr<Aircraft> g_window;

QString Q(const std::string& s) {
    return rt::ToUnicode(s);
}

std::string Text(const QLineEdit* box) {
    return rt::FromUnicode(box->text());
}

// Box text is converted to a number with Val and then to a whole number with CLng; this is the
// only way numeric boxes are read.
int32_t Number(const QLineEdit* box) {
    return rt::CLng(rt::Val(Text(box)));
}

} // namespace

Aircraft::Aircraft() {
    setObjectName("Aircraft");
    setWindowTitle("Norvane - Aircraft Window");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* db = bar->addMenu("&Database");
    MenuNew = db->addAction("&New");
    MenuEdit = db->addAction("&Edit");
    MenuDelete = db->addAction("&Delete");
    db->addSeparator();
    QMenu* print = db->addMenu("&Print");
    MenuCurrent = print->addAction("&Current");
    MenuSelected = print->addAction("&Selected");
    MenuAll = print->addAction("&All");
    outer->setMenuBar(bar);

    auto* body = new QGridLayout;
    outer->addLayout(body);
    auto box = [&](QGroupBox* frame, QGridLayout* g, int row, const char* label, int maxLen, bool numeric, const char* unit = nullptr) {
        auto* edit = new QLineEdit(frame);
        // A maxLen of 0 leaves the box without a length limit.
        if (maxLen > 0) edit->setMaxLength(maxLen);
        edit->setAlignment(numeric ? Qt::AlignRight : Qt::AlignLeft);
        // Only digits and Backspace are typed into a number box; Tab and Delete work as anywhere.
        if (numeric) gui::FilterTypedCharacters(edit, [](int ascii) {
            // Returning 0 drops the typed character.
            return (ascii >= '0' && ascii <= '9') || ascii == '\b' ? ascii : 0;
        });
        g->addWidget(new QLabel(label, frame), row, 0);
        g->addWidget(edit, row, 1);
        if (unit) g->addWidget(new QLabel(unit, frame), row, 2);
        return edit;
    };
    auto frame = [&](const char* caption, int row, int col) {
        auto* f = new QGroupBox(caption, this);
        auto* g = new QGridLayout(f);
        body->addWidget(f, row, col);
        return std::pair{f, g};
    };
    auto [fa, ga] = frame("Aircraft", 0, 0);
    ACNameBox = box(fa, ga, 0, "Name:", 25, false);
    ACMaxFLBox = box(fa, ga, 1, "Ceiling:", 3, true);
    CruiseFLBox = box(fa, ga, 2, "Cruise FL:", 3, true);
    MaxFuelBox = box(fa, ga, 3, "MaxFuel (kg):", 0, true);
    MaxRangeBox = box(fa, ga, 4, "MaxRange (nm):", 4, true);
    auto [fw, gw] = frame("Weights (kg)", 1, 0);
    EmptyBox = box(fw, gw, 0, "Empty Weight:", 0, true);
    LoadBox = box(fw, gw, 1, "Load:", 0, true);
    MaxWeightBox = box(fw, gw, 2, "MaxWeight:", 0, true);
    auto [fc, gc] = frame("Climb", 2, 0);
    ClimbSpeedBox = box(fc, gc, 0, "Speed:", 0, true, "kts");
    ClimbRateBox = box(fc, gc, 1, "Rate:", 0, true, "ft/min");
    auto [fd, gd] = frame("Descent", 2, 1);
    DescentSpeedBox = box(fd, gd, 0, "Speed: ", 0, true, "kts");
    DescentRateBox = box(fd, gd, 1, "Rate:", 0, true, "ft/min");
    auto [fcr, gcr] = frame("Cruise", 3, 0);
    CruiseSpeedBox = box(fcr, gcr, 0, "Speed:", 0, true, "kts");
    auto [fap, gap] = frame("Approach", 3, 1);
    ApproachSpeedBox = box(fap, gap, 0, "Speed:", 0, true, "kts");

    auto* right = new QVBoxLayout;
    body->addLayout(right, 0, 1, 2, 1);
    AircraftList = new gui::ListBox(this);
    // Because the list is sorted, its positions differ from table indexes; item data holds the
    // table index.
    AircraftList->SetSorted(true);
    right->addWidget(AircraftList);
    ButtonSelectAC = new QPushButton("&Select Aircraft", this);
    right->addWidget(ButtonSelectAC);
    right->addWidget(new QLabel("Current Aircraft:", this));
    CurrentACLabel = new QLabel(this);
    right->addWidget(CurrentACLabel);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    cmdHelp = new QPushButton("&Help", this);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdOK = new QPushButton("&OK", this);
    for (QPushButton* b : {cmdHelp, cmdCancel, cmdOK}) buttons->addWidget(b);

    // Tab order: the list first, then the boxes as numbered.
    QWidget* previous = AircraftList;
    // Boxes gives the tab order, and every box routes its text changes to BoxChanged.
    for (QLineEdit* b : Boxes()) {
        setTabOrder(previous, b);
        previous = b;
        connect(b, &QLineEdit::textChanged, this, [this, b] { BoxChanged(b); });
    }
    ACNameBox->installEventFilter(this);
    AircraftList->Click = [this] { AircraftList_Click(); };
    AircraftList->DblClick = [this] { ButtonSelectAC_Click(); };
    connect(ButtonSelectAC, &QPushButton::clicked, this, [this] { ButtonSelectAC_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(MenuNew, &QAction::triggered, this, [this] { MenuNew_Click(); });
    connect(MenuEdit, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(MenuDelete, &QAction::triggered, this, [this] { MenuDelete_Click(); });
    connect(MenuCurrent, &QAction::triggered, this, [this] { MenuCurrent_Click(); });
    connect(MenuSelected, &QAction::triggered, this, [this] { MenuSelected_Click(); });
    connect(MenuAll, &QAction::triggered, this, [this] { MenuAll_Click(); });
}

std::array<QLineEdit*, 14> Aircraft::Boxes() const {
    return {ACNameBox, ACMaxFLBox, CruiseFLBox, MaxFuelBox, MaxRangeBox, EmptyBox, LoadBox, MaxWeightBox,
            ClimbSpeedBox, ClimbRateBox, CruiseSpeedBox, DescentSpeedBox, DescentRateBox, ApproachSpeedBox};
}

void Aircraft::EnableAircraftBoxes(bool on) {
    for (QLineEdit* b : Boxes()) b->setEnabled(on);
}

int32_t Aircraft::SelectedIndex() const {
    const int i = AircraftList->ListIndex();
    // The result is the table index stored in the selected item, or -1 when nothing is selected.
    return i < 0 ? -1 : AircraftList->ItemData(i);
}

void Aircraft::Form_Load() {
    AircraftListChanged = false;
    EnableAircraftBoxes(false);
    AircraftList->Clear();
    if (!nvx::ReadAircraftFile())
        gui::MsgBox("Error in reading aircraft properties", gui::vbExclamation, "Norvane");
    filePositions_.clear();
    for (int32_t i = 0; i <= AircraftLastIndex; ++i) {
        AircraftList->AddItem(AircraftTable[i].Name);
        AircraftList->SetItemData(AircraftList->NewIndex(), i);
        // Entries start at the same position in the file and in the table.
        filePositions_.push_back(i);
    }
    // Selecting the first list row here does not fill the boxes by itself in this code.
    if (AircraftList->ListCount() > 0) AircraftList->SetListIndex(0);
    CurrentACLabel->setText(Q(CurrentAircraft.Name));
    // The window registers under its name with the callback that unloads it.
    WindowLoaded(kWindowName, [] { UnloadAircraftWindow(); });
}

void Aircraft::AircraftList_Click() {
    const int32_t k = SelectedIndex();
    if (k < 0) return;
    // This is a copy, because each setText below triggers BoxChanged, which writes into
    // AircraftTable[k] while the boxes are filled.
    const AircraftType a = AircraftTable[k];
    // showing_ is true only while the boxes are being filled from the entry.
    showing_ = true;
    auto set = [](QLineEdit* b, const std::string& t) { b->setText(Q(t)); };
    set(ACNameBox, a.Name);
    set(MaxFuelBox, std::to_string(a.MaxFuel));
    set(ACMaxFLBox, std::to_string(a.Ceiling));
    set(CruiseFLBox, std::to_string(a.CruiseFL));
    set(EmptyBox, std::to_string(a.EmptyWeight));
    set(LoadBox, std::to_string(a.Load));
    set(MaxWeightBox, std::to_string(a.MaxWeight));
    set(ClimbSpeedBox, std::to_string(a.ClimbSpeed));
    set(ClimbRateBox, std::to_string(a.ClimbRate));
    set(DescentSpeedBox, std::to_string(a.DescentSpeed));
    set(DescentRateBox, std::to_string(a.DescentRate));
    set(CruiseSpeedBox, std::to_string(a.CruiseSpeed));
    set(ApproachSpeedBox, std::to_string(a.ApproachSpeed));
    set(MaxRangeBox, std::to_string(a.MaxRange));
    showing_ = false;
}

void Aircraft::BoxChanged(QLineEdit* box) {
    const int32_t k = SelectedIndex();
    if (k < 0) return;
    AircraftType& a = AircraftTable[k];
    if (box == ACNameBox) {
        a.Name = Text(ACNameBox);
        // The list is only repainted here; the item's text is changed on focus loss by
        // ACNameBox_LostFocus.
        AircraftList->update();
        return;
    }
    const int32_t n = Number(box);
    if (box == ACMaxFLBox) a.Ceiling = n;
    else if (box == CruiseFLBox) a.CruiseFL = n > a.Ceiling ? a.Ceiling : n;
    else if (box == MaxFuelBox) a.MaxFuel = n;
    else if (box == MaxRangeBox) a.MaxRange = n;
    else if (box == EmptyBox) a.EmptyWeight = n;
    else if (box == LoadBox) a.Load = n > a.MaxWeight - a.EmptyWeight ? a.MaxWeight - a.EmptyWeight : n;
    else if (box == MaxWeightBox) a.MaxWeight = n;
    else if (box == ClimbSpeedBox) a.ClimbSpeed = n;
    else if (box == ClimbRateBox) a.ClimbRate = n;
    else if (box == CruiseSpeedBox) a.CruiseSpeed = n;
    else if (box == DescentSpeedBox) a.DescentSpeed = n;
    else if (box == DescentRateBox) a.DescentRate = n;
    else if (box == ApproachSpeedBox) a.ApproachSpeed = n;
}

void Aircraft::ButtonSelectAC_Click() {
    const int32_t k = SelectedIndex();
    if (k < 0) return;
    nvx::SelectAircraft(k);
    CurrentACLabel->setText(Q(CurrentAircraft.Name));
}

void Aircraft::ACNameBox_LostFocus() {
    const int i = AircraftList->ListIndex();
    if (i < 0) return;
    if (auto* item = AircraftList->item(i)) item->setText(ACNameBox->text());
}

void Aircraft::MenuEdit_Click() {
    // Edit only unlocks the boxes and marks the table for writing on OK.
    AircraftListChanged = true;
    EnableAircraftBoxes(true);
}

void Aircraft::MenuNew_Click() {
    AircraftListChanged = true;
    EnableAircraftBoxes(true);
    AircraftType a;
    // The new Id equals the entry's table index, like every other entry after a Delete.
    a.Id = static_cast<int16_t>(AircraftLastIndex + 1);
    a.Name = "Unknown";
    a.MaxFuel = 300;
    a.Ceiling = 140;
    a.CruiseFL = 60;
    a.ClimbRate = 1000;
    a.ClimbSpeed = 150;
    a.DescentRate = 1000;
    a.DescentSpeed = 150;
    a.CruiseSpeed = 200;
    a.ApproachSpeed = 150;
    a.MaxRange = 1000;
    a.MinRunway = 0;
    // One set of weights for the entry and its boxes.
    a.EmptyWeight = 750;
    a.Load = 0;
    a.MaxWeight = 1150;
    AircraftTable.push_back(a);
    ++AircraftLastIndex;
    // The value -1 marks an entry that has no line in the file yet.
    filePositions_.push_back(-1);
    AircraftList->AddItem("Unknown");
    AircraftList->SetItemData(AircraftList->NewIndex(), AircraftLastIndex);
    AircraftList->SetListIndex(AircraftList->NewIndex());
    ACNameBox->setFocus();
}

void Aircraft::MenuDelete_Click() {
    // The table is marked changed even if the delete is then cancelled or refused.
    AircraftListChanged = true;
    const int i = AircraftList->ListIndex();
    if (i < 0) return;
    const int32_t k = AircraftList->ItemData(i);
    const AircraftType& entry = AircraftTable[k];
    if (gui::MsgBox("Are you sure you want to delete " + entry.Name, gui::vbOKCancel | gui::vbCritical, "Norvane") != gui::vbOK)
        return;
    // The check runs only after the confirmation, so a refused delete asks first.
    if (entry.Id == CurrentAircraft.Id) {
        gui::MsgBox("You cannot delete the Aircraft currently selected!! ", gui::vbOKOnly, "Norvane");
        return;
    }
    // Later entries move down one place, so the current type's Id is lowered to keep naming the
    // same entry.
    if (CurrentAircraft.Id > k) --CurrentAircraft.Id;
    for (int32_t j = k; j <= AircraftLastIndex - 1; ++j) {
        AircraftTable[j] = AircraftTable[j + 1];
        // The Ids are renumbered so that each Id stays equal to its table index.
        AircraftTable[j].Id = static_cast<int16_t>(j);
    }
    --AircraftLastIndex;
    AircraftTable.redimPreserve(AircraftLastIndex);
    // filePositions_ drops the same slot, so its indexes keep matching the table.
    if (k < static_cast<int32_t>(filePositions_.size())) filePositions_.erase(filePositions_.begin() + k);
    AircraftList->RemoveItem(i);
    for (int n = 0; n < AircraftList->ListCount(); ++n)
        if (AircraftList->ItemData(n) > k) AircraftList->SetItemData(n, AircraftList->ItemData(n) - 1);
    if (AircraftList->ListCount() > 0) {
        // Setting -1 first makes the selection of row 0 a change even when row 0 was already
        // selected.
        AircraftList->SetListIndex(-1);
        AircraftList->SetListIndex(0);
    }
}

void PrintAircraftSheet(const AircraftType& a) {
    gui::Surface& p = gui::Printer();
    // The helper moves to a printer tab column before printing; end set to false keeps the current
    // line open for the next column.
    auto at = [&](int column, const std::string& text, bool end) {
        p.Tab(column);
        p.Print(text, end);
    };
    p.Print("Aircraft: " + a.Name);
    p.Print("Ceiling: " + std::to_string(a.Ceiling), false);
    at(35, "Maximum Fuel: " + std::to_string(a.MaxFuel), false);
    at(65, "Cruise Flight Level: " + rt::Str(a.CruiseFL), true);
    p.Print(" ");
    p.Print("Empty Weight: " + std::to_string(a.EmptyWeight) + " kg", false);
    at(35, "Load Weight: " + std::to_string(a.Load) + " kg", false);
    at(65, "Max Weight: " + std::to_string(a.MaxWeight), true);
    p.Print("     ");
    p.Print("Climb: ", false);
    at(15, "Speed: " + std::to_string(a.ClimbSpeed) + " kts", false);
    at(35, "Rate: " + std::to_string(a.ClimbRate) + " ft/min", true);
    p.Print("Descent: ", false);
    at(15, "Speed: " + std::to_string(a.DescentSpeed) + " kts", false);
    at(35, "Rate: " + std::to_string(a.DescentRate) + " ft/min", true);
    p.Print("Cruise: ", false);
    at(15, "Speed: " + std::to_string(a.CruiseSpeed) + " kts", true);
    p.Print("Approach: ", false);
    at(15, "Speed: " + std::to_string(a.ApproachSpeed) + " kts", true);
    p.Print("     ");
    p.Print("     ");
}

void Aircraft::Print(int which) {
    if (!nvx::ShowPrinterDialogOver(*this)) return;
    gui::Surface& p = gui::Printer();
    // A failing step ends the job at once; the command goes on after it.
    auto step = [&](auto&& f) {
        // SkipOnError's false result means the step failed, and the document is then ended at
        // once.
        if (!rt::SkipOnError(f)) rt::SkipOnError([&] { p.EndDoc(); });
    };
    step([&] {
        p.Print("");
        p.SetFontName("arial");
        p.SetFontSize(10);
    });
    step([&] {
        p.Print("Norvane - Aircraft Specifications");
        p.Print(std::string(50, '-'));
        p.Print("     ");
        p.Print("     ");
    });
    // The value of which is 0 for the current type, 1 for the selected list entry and 2 for every
    // table entry.
    if (which == 0) step([&] { PrintAircraftSheet(CurrentAircraft); });
    if (which == 1) step([&] {
        const int32_t k = SelectedIndex();
        if (k >= 0) PrintAircraftSheet(AircraftTable[k]);
    });
    if (which == 2) {
        for (int32_t i = 0; i <= AircraftLastIndex; ++i) step([&] { PrintAircraftSheet(AircraftTable[i]); });
        if (AircraftList->ListCount() > 0) {
            // After printing all, the first list row is selected and shown in the boxes.
            AircraftList->SetListIndex(0);
            AircraftList_Click();
        }
    }
    rt::SkipOnError([&] { p.EndDoc(); });
}

void Aircraft::MenuCurrent_Click() {
    Print(0);
}

void Aircraft::MenuSelected_Click() {
    Print(1);
}

void Aircraft::MenuAll_Click() {
    Print(2);
}

void Aircraft::cmdOK_Click() {
    // When nothing was changed, the file is not written.
    if (AircraftListChanged && !nvx::WriteAircraftFile()) return; // the message said why; the edits stay
    UnloadAircraftWindow();
    nvx::FocusMapOrSkip();
}

void Aircraft::cmdCancel_Click() {
    // The file keeps every type a Delete removed from the window's table: the current type is
    // named again by its place in the file, which "AIRCRAFT=" stores at exit.
    const int32_t id = CurrentAircraft.Id;
    if (id >= 0 && id < static_cast<int32_t>(filePositions_.size()) &&
        filePositions_[static_cast<size_t>(id)] >= 0)
        CurrentAircraft.Id = static_cast<int16_t>(filePositions_[static_cast<size_t>(id)]);
    UnloadAircraftWindow();
    nvx::FocusMapOrSkip();
}

void Aircraft::cmdHelp_Click() {
    gui::System().ShowHelp(rt::AppFile("\\nvx.hlp"));
}

bool Aircraft::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ACNameBox && e->type() == QEvent::FocusOut) ACNameBox_LostFocus();
    // The base filter's result is returned, so the focus loss is still handled normally.
    return QWidget::eventFilter(watched, e);
}

void Aircraft::closeEvent(QCloseEvent* e) {
    // The close is ignored so that the window closes only through Cancel's unload path.
    e->ignore();
    cmdCancel_Click();
}

void ShowAircraftWindow() {
    if (!g_window) {
        // The window is built and loaded only once; later calls only bring it back on top.
        g_window = std::make_unique<Aircraft>();
        g_window->Form_Load();
    }
    gui::ShowOnTop(g_window.get());
}

Aircraft* AircraftWindowIfLoaded() {
    return g_window.get();
}

void UnloadAircraftWindow() {
    // Unloading this window never ends the program.
    DropWindow(g_window, kWindowName, /*mayEndProgram=*/false);
}
