/*
 * Builds the enroute part of the flight plan by working on the shared plan, database-table and
 * current-aircraft globals. The airway commands find an entry fix and an exit radius for the leg
 * after InsertionPoint, let FindAirwayPath chain intersections toward the leg's end, and insert
 * the chain as waypoints. The navaid command steps from navaid to navaid inside a sector around
 * the course still to fly, and the gap filler joins consecutive intersections already in the plan.
 * The two create commands snapshot the plan before ApplyRouteRebuildRule and restore it when no
 * route is made. A successful build rewrites the plan rows from the insertion point and
 * recomputes.
 */
#include "planning/airway_routes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "planning/airway_search.h"
#include "planning/plan_model.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

// Carriage return used as the line break inside message texts.
constexpr const char* kCr = "\r";

bool MenuOn(MapMenu item) {
    return MenuChecked(item);
}

// A leg runs from waypoint i to i + 1, so i must lie below PlanLastIndex and below the table's
// last slot for i + 1 to exist.
bool ValidLeg(int32_t i) {
    return i >= 0 && i < PlanLastIndex && i < kPlanLastSlot;
}

// Only the fields the entry and exit fix searches compare are copied.
RouteLegEnd LegEnd(const PlanWaypoint& w) {
    return {w.Kind.str(), w.Ident.str(), w.Latitude, w.Longitude, w.TableIndex, w.AirwayClass.str()};
}

// The busy pointer of a route command, put back to the default before any message it shows.
class BusyPointer {
  public:
    // Resetting the optional ends the WaitCursor, so the message box shows the default pointer; a
    // second Message finds it already reset.
    void Message(const std::string& text, int style) {
        busy_.reset();
        gui::MsgBox(text, style, kMessageTitle);
    }

  private:
    // Built in place, so the busy shape shows from construction until Message or destruction.
    std::optional<gui::WaitCursor> busy_{std::in_place, gui::BusyShape::ArrowHourglass};
};

// The first inserted waypoint whose airway starts above the aircraft's cruise level.
struct AltitudeCheck {
    std::optional<PlanWaypoint> remembered;
    void Note(const PlanWaypoint& w) {
        // The cruise level is scaled by 100 before the comparison: a cruise level of 350 gives
        // 35000, so an airway with lower limit 37000 is noted. Only the first such waypoint is
        // kept, so the message names its airway.
        if (!remembered && w.LowerLimit > CurrentAircraft.CruiseFL * 100) remembered = w;
    }
    void Report(BusyPointer& pointer) const {
        // Only a warning: the inserted route stays in the plan.
        if (!remembered) return;
        pointer.Message(std::string(kCr) + "ILLEGAL FLIGHT PLAN FOR CURRENT AIRCRAFT!    " + kCr + kCr +
                            rt::CStr(remembered->LowerLimit) + " minimal altitude required on airway " +
                            rt::Trim(remembered->Airway.str()) + "!    ",
                        gui::vbExclamation | gui::vbOKOnly);
    }
};

// The chain from end back along the search predecessors, in travel order (start first).
std::vector<int32_t> ChainTo(int32_t end) {
    std::vector<int32_t> chain;
    // Index 0 ends the walk, so intersection 0 is never a chain member; the size bound stops after
    // at most IntersectionCount + 2 entries even if the predecessor links never reach 0.
    for (int32_t i = end; i != 0 && static_cast<int32_t>(chain.size()) <= IntersectionCount + 1;
         i = IntersectionTable[i].SearchPredecessor)
        chain.push_back(i);
    // The walk runs from the end backward; reversing puts the start first.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void ShowCruiseSpeed() {
    // Shows the cruise speed that the navaid route also uses for its leg times.
    PlanView().SetCaption(PlanControl::CrSpeedBox, rt::CStr(CurrentAircraft.CruiseSpeed));
}

// The plan as a route command found it. A command that fails puts it back: the enroute part its
// rebuild removed is the user's work.
class PlanSnapshot {
  public:
    // RouteType and AutoRouteKind are restored too, because the builders set them before they can
    // fail.
    void Restore() const {
        PlanWaypoints = waypoints_;
        PlanLastIndex = lastIndex_;
        SidPointsInPlan = sidPoints_;
        StarPointsInPlan = starPoints_;
        InsertionPoint = insertionPoint_;
        RouteType = routeType_;
        AutoRouteKind = autoRouteKind_;
    }

  private:
    // Every member is initialized from the globals, so declaring a const PlanSnapshot captures the
    // plan as it is at that point.
    rt::FixedTable<PlanWaypoint, 0, kPlanLastSlot> waypoints_ = PlanWaypoints;
    int16_t lastIndex_ = PlanLastIndex;
    int32_t sidPoints_ = SidPointsInPlan;
    int32_t starPoints_ = StarPointsInPlan;
    int32_t insertionPoint_ = InsertionPoint;
    uint8_t routeType_ = RouteType;
    int16_t autoRouteKind_ = AutoRouteKind;
};

void FinishRouteCommand() {
    AirportPickArmed = false;
    UpdatePlanMenus();
    RedrawMap();
    FocusMap();
}

void AirwayCommand(const std::string& airwayClass) {
    const PlanSnapshot before;
    // Stays 1 unless the rebuild rule ran; then 3 for jet and 2 for victor, overriding the 1 that
    // CreateAirwayRoute sets on success.
    uint8_t routeType = 1;
    if (ApplyRouteRebuildRule()) routeType = airwayClass == "J" ? 3 : 2;
    // InsertionPoint is passed by reference and may come back lowered by one.
    const bool made = CreateAirwayRoute(airwayClass, InsertionPoint);
    ShowCruiseSpeed();
    if (made) {
        RouteType = routeType;
        // The rows are rewritten from the records, which hold each leg's own time; the
        // recomputation after them puts back the elapsed times and the arrival leg's row.
        RefreshPlanRows(0);
        RecalcAndRedraw();
    } else {
        before.Restore(); // the rows were not rewritten on the way to the failure
    }
    FinishRouteCommand();
}

} // namespace

// The search results stored on the entry become the waypoint's airway and limits (SearchLimit1 the
// lower, SearchLimit2 the upper); TableIndex keeps the intersection so InsertAirwayBetween can
// search from it later.
PlanWaypoint ChainWaypoint(int32_t intersection) {
    const IntersectionEntry& e = IntersectionTable[intersection];
    PlanWaypoint w;
    w.Kind = "Int";
    w.Ident = e.Ident.view();
    w.Name = e.Name.view();
    w.Airway = e.SearchAirway;
    w.UpperLimit = e.SearchLimit2;
    w.LowerLimit = e.SearchLimit1;
    w.Frequency = e.Value1;
    w.Latitude = e.Latitude;
    w.Longitude = e.Longitude;
    w.MagVar = e.MagVar;
    w.TableIndex = intersection;
    w.AirwayClass = PlanningClassLetter(AirwayLevelOf(e));
    w.Role = kRoleEnroute;
    return w;
}

bool ApplyRouteRebuildRule() {
    // A selection other than row 0 leaves the plan and InsertionPoint as they are.
    if (PlanView().WPTable().RowSel() != 0) return false;
    // The count of waypoints between the SID and STAR parts: PlanLastIndex 10 with 3 SID and 2
    // STAR points gives 10 - 3 - 2 - 1 = 4 deletions, each at SidPointsInPlan + 1 because the
    // later waypoints shift down.
    const int32_t n = PlanLastIndex - SidPointsInPlan - StarPointsInPlan - 1;
    for (int32_t k = 0; k < n; ++k)
        DeleteWaypoint(SidPointsInPlan + 1, false);
    InsertionPoint = SidPointsInPlan;
    return true;
}

void MenuCreateHiAlt_Click() {
    AirwayCommand("J");
}

void MenuCreateLoAlt_Click() {
    AirwayCommand("V");
}

void MenuCreateNavaid_Click() {
    const PlanSnapshot before;
    // The result is ignored: the navaid route goes after InsertionPoint either way.
    ApplyRouteRebuildRule();
    // CreateNavaidRoute keeps the steps it already inserted when it fails; the snapshot removes
    // them here.
    if (!CreateNavaidRoute(InsertionPoint)) before.Restore();
    ShowCruiseSpeed();
    FinishRouteCommand();
}

void MenuAddWPs_Click() {
    InsertAirwayBetween();
}

bool CreateAirwayRoute(const std::string& airwayClass, int32_t& i) {
    BusyPointer pointer;
    // Set before the checks, so it changes even when no route is made; the callers' snapshot puts
    // it back.
    AutoRouteKind = airwayClass == "J" ? 1 : 2;
    if (!ValidLeg(i)) return false; // no leg after the insertion waypoint
    // -1 means no entry intersection for this leg and airway class.
    const int32_t entry = EntryFixOrNone(LegEnd(PlanWaypoints[i]), LegEnd(PlanWaypoints[i + 1]), airwayClass);
    if (entry == -1) {
        pointer.Message(kNoEntryFixMessage, gui::vbExclamation | gui::vbOKOnly);
        return false;
    }
    // The radius is narrowed to 16 bits; -1 means no exit fix.
    const int16_t radius = static_cast<int16_t>(ExitRadiusOrNone(LegEnd(PlanWaypoints[i + 1]), airwayClass));
    if (radius == -1) {
        pointer.Message(kNoExitFixMessage, gui::vbExclamation | gui::vbOKOnly);
        return false;
    }

    const PlanWaypoint& w = PlanWaypoints[i];
    const IntersectionEntry& e = IntersectionTable[entry];
    bool replaceWaypoint = false;
    bool skipEntry = false;
    // The entry fix counts as waypoint i itself when the idents match ignoring case and spaces and
    // RhumbDistance is under 1. An enroute waypoint is then replaced by the chain's copy; a SID
    // waypoint stays and the chain's copy is skipped.
    if (rt::UCase(rt::Trim(w.Ident.str())) == rt::UCase(rt::Trim(e.Ident.str())) &&
        RhumbDistance(w.Latitude, w.Longitude, e.Latitude, e.Longitude) < 1) {
        replaceWaypoint = w.Role == kRoleEnroute;
        skipEntry = w.Role == kRoleSid;
    }
    const PlanWaypoint& target = PlanWaypoints[i + 1];
    // The chain's last intersection, reached within radius of the leg's end; negative when no
    // chain exists.
    const int32_t last = FindAirwayPath(entry, airwayClass, target.Latitude, target.Longitude, radius);
    if (last < 0) {
        pointer.Message("No airway routing possible from " + rt::Trim(IntersectionTable[entry].Ident.str()) + "!!" +
                            kCr + "Choose different airway intersection manually!",
                        gui::vbExclamation | gui::vbOKOnly);
        return false;
    }
    // The waypoint the chain's first intersection replaces goes only once a chain is found: a
    // failed search leaves the plan as it was.
    if (replaceWaypoint) {
        DeleteWaypoint(i, false);
        --i;
    }
    AltitudeCheck check;
    // Each insertion advances p, so the members go in one after another in travel order.
    int32_t p = i;
    for (int32_t member : ChainTo(last)) {
        if (skipEntry && member == entry) continue;
        const PlanWaypoint wp = ChainWaypoint(member);
        check.Note(wp);
        if (!InsertWaypoint(p, wp, false)) break; // the plan is full; InsertWaypoint said so
        ++p;
    }
    RouteType = 1;
    // Rows are rewritten from i, which may have been lowered by the replacement.
    RefreshPlanRows(i);
    RecalcAndRedraw();
    check.Report(pointer);
    return true;
}

void InsertAirwayBetween() {
    const bool jet = MenuOn(MapMenu::MenuJet);
    // Equal states mean both or neither airway type is checked; exactly one is required.
    if (jet == MenuOn(MapMenu::MenuVictor)) {
        gui::MsgBox(std::string("Please select ONLY the airway type which you ") + kCr +
                        " want to insert between existing waypoints!",
                    gui::vbOKOnly, kMessageTitle);
        return;
    }
    BusyPointer pointer;
    // The pairs come from a copy of the plan as it was, not from the plan as it grows.
    const int32_t n = PlanLastIndex;
    std::vector<PlanWaypoint> copy;
    for (int32_t k = 0; k <= n; ++k)
        copy.push_back(PlanWaypoints[k]);
    AltitudeCheck check;
    // How far the plan has grown before the pair in hand. The goal copy of a pair folds into the
    // goal waypoint unless the merge keeps both; counting the plan's growth keeps later pairs in
    // step in both cases.
    int32_t offset = 0;
    bool full = false;
    // k runs from 1 to n - 2, so slot 0 and slot n never take part in a pair.
    for (int32_t k = 1; k <= n - 2 && !full; ++k) {
        const PlanWaypoint& a = copy[static_cast<size_t>(k)];
        const PlanWaypoint& b = copy[static_cast<size_t>(k + 1)];
        if (rt::Trim(a.Kind.str()) != "Int" || rt::Trim(b.Kind.str()) != "Int") continue;
        // No chain goes into a pair whose goal is a SID point or whose start is a STAR point.
        if (b.Role == kRoleSid || a.Role == kRoleStar) continue;
        const std::string airwayClass = MenuOn(MapMenu::MenuJet) ? "J" : "V";
        // The same menu state gives the class for every pair; a negative result skips the pair.
        const int32_t result = FindAirwayPathBetween(a.TableIndex, b.TableIndex, airwayClass);
        if (result < 0) continue;
        const int32_t before = offset;
        // copy[k] now sits at offset + k: after earlier pairs added 3 waypoints, copy[5] is at
        // slot 8.
        int32_t p = offset + k;
        const std::vector<int32_t> chain = ChainTo(result);
        for (size_t m = 1; m < chain.size(); ++m) { // the start is in the plan already
            const int32_t member = chain[m];
            const PlanWaypoint wp = ChainWaypoint(member);
            check.Note(wp);
            if (!InsertWaypoint(p, wp, false)) {
                full = true;
                break;
            }
            ++p;
        }
        RouteType = 1;
        RefreshPlanRows(before + k);
        RecalcAndRedraw();
        // Taken from the plan's actual growth rather than from counting insertions.
        offset = PlanLastIndex - n;
    }
    check.Report(pointer);
}

bool CreateNavaidRoute(int32_t& insertionPoint) {
    // At least one navaid kind must be checked for any candidate to exist.
    if (!MenuOn(MapMenu::MenuVOR) && !MenuOn(MapMenu::MenuNDB) && !MenuOn(MapMenu::MenuIntersection)) {
        gui::MsgBox(std::string("You need to have at least one of these buttons selected:") + kCr +
                        "          VOR, NDB, Intersection",
                    gui::vbOKOnly, kMessageTitle);
        return false;
    }
    BusyPointer pointer;
    int32_t index = insertionPoint;
    int32_t radius = 25; // NM; held within 16 bits by the bound below
    AutoRouteKind = 3;
    // AutoRouteKind was already set; the caller's snapshot puts it back.
    if (!ValidLeg(insertionPoint)) return false;

    float curLat = PlanWaypoints[insertionPoint].Latitude;
    float curLon = PlanWaypoints[insertionPoint].Longitude;
    const float targetLat = PlanWaypoints[insertionPoint + 1].Latitude;
    const float targetLon = PlanWaypoints[insertionPoint + 1].Longitude;
    float legCourse = GreatCircleCourse(curLat, curLon, targetLat, targetLon);
    const auto total = static_cast<float>(GreatCircleDistance(curLat, curLon, targetLat, targetLon));
    // The rounded distance still to fly; each step must not increase it.
    int32_t remaining = rt::CLng(total);
    // Intersection scans for courses between 90 and 270 run downward from the table's end, others
    // upward from 0; each hit moves mark so the next scan starts 100 entries past the last one
    // found.
    int32_t mark = legCourse > 90 && legCourse < 270 ? IntersectionCount : 0;
    const double speed = CurrentAircraft.CruiseSpeed;

    std::vector<PlanWaypoint> candidates;
    auto test = [&](float lat, float lon) -> std::optional<std::pair<float, float>> {
        // An exact match in latitude or longitude with the current point rejects the candidate,
        // which excludes the current point itself.
        if (lat == curLat || lon == curLon) return std::nullopt;
        // A navaid farther north or south than the radius is never within it: this cheap test
        // spares the great circle for most of the tables (the 1 NM margin keeps every navaid the
        // full test takes).
        if (std::fabs(static_cast<double>(lat) - curLat) * 60 >= radius + 1) return std::nullopt;
        const auto d = static_cast<float>(GreatCircleDistance(curLat, curLon, lat, lon));
        // Candidates closer than 5 or not inside the radius are dropped.
        if (!(d > 5 && d < radius)) return std::nullopt;
        const float course = GreatCircleCourse(curLat, curLon, lat, lon);
        // Only candidates within SectorWidth degrees of the course to fly remain.
        if (AngleDifference(course, legCourse) > SectorWidth) return std::nullopt;
        return std::make_pair(d, course);
    };
    auto add = [&](const char* kind, std::string_view ident, std::string_view name, float frequency, float lat,
                   float lon, float magVar, int32_t tableIndex, std::pair<float, float> leg) {
        PlanWaypoint w;
        w.Kind = kind;
        w.Ident = ident;
        w.Name = name;
        w.Frequency = frequency;
        w.Latitude = lat;
        w.Longitude = lon;
        w.MagVar = magVar;
        w.LegDistance = leg.first;
        w.LegCourse = leg.second;
        // Distance over speed times 60: 60 at a speed of 120 gives 30; a speed of zero gives 0
        // rather than a division.
        w.LegTime = speed > 0 ? static_cast<float>(leg.first / speed * 60) : 0;
        w.TableIndex = tableIndex;
        candidates.push_back(w);
    };

    for (;;) {
        if (MenuOn(MapMenu::MenuVOR))
            for (int32_t v = 0; v <= VorCount; ++v) {
                const VorEntry& e = VorTable[v];
                if (auto leg = test(e.Latitude, e.Longitude))
                    add("VOR", e.Ident.view().substr(0, 10), e.Name.view(), e.Frequency, e.Latitude, e.Longitude,
                        e.MagVar, v, *leg);
            }
        if (MenuOn(MapMenu::MenuNDB))
            for (int32_t v = 0; v <= NdbCount; ++v) {
                const NdbEntry& e = NdbTable[v];
                // NDBs whose trimmed ident has two characters or fewer are never candidates.
                if (rt::Trim(e.Ident.str()).size() <= 2) continue;
                if (auto leg = test(e.Latitude, e.Longitude))
                    add("NDB", e.Ident.view().substr(0, 10), e.Name.view(), e.Frequency, e.Latitude, e.Longitude,
                        e.MagVar, v, *leg);
            }
        if (MenuOn(MapMenu::MenuIntersection)) {
            auto scan = [&](int32_t v) {
                const IntersectionEntry& e = IntersectionTable[v];
                if (auto leg = test(e.Latitude, e.Longitude)) {
                    add("Int", e.Ident.view(), e.Name.view(), 0, e.Latitude, e.Longitude, e.MagVar, v, *leg);
                    mark = v;
                }
            };
            if (legCourse > 90 && legCourse < 270) {
                for (int32_t v = std::min(mark + 100, IntersectionCount); v >= 0; --v) scan(v);
            } else {
                for (int32_t v = std::max(mark - 100, 0); v <= IntersectionCount; ++v) scan(v);
            }
        }

        bool complete = false;
        if (candidates.empty()) {
            // Nothing found: the radius widens, by 50 in great circle mode and by 15 otherwise,
            // and the same point is scanned again.
            radius += GreatCircleMode ? 50 : 15;
        } else {
            size_t straightest = 0;
            float bestDiff = 1000;
            for (size_t c = 0; c < candidates.size(); ++c) {
                const float diff = AngleDifference(candidates[c].LegCourse, legCourse);
                // With <= a later candidate wins a tie.
                if (diff <= bestDiff) {
                    bestDiff = diff;
                    straightest = c;
                }
            }
            // The straightest candidate is taken only between 30 and 150 away; otherwise the
            // farthest one.
            const bool takeStraightest =
                candidates[straightest].LegDistance > 30 && candidates[straightest].LegDistance < 150;
            size_t farthest = 0;
            size_t choice = 0;
            for (size_t c = 0; c < candidates.size(); ++c) {
                if (candidates[c].LegDistance >= candidates[farthest].LegDistance) farthest = c;
                choice = takeStraightest ? straightest : farthest;
                // When the choice lies exactly on the target waypoint the leg is complete and
                // nothing is inserted, since the target is already in the plan.
                if (candidates[choice].Latitude == targetLat && candidates[choice].Longitude == targetLon) {
                    complete = true;
                    break;
                }
            }
            if (!complete) {
                // The candidate is not on an airway, so limits and airway class are cleared.
                PlanWaypoint w = candidates[choice];
                w.Name = rt::Trim(w.Name.str());
                w.Role = kRoleEnroute;
                w.UpperLimit = 0;
                w.LowerLimit = 0;
                w.AirwayClass = "";
                if (!InsertWaypoint(index, w, false)) break; // the plan is full; InsertWaypoint said so
                ++index;
                // The next step measures from the inserted point toward the same target, with the
                // radius back at SectorLength.
                legCourse = GreatCircleCourse(w.Latitude, w.Longitude, targetLat, targetLon);
                curLat = w.Latitude;
                curLon = w.Longitude;
                radius = SectorLength;
            }
        }
        candidates.clear();
        if (complete) break;
        // Beyond the longest great circle nothing more can come within the radius: the original
        // grew a 16-bit radius for ever on a short leg without navaids.
        if (radius > total && (total > 2000 || radius > 10800)) {
            pointer.Message("Insufficient number of navaids to create flightplan!", gui::vbExclamation | gui::vbOKOnly);
            return false;
        }
        // A step that increases the rounded distance ends the route, as does coming within
        // SectorLength of the target.
        const double left = GreatCircleDistance(curLat, curLon, targetLat, targetLon);
        const int32_t d = rt::CLng(left);
        if (d > remaining) break;
        remaining = d;
        if (left < SectorLength) break;
    }
    // Also reached when the plan filled up; the route made so far counts as success.
    RouteType = 1;
    RefreshPlanRows(insertionPoint);
    RecalcAndRedraw();
    return true;
}

} // namespace nvx
