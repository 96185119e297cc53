#include "airports/nvxll.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <exception>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/magvar.h"
#include "core/startup_state.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/map_view.h"
#include "mapwindow/nvxmap.h"
#include "planning/plan_table.h"
#include "planning/plan_view.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/sim_state.h"

bool AirportListPlanMode = false;

namespace {

NvxLL* g_finder = nullptr;

// Positions are given in twips; 15 twips per pixel.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

template <class W> W* Place(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(Twips(left, top, width, height));
    return w;
}

gui::ComboBox* CascadeBox(QWidget* parent, const char* name, int left, int top) {
    auto* box = Place(new gui::ComboBox(parent), name, left, top, 2500, 315);
    // The text part shows the count messages; typing there changes nothing.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->SetSorted(true);
    return box;
}

// Select's rule: a failing step is skipped and the next one runs.
template <class F> void Step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

NvxLL::NvxLL() {
    setObjectName("NvxLL");
    setWindowTitle("Norvane");
    setFixedSize(5640 / 15, 6495 / 15);

    Frame1 = Place(new QGroupBox(this), "Frame1", 90, 300, 5445, 700);
    cmdSearch = Place(new QPushButton("Search by ICAO code", Frame1), "cmdSearch", 120, 195, 2505, 360);
    txtICAO = Place(new QLineEdit(Frame1), "txtICAO", 2800, 200, 800, 360);

    Frame2 = Place(new QGroupBox(this), "Frame2", 90, 1080, 5445, 1800);
    lblRegion = Place(new QLabel("Global Region:", Frame2), "lblRegion", 120, 240, 2500, 240);
    cmbRegion = CascadeBox(Frame2, "cmbRegion", 120, 480);
    lblCity = Place(new QLabel("City:", Frame2), "lblCity", 2800, 240, 2500, 240);
    cmbCity = CascadeBox(Frame2, "cmbCity", 2800, 480);
    lblCountry = Place(new QLabel("Country:", Frame2), "lblCountry", 120, 960, 2500, 240);
    cmbCountry = CascadeBox(Frame2, "cmbCountry", 120, 1200);
    lblState = Place(new QLabel("State/Province:", Frame2), "lblState", 2800, 960, 2500, 240);
    cmbState = CascadeBox(Frame2, "cmbState", 2800, 1200);

    lblAirport = Place(new QLabel("Airport:", this), "lblAirport", 90, 3000, 2500, 255);
    lstAirport = Place(new gui::ListBox(this), "lstAirport", 90, 3300, 5445, 1425);
    lstAirport->SetSorted(true);
    optDepart = Place(new QRadioButton("Departure", this), "optDepart", 735, 4905, 945, 195);
    optDestination = Place(new QRadioButton("Destination", this), "optDestination", 3390, 4905, 1050, 195);
    optDepart->setChecked(true);
    Label1 = Place(
        new QLabel("Check <Airports only>, if the desired airport is not listed in the Airport List! ", this),
        "Label1", 90, 5250, 5505, 255);
    Label1->setAlignment(Qt::AlignCenter);
    chckAPOnly = Place(new gui::CheckBox(this), "chckAPOnly", 735, 5565, 1300, 250);
    chckAPOnly->setText("Airports only");
    chckICAO = Place(new gui::CheckBox(this), "chckICAO", 3390, 5565, 700, 255);
    chckICAO->setText("ICAO");
    cmdSelect = Place(new QPushButton("&Select", this), "cmdSelect", 135, 5985, 2520, 345);
    cmdClose = Place(new QPushButton("&Close", this), "cmdClose", 3015, 5985, 2520, 345);
    WaitLabel = Place(new QLabel("Loading Map View", this), "WaitLabel", 1995, 45, 1695, 240);
    WaitLabel->setAlignment(Qt::AlignCenter);
    WaitLabel->hide();

    nvx::AirportCascade::Controls c;
    c.lblRegion = lblRegion;
    c.lblCountry = lblCountry;
    c.lblState = lblState;
    c.lblCity = lblCity;
    c.cmbRegion = cmbRegion;
    c.cmbCountry = cmbCountry;
    c.cmbState = cmbState;
    c.cmbCity = cmbCity;
    c.lstAirport = lstAirport;
    cascade_ = std::make_unique<nvx::AirportCascade>(c);
    cascade_->cmdSelect = cmdSelect;
    cascade_->lblAirport = lblAirport;
    cascade_->ItemText = [this](int32_t i) { return ItemText(i); };

    cmbRegion->Click = [this] { cascade_->Region_Click(); };
    cmbCountry->Click = [this] { cascade_->Country_Click(); };
    cmbState->Click = [this] { cascade_->State_Click(); };
    cmbCity->Click = [this] { cascade_->City_Click(); };
    connect(txtICAO, &QLineEdit::textChanged, this,
            [this](const QString& t) { cascade_->SetSearchText(rt::FromUnicode(t)); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    chckAPOnly->Click = [this] { chckAPOnly_Click(); };
    chckICAO->Click = [this] { chckICAO_Click(); };
    lstAirport->DblClick = [this] { lstAirport_DblClick(); };
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // The window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

NvxLL::~NvxLL() {
    if (g_finder == this) g_finder = nullptr;
}

std::optional<std::string> NvxLL::ItemText(int32_t airportIndex) const {
    if (chckICAO->Value() != 1) return nvx::AirportItemText(airportIndex);
    std::string ident = rt::Trim(nvx::AirportTable[airportIndex].Ident.view());
    if (ident.empty() || static_cast<unsigned char>(ident[0]) < 48) return std::nullopt;
    return ident;
}

std::string NvxLL::MatchText(int32_t airportIndex) const {
    if (chckICAO->Value() == 1) return rt::Trim(nvx::AirportTable[airportIndex].Ident.view());
    return nvx::AirportItemText(airportIndex);
}

void NvxLL::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Choosing airports for a plan starts a new one.
    if (AirportListPlanMode && nvx::FlightPlanFiled) nvx::RunHook(nvx::Hooks().NewPlan);
    optDepart->setVisible(AirportListPlanMode);
    optDestination->setVisible(AirportListPlanMode);
    cmdClose->setText(AirportListStartup ? "Exit" : "Close");
    cascade_->UserChangedSelection = false;
    cmdSelect->setEnabled(false);
    cascade_->FillRegionList();
    cascade_->CascadeSuppressed = false;
}

void NvxLL::Form_Unload() {}

void NvxLL::Form_KeyPress(int KeyAscii) {
    if (KeyAscii == 13) cmdSearch_Click();
}

void NvxLL::cmdSearch_Click() {
    cascade_->Search();
}

void NvxLL::chckAPOnly_Click() {
    if (chckAPOnly->Value() == 1) {
        lstAirport->Clear();
        for (int32_t i = 0; i <= nvx::AirportCount; ++i) {
            const std::optional<std::string> text = ItemText(i);
            if (!text) continue;
            lstAirport->AddItem(*text);
            lstAirport->SetItemData(lstAirport->NewIndex(), i);
        }
        for (QWidget* w : {static_cast<QWidget*>(lblRegion), static_cast<QWidget*>(lblCountry),
                           static_cast<QWidget*>(lblState), static_cast<QWidget*>(lblCity)})
            w->setEnabled(false);
        for (gui::ComboBox* box : {cmbRegion, cmbCountry, cmbState, cmbCity}) {
            box->Clear();
            box->SetText("");
            box->setEnabled(false);
        }
        txtICAO->setEnabled(false);
        cmdSearch->setEnabled(false);
    } else {
        cascade_->FillRegionList();
        txtICAO->setEnabled(true);
        cmdSearch->setEnabled(true);
    }
}

void NvxLL::chckICAO_Click() {
    lstAirport->Clear();
    if (chckAPOnly->Value() != 1)
        cascade_->City_Click();
    else
        chckAPOnly_Click();
}

void NvxLL::lstAirport_DblClick() {
    nvx::IgnoreNextMapMouseUp = true;
    cmdSelect_Click();
}

void NvxLL::cmdSelect_Click() {
    // Nothing chosen (the list can be emptied under an enabled button): nothing to use.
    const int chosen = lstAirport->ListIndex();
    if (chosen < 0) return;
    AirportListStartup = false;
    cmdClose->setText("Close");
    if (AirportListPlanMode) {
        if (optDepart->isChecked()) {
            Step([&] { nvx::DepartureAirportIndex = lstAirport->ItemData(chosen); });
            Step([] { nvx::RunHook(nvx::Hooks().SetDeparture); });
            optDestination->setChecked(true);
        } else {
            Step([&] { nvx::DestinationAirportIndex = lstAirport->ItemData(chosen); });
            Step([] { nvx::RunHook(nvx::Hooks().SetDestination); });
            optDepart->setChecked(true);
        }
        // The departure row is in the plan: the destination can be chosen next. The plan's own table
        // is read: the window's grid catches up with it only after the command.
        Step([this] {
            if (MapIfLoaded() && nvx::PlanView().WPTable().Rows() >= 2) optDestination->setVisible(true);
        });
        return;
    }
    Step([this] { GotoAirport(); });
    // In start-up mode the map window is not open yet: it opens centred on the airport.
    Step([] {
        if (!MapIfLoaded()) ShowNvxMap();
    });
    Step([] { nvx::RedrawMap(); });
    Step([] {
        if (NvxMap* map = MapIfLoaded()) {
            map->menuShowAlt->setEnabled(false);
            map->MenuTraceReset->setEnabled(false);
        }
    });
    Step([] { nvx::FocusMap(); });
}

void NvxLL::GotoAirport() {
    WaitLabel->move(width() / 2 - WaitLabel->width() / 2, WaitLabel->y());
    WaitLabel->show();
    WaitLabel->repaint();

    const std::string chosen = rt::Trim(lstAirport->Text());
    for (int32_t i = 0; i <= nvx::AirportCount; ++i) {
        if (!rt::EqualsNoCase(rt::Trim(MatchText(i)), chosen)) continue;
        const nvx::AirportEntry& a = nvx::AirportTable[i];
        nvx::AircraftLat = a.Lat;
        nvx::AircraftLon = a.Lon;
        nvx::AircraftAltitude = a.ElevationFt;
        break;
    }
    UnloadNvxLL();
    nvx::MapCenterLat = nvx::AircraftLat;
    nvx::MapCenterLon = nvx::AircraftLon;
    nvx::MagVarCellLat = static_cast<int16_t>(std::floor(nvx::AircraftLat));
    nvx::MagVarCellLon = static_cast<int16_t>(std::floor(nvx::AircraftLon));
    // The lookup turns a west longitude into 0..359 in the caller's variable.
    if (nvx::MagVarCellLon < 0) nvx::MagVarCellLon = static_cast<int16_t>(nvx::MagVarCellLon + 360);
    nvx::MapMagVar = static_cast<float>(GetMagVar(nvx::MagVarCellLat, nvx::MagVarCellLon));
}

void NvxLL::cmdClose_Click() {
    const bool exitMode = cmdClose->text() == "Exit";
    UnloadNvxLL();
    if (exitMode) {
        // The start window goes too, which ends the program when nothing else is loaded.
        UnloadWindow("NvxIntro");
        return;
    }
    AirportListPlanMode = false;
    // Without both ends in the plan there is no route to build and no procedure to add.
    NvxMap* map = MapIfLoaded();
    if (map && nvx::PlanView().WPTable().Rows() < 3) {
        for (QWidget* w : {static_cast<QWidget*>(map->cmdCreateFP), static_cast<QWidget*>(map->cmdLoAlt),
                           static_cast<QWidget*>(map->cmdHiAlt)})
            w->setEnabled(false);
        map->MenuOpenSid->setEnabled(false);
        map->MenuOpenStar->setEnabled(false);
    }
}

void NvxLL::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdClose_Click();
}

void NvxLL::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        Form_KeyPress(13);
    else
        QWidget::keyPressEvent(e);
}

bool NvxLL::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Form_KeyPress(13);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

NvxLL& AirportFinder() {
    if (!g_finder) {
        g_finder = new NvxLL();
        WindowLoaded("NvxLL", [] { UnloadNvxLL(); });
        g_finder->Form_Load();
    }
    return *g_finder;
}

NvxLL* AirportFinderIfLoaded() {
    return g_finder;
}

void ShowNvxLL() {
    AirportFinder().show();
}

void UnloadNvxLL() {
    NvxLL* finder = g_finder;
    if (!finder) return;
    finder->Form_Unload();
    g_finder = nullptr;
    finder->hide();
    finder->deleteLater();
    WindowUnloaded("NvxLL");
}
