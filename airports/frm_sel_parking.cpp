/*
 * Lists the airports within kNearNm of the aircraft and, for the one chosen, its parking
 * positions. Each pick is written into nvx::ParkingAirportIndex and nvx::ParkingIndex, and the map
 * is redrawn to show it. ShowFrmSelParking creates the single window kept in g_picker and runs
 * Form_Load; if no airport is near, it drops the window again, and a second call only brings the
 * open window forward. Clicking an airport refills the parking list and clicking a position stores
 * it; OK, a double click, Cancel and the close box all end in UnloadFrmSelParking.
 */
#include "airports/frm_sel_parking.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

#include "airports/apprev.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/state/sim_state.h"
#include "platform/gui/forms.h"
#include "platform/gui/services.h"
#include "platform/rt/text.h"
#include "render/layers_points.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

namespace {

// The one open picker, or null. ShowFrmSelParking sets it before Form_Load runs, so a load that
// finds nothing can still be dropped through UnloadFrmSelParking.
frmSelParking* g_picker = nullptr;

// Radius in nautical miles, compared against RhumbDistance from the aircraft; an airport at
// exactly this distance is left out.
constexpr double kNearNm = 3;

} // namespace

std::string ParkingItemText(int32_t airportIndex, int32_t parkingIndex) {
    const nvx::ParkingEntry& p = nvx::AirportTable[airportIndex].ParkingSpots[parkingIndex];
    return NameOrEmpty(nvx::ParkingNames, p.NameCode) + " " + std::to_string(p.Number) + "  " +
           NameOrEmpty(nvx::ParkingTypeNames, p.Type);
}

frmSelParking::frmSelParking() {
    setObjectName("frmSelParking");
    setWindowTitle("Select Parking Position");
    // Sizes are twips divided by 15 to give pixels: 4035 x 4695 twips make a 269 x 313 window.
    setFixedSize(4035 / 15, 4695 / 15);
    Frame1 = gui::PlaceTwips(new QGroupBox("Select Airport", this), "Frame1", 15, 120, 3975, 975);
    lstAirport = gui::PlaceTwips(new gui::ListBox(Frame1), "lstAirport", 180, 360, 3615, 450);
    lstAirport->SetSorted(true);
    Frame2 = gui::PlaceTwips(new QGroupBox("Select Parking Position", this), "Frame2", 15, 1200, 3975, 2895);
    lstParking = gui::PlaceTwips(new gui::ListBox(Frame2), "lstParking", 180, 360, 3615, 2205);
    // Both lists are sorted, so a row's position says nothing about the tables; the table index
    // travels in each row's item data instead.
    lstParking->SetSorted(true);
    cmdCancel = gui::PlaceTwips(new QPushButton("&Cancel", this), "cmdCancel", 1455, 4200, 1200, 405);
    cmdOK = gui::PlaceTwips(new QPushButton("&OK", this), "cmdOK", 2775, 4200, 1200, 405);

    lstAirport->Click = [this] { lstAirport_Click(); };
    lstParking->Click = [this] { lstParking_Click(); };
    lstParking->DblClick = [this] { lstParking_DblClick(); };
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmSelParking::~frmSelParking() {
    if (g_picker == this) g_picker = nullptr;
}

bool frmSelParking::Form_Load() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // AirportCount is treated as the last valid index, so the loop includes it; each listed row
    // keeps its table index a as item data.
    for (int32_t a = 0; a <= nvx::AirportCount; ++a) {
        const nvx::AirportEntry& e = nvx::AirportTable[a];
        if (nvx::RhumbDistance(nvx::AircraftLat, nvx::AircraftLon, e.Lat, e.Lon) >= kNearNm) continue;
        lstAirport->AddItem(rt::Trim(e.Ident.view()) + " " + e.Name.raw());
        lstAirport->SetItemData(lstAirport->NewIndex(), a);
    }
    if (lstAirport->ListCount() > 0) {
        // On the sorted list, index 0 is the alphabetically first near airport.
        lstAirport->SetListIndex(0);
        return true;
    }
    gui::MsgBox("No airport found at current location", gui::vbCritical | gui::vbOKOnly, "Norvane");
    return false;
}

void frmSelParking::lstAirport_Click() {
    const int chosen = lstAirport->ListIndex();
    if (chosen < 0) return;
    // The airport is stored at once, before any parking position has been chosen.
    nvx::ParkingAirportIndex = lstAirport->ItemData(chosen);
    FillParkingList(nvx::ParkingAirportIndex);
}

void frmSelParking::FillParkingList(int32_t airport) {
    // Cleared first so that positions of a previously chosen airport never remain.
    lstParking->Clear();
    const nvx::AirportEntry& a = nvx::AirportTable[airport];
    for (int32_t j = 0; j < a.ParkingCount; ++j) {
        lstParking->AddItem(ParkingItemText(airport, j));
        lstParking->SetItemData(lstParking->NewIndex(), j);
    }
    if (lstParking->ListCount() > 0) lstParking->SetListIndex(0);
}

void frmSelParking::lstParking_Click() {
    const int chosen = lstParking->ListIndex();
    if (chosen < 0) return;
    // The map is redrawn after the index changes, so the highlighted spot follows each click.
    nvx::ParkingIndex = lstParking->ItemData(chosen);
    nvx::RedrawMap();
    nvx::FocusMapOrSkip();
}

void frmSelParking::lstParking_DblClick() {
    cmdOK_Click();
}

void frmSelParking::cmdOK_Click() {
    UnloadFrmSelParking();
    nvx::RedrawMap();
    nvx::FocusMapOrSkip();
}

void frmSelParking::cmdCancel_Click() {
    UnloadFrmSelParking();
    // Cancel leaves ParkingAirportIndex and ParkingIndex as the last clicks set them and only
    // skips the redraw.
    nvx::FocusMapOrSkip();
}

void frmSelParking::closeEvent(QCloseEvent* e) {
    // The close request is ignored and routed through Cancel, so the window always leaves through
    // UnloadFrmSelParking.
    e->ignore();
    cmdCancel_Click();
}

frmSelParking* ParkingPickerIfLoaded() {
    return g_picker;
}

void ShowFrmSelParking() {
    if (g_picker) {
        gui::ShowOnTop(g_picker);
        return;
    }
    auto* w = new frmSelParking();
    g_picker = w;
    WindowLoaded("frmSelParking", [] { UnloadFrmSelParking(); });
    if (!w->Form_Load()) {
        UnloadFrmSelParking();
        return;
    }
    gui::CentreOnScreen(w);
    gui::ShowOnTop(w);
}

void UnloadFrmSelParking() {
    DropWindow(g_picker, "frmSelParking");
}
