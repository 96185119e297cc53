/*
 * Turns the procedure chosen in SidStarList into plan waypoints and takes them out again. Apply
 * first resolves each procedure point against the intersection, fix, NDB and VOR tables into a
 * 1-based reference list. The Insert functions then remove the points the plan still holds for
 * that procedure, insert the resolved ones and record how many went in. SID points sit right after
 * the departure at index 0, and STAR points sit right before the destination at PlanLastIndex.
 */
#include "planning/sid_star_insert.h"

#include <cmath>
#include <string>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "planning/plan_model.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "procedures/sid_star_files.h"
#include "render/map_target.h"

namespace nvx {

namespace {

// Ident equal after trimming (case counts) and both coordinate differences below one degree,
// as 32-bit values, with no wrap at 180.
template <class Entry>
bool Matches(const Entry& e, const std::string& ident, float lat, float lon) {
    return rt::Trim(e.Ident.str()) == ident && std::fabs(static_cast<float>(e.Latitude - lat)) < 1.0f &&
           std::fabs(static_cast<float>(e.Longitude - lon)) < 1.0f;
}

// Scans indices 0 through last inclusive and returns the first match, or -1; a duplicate ident
// near the same spot resolves to the lower index.
template <class Table>
int32_t FirstMatch(const Table& table, int32_t last, const std::string& ident, float lat, float lon) {
    for (int32_t i = 0; i <= last; ++i)
        if (Matches(table[i], ident, lat, lon)) return i;
    return -1;
}

void Resolve(rt::Table<ProcedurePointRef>& list, int32_t& count) {
    const int16_t selected = SelectedSidStar;
    const SidStarEntry& entry = SidStarList[selected];
    const int32_t n = entry.PointCount;
    count = n;
    list.redim(n);
    for (int32_t i = 1; i <= n; ++i) {
        ProcedurePointRef& ref = list[i];
        ref.Kind = "M";
        ref.TableIndex = 0;
        const ProcedurePoint& p = entry.Points[i];
        const std::string kind = rt::Trim(p.Kind.str());
        const std::string ident = rt::Trim(p.Ident.str());
        if (kind == "I" || kind == "F") {
            if (int32_t k = FirstMatch(IntersectionTable, IntersectionCount, ident, p.Latitude, p.Longitude); k >= 0)
                ref = {"I", k};
            if (int32_t k = FirstMatch(FixTable, FixCount, ident, p.Latitude, p.Longitude); k >= 0) ref = {"F", k};
        } else if (kind == "N") {
            if (int32_t k = FirstMatch(NdbTable, NdbCount, ident, p.Latitude, p.Longitude); k >= 0) ref = {"N", k};
        } else if (kind == "V") {
            if (int32_t k = FirstMatch(VorTable, VorCount, ident, p.Latitude, p.Longitude); k >= 0) ref = {"V", k};
        }
    }
}

// Any kind other than I, F or V is read from the NDB table, so M references must not reach here;
// Insert filters them out. Only intersections get an airway class.
PlanWaypoint PointWaypoint(const ProcedurePointRef& ref, uint8_t role) {
    PlanWaypoint w;
    auto fill = [&](const char* kind, std::string_view ident, const std::string& name, float frequency, float lat,
                    float lon, float magVar) {
        w.Kind = kind;
        w.Ident = ident.substr(0, std::min<size_t>(ident.size(), 10));
        w.Name = rt::Trim(name);
        w.Frequency = frequency;
        w.Latitude = lat;
        w.Longitude = lon;
        w.MagVar = magVar;
    };
    if (ref.Kind == "I") {
        const IntersectionEntry& e = IntersectionTable[ref.TableIndex];
        fill("Int", e.Ident.view(), e.Name.str(), e.Value1, e.Latitude, e.Longitude, e.MagVar);
        w.AirwayClass = PlanningClassLetter(AirwayLevelOf(e));
    } else if (ref.Kind == "F") {
        const FixRecord& e = FixTable[ref.TableIndex];
        fill("Fix", e.Ident.view(), e.Name.str(), 0, e.Latitude, e.Longitude, e.MagVar);
    } else if (ref.Kind == "V") {
        const VorEntry& e = VorTable[ref.TableIndex];
        fill("VOR", e.Ident.view(), e.Name.str(), e.Frequency, e.Latitude, e.Longitude, e.MagVar);
    } else {
        const NdbEntry& e = NdbTable[ref.TableIndex];
        fill("NDB", e.Ident.view(), e.Name.str(), e.Frequency, e.Latitude, e.Longitude, e.MagVar);
    }
    w.TableIndex = ref.TableIndex;
    w.Role = role;
    return w;
}

// The counts of the points actually in the plan: a merge or a cut of the plan can leave fewer than
// were inserted, and removing by a stale count would take enroute waypoints or an airport along.
void RemoveSidPoints() {
    RecountProcedurePoints();
    // Each deletion shifts the rest up, so index 1, right after the departure, is deleted once per
    // SID point.
    for (int32_t k = SidPointsInPlan; k > 0; --k)
        DeleteWaypoint(1, false);
    SidPointsInPlan = 0;
}

void RemoveStarPoints() {
    RecountProcedurePoints();
    // The start is taken once, before deleting: with PlanLastIndex 10 and STAR points at 7 to 9,
    // deleting at 7 three times removes them while the destination slides down to 7.
    const int32_t p = PlanLastIndex - StarPointsInPlan;
    for (int32_t k = StarPointsInPlan; k > 0; --k)
        DeleteWaypoint(p, false);
    StarPointsInPlan = 0;
}

// Inserts the resolved points after position in their order; count becomes the number inserted
// (unresolved points are dropped, and a full plan stops the run).
void Insert(const rt::Table<ProcedurePointRef>& list, int32_t& count, int32_t position, uint8_t role) {
    const int32_t n = count;
    int32_t inserted = 0;
    for (int32_t i = 1; i <= n; ++i) {
        // Skipping an unresolved point leaves position unchanged, so the inserted points stay
        // contiguous and in procedure order.
        if (list[i].Kind == "M") continue;
        if (!InsertWaypoint(position, PointWaypoint(list[i], role), false)) break; // it said why
        ++position;
        ++inserted;
    }
    count = inserted;
}

// The insertion has redrawn the map already; the map picture takes the focus, also while the
// simulator is connected.
void AfterApply() {
    if (MapWindowView* view = MapView()) rt::SkipOnError([&] { view->SetMapFocus(); });
}

} // namespace

// Resolve must run first, because InsertSidPoints reads SidPointList and SidPointCount.
void ApplySid() {
    PlanView().SetCaption(PlanControl::lblSid, SelectedSidStarName);
    Resolve(SidPointList, SidPointCount);
    InsertSidPoints();
    AfterApply();
}

void ApplyStar() {
    PlanView().SetCaption(PlanControl::lblSTAR, SelectedSidStarName);
    Resolve(StarPointList, StarPointCount);
    InsertStarPoints();
    AfterApply();
}

void InsertSidPoints() {
    RemoveSidPoints();
    // Removing first makes a repeated apply replace the old SID instead of adding a second copy.
    Insert(SidPointList, SidPointCount, 0, kRoleSid);
    SidPointsInPlan = SidPointCount;
    RefreshPlanRows(1);
    RecalcAndRedraw();
    PlanView().SetEnabled(PlanControl::menuDeleteSid, true);
}

void InsertStarPoints() {
    RemoveStarPoints();
    // PlanLastIndex is read after the old STAR points are gone, so the new ones go before the
    // destination.
    Insert(StarPointList, StarPointCount, PlanLastIndex - 1, kRoleStar);
    StarPointsInPlan = StarPointCount;
    RefreshPlanRows(1);
    RecalcAndRedraw();
    PlanView().SetEnabled(PlanControl::menuDeleteStar, true);
}

void menuDeleteSid_Click() {
    if (gui::MsgBox("Are you sure you want to delete the SID?", gui::vbYesNo, kMessageTitle) == gui::vbNo) return;
    // RouteType is saved and written back around the removal, so deleting the SID leaves it as it
    // was; the STAR command below does the same.
    const auto routeType = RouteType;
    RemoveSidPoints();
    RouteType = routeType;
    PlanView().SetCaption(PlanControl::lblSid, "");
    SidPointCount = 0;
    SidPointList.clear();
    RefreshPlanRows(1);
    RecalcAndRedraw();
    PlanView().SetEnabled(PlanControl::menuDeleteSid, false);
}

void menuDeleteStar_Click() {
    if (gui::MsgBox("Are you sure you want to delete the STAR?", gui::vbYesNo, kMessageTitle) == gui::vbNo) return;
    const auto routeType = RouteType;
    RemoveStarPoints();
    RouteType = routeType;
    PlanView().SetCaption(PlanControl::lblSTAR, "");
    StarPointCount = 0;
    StarPointList.clear();
    RefreshPlanRows(1);
    RecalcAndRedraw();
    PlanView().SetEnabled(PlanControl::menuDeleteStar, false);
}

} // namespace nvx
