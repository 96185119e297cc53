/*
 * Reads a plan file's [NVX] items into a PlanFileContents, checks them against the loaded airport
 * table, then rebuilds the global plan and its grid from them. ParsePlanFile walks the bytes with
 * PlanItemReader, storing keyed values and numbered WP= records, and raises an rt error on damaged
 * input before any global is touched. LoadPlanFile wraps LoadPlanFileChecked, which looks up both
 * airports and checks DepartNum before calling BuildPlan. BuildPlan sets the departure and
 * destination globals, the departure list, the waypoint array with its legs and the grid rows, and
 * ends with VerifyPlanWaypoints, which finds each navaid waypoint again by ident near its stored
 * position.
 */
#include "planning/plan_reader.h"

#include <cctype>
#include <cmath>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/magvar.h"
#include "core/name_tables.h"
#include "core/text_utils.h"
#include "planning/departure.h"
#include "planning/plan_file.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/redraw_map.h"

namespace nvx {

// Leading blanks are skipped, but trailing blanks of an unquoted item are kept. One delimiter is
// consumed, and a CR LF pair counts as one, so CR LF line ends give no empty items. Example: on
// "A,B" x,C the first call returns A,B, dropping " x" and the comma, and the second call returns
// C.
std::string PlanItemReader::Next() {
    if (Eof()) rt::Raise(rt::kErrInputPastEnd);
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    std::string item;
    auto atEnd = [this] { return pos_ >= s_.size() || s_[pos_] == ',' || s_[pos_] == '\r' || s_[pos_] == '\n'; };
    if (pos_ < s_.size() && s_[pos_] == '"') {
        const size_t close = s_.find('"', pos_ + 1);
        const size_t end = close == std::string_view::npos ? s_.size() : close;
        item.assign(s_.substr(pos_ + 1, end - pos_ - 1));
        // An unclosed quote takes the rest of the input as the item and leaves the reader at the
        // end.
        pos_ = close == std::string_view::npos ? s_.size() : close + 1;
        while (!atEnd()) ++pos_; // anything after the closing quote up to the delimiter is dropped
    } else {
        const size_t start = pos_;
        while (!atEnd()) ++pos_;
        item.assign(s_.substr(start, pos_ - start));
    }
    if (pos_ < s_.size()) {
        const char c = s_[pos_++];
        if (c == '\r' && pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    }
    return item;
}

namespace {

bool StartsWith(std::string_view s, std::string_view key) { return s.substr(0, key.size()) == key; }

// A record number must be a plain whole number.
bool IsWholeNumber(std::string_view s) {
    // A sign must be followed by at least one digit: "-3" passes here and is rejected later by the
    // range check, while "+", "1.5" and "12a" fail.
    std::string t = rt::Trim(s);
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

float Num(const std::string& s) { return rt::CSng(rt::Val(s)); }

// A number the writer could have written: finite, and a position on the globe.
float Finite(float v) {
    if (!std::isfinite(v)) rt::Raise(rt::kErrOverflow);
    return v;
}
float Latitude(float v) {
    // Example: 90 passes and 90.5 raises an overflow error tagged "latitude"; Longitude applies
    // the same test at 180.
    if (!(std::fabs(Finite(v)) <= 90)) rt::Raise(rt::kErrOverflow, "latitude");
    return v;
}
float Longitude(float v) {
    if (!(std::fabs(Finite(v)) <= 180)) rt::Raise(rt::kErrOverflow, "longitude");
    return v;
}

constexpr int kNoRecord = -1;

// Highest valid index of a table: a growable rt::Table reports its current upper bound, a
// FixedTable its compile-time U. The loops cap their counts with it so that they stay inside the
// table.
template <class T>
int64_t Ub(const rt::Table<T>& t) { return t.upperBound(); }
template <class T, long long L, long long U>
int64_t Ub(const rt::FixedTable<T, L, U>&) { return U; }

} // namespace

PlanFileContents ParsePlanFile(std::string_view bytes) {
    PlanFileContents c;
    // Each record is stored at its own WP= number, so indexes run from 0 to kPlanFileMaxRecords;
    // filled marks the numbers that were seen.
    c.records.resize(kPlanFileMaxRecords + 1);
    std::vector<bool> filled(kPlanFileMaxRecords + 1, false);
    int last = kNoRecord;
    PlanItemReader in(bytes);
    std::string item;
    bool pending = false; // item already holds the next WP= item
    while (pending || !in.Eof()) {
        // A WP= record may read one item too far while it probes for its optional fields; that
        // item is then handled on this pass instead of a new one being read.
        if (!pending) item = in.Next();
        pending = false;
        // Keys are matched by prefix, in any order. An item that matches no key is skipped, and a
        // repeated key overwrites the earlier value.
        if (StartsWith(item, "[NVX")) {
            c.isPlanFile = true;
        } else if (StartsWith(item, "DepartAPCode=")) {
            c.departCode = item.substr(13);
        } else if (StartsWith(item, "DepartNum=")) {
            c.departNum = rt::CInt(rt::Val(item.substr(10)));
        } else if (StartsWith(item, "DepartID=")) {
            c.departId = item.substr(9);
        } else if (StartsWith(item, "DepartType=")) {
            c.hasDepartType = true;
            c.departType = item.substr(11);
        } else if (StartsWith(item, "DestAPCode=")) {
            c.destCode = item.substr(11);
        } else if (StartsWith(item, "DestRwy=")) {
            // The destination runway is converted and then dropped; the contents do not keep it.
            rt::CInt(rt::Val(item.substr(8)));
        } else if (StartsWith(item, "RouteType=")) {
            c.hasRouteType = true;
            c.routeType = rt::CByte(rt::Val(item.substr(10)));
        } else if (StartsWith(item, "SID=")) {
            c.hasSid = true;
            c.sid = item.substr(4);
        } else if (StartsWith(item, "STAR=")) {
            c.hasStar = true;
            c.star = item.substr(5);
        } else if (StartsWith(item, "WP=")) {
            const std::string num = item.substr(3);
            // "WP=1.5" or "WP=x" raises a type mismatch before any conversion.
            if (!IsWholeNumber(num)) rt::Raise(rt::kErrTypeMismatch);
            const int16_t n = rt::CInt(rt::Val(num));
            PlanWaypoint w;
            // Kind, Ident and Name are cut to 5, 10 and 70 characters. The ten items from Kind to
            // TableIndex are mandatory: Next raises at the end of the input, so a record that is
            // cut short fails the whole parse.
            w.Kind = rt::Left(in.Next(), 5);
            // Record 0 is accepted and stored, but BuildPlan copies only records 1 to recordCount.
            if (n < 0 || n > kPlanFileMaxRecords) rt::Raise(rt::kErrSubscript);
            w.Ident = rt::Left(in.Next(), 10);
            w.Name = rt::Left(in.Next(), 70);
            w.Latitude = Latitude(Num(in.Next()));
            w.Longitude = Longitude(Num(in.Next()));
            w.Frequency = Finite(Num(in.Next()));
            w.LegCourse = Finite(Num(in.Next()));
            w.MagVar = Finite(Num(in.Next()));
            w.Role = rt::CByte(rt::Val(in.Next()));
            w.TableIndex = rt::CLng(rt::Val(in.Next()));
            // After TableIndex a record may end, add an airway, or add an airway and both limits.
            // An item that starts with WP= belongs to the next record and is left pending.
            // Example: TableIndex,V16,WP=3 gives Airway V16 with default limits. Once a lower
            // limit is read, the upper limit is mandatory.
            if (!in.Eof()) {
                item = in.Next();
                if (StartsWith(item, "WP=")) {
                    pending = true;
                } else {
                    w.Airway = rt::Left(item, 10);
                    if (!in.Eof()) {
                        item = in.Next();
                        if (StartsWith(item, "WP=")) {
                            pending = true;
                        } else {
                            w.LowerLimit = rt::CLng(rt::Val(item));
                            w.UpperLimit = rt::CLng(rt::Val(in.Next()));
                        }
                    }
                }
            }
            // A repeated WP= number replaces the earlier record. last follows file order, not the
            // largest number: for records read as 1, 3, 2, recordCount is 2.
            c.records[n] = w;
            filled[n] = true;
            last = n;
        }
    }
    // Example: records 1 and 3, with 3 read last, raise at j = 2.
    c.recordCount = last == kNoRecord ? 0 : last;
    // A gap would load empty 0/0 waypoints into the plan.
    for (int j = 1; j <= c.recordCount; ++j)
        if (!filled[j]) rt::Raise(rt::kErrInvalidCall, "gap in the waypoint records");
    return c;
}

namespace {

void Message(const std::string& text, int style) { gui::MsgBox(text, style, "Norvane"); }

// The departure list as SetDeparture fills it.
void FillDepartureList(const AirportEntry& a) {
    // Each runway adds its primary end and the reciprocal, and both carry k. Each parking spot
    // carries k + 100. So runway k sits at list indexes 2k and 2k + 1, and parking spot p sits at
    // 2 * RunwayCount + p; BuildPlan relies on this layout.
    PlanList& list = PlanView().List(PlanControl::lstDep);
    list.Clear();
    for (int32_t k = 0; k < a.RunwayCount; ++k) {
        const RunwayEntry& r = a.Runways[k];
        const std::string length = "  (" + rt::Format(r.LengthFt, "00000") + "ft)";
        std::string primary = r.PrimaryEnd.raw();
        list.AddItem(primary + length);
        list.SetItemData(list.NewIndex(), k);
        list.AddItem(ReciprocalDirection(primary) + length);
        list.SetItemData(list.NewIndex(), k);
    }
    for (int32_t k = 0; k < a.ParkingCount; ++k) {
        const ParkingEntry& p = a.ParkingSpots[k];
        list.AddItem(ParkingNames[p.NameCode] + " " + std::to_string(p.Number));
        list.SetItemData(list.NewIndex(), k + 100);
    }
}

// Everything the load changes, from the departure to the check of the waypoints; the file has
// been read and its values checked before.
void BuildPlan(const PlanFileContents& c, int32_t dep, int32_t dest, const std::string& type,
               bool atAirport) {
    const AirportEntry& a = AirportTable[dep];
    const AirportEntry& b = AirportTable[dest];
    const bool isGate = type == "Gate";
    const bool isRwy = type == "Rwy";
    DepartureType = type;
    // When the file has no RouteType, SID or STAR, the current route type and captions are kept.
    if (c.hasRouteType) RouteType = c.routeType;
    if (c.hasSid) PlanView().SetCaption(PlanControl::lblSid, c.sid);
    if (c.hasStar) PlanView().SetCaption(PlanControl::lblSTAR, c.star);
    DepartureAirportIndex = dep;
    DepartureNum = c.departNum;
    DepartureID = c.departId;
    // First guess at the departure position. Unless atAirport, the block after FillDepartureList
    // sets it again, the way a click on the list does.
    if (isGate) {
        DepartureLat = a.ParkingSpots[c.departNum].Lat;
        DepartureLon = a.ParkingSpots[c.departNum].Lon;
    } else if (isRwy) {
        DepartureLat = a.Runways[c.departNum].Lat;
        DepartureLon = a.Runways[c.departNum].Lon;
    } else {
        DepartureLat = a.Lat;
        DepartureLon = a.Lon;
    }

    FillDepartureList(a);
    if (atAirport) {
        DepartureID.clear();
    } else {
        // Example: with 3 runways, gate 4 sits at index 10, and runway 1 sits at 2, or at 3 when
        // DepartID equals its trimmed secondary end.
        int position = 2 * a.RunwayCount + c.departNum;
        if (!isGate) {
            const RunwayEntry& r = a.Runways[c.departNum];
            position = 2 * c.departNum + (c.departId == rt::Trim(r.SecondaryEnd.str()) ? 1 : 0);
        }
        PlanView().List(PlanControl::lstDep).SetListIndex(position);
        // The same values the list's click sets.
        if (isGate) {
            const ParkingEntry& p = a.ParkingSpots[c.departNum];
            DepartureID = ParkingNames[p.NameCode] + " " + std::to_string(p.Number);
            DepartureLat = p.Lat;
            DepartureLon = p.Lon;
        } else {
            const RunwayEntry& r = a.Runways[c.departNum];
            // Every departure that is not a gate becomes "Rwy" here, and the parity of position
            // picks the runway end that names it.
            DepartureType = "Rwy";
            DepartureID = rt::Trim((position % 2 ? r.SecondaryEnd : r.PrimaryEnd).str());
            DepartureLat = r.Lat;
            DepartureLon = r.Lon;
        }
    }

    DepartureSet = true;
    DestinationAirportIndex = dest;
    DestinationLat = b.Lat;
    DestinationLon = b.Lon;
    DestinationSet = true;
    // The lookup uses floored whole degrees: a departure at 47.6, -122.3 asks for 47, -123.
    DepartureMagVar = static_cast<float>(GetMagVar(std::floor(DepartureLat), std::floor(DepartureLon)));
    DestinationMagVar = static_cast<float>(GetMagVar(std::floor(DestinationLat), std::floor(DestinationLon)));

    // The SID and STAR commands follow the procedure files. A missing or unreadable file only
    // leaves its commands off: it is no reason to refuse a sound plan.
    auto procedureMenus = [](bool isSid, bool& requested, PlanControl open, PlanControl remove) {
        requested = true;
        bool has = false;
        rt::SkipOnError([&] { has = HasProcedures(isSid); });
        PlanView().SetEnabled(open, has);
        PlanView().SetEnabled(remove, has);
        requested = false;
    };
    procedureMenus(true, SidRequested, PlanControl::MenuOpenSid, PlanControl::menuDeleteSid);
    procedureMenus(false, StarRequested, PlanControl::MenuOpenStar, PlanControl::menuDeleteStar);

    // Clearing the whole array keeps no waypoint of an earlier, longer plan beyond the new
    // destination.
    PlanWaypoints.fill(PlanWaypoint{});
    // Waypoint 0 gets the airport's identity but the departure position chosen above, which may be
    // a gate or a runway rather than the reference point.
    PlanWaypoint& w0 = PlanWaypoints[0];
    w0.Kind = "";
    w0.Ident = rt::Trim(a.Ident.str());
    w0.Name = rt::Left(rt::Trim(a.Name.str()), 70);
    w0.Frequency = a.AtisMHz;
    w0.Latitude = DepartureLat;
    w0.Longitude = DepartureLon;
    w0.MagVar = a.MagVar;
    w0.Role = kRoleDeparture;
    const int32_t n = c.recordCount;
    SidPointsInPlan = 0;
    StarPointsInPlan = 0;
    // Minutes for a leg: a distance of 120 at speed 240 gives 30. A speed of zero or less gives 0
    // instead of dividing by zero.
    auto legTime = [](float distance, int32_t speed) { return speed > 0 ? distance / speed * 60.0f : 0.0f; };
    for (int32_t j = 1; j <= n; ++j) {
        PlanWaypoint& w = PlanWaypoints[j];
        // The record is copied whole, including the course from the file; only the leg distance
        // and time are recomputed from the previous waypoint.
        w = c.records[j];
        const PlanWaypoint& p = PlanWaypoints[j - 1];
        w.LegDistance = static_cast<float>(RhumbDistance(p.Latitude, p.Longitude, w.Latitude, w.Longitude));
        w.LegTime = legTime(w.LegDistance, CurrentAircraft.CruiseSpeed);
        if (w.Role == kRoleSid) ++SidPointsInPlan;
        if (w.Role == kRoleStar) ++StarPointsInPlan;
    }
    // The destination follows the last record at n + 1, or follows the departure when there are no
    // records. Its course is computed here, and its leg is timed at approach speed rather than
    // cruise speed.
    PlanWaypoint& wl = PlanWaypoints[n + 1];
    const PlanWaypoint& pn = PlanWaypoints[n];
    wl.Kind = "";
    wl.Ident = rt::Trim(b.Ident.str());
    wl.Name = rt::Left(rt::Trim(b.Name.str()), 70);
    wl.Frequency = b.AtisMHz;
    wl.MagVar = b.MagVar;
    wl.Latitude = DestinationLat;
    wl.Longitude = DestinationLon;
    wl.LegCourse = GreatCircleCourse(pn.Latitude, pn.Longitude, wl.Latitude, wl.Longitude);
    wl.LegDistance = static_cast<float>(RhumbDistance(pn.Latitude, pn.Longitude, wl.Latitude, wl.Longitude));
    wl.LegTime = legTime(wl.LegDistance, CurrentAircraft.ApproachSpeed);
    wl.Role = kRoleDestination;

    ResetPlanGrid();
    PlanGridRow = 1;
    for (int32_t r = 0; r <= n + 1; ++r) {
        // Grid row r + 1 shows waypoint r, with the previous waypoint's variation for the magnetic
        // course; the departure gets 0.
        WritePlanRow(PlanGridRow, PlanWaypoints[r], r == 0 ? 0.0f : PlanWaypoints[r - 1].MagVar);
        ++PlanGridRow;
    }
    PlanLastIndex = static_cast<int16_t>(n + 1);
    // The rows were written before the plan had its length: the route line is read again now.
    ShowRouteString();
    PlanRoutable = true;
    RecalcPlan(n + 1);
    if (LiveLinks().ClearPlanTimesReady) LiveLinks().ClearPlanTimesReady();

    // On a miss the plan stays loaded and shown, but the commands that create, extend or save it
    // are disabled.
    if (!VerifyPlanWaypoints()) {
        Message(std::string("Some waypoints are missing in current database!") + '\r' +
                    "      Flight plan cannot be modified or saved!",
                0);
        for (PlanControl k : {PlanControl::cmdCreateFP, PlanControl::cmdLoAlt, PlanControl::cmdHiAlt,
                              PlanControl::MenuCreateNavaid, PlanControl::MenuCreateLoAlt, PlanControl::MenuCreateHiAlt,
                              PlanControl::MenuAddWPs, PlanControl::MenuSaveFPAs, PlanControl::MenuSaveFP,
                              PlanControl::menuOpenSegment, PlanControl::menuSaveSegment})
            PlanView().SetEnabled(k, false);
    }
    PlanView().FocusMapPicture();
}

} // namespace

static bool LoadPlanFileChecked();

// Any std::exception from parsing or building ends here as one message and a false result.
bool LoadPlanFile() {
    bool loaded = false;
    try {
        loaded = LoadPlanFileChecked();
    } catch (const std::exception&) {
        Message("Error in reading " + PlanFileName, gui::vbCritical);
    }
    // A load that fails leaves the empty plan; without a repaint the map would go on drawing the
    // route it showed before. (A load that succeeds repaints when it recomputes the plan.)
    if (!loaded) RedrawMap();
    return loaded;
}

static bool LoadPlanFileChecked() {
    const std::string path = PlanFolder + PlanFileName;
    if (!rt::FileExists(path)) {
        Message("Cannot find " + PlanFileName, gui::vbCritical);
        return false;
    }
    // The file is parsed whole first, so a damaged file raises while the plan is still untouched.
    const PlanFileContents c = ParsePlanFile(rt::ReadWholeFile(path));
    if (!c.isPlanFile) {
        Message(" Sorry! This is not a valid NVX flight plan!", gui::vbExclamation);
        return false;
    }

    // When several airports share a code, the last one in the table wins.
    int32_t dep = -1, dest = -1;
    const std::string depCode = rt::Trim(c.departCode), destCode = rt::Trim(c.destCode);
    for (int32_t i = 0; i <= AirportCount && i <= Ub(AirportTable); ++i) {
        const std::string id = rt::Trim(AirportTable[i].Ident.str());
        if (id == depCode) dep = i;
        if (id == destCode) dest = i;
    }
    if (dep < 0 || dest < 0) {
        // The message names the departure code when the departure is missing, else the destination
        // code.
        DestinationSet = dest >= 0;
        Message((dep < 0 ? depCode : destCode) + " is not in currently loaded database!", gui::vbExclamation);
        return false;
    }
    const AirportEntry& a = AirportTable[dep];
    const std::string type = c.hasDepartType ? c.departType : DepartureType;
    const bool isGate = type == "Gate";
    // An airport with neither runway nor gate departs from its reference point and has no list item.
    const bool atAirport = type == kDepartureAtAirport && a.RunwayCount <= 0 && a.ParkingCount <= 0;
    // Any other type but "Gate" selects runway DepartNum in the departure list, so that runway must exist.
    const int32_t limit = atAirport ? 1 : isGate ? a.ParkingCount : a.RunwayCount;
    // Example: a Gate departure at an airport with 3 parking spots accepts 0 to 2. A runway type
    // at an airport without runways that is not atAirport has limit 0, so every DepartNum fails.
    if (c.departNum < 0 || c.departNum >= limit) {
        Message("Error in reading " + PlanFileName, gui::vbCritical);
        return false;
    }

    // The file is sound: from here on the plan is rebuilt. Should a step still fail, nothing of
    // the half-built plan may stay: the plan is the empty one the load started from.
    const std::string typeBefore = DepartureType;
    // BuildPlan overwrites these early. They are restored after NewPlan, so the saved values are
    // what remains.
    const uint8_t routeTypeBefore = RouteType;
    try {
        BuildPlan(c, dep, dest, type, atAirport);
    } catch (...) {
        // A failure inside NewPlan is skipped, so the original error is the one rethrown.
        rt::SkipOnError([] { NewPlan(); });
        DepartureType = typeBefore;
        RouteType = routeTypeBefore;
        throw;
    }
    PlanOwnFile = rt::ResolvePath(path);
    return true;
}

namespace {

// Less than a degree apart in latitude and in longitude. That takes every entry of the waypoint's
// own one-degree cell, which plans made with older data rely on, and also one just across a
// whole degree, which a cell test misses. Longitudes compare round the globe (modulo 360); a
// position that is no number is near nothing.
bool WithinADegree(float lat1, float lon1, float lat2, float lon2) {
    for (float v : {lat1, lon1, lat2, lon2})
        if (!std::isfinite(v)) return false;
    double dLon = std::fmod(std::fabs(static_cast<double>(lon1) - lon2), 360.0);
    // Example: 179.5 and -179.8 differ by 359.3, which folds to 0.7 and counts as near.
    if (dLon > 180) dLon = 360 - dLon;
    return std::fabs(static_cast<double>(lat1) - lat2) < 1 && dLon < 1;
}

// The nearest entry of the same ident within a degree; of equally near ones the first.
template <class Table, class Count>
int32_t FindPoint(const Table& table, Count count, const PlanWaypoint& w) {
    const std::string id = rt::Trim(w.Ident.str());
    const int64_t last = std::min<int64_t>(count, Ub(table));
    int32_t best = -1;
    double bestNm = 0;
    for (int64_t i = 0; i <= last; ++i) {
        const auto& e = table[i];
        if (rt::Trim(e.Ident.str()) != id || !WithinADegree(e.Latitude, e.Longitude, w.Latitude, w.Longitude))
            continue;
        const double nm = RhumbDistance(e.Latitude, e.Longitude, w.Latitude, w.Longitude);
        if (best < 0 || nm < bestNm) {
            best = static_cast<int32_t>(i);
            bestNm = nm;
        }
    }
    return best;
}

} // namespace

// Only waypoints 1 to PlanLastIndex - 1 of kinds Int, VOR, NDB or Fix are looked up; others keep
// their TableIndex. A miss sets -1 and makes the result false, but the loop goes on, so every
// looked-up waypoint gets a fresh index.
bool VerifyPlanWaypoints() {
    bool ok = true;
    for (int32_t i = 1; i <= PlanLastIndex - 1; ++i) {
        PlanWaypoint& w = PlanWaypoints[i];
        const std::string kind = rt::Trim(w.Kind.str());
        int32_t found = 0;
        if (kind == "Int") {
            found = FindPoint(IntersectionTable, IntersectionCount, w);
        } else if (kind == "VOR") {
            found = FindPoint(VorTable, VorCount, w);
        } else if (kind == "NDB") {
            found = FindPoint(NdbTable, NdbCount, w);
        } else if (kind == "Fix") {
            // Fix waypoints whose ident or name starts with "Fix" keep their TableIndex.
            if (rt::Left(w.Ident.str(), 3) == "Fix" || rt::Left(w.Name.str(), 3) == "Fix") continue;
            found = FindPoint(FixTable, FixCount, w);
        } else {
            continue;
        }
        w.TableIndex = found;
        if (found < 0) ok = false;
    }
    return ok;
}

} // namespace nvx
