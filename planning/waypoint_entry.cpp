/*
 * Adds enroute waypoints to the plan by hand and removes them. A right click on the map either
 * drops a new Fix at the clicked point (shift 1) or collects the nearby navaids into lstWP. One
 * candidate goes straight into the plan, while several wait for a choice in lstWP. Typing in
 * txtManWP narrows the text to upper-case letters and digits, and ListMatchingWaypoints lists
 * identifiers that start with it. Insertions go after InsertionPoint, which defaults to the last
 * point before the STAR.
 */
#include "planning/waypoint_entry.h"

#include <cmath>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/magvar.h"
#include "core/projection.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

// The cleaned entry text that ListMatchingWaypoints matches; txtManWP_Change writes it, except
// while the choose prompt is shown.
std::string ManualWaypointText;

namespace {

// Near checks the x and y distances separately, so the pick area is a square, not a circle.
constexpr float kPickReach = 100; // map units

PlanList& Candidates() {
    return PlanView().List(PlanControl::lstWP);
}

// Fields shared by table waypoints: enroute role, no airway, airway class 0 and the table index;
// callers fill Ident and Name.
template <class Entry> PlanWaypoint FromEntry(const char* kind, const Entry& e, int32_t index) {
    PlanWaypoint w;
    w.Kind = kind;
    w.Latitude = e.Latitude;
    w.Longitude = e.Longitude;
    w.MagVar = e.MagVar;
    w.Airway = "";
    w.TableIndex = index;
    w.AirwayClass = "0";
    w.Role = kRoleEnroute;
    return w;
}

// A VOR or an NDB: the identifier cut to 10 characters, the name and the frequency.
template <class Entry> PlanWaypoint RadioWaypoint(const char* kind, const Entry& e, int32_t index) {
    PlanWaypoint w = FromEntry(kind, e, index);
    w.Ident = e.Ident.view().substr(0, 10);
    w.Name = e.Name.view();
    w.Frequency = e.Frequency;
    return w;
}

PlanWaypoint VorWaypoint(int32_t i) {
    return RadioWaypoint("VOR", VorTable[i], i);
}

PlanWaypoint NdbWaypoint(int32_t i) {
    return RadioWaypoint("NDB", NdbTable[i], i);
}

PlanWaypoint IntersectionWaypoint(int32_t i) {
    const IntersectionEntry& e = IntersectionTable[i];
    PlanWaypoint w = FromEntry("Int", e, i);
    w.Ident = e.Ident.view();
    w.Name = e.Name.view();
    w.AirwayClass = PlanningClassLetter(AirwayLevelOf(e));
    return w;
}

PlanWaypoint FixWaypoint(int32_t i) {
    const FixRecord& e = FixTable[i];
    PlanWaypoint w = FromEntry("Fix", e, i);
    w.Ident = e.Ident.view();
    w.Name = e.Name.view();
    return w;
}

// User waypoints hold their position as Lat and Lon, so they are built here instead of through
// FromEntry.
PlanWaypoint UserWaypoint(int32_t i) {
    const UserWaypointRecord& e = UserWaypointTable[i];
    PlanWaypoint w;
    w.Kind = "Uwp";
    w.Ident = e.Ident.view();
    w.Name = e.Name.view();
    w.Latitude = e.Lat;
    w.Longitude = e.Lon;
    w.MagVar = e.MagVar;
    w.Airway = "";
    w.TableIndex = i;
    w.AirwayClass = "0";
    w.Role = kRoleEnroute;
    return w;
}

// For example, an upper bound of 500 with 120 loaded entries gives 120, and the scans then run 0
// through 120 inclusive.
int32_t LastIndexOf(long long upperBound, int32_t count) {
    // Entries above the loaded count are empty slots, never candidates.
    return static_cast<int32_t>(std::min<long long>(upperBound, count));
}

bool Near(float x, float y, float lat, float lon) {
    return std::abs(LonToMapX(lon, lat) - x) < kPickReach && std::abs(LatToMapY(lat) - y) < kPickReach;
}

// Returns the grid to no selection: default colours, row 0 and the course/radial label hidden.
void NormalTableState() {
    SetTableColors(kPlanWhite, kPlanBlack, kPlanRed);
    SelectedPlanRow = 0;
    PlanView().WPTable().SetRowSel(0);
    PlanView().SetVisible(PlanControl::lblCourseRadial, false);
}

int Truncated(double heading) {
    return static_cast<int>(rt::Int(heading));
}

} // namespace

// One shared set of removal callbacks that is filled elsewhere; DeleteSelectedWaypoint calls only
// the ones that are set.
ProcedureRemoval& ProcedureRemovalCommands() {
    static ProcedureRemoval commands;
    return commands;
}

// Uses the whole part of the latitude, so 47.6 gives N47; a whole part of zero or less is written
// with S.
std::string LatitudeItemText(float latitude) {
    const int whole = static_cast<int>(rt::Int(latitude));
    return whole > 0 ? "N" + std::to_string(whole) : "S" + std::to_string(-whole);
}

void SetEntryColors(bool choosing) {
    PlanWindowView& v = PlanView();
    for (PlanControl c : {PlanControl::txtManWP, PlanControl::lstWP}) {
        v.SetBackColor(c, choosing ? kEntryChoosingBack : kEntryNormalBack);
        v.SetForeColor(c, choosing ? kEntryChoosingText : kEntryNormalText);
    }
}

// The kind strings equal the three-letter prefixes of the lstWP items, which lstWP_Click passes
// here. An unknown kind or an rt::Error gives false, and nothing is inserted.
bool BuildTableWaypoint(const std::string& kind, int32_t index, PlanWaypoint& out) {
    try {
        if (kind == "Vor") out = VorWaypoint(index);
        else if (kind == "Ndb") out = NdbWaypoint(index);
        else if (kind == "Int") out = IntersectionWaypoint(index);
        else if (kind == "Fix") out = FixWaypoint(index);
        else if (kind == "Uwp") out = UserWaypoint(index);
        else return false;
    } catch (const rt::Error&) {
        return false;
    }
    return true;
}

void InsertNavaidWaypoint(float x, float y, int shift, const std::string& kind, int32_t index) {
    PlanWindowView& v = PlanView();
    v.SetCaption(PlanControl::txtManWP, "");
    txtManWP_Change();
    SetEntryColors(false);

    // An entry chosen in lstWP arrives with its table index and is inserted without a search.
    if (index >= 0) {
        PlanWaypoint w;
        if (BuildTableWaypoint(kind, index, w)) InsertWaypoint(InsertionPoint, w, true);
        return;
    }
    if (shift == 1) {
        PlanWaypoint w;
        w.Kind = "Fix";
        // The ident numbers the fix by its new position: InsertionPoint 4 gives Fix 05.
        w.Ident = "Fix " + rt::Format(InsertionPoint + 1, "00");
        w.Name = w.Ident.str();
        w.Latitude = static_cast<float>(MapYToLat(y));
        // The latitude is converted first because the x conversion needs it.
        w.Longitude = static_cast<float>(MapXToLon(x, w.Latitude));
        w.MagVar = static_cast<float>(GetMagVar(rt::Int(w.Latitude), rt::Int(w.Longitude)));
        w.Airway = "";
        w.AirwayClass = "0";
        w.Role = kRoleEnroute;
        InsertWaypoint(InsertionPoint, w, true);
        return;
    }

    PlanList& list = Candidates();
    list.Clear();
    bool found = false;
    PlanWaypoint picked;
    // Lists every entry of one table inside the pick area with its table index as item data, and
    // keeps the last one built in picked.
    auto scan = [&](const char* prefix, int32_t last, auto position, auto build) {
        for (int32_t i = 0; i <= last; ++i) {
            const auto [lat, lon] = position(i);
            if (!Near(x, y, lat, lon)) continue;
            picked = build(i);
            found = true;
            list.AddItem(std::string(prefix) + rt::Trim(picked.Ident.str()) + " (" + LatitudeItemText(lat) + "\xB0)");
            list.SetItemData(list.NewIndex(), i);
        }
    };
    if (MenuChecked(MapMenu::MenuVOR) && !IntersectionPickMode)
        scan("Vor ", LastIndexOf(VorTable.upperBound(), VorCount),
             [](int32_t i) { return std::pair{VorTable[i].Latitude, VorTable[i].Longitude}; }, VorWaypoint);
    if (MenuChecked(MapMenu::MenuNDB) && !IntersectionPickMode)
        scan("Ndb ", LastIndexOf(NdbTable.upperBound(), NdbCount),
             [](int32_t i) { return std::pair{NdbTable[i].Latitude, NdbTable[i].Longitude}; }, NdbWaypoint);
    if (MenuChecked(MapMenu::MenuIntersection) || MenuChecked(MapMenu::MenuVictor) || MenuChecked(MapMenu::MenuJet))
        scan("Int ", LastIndexOf(IntersectionTable.upper, IntersectionCount),
             [](int32_t i) { return std::pair{IntersectionTable[i].Latitude, IntersectionTable[i].Longitude}; },
             IntersectionWaypoint);
    if (MenuChecked(MapMenu::MenuGPSFix))
        scan("Fix ", LastIndexOf(FixTable.upperBound(), FixCount),
             [](int32_t i) { return std::pair{FixTable[i].Latitude, FixTable[i].Longitude}; }, FixWaypoint);
    // User waypoints are not listed: the first one near the click becomes picked and ends the
    // scan.
    if (MenuChecked(MapMenu::MenuUserWP)) {
        const int32_t last = LastIndexOf(UserWaypointTable.upperBound(), UserWaypointCount);
        for (int32_t i = 0; i <= last; ++i) {
            const UserWaypointRecord& u = UserWaypointTable[i];
            if (!Near(x, y, u.Lat, u.Lon)) continue;
            picked = UserWaypoint(i);
            found = true;
            break;
        }
    }
    // The intersection-only pick lasts for one click.
    IntersectionPickMode = false;
    if (!found) return;
    // With at most one listed item, picked is inserted directly. User waypoints are scanned last,
    // so a nearby user waypoint wins over a single listed navaid.
    if (list.ListCount() <= 1) {
        InsertWaypoint(InsertionPoint, picked, true);
        list.Clear();
        return;
    }
    if (v.Checked(PlanControl::menuExtTable) && v.Enabled(PlanControl::menuExtTable)) ShowEditTable();
    // The prompt is set before SetEntryColors(true) because txtManWP_Change resets the colours; it
    // leaves ManualWaypointText alone for the prompt.
    v.SetCaption(PlanControl::txtManWP, kChooseText);
    txtManWP_Change();
    SetEntryColors(true);
}

void txtManWP_Change() {
    PlanWindowView& v = PlanView();
    SetEntryColors(false);
    std::string text = v.Caption(PlanControl::txtManWP);
    if (text == kChooseText) return;
    // The text is cut at the first character that is not a letter or digit and upper-cased, so
    // ab-1 becomes AB; blank text becomes empty.
    if (!rt::Trim(text).empty()) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (!IsAlphaNumeric(static_cast<unsigned char>(text[i]))) {
                text.resize(i);
                break;
            }
        }
    } else {
        text.clear();
    }
    text = rt::UCase(text);
    if (text != v.Caption(PlanControl::txtManWP)) v.SetCaption(PlanControl::txtManWP, text);
    ManualWaypointText = text;
}

void ListMatchingWaypoints() {
    PlanList& list = Candidates();
    list.Clear();
    const std::string typed = ManualWaypointText;
    if (typed.empty()) return;
    auto scan = [&](const char* prefix, int32_t last, auto ident, auto lat) {
        for (int32_t i = 0; i <= last; ++i) {
            const std::string id = rt::Trim(ident(i));
            // A case-insensitive prefix match on the trimmed ident: typed is already upper case,
            // and a shorter ident never matches.
            if (id.size() < typed.size() || rt::UCase(id.substr(0, typed.size())) != typed) continue;
            list.AddItem(std::string(prefix) + id + "(" + LatitudeItemText(lat(i)) + "\xB0)");
            list.SetItemData(list.NewIndex(), i);
        }
    };
    if (MenuChecked(MapMenu::MenuVOR))
        scan("Vor ", LastIndexOf(VorTable.upperBound(), VorCount), [](int32_t i) { return VorTable[i].Ident.str(); },
             [](int32_t i) { return VorTable[i].Latitude; });
    if (MenuChecked(MapMenu::MenuNDB))
        scan("Ndb ", LastIndexOf(NdbTable.upperBound(), NdbCount), [](int32_t i) { return NdbTable[i].Ident.str(); },
             [](int32_t i) { return NdbTable[i].Latitude; });
    // Intersections and fixes are listed whatever the map menus show; VORs, NDBs and user
    // waypoints only when their menu is checked.
    scan("Int ", LastIndexOf(IntersectionTable.upper, IntersectionCount),
         [](int32_t i) { return IntersectionTable[i].Ident.str(); }, [](int32_t i) { return IntersectionTable[i].Latitude; });
    scan("Fix ", LastIndexOf(FixTable.upperBound(), FixCount), [](int32_t i) { return FixTable[i].Ident.str(); },
         [](int32_t i) { return FixTable[i].Latitude; });
    if (MenuChecked(MapMenu::MenuUserWP))
        scan("Uwp ", LastIndexOf(UserWaypointTable.upperBound(), UserWaypointCount),
             [](int32_t i) { return UserWaypointTable[i].Ident.str(); }, [](int32_t i) { return UserWaypointTable[i].Lat; });
}

void lstWP_Click() {
    PlanWindowView& v = PlanView();
    PlanList& list = Candidates();
    if (!PlanRoutable) {
        gui::MsgBox("Select the departure and destination airports first by pressing the button <Select Airport>!",
                    gui::vbOKCancel, "Norvane");
        v.SetCaption(PlanControl::txtManWP, "");
        txtManWP_Change();
        list.Clear();
        SetEntryColors(false);
        rt::SkipOnError([&] { v.FocusMapPicture(); });
        return;
    }
    // Without a grid row, the waypoint goes before the STAR: PlanLastIndex 10 with 3 STAR points
    // gives 6, so it lands at 7.
    if (v.WPTable().RowSel() == 0) InsertionPoint = PlanLastIndex - StarPointsInPlan - 1;
    const int picked = list.ListIndex();
    if (list.ListCount() > 0 && picked >= 0)
        InsertNavaidWaypoint(-1, -1, -1, rt::Left(list.List(picked), 3), list.ItemData(picked));
    v.SetCaption(PlanControl::txtManWP, "");
    txtManWP_Change();
    list.Clear();
    SetEntryColors(false);
    NormalTableState();
    if (SimConnected) {
        ShowExtendedTable();
        v.SetChecked(PlanControl::menuExtTable, true);
        v.SetEnabled(PlanControl::menuExtTable, true);
    }
    FocusMapOrSkip();
}

void DeleteSelectedWaypoint() {
    if (SkipToRowMarked) {
        const int32_t from = ActiveWaypointIndex, to = InsertionPoint;
        // Deleting at ActiveWaypointIndex (to - from + 1) times removes the rows from the active
        // waypoint through InsertionPoint: from 3 to 5 gives three deletions at 3.
        for (int32_t k = from; k <= to; ++k) DeleteWaypoint(ActiveWaypointIndex, true);
        return;
    }
    // Only rows strictly between the departure at 0 and the destination at PlanLastIndex can be
    // deleted.
    if (InsertionPoint < 1 || InsertionPoint > PlanLastIndex - 1) return;
    const uint8_t role = PlanWaypoints[InsertionPoint].Role;
    // SID and STAR points are removed only as a whole, through the removal callbacks after a yes.
    if (role == kRoleStar || role == kRoleSid) {
        const bool star = role == kRoleStar;
        const std::string what = star ? "STAR" : "SID";
        const int answer = gui::MsgBox("You cannot delete a single waypoint of a " + what + "!\r      Do you wish to delete the entire " + what + "?",
                                       gui::vbYesNo, "Norvane");
        if (answer == gui::vbYes) {
            const auto& command = star ? ProcedureRemovalCommands().menuDeleteStar_Click : ProcedureRemovalCommands().menuDeleteSid_Click;
            if (command) command();
        }
    } else {
        DeleteWaypoint(InsertionPoint, true);
    }
    NormalTableState();
    InsertionPoint = 0;
}

void PlanMapRightClick(float x, float y, int shift, bool trackHit) {
    PlanGrid& g = PlanView().WPTable();
    // Selecting the remembered row may fail; the error is skipped and the row check below decides.
    rt::SkipOnError([&] { g.SetRowSel(SelectedPlanRow); });
    if (g.RowSel() <= 0) InsertionPoint = PlanLastIndex - StarPointsInPlan - 1;
    // A click that hit the track inserts nothing.
    if (!trackHit) InsertNavaidWaypoint(x, y, shift, "#", -1);
    // The grid keeps its selection row: a choice offered in lstWP still goes after the row the
    // user chose (lstWP_Click reads it).
    SetTableColors(kPlanWhite, kPlanBlack, kPlanRed);
    SelectedPlanRow = 0;
    PlanView().SetVisible(PlanControl::lblCourseRadial, false);
    FocusMapOrSkip();
    RedrawMap();
}

void PlanEscape() {
    PlanWindowView& v = PlanView();
    PlanList& list = Candidates();
    // The entry is cleared only while a candidate is selected in lstWP.
    if (list.ListIndex() >= 0) {
        list.Clear();
        v.SetCaption(PlanControl::txtManWP, "");
        txtManWP_Change();
        SetEntryColors(false);
    }
    NormalTableState();
}

void CopyRouteToClipboard() {
    PlanWindowView& v = PlanView();
    const std::string route = v.Caption(PlanControl::lblRoute);
    if (!v.Checked(PlanControl::MenuShowRoute) || route.empty()) return;
    gui::System().SetClipboardText(route);
}

std::string CourseRadialText(float cursorLat, float cursorLon, float magVar) {
    // Needs SelectedPlanRow of at least 1, which UpdateCourseRadial checks. Here a is the previous
    // waypoint, b is the selected one, and the distance runs from a to the cursor.
    const PlanWaypoint& a = PlanWaypoints[SelectedPlanRow - 1];
    const PlanWaypoint& b = PlanWaypoints[SelectedPlanRow];
    const double distance = RhumbDistance(a.Latitude, a.Longitude, cursorLat, cursorLon);
    // The magnetic value is true minus magVar, cut to whole degrees: true 95 with magVar 5 gives
    // 90.
    auto magnetic = [&](double trueCourse) {
        return std::to_string(Truncated(NormalizeHeading(trueCourse - magVar))) + "\xB0";
    };
    // In skip-to mode only the inbound course from the cursor to a is shown.
    if (SkipToRowMarked) {
        const float course = RhumbCourse(cursorLat, cursorLon, a.Latitude, a.Longitude);
        return "Inbound: " + rt::Format(distance, "###0.0") + " NM / " + magnetic(course);
    }
    const float heading = RhumbCourse(a.Latitude, a.Longitude, cursorLat, cursorLon);
    // The radial is the course from the selected waypoint b to the cursor.
    const float radial = RhumbCourse(b.Latitude, b.Longitude, cursorLat, cursorLon);
    return "Heading: " + rt::Format(distance, "###0.0") + " NM / " + magnetic(heading) + " / Radial: " + magnetic(radial);
}

void UpdateCourseRadial(float cursorLat, float cursorLon, float magVar) {
    PlanWindowView& v = PlanView();
    if (SelectedPlanRow < 1) {
        v.SetVisible(PlanControl::lblCourseRadial, false);
        return;
    }
    v.SetCaption(PlanControl::lblCourseRadial, CourseRadialText(cursorLat, cursorLon, magVar));
    v.SetVisible(PlanControl::lblCourseRadial, true);
}

} // namespace nvx
