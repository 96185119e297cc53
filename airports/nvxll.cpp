/*
 * Finds an airport through a cascade of region, country, state and city boxes, an ICAO search, or
 * a flat list of all airports, and then uses the pick in one of two ways. In plan mode
 * (AirportListPlanMode), Select writes the departure or destination index, runs the matching hook
 * and keeps the window open for the other end. Otherwise GotoAirport moves the aircraft and the
 * map centre to the airport and unloads the window, after which the map is shown and redrawn. The
 * AirportCascade object handles the filtering of the boxes and list, with ItemText giving each
 * row's text; the single window lives in g_finder.
 */
#include "airports/nvxll.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/magvar.h"
#include "core/startup_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "planning/plan_view.h"
#include "platform/gui/forms.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

// True while the finder picks plan endpoints; ShowNvxLLForPlan sets it and cmdClose_Click clears
// it.
bool AirportListPlanMode = false;

namespace {

// The single finder window, or null.
NvxLL* g_finder = nullptr;

} // namespace

NvxLL::NvxLL() {
    setObjectName("NvxLL");
    setWindowTitle("Norvane");
    setFixedSize(5640 / 15, 6495 / 15);

    Frame1 = gui::PlaceTwips(new QGroupBox(this), "Frame1", 90, 300, 5445, 700);
    cmdSearch =
        gui::PlaceTwips(new QPushButton("Search by ICAO code", Frame1), "cmdSearch", 120, 195, 2505, 360);
    txtICAO = gui::PlaceTwips(new QLineEdit(Frame1), "txtICAO", 2800, 200, 800, 360);

    Frame2 = gui::PlaceTwips(new QGroupBox(this), "Frame2", 90, 1080, 5445, 1800);
    lblRegion = gui::PlaceTwips(new QLabel("Global Region:", Frame2), "lblRegion", 120, 240, 2500, 240);
    cmbRegion = nvx::CascadeBox(Frame2, "cmbRegion", 120, 480, 2500);
    lblCity = gui::PlaceTwips(new QLabel("City:", Frame2), "lblCity", 2800, 240, 2500, 240);
    cmbCity = nvx::CascadeBox(Frame2, "cmbCity", 2800, 480, 2500);
    lblCountry = gui::PlaceTwips(new QLabel("Country:", Frame2), "lblCountry", 120, 960, 2500, 240);
    cmbCountry = nvx::CascadeBox(Frame2, "cmbCountry", 120, 1200, 2500);
    lblState = gui::PlaceTwips(new QLabel("State/Province:", Frame2), "lblState", 2800, 960, 2500, 240);
    cmbState = nvx::CascadeBox(Frame2, "cmbState", 2800, 1200, 2500);

    lblAirport = gui::PlaceTwips(new QLabel("Airport:", this), "lblAirport", 90, 3000, 2500, 255);
    lstAirport = gui::PlaceTwips(new gui::ListBox(this), "lstAirport", 90, 3300, 5445, 1425);
    lstAirport->SetSorted(true);
    optDepart = gui::PlaceTwips(new QRadioButton("Departure", this), "optDepart", 735, 4905, 945, 195);
    optDestination =
        gui::PlaceTwips(new QRadioButton("Destination", this), "optDestination", 3390, 4905, 1050, 195);
    optDepart->setChecked(true);
    // The design's widths were drawn for a narrower face; the two say which end Select sets.
    gui::WidenToCaption(*optDepart);
    gui::WidenToCaption(*optDestination);
    Label1 = gui::PlaceTwips(
        new QLabel("Check <Airports only>, if the desired airport is not listed in the Airport List! ", this),
        "Label1", 90, 5250, 5505, 255);
    Label1->setAlignment(Qt::AlignCenter);
    chckAPOnly = gui::PlaceTwips(new gui::CheckBox(this), "chckAPOnly", 735, 5565, 1300, 250);
    chckAPOnly->setText("Airports only");
    chckICAO = gui::PlaceTwips(new gui::CheckBox(this), "chckICAO", 3390, 5565, 700, 255);
    chckICAO->setText("ICAO");
    cmdSelect = gui::PlaceTwips(new QPushButton("&Select", this), "cmdSelect", 135, 5985, 2520, 345);
    cmdClose = gui::PlaceTwips(new QPushButton("&Close", this), "cmdClose", 3015, 5985, 2520, 345);
    WaitLabel = gui::PlaceTwips(new QLabel("Loading Map View", this), "WaitLabel", 1995, 45, 1695, 240);
    WaitLabel->setAlignment(Qt::AlignCenter);
    WaitLabel->hide();

    // The cascade gets the window's controls, plus Select, the airport label and the row-text
    // callback, before Connect wires the ICAO box and search button.
    cascade_ = std::make_unique<nvx::AirportCascade>(nvx::AirportCascade::ControlsOf(*this));
    cascade_->cmdSelect = cmdSelect;
    cascade_->lblAirport = lblAirport;
    cascade_->ItemText = [this](int32_t i) { return ItemText(i); };

    cascade_->Connect(txtICAO, cmdSearch);
    chckAPOnly->Click = [this] { chckAPOnly_Click(); };
    chckICAO->Click = [this] { chckICAO_Click(); };
    lstAirport->DblClick = [this] { lstAirport_DblClick(); };
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // The window sees every key before its controls; Enter belongs to the search alone.
    auto* keys = new gui::KeyPreview(this);
    keys->KeyPress = [this](int ascii) {
        Form_KeyPress(ascii);
        return ascii == 13;
    };
}

NvxLL::~NvxLL() {
    if (g_finder == this) g_finder = nullptr;
}

std::optional<std::string> NvxLL::ItemText(int32_t airportIndex) const {
    // With ICAO unchecked the row uses the shared airport text; with it checked, the row is the
    // trimmed ident alone.
    if (chckICAO->Value() != 1) return nvx::AirportItemText(airportIndex);
    std::string ident = rt::Trim(nvx::AirportTable[airportIndex].Ident.view());
    // An ident that is empty, or whose first byte is below 48, gives no row, and chckAPOnly_Click
    // skips it.
    if (ident.empty() || static_cast<unsigned char>(ident[0]) < 48) return std::nullopt;
    return ident;
}

std::string NvxLL::MatchText(int32_t airportIndex) const {
    // Must give the same text as the list rows, because GotoAirport finds the chosen airport by
    // comparing these strings.
    if (chckICAO->Value() == 1) return rt::Trim(nvx::AirportTable[airportIndex].Ident.view());
    return nvx::AirportItemText(airportIndex);
}

void NvxLL::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Choosing airports for a plan starts a new one.
    if (AirportListPlanMode && nvx::FlightPlanFiled) nvx::RunHook(nvx::Hooks().NewPlan);
    optDepart->setVisible(AirportListPlanMode);
    optDestination->setVisible(AirportListPlanMode);
    // The Exit caption marks start-up use; cmdClose_Click reads it back to decide whether to end
    // the program.
    cmdClose->setText(AirportListStartup ? "Exit" : "Close");
    // Select starts disabled while no row is chosen; the cascade is handed this button.
    cmdSelect->setEnabled(false);
    cascade_->Open();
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
        // Every table index through AirportCount is tried; each row keeps its index as item data
        // because the list is sorted.
        for (int32_t i = 0; i <= nvx::AirportCount; ++i) {
            const std::optional<std::string> text = ItemText(i);
            if (!text) continue;
            lstAirport->AddItem(*text);
            lstAirport->SetItemData(lstAirport->NewIndex(), i);
        }
        for (QWidget* w : {static_cast<QWidget*>(lblRegion), static_cast<QWidget*>(lblCountry),
                           static_cast<QWidget*>(lblState), static_cast<QWidget*>(lblCity)})
            w->setEnabled(false);
        // The cascade boxes are emptied and disabled so they cannot filter the flat list.
        for (gui::ComboBox* box : {cmbRegion, cmbCountry, cmbState, cmbCity}) {
            box->Clear();
            box->SetText("");
            box->setEnabled(false);
        }
        txtICAO->setEnabled(false);
        cmdSearch->setEnabled(false);
    } else {
        // Unchecking refills the cascade from the region box down and enables the ICAO search
        // again.
        cascade_->FillRegionList();
        txtICAO->setEnabled(true);
        cmdSearch->setEnabled(true);
    }
}

void NvxLL::chckICAO_Click() {
    // The list is rebuilt through the current mode, so every row switches between the airport text
    // and the ident.
    lstAirport->Clear();
    if (chckAPOnly->Value() != 1)
        cascade_->City_Click();
    else
        chckAPOnly_Click();
}

void NvxLL::lstAirport_DblClick() {
    // The flag is raised before the selection, which may open or redraw the map window.
    nvx::IgnoreNextMapMouseUp = true;
    cmdSelect_Click();
}

void NvxLL::cmdSelect_Click() {
    // Nothing chosen (the list can be emptied under an enabled button): nothing to use.
    const int chosen = lstAirport->ListIndex();
    if (chosen < 0) return;
    // Any accepted selection ends start-up mode, so closing no longer exits the program.
    AirportListStartup = false;
    cmdClose->setText("Close");
    // From here a failing step is skipped and the next one runs.
    if (AirportListPlanMode) {
        if (optDepart->isChecked()) {
            // Item data holds the table index; the visible position is unrelated because the list
            // is sorted.
            rt::SkipOnError([&] { nvx::DepartureAirportIndex = lstAirport->ItemData(chosen); });
            rt::SkipOnError([] { nvx::RunHook(nvx::Hooks().SetDeparture); });
            // The other end is preselected for the next pick.
            optDestination->setChecked(true);
        } else {
            rt::SkipOnError([&] { nvx::DestinationAirportIndex = lstAirport->ItemData(chosen); });
            rt::SkipOnError([] { nvx::RunHook(nvx::Hooks().SetDestination); });
            optDepart->setChecked(true);
        }
        // The departure row is in the plan: the destination can be chosen next. The plan's own table
        // is read: the window's grid catches up with it only after the command.
        rt::SkipOnError([this] {
            if (MapIfLoaded() && nvx::PlanView().WPTable().Rows() >= 2) optDestination->setVisible(true);
        });
        // Plan mode keeps the window open for the other end.
        return;
    }
    // GotoAirport unloads the finder, and each step after it uses only globals and the map window.
    rt::SkipOnError([this] { GotoAirport(); });
    // In start-up mode the map window is not open yet: it opens centred on the airport.
    rt::SkipOnError([] {
        if (!MapIfLoaded()) ShowNvxMap();
    });
    rt::SkipOnError([] { nvx::RedrawMap(); });
    rt::SkipOnError([] {
        if (NvxMap* map = MapIfLoaded()) {
            map->menuShowAlt->setEnabled(false);
            map->MenuTraceReset->setEnabled(false);
        }
    });
    rt::SkipOnError([] { nvx::FocusMap(); });
}

void NvxLL::GotoAirport() {
    // Centres the label across the window: a 376-pixel window and a 113-pixel label give x = 188 -
    // 56 = 132.
    WaitLabel->move(width() / 2 - WaitLabel->width() / 2, WaitLabel->y());
    WaitLabel->show();
    // Painted at once, because the scan and the map loading run before control returns to the
    // event loop.
    WaitLabel->repaint();

    const std::string chosen = rt::Trim(lstAirport->Text());
    // A linear scan for the first airport whose match text equals the chosen row, ignoring case;
    // if nothing matches, the aircraft position stays as it was.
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
    // The magnetic variation cell is the whole-degree floor: latitude 47.6 gives 47, and longitude
    // -122.3 gives -123, which becomes 237 after the wrap below.
    nvx::MagVarCellLat = static_cast<int16_t>(std::floor(nvx::AircraftLat));
    nvx::MagVarCellLon = static_cast<int16_t>(std::floor(nvx::AircraftLon));
    // The lookup turns a west longitude into 0..359 in the caller's variable.
    if (nvx::MagVarCellLon < 0) nvx::MagVarCellLon = static_cast<int16_t>(nvx::MagVarCellLon + 360);
    nvx::MapMagVar = static_cast<float>(GetMagVar(nvx::MagVarCellLat, nvx::MagVarCellLon));
}

void NvxLL::cmdClose_Click() {
    // Read before unloading, because the button belongs to the window being dropped.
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
    // The close box takes the Close or Exit path, so closing at start-up still ends the program.
    e->ignore();
    cmdClose_Click();
}

NvxLL& AirportFinder() {
    // Creates and registers the window on the first call only; later calls return the same one.
    LoadWindowOnce(g_finder, "NvxLL", [] { UnloadNvxLL(); });
    return *g_finder;
}

NvxLL* AirportFinderIfLoaded() {
    return g_finder;
}

void ShowNvxLL() {
    // An open finder comes to the front too: "Go to Airport" must not seem to do nothing.
    gui::ShowOnTop(&AirportFinder());
}

void ShowNvxLLForPlan() {
    // The flag is raised before the finder is fetched or shown.
    AirportListPlanMode = true;
    NvxLL& finder = AirportFinder();
    // Only Departure is offered at first; cmdSelect_Click reveals Destination once the plan table
    // has two rows.
    finder.optDestination->hide();
    finder.optDepart->show();
    ShowNvxLL();
}

void UnloadNvxLL() {
    // Form_Unload runs before the window is dropped.
    if (g_finder) g_finder->Form_Unload();
    DropWindow(g_finder, "NvxLL");
}
