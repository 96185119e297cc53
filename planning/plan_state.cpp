/*
 * Resets the plan for New and for deleting all enroute waypoints, writing to the panel through
 * PlanView() and to the totals through the map view. NewPlan clears the flags, waypoint table,
 * lists and labels, and clears the recording and leaves replay mode only when a recording is being
 * replayed. MenuNewFP_Click also hides the route line and goes back to the edit layout;
 * MenuDeleteEnrouteWPs_Click keeps only departure and destination. InstallPlanningHooks points the
 * control-zone check at the plan grid through a static adapter.
 */
#include "planning/plan_state.h"

#include <filesystem>

#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/table_generation.h"
#include "planning/plan_file.h"
#include "planning/plan_map_view.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "render/control_zones.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

// MapView() can be null when no map window exists, and then only the plan panel's boxes are reset.
// withSpeed is false when enroute waypoints are deleted, which keeps the cruise speed box as it
// was.
void SetTotalsCaptions(bool withSpeed) {
    if (MapWindowView* map = MapView()) {
        map->SetLabelCaption(MapLabel::TotTimeBox, "00:00");
        map->SetLabelCaption(MapLabel::TotDistanceBox, "0000");
    }
    if (withSpeed) PlanView().SetCaption(PlanControl::CrSpeedBox, "000");
    PlanView().SetCaption(PlanControl::FLBox, "000");
}

// Each list is cleared together with its count, so a loop up to the count finds no stale entries.
void ClearProcedureLists() {
    SidPointList.clear();
    SidPointCount = 0;
    StarPointList.clear();
    StarPointCount = 0;
}

void ClearRouteZones() {
    RouteZoneHits.clear();
    RouteZoneHitCount = 0;
}

void HideRouteLabel() {
    PlanWindowView& v = PlanView();
    v.SetChecked(PlanControl::MenuShowRoute, false);
    // Puts the panel back to its fixed height once the route line is gone.
    v.SetHeight(PlanControl::pnlFlightplan, kPlanPanelHeight);
    v.SetVisible(PlanControl::lblRoute, false);
    v.SetCaption(PlanControl::lblRoute, "");
}

// Returns the trace menus to their idle state and re-enables tracing. The error_code overload
// leaves the current folder unchanged instead of throwing when the program folder cannot be
// entered.
void StopReplay() {
    PlanWindowView& v = PlanView();
    v.SetChecked(PlanControl::MenuReplay, false);
    v.SetEnabled(PlanControl::MenuTraceActive, true);
    v.SetChecked(PlanControl::MenuTraceActive, false);
    v.SetChecked(PlanControl::menuShowAlt, false);
    v.SetEnabled(PlanControl::menuShowAlt, false);
    v.SetForeColor(PlanControl::cmdTracing, kPlanBlack);
    v.SetEnabled(PlanControl::cmdTracing, true);
    ReplayMode = false;
    v.SetVisible(PlanControl::pctVert, false);
    std::error_code ec;
    std::filesystem::current_path(rt::AppPath(), ec);
    RedrawMap();
}

// The control-zone check's marks go into the plan table model.
class PlanGridZoneView : public PlanTableView {
  public:
    // SetRow and SetCol raise the grid's errors for a cell outside the table, so the zone check
    // must pass an existing row and column.
    void SetCurrentCell(int32_t row, int32_t col) override {
        PlanGrid& g = PlanView().WPTable();
        g.SetRow(row);
        g.SetCol(col);
    }
    void SetCellForeColor(int32_t color) override { PlanView().WPTable().SetCellForeColor(color); }
    void SetCellText(const std::string& text) override { PlanView().WPTable().SetText(text); }
};

} // namespace

void NewPlan() {
    // The object lives until NewPlan returns, so it spans every change below.
    const TableChange change(TableKind::kPlan);
    PlanWindowView& v = PlanView();
    AirportPickArmed = true;
    InsertionPoint = -1;
    ActiveWaypointIndex = 0;
    IntersectionPickMode = false;
    // Each live link is optional and is called only when one is installed.
    if (LiveLinks().ClearPlanTimesReady) LiveLinks().ClearPlanTimesReady();
    if (LiveLinks().ResetFlightProgress) LiveLinks().ResetFlightProgress();
    FlightPlanFiled = false;
    PlanOwnFile.clear();
    PlanRoutable = false;
    DepartureSet = false;
    DestinationSet = false;
    AutoRouteKind = 0;
    v.SetEnabled(PlanControl::cmdApproach, false);
    ResetPlanGrid();
    for (PlanControl c : {PlanControl::lblTKTime, PlanControl::lblArrivalTime, PlanControl::lblSid, PlanControl::lblSTAR})
        v.SetCaption(c, "");
    v.List(PlanControl::lstDep).Clear();
    v.List(PlanControl::lstWP).Clear();
    SetTotalsCaptions(/*withSpeed=*/true);
    ShowHoldingPattern = false;
    v.SetChecked(PlanControl::MenuDisplayProc, false);
    // Every waypoint slot goes back to its defaults, not only 0..PlanLastIndex.
    PlanWaypoints.fill(PlanWaypoint{});
    PlanLastIndex = 0;
    StarPointsInPlan = 0;
    SidPointsInPlan = 0;
    ClearProcedureLists();
    ClearRouteZones();
    UpdatePlanMenus();
    // A live recording is the flight's, not the plan's: it goes on through a new or opened plan.
    // Only a replayed recording (or the empty one a cancelled load left) goes with the replay.
    if (ReplayMode || v.Checked(PlanControl::MenuReplay)) {
        RecordingSamples.clear();
        RecordingTimes.clear();
        RecordingCount = 0;
    }
    SelectedPlanRow = 0;
    v.SetEnabled(PlanControl::MenuOpenSid, false);
    v.SetEnabled(PlanControl::MenuOpenStar, false);
    v.SetEnabled(PlanControl::MenuShowRoute, true);
    // Runs last because the recording check above needs ReplayMode and MenuReplay as they were,
    // and StopReplay clears both.
    if (v.Checked(PlanControl::MenuReplay)) StopReplay();
}

void MenuNewFP_Click() {
    HideRouteLabel();
    NewPlan();
    PlanWindowView& v = PlanView();
    // A width above 7000 twips means the extended layout (9100) rather than the edit layout
    // (6310). A new plan goes back to the edit layout, and the layout menu is disabled.
    if (v.WPTable().Width() > 7000) {
        ShowEditTable();
        v.SetChecked(PlanControl::menuExtTable, false);
        v.SetEnabled(PlanControl::menuExtTable, false);
    }
    FocusMapOrSkip();
    RedrawMap();
}

void MenuDeleteEnrouteWPs_Click() {
    const int answer = gui::MsgBox("Are you sure you want to delete all enroute waypoints?", gui::vbYesNo, "Norvane");
    if (answer != gui::vbYes) {
        FocusMapOrSkip();
        return;
    }
    while (PlanLastIndex > 1) DeleteWaypoint(1, /*update=*/PlanLastIndex == 2);
    HideRouteLabel();
    PlanWindowView& v = PlanView();
    v.SetCaption(PlanControl::lblSid, "");
    v.SetCaption(PlanControl::lblSTAR, "");
    SetTotalsCaptions(/*withSpeed=*/false);
    // With the enroute part gone the route can be built again, so every create command is enabled.
    for (PlanControl c : {PlanControl::cmdCreateFP, PlanControl::cmdLoAlt, PlanControl::cmdHiAlt,
                          PlanControl::MenuCreateNavaid, PlanControl::MenuCreateLoAlt, PlanControl::MenuCreateHiAlt})
        v.SetEnabled(c, true);
    StarPointsInPlan = 0;
    SidPointsInPlan = 0;
    ClearProcedureLists();
    ClearRouteZones();
    SelectedPlanRow = 0;
    FocusMapOrSkip();
}

void InstallPlanningHooks() {
    // Static, so the pointer given to SetPlanTableView stays valid for the whole run.
    static PlanGridZoneView zoneView;
    SetPlanTableView(&zoneView);
    InstallPlanMapHooks();
}

} // namespace nvx
