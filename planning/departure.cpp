/*
 * Sets the plan's departure and destination airports from AirportTable indices the caller stored,
 * fills lstDep with both ends of every runway and then every parking spot, writes each airport as
 * a plan row, and recomputes the plan once both ends are set. Most statements run through Step, so
 * a bad index skips only that statement. lstDep item data holds the runway index for runway ends
 * and the parking index plus kParkingItemBase for gates, which lstDep_Click decodes. Procedure
 * files are scanned header by header to enable the SID and STAR menus.
 */
#include "planning/departure.h"

#include "core/db_tables.h"
#include "core/magvar.h"
#include "core/name_tables.h"
#include "core/projection.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_view.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"

namespace nvx {

namespace {

// Item data at or above this marks a gate; runway data stays below it only while an airport has
// fewer than 100 runways.
constexpr int kParkingItemBase = 100;
// A procedure header is 56 bytes; its last byte counts the 61-byte points that follow it.
constexpr size_t kProcedureHeaderBytes = 56;
constexpr size_t kProcedurePointBytes = 61;
// Half-width of the square pick box on each axis, in map units.
constexpr float kAirportPickReach = 200;

// Each statement of these two operations may fail on its own (an index outside the airport's
// lists); the next one still runs.
template <class F> void Step(F&& f) {
    rt::SkipOnError(std::forward<F>(f));
}

void FillAirportWaypoint(PlanWaypoint& w, const AirportEntry& a, uint8_t role) {
    w.Kind = "";
    w.Ident = rt::Trim(a.Ident.str());
    w.Name = rt::Trim(a.Name.str());
    w.Frequency = a.AtisMHz;
    w.Latitude = a.Lat;
    w.Longitude = a.Lon;
    w.MagVar = a.MagVar;
    w.Role = role;
}

// The variation lookup takes the whole-number values rt::Int gives for latitude and longitude.
float MagVarAt(float lat, float lon) {
    return static_cast<float>(GetMagVar(rt::Int(lat), rt::Int(lon)));
}

} // namespace

// Example: "27" and 9000 give "27  (09000ft)".
std::string RunwayEndItemText(const std::string& designator, int16_t lengthFt) {
    return designator + "  (" + rt::Format(lengthFt, "00000") + "ft)";
}

std::string ParkingItemText(int32_t nameCode, int32_t number) {
    return ParkingNames[nameCode] + " " + std::to_string(number);
}

// DepartureSet stays false while the list is rebuilt. Each runway adds its primary and reciprocal
// end with the same data r, so runway r sits at positions 2r and 2r+1, ahead of all gates.
void SetDeparture() {
    PlanWindowView& v = PlanView();
    PlanList& list = v.List(PlanControl::lstDep);
    Step([&] { list.Clear(); });
    DepartureSet = false;
    const AirportEntry* a = nullptr;
    Step([&] { a = &AirportTable[DepartureAirportIndex]; });
    if (a) {
        for (int32_t r = 0; r < a->RunwayCount; ++r) {
            Step([&] {
                const RunwayEntry& rw = a->Runways[r];
                list.AddItem(RunwayEndItemText(rw.PrimaryEnd.raw(), rw.LengthFt));
                list.SetItemData(list.NewIndex(), r);
                std::string primary = rw.PrimaryEnd.raw();
                // "27" gives "9": no blank where the letter would be.
                list.AddItem(RunwayEndItemText(rt::RTrim(ReciprocalDirection(primary)), rw.LengthFt));
                list.SetItemData(list.NewIndex(), r);
            });
        }
        for (int32_t p = 0; p < a->ParkingCount; ++p) {
            Step([&] {
                const ParkingEntry& pk = a->ParkingSpots[p];
                list.AddItem(ParkingItemText(pk.NameCode, pk.Number));
                list.SetItemData(list.NewIndex(), p + kParkingItemBase);
            });
        }
    }
    DepartureSet = true;
    // The departure starts as the airport itself: an airport without runways has no runway
    // defaults below, and one without runways and gates has no list item either; nothing of the
    // previous departure airport may stay.
    Step([&] {
        DepartureNum = 0;
        DepartureType = kDepartureAtAirport;
        DepartureID.clear();
        DepartureLat = a->Lat;
        DepartureLon = a->Lon;
        DepartureMagVar = MagVarAt(DepartureLat, DepartureLon);
    });
    Step([&] { list.SetListIndex(0); });
    // Runway 0's primary end then replaces the airport default; at() throws on an airport without
    // runways, Step skips the block, and the airport values stay.
    Step([&] {
        const RunwayEntry& rw = a->Runways.vec().at(0);
        DepartureNum = 0;
        DepartureType = "Rwy";
        DepartureLat = rw.Lat;
        DepartureLon = rw.Lon;
        DepartureMagVar = MagVarAt(DepartureLat, DepartureLon);
        DepartureID = rt::Trim(rw.PrimaryEnd.str());
    });
    Step([&] { FillAirportWaypoint(PlanWaypoints[0], *a, kRoleDeparture); });
    // Row 1 holds the departure; SetDestination writes the destination as row 2.
    Step([&] {
        int32_t row = 1;
        WritePlanRow(row, PlanWaypoints[0], 0);
    });
    PlanRoutable = DepartureSet && DestinationSet;
    InsertionPoint = -1;
    Step([] { UpdatePlanMenus(); });
    if (PlanRoutable) Step([] { RecalcPlan(1); });
    Step([&] { v.SetEnabled(PlanControl::MenuOpenSid, HasProcedures(true)); });
    SidRequested = false;
}

void SetDestination() {
    // Set before the airport lookup, so it stays true even when the lookup fails.
    DestinationSet = true;
    const AirportEntry* a = nullptr;
    Step([&] { a = &AirportTable[DestinationAirportIndex]; });
    Step([&] {
        DestinationLat = a->Lat;
        DestinationLon = a->Lon;
        DestinationMagVar = MagVarAt(DestinationLat, DestinationLon);
    });
    Step([&] { FillAirportWaypoint(PlanWaypoints[1], *a, kRoleDestination); });
    // The destination row takes the departure waypoint's MagVar as its third argument.
    Step([&] { WritePlanRow(2, PlanWaypoints[1], PlanWaypoints[0].MagVar); });
    PlanRoutable = DepartureSet && DestinationSet;
    if (PlanRoutable) Step([] { RecalcPlan(1); });
    Step([] { PlanView().SetEnabled(PlanControl::MenuOpenStar, HasProcedures(false)); });
    StarRequested = false;
}

// From offset 0, a header's first 10 bytes, upper-cased with every blank removed, are its airport
// code; a non-match skips the header and its points. Example: a count byte of 3 puts the next
// header 56 + 3*61 = 239 bytes on. The scan ends when fewer than 56 bytes remain.
bool ProcedureHeadersHold(std::string_view bytes, const std::string& ident) {
    size_t pos = 0;
    while (pos + kProcedureHeaderBytes <= bytes.size()) {
        std::string code = rt::UCase(bytes.substr(pos, 10));
        std::erase(code, ' ');
        if (code == ident) return true;
        const auto points = static_cast<unsigned char>(bytes[pos + kProcedureHeaderBytes - 1]);
        pos += kProcedureHeaderBytes + points * kProcedurePointBytes;
    }
    return false;
}

bool HasProcedures(bool isSid) {
    const int32_t index = isSid ? DepartureAirportIndex : DestinationAirportIndex;
    // The ident is upper-cased and trimmed to match the header form; the whole file is read on
    // every call.
    const std::string ident = rt::UCase(rt::Trim(AirportTable[index].Ident.raw()));
    return ProcedureHeadersHold(rt::ReadWholeFile(rt::AppFile(isSid ? "\\database\\sid.nvx" : "\\database\\star.nvx")), ident);
}

void lstDep_Click() {
    PlanList& list = PlanView().List(PlanControl::lstDep);
    const AirportEntry& a = AirportTable[DepartureAirportIndex];
    const int p = list.ListIndex();
    const int32_t d = list.ItemData(p);
    // The item position, not its data, picks the runway: p/2 is the runway and an even p its
    // primary end, which holds because SetDeparture lists runway pairs first and in order.
    if (d < kParkingItemBase) {
        DepartureType = "Rwy";
        const int32_t r = p / 2;
        const RunwayEntry& rw = a.Runways[r];
        DepartureNum = static_cast<int16_t>(r);
        DepartureID = rt::Trim((p % 2 == 0 ? rw.PrimaryEnd : rw.SecondaryEnd).str());
        DepartureLat = rw.Lat;
        DepartureLon = rw.Lon;
    } else {
        const ParkingEntry& pk = a.ParkingSpots[d - kParkingItemBase];
        DepartureNum = static_cast<int16_t>(d - kParkingItemBase);
        DepartureType = "Gate";
        DepartureID = ParkingItemText(pk.NameCode, pk.Number);
        DepartureLat = pk.Lat;
        DepartureLon = pk.Lon;
    }
    FocusMapOrSkip();
}

// Returns the first airport in table order inside the box, not the nearest one.
int32_t AirportNearMapPoint(float x, float y) {
    for (int32_t i = 0; i <= AirportCount; ++i) {
        const AirportEntry& a = AirportTable[i];
        if (std::abs(x - LonToMapX(a.Lon, a.Lat)) < kAirportPickReach && std::abs(y - LatToMapY(a.Lat)) < kAirportPickReach)
            return i;
    }
    return -1;
}

// The first pick sets the departure, the second the destination; later picks change neither.
void PickPlanAirport(float x, float y) {
    const int32_t i = AirportNearMapPoint(x, y);
    if (i >= 0) {
        if (!DepartureSet) {
            DepartureAirportIndex = i;
            SetDeparture();
        } else if (!DestinationSet) {
            DestinationAirportIndex = i;
            SetDestination();
        }
    }
    // The route buttons stay disabled while the waypoint table has at most two rows.
    if (PlanView().WPTable().Rows() <= 2) {
        for (PlanControl c : {PlanControl::cmdCreateFP, PlanControl::cmdLoAlt, PlanControl::cmdHiAlt})
            PlanView().SetEnabled(c, false);
    }
}

} // namespace nvx
