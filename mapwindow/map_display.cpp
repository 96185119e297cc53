// Display menus of the map window: tick items without a layer button, the weather, route text,
// GPS window and logbook items, the control zone check and the approach button. Each handler
// sets its own tick; the tick is the setting, read where it takes effect.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "core/db_tables.h"
#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/services.h"
#include "render/control_zones.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/replay.h"

namespace {

// Flips the item's tick; each handler reads the new tick right after this, so the tick is the
// setting.
void Invert(QAction* item) {
    item->setChecked(!item->isChecked());
}

void SetTextColor(QPushButton* button, const char* color) {
    button->setStyleSheet(QString("color: %1").arg(color));
}

} // namespace

// Airspace classes without a button: tick, the class's Shown marks, repaint.
void NvxMap::AirspaceItemClick(QAction* item, int16_t kind) {
    // The records of that class take the new tick as their shown mark before the repaint; for
    // example MenuADA passes class 1, and a tick turned on marks every class 1 record shown.
    Invert(item);
    SetAirspaceKindShown(kind, item->isChecked());
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}
void NvxMap::MenuADA_Click() {
    AirspaceItemClick(MenuADA, 1);
}
void NvxMap::MenuADIZ_Click() {
    AirspaceItemClick(MenuADIZ, 2);
}
void NvxMap::menuARTCC_Click() {
    AirspaceItemClick(menuARTCC, 3);
}
void NvxMap::MenuACC_Click() {
    AirspaceItemClick(MenuACC, 4);
}
void NvxMap::MenuBZ_Click() {
    AirspaceItemClick(MenuBZ, 5);
}
void NvxMap::MenuOCA_Click() {
    AirspaceItemClick(MenuOCA, 9);
}
void NvxMap::menuRA_Click() {
    AirspaceItemClick(menuRA, 10);
}
void NvxMap::menuTCA_Click() {
    AirspaceItemClick(menuTCA, 11);
}
void NvxMap::menuUIR_Click() {
    AirspaceItemClick(menuUIR, 12);
}

// Plain tick items.
void NvxMap::TickAndRepaint(QAction* item) {
    // For settings the drawing reads: tick, give the map the focus, then repaint so the change
    // shows at once.
    Invert(item);
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}
// For settings read outside the drawing: the tick changes and nothing is repainted.
void NvxMap::TickOnly(QAction* item) {
    Invert(item);
    nvx::FocusMapOrSkip();
}
void NvxMap::MenuCompass_Click() {
    TickAndRepaint(MenuCompass);
}
void NvxMap::MenuLatLong_Click() {
    TickAndRepaint(MenuLatLong);
}
void NvxMap::menuRoundWorld_Click() {
    Invert(menuRoundWorld);
    nvx::menuRoundWorldChecked = menuRoundWorld->isChecked();
    nvx::RedrawMap();
    nvx::FocusMapOrSkip();
}
void NvxMap::MenuViolation_Click() {
    nvx::FocusMapOrSkip();
    Invert(MenuViolation);
    nvx::RedrawMap();
}
void NvxMap::MenuAoM_Click() {
    nvx::FocusMapOrSkip();
    Invert(MenuAoM);
}
void NvxMap::menuAutozoom_Click() {
    TickOnly(menuAutozoom);
}
void NvxMap::menuTCASSound_Click() {
    TickOnly(menuTCASSound);
}
void NvxMap::menuAIATCID_Click() {
    TickOnly(menuAIATCID);
}
void NvxMap::menuAISpeedAlt_Click() {
    TickOnly(menuAISpeedAlt);
}
void NvxMap::menuAIAirports_Click() {
    TickOnly(menuAIAirports);
}
void NvxMap::menuATCIDGround_Click() {
    TickOnly(menuATCIDGround);
}
void NvxMap::menuAIDestination_Click() {
    TickOnly(menuAIDestination);
}
void NvxMap::menuIvaoAircraft_Click() {
    TickAndRepaint(menuIvaoAircraft);
}
void NvxMap::menuShowAltSpeed_Click() {
    TickAndRepaint(menuShowAltSpeed);
}
void NvxMap::menuShowDepDest_Click() {
    TickAndRepaint(menuShowDepDest);
}
void NvxMap::menuShowWa_Click() {
    TickAndRepaint(menuShowWa);
}
void NvxMap::MenuShowSym_Click() {
    TickAndRepaint(MenuShowSym);
}

void NvxMap::MenuDisplayProc_Click() {
    Invert(MenuDisplayProc);
    nvx::ShowHoldingPattern = MenuDisplayProc->isChecked();
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}

void NvxMap::MenuGPSWindow_Click() {
    Invert(MenuGPSWindow);
    // The window's visibility follows the new tick: on shows it, off hides it.
    ShowGpsWindow(MenuGPSWindow->isChecked());
    nvx::FocusMapOrSkip();
}

void NvxMap::ShowGpsWindow(bool visible) {
    // An installed GPS window hook decides alone; without it the bare window named frmGPSMM is
    // shown or hidden, so the item works anyway.
    if (nvx::Hooks().frmGPSMM)
        nvx::Hooks().frmGPSMM(visible);
    else if (visible)
        nvx::ShowStandIn("frmGPSMM");
    else
        nvx::HideStandIn("frmGPSMM");
}

void NvxMap::menuAutolog_Click() {
    Invert(menuAutolog);
    // The logbook button's text shows the autolog state: red while it is on, grey while it is off.
    SetTextColor(cmdLogBook, menuAutolog->isChecked() ? "#ff0000" : "#808080");
    nvx::FocusMapOrSkip();
}

void NvxMap::cmdLogBook_Click() {
    // The logbook button is a second way to the same toggle, so the button colour and the menu
    // tick cannot disagree.
    menuAutolog_Click();
    nvx::FocusMapOrSkip();
}

void NvxMap::menuCheckControlzone_Click() {
    nvx::FocusMapOrSkip();
    Invert(menuCheckControlzone);
    // On runs the check over the route; off forgets the hits and restores plain table colours:
    // white, black for columns 0 to 6, and 0x0000FF, red in the hook's 0x00BBGGRR form, for
    // columns 7 to 10.
    if (menuCheckControlzone->isChecked()) {
        nvx::CheckRouteControlZones();
    } else {
        nvx::RouteZoneHitCount = 0;
        SetTableColors(/*back=*/0xFFFFFF, /*fore0to6=*/0, /*fore7to10=*/0x0000FF);
    }
    nvx::RedrawMap();
}

void NvxMap::SetTableColors(gui::Color back, gui::Color fore0to6, gui::Color fore7to10) {
    // An installed table hook does all the colouring; the loop below runs only without it.
    if (nvx::Hooks().SetTableColors) {
        nvx::Hooks().SetTableColors(back, fore0to6, fore7to10);
        return;
    }
    // Row 0 keeps its colours, and column 6 still takes the first text colour because the test is
    // col <= 6.
    for (int row = 1; row < WPTable->Rows(); ++row)
        for (int col = 0; col < WPTable->Cols(); ++col)
            WPTable->SetCellColors(row, col, back, col <= 6 ? fore0to6 : fore7to10);
}

void NvxMap::menuShowWx_Click() {
    gui::WaitCursor busy;
    // Here the flag is the setting and the tick is set from it, so the two cannot drift apart.
    nvx::WeatherShown = !nvx::WeatherShown;
    nvx::FocusMapOrSkip();
    menuShowWx->setChecked(nvx::WeatherShown);
    // The two weather detail items follow the weather: ticked and enabled with it, unticked and
    // greyed without it.
    for (QAction* item : {menuShowWa, MenuShowSym}) {
        item->setChecked(nvx::WeatherShown);
        item->setEnabled(nvx::WeatherShown);
    }
    // Data is read only when the weather is turned on; with no ReadMetarData hook the repaint goes
    // ahead without it.
    if (nvx::WeatherShown) nvx::RunHook(nvx::Hooks().ReadMetarData);
    nvx::RedrawMap();
}

void NvxMap::MenuShowRoute_Click() {
    // Without a filed plan the item does nothing, not even change its tick.
    if (!nvx::FlightPlanFiled) return;
    Invert(MenuShowRoute);
    if (MenuShowRoute->isChecked()) {
        // Twips divided by 15 with integer division give pixels: x 3, y 146, width 622; the panel
        // then ends 6 pixels (100/15) below the label.
        lblRoute->setGeometry(50 / 15, 2200 / 15, 9340 / 15, lblRoute->height());
        lblRoute->show();
        pnlFlightplan->resize(pnlFlightplan->width(), lblRoute->y() + lblRoute->height() + 100 / 15);
    } else {
        // The panel returns to 2183/15 = 145 pixels, ending just above the label's top at 146.
        pnlFlightplan->resize(pnlFlightplan->width(), 2183 / 15);
        lblRoute->hide();
    }
}

void NvxMap::cmdApproach_Click() {
    nvx::FocusMapOrSkip();
    // Each click moves to the next runway end: index 2k is runway k's primary end, and 2k+1 is its
    // secondary end.
    nvx::ApproachEndIndex = static_cast<int16_t>(nvx::ApproachEndIndex + 1);
    int32_t runways = 0;
    const nvx::AirportEntry* airport = nullptr;
    // Only a destination index within both AirportCount and the table yields runways; otherwise
    // runways stays 0.
    if (nvx::DestinationAirportIndex >= 0 && nvx::DestinationAirportIndex <= nvx::AirportCount &&
        nvx::DestinationAirportIndex < static_cast<int32_t>(nvx::AirportTable.size())) {
        airport = &nvx::AirportTable[nvx::DestinationAirportIndex];
        runways = std::min<int32_t>(airport->RunwayCount, static_cast<int32_t>(airport->Runways.size()));
    }
    // Past the last end the cycle restarts: with two runways the clicks give 0, 1, 2, 3, then 4 >=
    // 4 hides the approach and sets -1, so the next click gives 0.
    if (nvx::ApproachEndIndex >= runways * 2) {
        nvx::ApproachEndIndex = -1;
        nvx::ApproachShown = false;
        nvx::RedrawMap();
        return;
    }
    const nvx::RunwayEntry& runway = airport->Runways[nvx::ApproachEndIndex / 2];
    if (nvx::ApproachEndIndex % 2 == 0) {
        nvx::ApproachRunwayHeading = runway.Heading;
        nvx::ApproachRunwayId = runway.PrimaryEnd.str();
    } else {
        // The secondary end faces the other way: a heading of 270 gives 450, which wraps to 90.
        float heading = runway.Heading + 180;
        if (heading >= 360) heading -= 360;
        nvx::ApproachRunwayHeading = heading;
        nvx::ApproachRunwayId = runway.SecondaryEnd.str();
    }
    // Both ends use the runway's one position; only the heading and the identifier differ.
    nvx::ApproachRunwayLat = runway.Lat;
    nvx::ApproachRunwayLon = runway.Lon;
    nvx::ApproachShown = true;
    nvx::RedrawMap();
}

// --- items whose subsystem installs the handler; until then the least the tick means ----------

void NvxMap::HookOrTick(const std::function<void()>& hook, QAction* item) {
    // An installed hook replaces the default completely, including the tick; only without one does
    // the item tick and repaint.
    if (hook)
        hook();
    else
        TickAndRepaint(item);
}

void NvxMap::MenuTraceActive_Click() {
    simlink::MenuTraceActive_Click();
}
void NvxMap::menuShowAlt_Click() {
    simlink::menuShowAlt_Click();
}
void NvxMap::menuVatsimAircraft_Click() {
    HookOrTick(nvx::Hooks().menuVatsimAircraft_Click, menuVatsimAircraft);
}
void NvxMap::menuShowApproach_Click() {
    HookOrTick(nvx::Hooks().menuShowApproach_Click, menuShowApproach);
}
void NvxMap::menuShowTower_Click() {
    HookOrTick(nvx::Hooks().menuShowTower_Click, menuShowTower);
}
void NvxMap::menuShowGround_Click() {
    HookOrTick(nvx::Hooks().menuShowGround_Click, menuShowGround);
}
void NvxMap::menuShowDelivery_Click() {
    HookOrTick(nvx::Hooks().menuShowDelivery_Click, menuShowDelivery);
}
void NvxMap::menuShowFSS_Click() {
    HookOrTick(nvx::Hooks().menuShowFSS_Click, menuShowFSS);
}

void NvxMap::menuShowAll_Click() {
    if (nvx::Hooks().menuShowAll_Click) {
        nvx::Hooks().menuShowAll_Click();
        return;
    }
    Invert(menuShowAll);
    // The five controller filters all take the all item's new tick.
    for (QAction* filter : {menuShowApproach, menuShowTower, menuShowGround, menuShowDelivery, menuShowFSS})
        filter->setChecked(menuShowAll->isChecked());
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}

void NvxMap::menuNatrackRoutes_Click() {
    if (nvx::Hooks().menuNatrackRoutes_Click) {
        nvx::Hooks().menuNatrackRoutes_Click();
        return;
    }
    Invert(menuNatrackRoutes);
    nvx::NatTracksShown = menuNatrackRoutes->isChecked();
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}

void NvxMap::menuPacotRoutes_Click() {
    if (nvx::Hooks().menuPacotRoutes_Click) {
        nvx::Hooks().menuPacotRoutes_Click();
        return;
    }
    Invert(menuPacotRoutes);
    nvx::PacotTracksShown = menuPacotRoutes->isChecked();
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}

// One network's controllers at a time.
void NvxMap::menuIvaoAirspace_Click() {
    if (nvx::Hooks().menuIvaoAirspace_Click) {
        nvx::Hooks().menuIvaoAirspace_Click();
        return;
    }
    Invert(menuIvaoAirspace);
    nvx::ShowIvaoAirspace = menuIvaoAirspace->isChecked();
    // One network at a time: IVAO on clears VATSIM's tick and flag, while IVAO off leaves VATSIM
    // as it is. setChecked does not emit triggered, so VATSIM's handler does not run.
    if (nvx::ShowIvaoAirspace) {
        menuVatsimAirspace->setChecked(false);
        nvx::ShowVatsimAirspace = false;
    }
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}

void NvxMap::menuVatsimAirspace_Click() {
    if (nvx::Hooks().menuVatsimAirspace_Click) {
        nvx::Hooks().menuVatsimAirspace_Click();
        return;
    }
    Invert(menuVatsimAirspace);
    nvx::ShowVatsimAirspace = menuVatsimAirspace->isChecked();
    if (nvx::ShowVatsimAirspace) {
        menuIvaoAirspace->setChecked(false);
        nvx::ShowIvaoAirspace = false;
    }
    nvx::FocusMapOrSkip();
    nvx::RedrawMap();
}
