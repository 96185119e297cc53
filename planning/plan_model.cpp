/*
 * Keeps the flight plan table consistent: waypoint 0 is the departure and PlanLastIndex marks the
 * last used slot. Inserts and deletes shift the records, recompute the legs behind the change and
 * recount the SID and STAR runs. RefreshPlanRows merges duplicates and writes the grid rows, and
 * RecalcAndRedraw or RecalcPlan then recompute the arrival leg, the grid's leg and time columns,
 * the totals and the flight level, and repaint the map. RefreshLegColumns reads the grid's current
 * row, so the rows must be written before it runs.
 */
#include "planning/plan_model.h"

#include <string>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/performance.h"
#include "core/table_generation.h"
#include "core/text_utils.h"
#include "planning/plan_rows.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "render/route_line.h"

namespace nvx {

namespace {

// The last 30 NM of the arrival leg are timed at approach speed rather than cruise speed.
constexpr double kApproachLegNm = 30;

void ClearPlanTimes() {
    // The hook is set only by the simulator link; without it nothing is cleared.
    if (LiveLinks().ClearPlanTimesReady) LiveLinks().ClearPlanTimesReady();
}

// Minutes at a speed; a speed of 0 (an unset aircraft type) gives no time rather than infinity.
double Minutes(double distanceNm, int32_t speedKt) {
    if (speedKt <= 0) return 0;
    return distanceNm / speedKt * 60;
}

// Comparison key for MergeDuplicateWaypoints: "abc " and "ABC" give the same key.
std::string IdentKey(const PlanWaypoint& w) {
    return rt::UCase(rt::Trim(w.Ident.str()));
}

} // namespace

PlanLiveLinks& LiveLinks() {
    // A function-local static, so the installer and every caller share the one instance created on
    // first use.
    static PlanLiveLinks links;
    return links;
}

// Needs i >= 1, since the leg runs from waypoint i-1. Example: 60 NM at a cruise of 120 kt gives
// 30 minutes. A free point at index 7 is renamed "Fix 07", so its name follows its slot after any
// shift.
void RecalcLeg(int32_t i) {
    PlanWaypoint& prev = PlanWaypoints[i - 1];
    PlanWaypoint& w = PlanWaypoints[i];
    w.LegDistance = static_cast<float>(GreatCircleDistance(prev.Latitude, prev.Longitude, w.Latitude, w.Longitude));
    w.LegCourse = GreatCircleCourse(prev.Latitude, prev.Longitude, w.Latitude, w.Longitude);
    w.LegTime = static_cast<float>(Minutes(w.LegDistance, CurrentAircraft.CruiseSpeed));
    // Free points carry their own plan index in their name.
    if (w.Ident.view().substr(0, 3) == "Fix") {
        w.Ident = "Fix " + rt::Format(i, "00");
        w.Name = w.Ident.str();
    }
}

void RecountProcedurePoints() {
    int32_t sid = 0;
    // The SID run counts from index 1 forward and stops before the last waypoint. The STAR run
    // counts backward from the waypoint before the destination, and only when the last waypoint
    // has the destination role. Roles departure, SID, SID, en route, STAR, destination give sid 2
    // and star 1.
    for (int32_t i = 1; i < PlanLastIndex && PlanWaypoints[i].Role == kRoleSid; ++i) ++sid;
    int32_t star = 0;
    if (PlanLastIndex >= 1 && PlanWaypoints[PlanLastIndex].Role == kRoleDestination) {
        for (int32_t i = PlanLastIndex - 1; i >= 1 && PlanWaypoints[i].Role == kRoleStar; --i) ++star;
    }
    SidPointsInPlan = sid;
    StarPointsInPlan = star;
}

bool InsertWaypoint(int32_t& position, const PlanWaypoint& waypoint, bool update) {
    const TableChange change(TableKind::kPlan);
    ClearPlanTimes();
    if (position < 0) position = 0;
    // The table-full check comes before the clamp, so a full plan refuses every position.
    if (PlanLastIndex >= kPlanLastSlot) {
        gui::MsgBox("The flight plan is full: no further waypoint can be added!", gui::vbExclamation, "Norvane");
        return false;
    }
    // Example: with PlanLastIndex 5, position 9 becomes 5 and the waypoint goes into slot 6, which
    // appends it.
    if (position > PlanLastIndex) position = PlanLastIndex;
    const int32_t k = position + 1;
    const PlanWaypoint copy = waypoint; // the caller's record may lie inside the table
    // Shifts from the top down so that each record is copied before its slot is overwritten.
    for (int32_t j = PlanLastIndex; j >= k; --j) PlanWaypoints[j + 1] = PlanWaypoints[j];
    PlanWaypoints[k] = copy;
    ++PlanLastIndex;
    // The shifted waypoints have new predecessors and new indexes, so their legs and Fix names
    // must all be recomputed.
    for (int32_t i = k; i <= PlanLastIndex; ++i) RecalcLeg(i);
    RecountProcedurePoints();
    if (update) {
        RefreshPlanRows(position);
        PlanGrid& grid = PlanView().WPTable();
        // An error while scrolling is ignored. An insert after the departure shows row 1.
        rt::SkipOnError([&] { grid.SetTopRow(position == 0 ? 1 : position); });
        RecalcAndRedraw();
    }
    RouteType = 1;
    return true;
}

void DeleteWaypoint(int32_t position, bool update) {
    const TableChange change(TableKind::kPlan);
    // The departure is never removed, and nothing lies beyond the last waypoint.
    if (position < 1 || position > PlanLastIndex) return;
    ClearPlanTimes();
    const int32_t p = position;
    // The airway of the removed waypoint is kept to compare with the one that moves into its slot.
    const std::string airway = PlanWaypoints[p].Airway.raw();
    for (int32_t i = p; i <= PlanLastIndex - 1; ++i) {
        PlanWaypoints[i] = PlanWaypoints[i + 1];
        // Slot i-1 is already final when this runs, so the leg is computed against its new
        // predecessor.
        RecalcLeg(i);
    }
    // The waypoint moving into p keeps its airway only if it matches the removed one's.
    if (PlanWaypoints[p].Airway.raw() != airway) PlanWaypoints[p].Airway = "";
    // The old last slot keeps a stale copy, which later loops must not read.
    --PlanLastIndex;
    RecountProcedurePoints();
    if (update) {
        RefreshPlanRows(position);
        RecalcAndRedraw();
    }
    RouteType = 1;
}

void MergeDuplicateWaypoints() {
    // Bounded by the current last index: after a merge the plan is shorter, and the slots above
    // it hold stale copies (among them the old destination) that must never be compared.
    for (int32_t i = 1; i <= PlanLastIndex - 2; ++i) {
        PlanWaypoint& a = PlanWaypoints[i];
        PlanWaypoint& b = PlanWaypoints[i + 1];
        if (IdentKey(a) != IdentKey(b)) continue;
        // Pairs more than 1 NM apart are treated as distinct points even with equal identifiers.
        if (RhumbDistance(a.Latitude, a.Longitude, b.Latitude, b.Longitude) > 1) continue;
        const AirwayLevel cls = AirwayLevelOf(a.AirwayClass.view());
        // The second waypoint takes over the first's airway and limits, and then the first is
        // removed.
        if (b.Role == kRoleStar || (cls != AirwayLevel::Low && cls != AirwayLevel::High)) {
            b.Airway = a.Airway;
            b.UpperLimit = a.UpperLimit;
            b.LowerLimit = a.LowerLimit;
            DeleteWaypoint(i, false);
        }
    }
}

void RefreshPlanRows(int32_t from) {
    MergeDuplicateWaypoints();
    if (from < 0) from = 0;
    // Waypoint index i is written to grid row i + 1.
    PlanGridRow = from + 1;
    // A leg's magnetic course takes the variation where the leg starts, as the arrival leg's row
    // and an opened plan's rows do: a plan shows the same courses before and after it is saved.
    for (int32_t i = from; i <= PlanLastIndex; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        // The departure has no leg, so it takes variation 0.
        WritePlanRow(PlanGridRow, w, i == 0 ? 0.0f : PlanWaypoints[i - 1].MagVar);
        ++PlanGridRow;
    }
}

void RecalcArrivalLeg() {
    const int32_t L = PlanLastIndex;
    if (L < 1) return;
    const PlanWaypoint& prev = PlanWaypoints[L - 1];
    PlanWaypoint& dest = PlanWaypoints[L];
    dest.LegCourse = GreatCircleCourse(prev.Latitude, prev.Longitude, dest.Latitude, dest.Longitude);
    // The course is great-circle but the distance is rhumb-line.
    dest.LegDistance = static_cast<float>(RhumbDistance(prev.Latitude, prev.Longitude, dest.Latitude, dest.Longitude));
    const double d = dest.LegDistance;
    if (d <= kApproachLegNm) {
        dest.LegTime = static_cast<float>(Minutes(d, CurrentAircraft.ApproachSpeed));
    } else {
        // Example: 50 NM at a cruise of 150 kt and an approach speed of 90 kt gives 20/150×60 = 8
        // minutes plus 30/90×60 = 20 minutes, 28 in all.
        dest.LegTime = static_cast<float>(Minutes(d - kApproachLegNm, CurrentAircraft.CruiseSpeed));
        dest.LegTime = static_cast<float>(dest.LegTime + Minutes(kApproachLegNm, CurrentAircraft.ApproachSpeed));
    }
}

void RefreshLegColumns() {
    PlanGrid& grid = PlanView().WPTable();
    // A table written only up to an earlier row (the departure rewritten alone) means the plan
    // has fallen back to the departure.
    if (grid.Row() < PlanLastIndex + 1) {
        PlanLastIndex = 0;
        return;
    }
    const int32_t L = PlanLastIndex;
    if (L < 1) return;
    const PlanWaypoint& dest = PlanWaypoints[L];
    const int row = L + 1;
    grid.SetRow(row);
    // Magnetic course is the true course minus the variation at the leg's start. Example: 090 true
    // with variation −5 gives 095.
    const float magnetic = NormalizeHeading(static_cast<float>(dest.LegCourse - PlanWaypoints[L - 1].MagVar));
    grid.SetTextMatrix(row, 4, rt::Format(dest.LegCourse, "000") + "\xB0/" + rt::Format(magnetic, "000") + "\xB0");
    grid.SetTextMatrix(row, 5, rt::Format(rt::CLng(dest.LegDistance), "000") + " NM");
    grid.SetTextMatrix(row, 6, FormatClockTime(dest.LegTime));
    grid.SetRowSel(0);
}

void RefreshTimeColumn() {
    PlanGrid& grid = PlanView().WPTable();
    int32_t t = 0;
    for (int32_t i = 1; i <= PlanLastIndex; ++i) {
        // The running total is rounded to whole minutes at every step. Legs of 10.4 and 10.4
        // minutes show 10 and 20, not 20.8.
        t = rt::CLng(PlanWaypoints[i].LegTime + static_cast<double>(t));
        // Waypoints past the grid's last row get no time written.
        if (i + 1 < grid.Rows()) grid.SetTextMatrix(i + 1, 6, FormatClockTime(t));
    }
    if (grid.Rows() > 0) grid.SetRowSel(0);
}

void CalcPlanTotals() {
    FittedCruiseAltitude = rt::CLng(FitCruiseAltitude());
    // The flight level is chosen from the direct departure-to-destination course and the fitted
    // altitude.
    const float c = GreatCircleCourse(DepartureLat, DepartureLon, DestinationLat, DestinationLon);
    CruiseFlightLevel = SemicircularFlightLevel(c, FittedCruiseAltitude).FlightLevel;
    PlanView().SetCaption(PlanControl::FLBox, std::to_string(CruiseFlightLevel));
}

void RecalcAndRedraw() {
    // The arrival leg must be computed first, because RefreshLegColumns and the totals read its
    // values.
    RecalcArrivalLeg();
    RefreshLegColumns();
    RefreshTimeColumn();
    ShowRouteTotals();
    CalcPlanTotals();
    PlanView().FocusMapPicture();
    RedrawMap();
}

void UpdatePlanMenus() {
    PlanWindowView& v = PlanView();
    for (PlanControl c : {PlanControl::cmdCreateFP, PlanControl::cmdLoAlt, PlanControl::cmdHiAlt,
                          PlanControl::MenuCreateNavaid, PlanControl::MenuCreateLoAlt, PlanControl::MenuCreateHiAlt})
        v.SetEnabled(c, PlanRoutable);
    for (PlanControl c : {PlanControl::MenuAddWPs, PlanControl::MenuSaveFPAs, PlanControl::MenuSaveFP,
                          PlanControl::menuOpenSegment, PlanControl::menuSaveSegment, PlanControl::MenuPrintPlan})
        v.SetEnabled(c, FlightPlanFiled);
    // The airport list is enabled only while the plan panel is visible and no plan is filed.
    v.SetEnabled(PlanControl::cmdAirportList, v.Visible(PlanControl::pnlFlightplan) && !FlightPlanFiled);
}

void RecalcPlan(int32_t lastIndex) {
    const TableChange change(TableKind::kPlan);
    ActiveWaypointIndex = 1;
    FlightPlanFiled = true;
    UpdatePlanMenus();
    PlanView().SetEnabled(PlanControl::cmdApproach, true);
    // Unlike InsertWaypoint and DeleteWaypoint, which set RouteType to 1, a freshly filed plan
    // sets it to 0.
    RouteType = 0;
    PlanLastIndex = static_cast<int16_t>(lastIndex);
    RecalcArrivalLeg();
    RefreshLegColumns();
    RefreshTimeColumn();
    ShowRouteTotals();
    CalcPlanTotals();
    // Runs the same recompute steps as RecalcAndRedraw without moving the focus, and also shows
    // the cruise speed.
    PlanView().SetCaption(PlanControl::CrSpeedBox, std::to_string(CurrentAircraft.CruiseSpeed));
    RedrawMap();
}

} // namespace nvx
