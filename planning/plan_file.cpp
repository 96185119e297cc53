/*
 * Builds the plan file text and writes it. The [Flightplan] section has one waypoint line per row
 * between the two airports. The [NVX] section holds the departure details, the SID and STAR
 * captions and one WP line per enroute row. WritePlanText builds the text inside a guard, writes
 * it with rt::WriteFileAtomic, and turns either failure into a message. WritePlanFile records the
 * written target in PlanOwnFile, which IsPlanOwnFile and MayReplacePlanFile consult so that saving
 * over that file needs no question. PlanRadarContact drops the frequencies from the NDB and VOR
 * lines.
 */
#include "planning/plan_file.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/coord_text.h"
#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

// When true, the NDB and VOR waypoint lines carry no frequency.
bool PlanRadarContact = false;
std::string PlanOwnFile;

namespace {

constexpr const char* kEol = "\r\n";
constexpr const char* kWriteFailure = "Error in writing NVX plan!";

std::string Position(float lat, float lon) { return FormatPlnLatitude(lat) + FormatPlnLongitude(lon); }

// A negative elevation brings its own sign instead of "+-".
std::string Elevation(const AirportEntry& a) {
    // Six integer digits and two decimals: 250 gives "+000250.00" and -12 gives "-000012.00".
    if (a.ElevationFt < 0) return "-" + rt::Format(-static_cast<double>(a.ElevationFt), "000000.00");
    return "+" + rt::Format(a.ElevationFt, "000000.00");
}

// The ident field as stored, NULs of a never-set field shown as blanks.
std::string FullField(const rt::FixedText<10>& t) {
    // Trailing blanks are kept, unlike the trimmed idents of the [Flightplan] section.
    std::string s = t.raw();
    for (char& c : s)
        if (c == '\0') c = ' ';
    return s;
}

// Bounds-checked: a bad index raises and fails the save.
const AirportEntry& Airport(int32_t index) { return AirportTable[index]; }

std::string SimWaypointLine(int i, const PlanWaypoint& w) {
    const std::string id = rt::Trim(w.Ident.str());
    const std::string kind = rt::Trim(w.Kind.str());
    // Lines are numbered by table row, between waypoint.0 for the departure and
    // waypoint.PlanLastIndex for the destination.
    const std::string head = "waypoint." + std::to_string(i) + "=KK, " + id;
    // Each waypoint gets a zero altitude after its position.
    const std::string pos = Position(w.Latitude, w.Longitude) + "+000000.00,";
    if (kind == "NDB") {
        std::string f = PlanRadarContact ? "" : " " + rt::Format(w.Frequency, "###0.00");
        return head + ",  , " + id + f + ", N, " + pos;
    }
    if (kind == "VOR") {
        std::string f = PlanRadarContact ? "" : " " + rt::Format(w.Frequency, "##0.00");
        return head + ", , " + id + f + ", V, " + pos;
    }
    return head + ", , " + id + ",  I, " + pos;
}

std::string WpLine(int i, const PlanWaypoint& w) {
    std::string s = "WP=" + std::to_string(i);
    auto add = [&s](const std::string& field) { s += "," + field; };
    // Text fields go through PlanItem, so a comma in a name cannot shift the fields that follow.
    add(PlanItem(rt::Trim(w.Kind.str())));
    add(PlanItem(rt::Trim(w.Ident.str())));
    add(PlanItem(rt::Trim(w.Name.str())));
    add(rt::Format(w.Latitude, "##0.0000"));
    add(rt::Format(w.Longitude, "##0.0000"));
    add(rt::Format(w.Frequency, "##0.00"));
    add(rt::Format(w.LegCourse, "##0.0000"));
    add(rt::Format(w.MagVar, "##0.000"));
    add(std::to_string(w.Role));
    add(std::to_string(w.TableIndex));
    // The airway, and after it the limits, come last and only when present, so a point off airways
    // has a shorter line.
    if (static_cast<unsigned char>(w.Airway.bytes[0]) >= 48) {
        add(PlanItem(rt::Trim(w.Airway.str())));
        // Limits are written only as a pair, with a non-negative lower and a positive upper, five
        // digits each: 9000 gives 09000.
        if (w.LowerLimit >= 0 && w.UpperLimit > 0) {
            add(rt::Format(w.LowerLimit, "00000"));
            add(rt::Format(w.UpperLimit, "00000"));
        }
    }
    return s;
}

} // namespace

std::string PlanItem(std::string_view text) {
    // A,"B" becomes "A,'B'" in double quotes; text with neither character is returned unchanged.
    if (text.find_first_of(",\"") == std::string_view::npos) return std::string(text);
    std::string s(text);
    for (char& c : s)
        if (c == '"') c = '\'';
    return "\"" + s + "\"";
}

std::string PlanFileText() {
    // When PlanLastIndex is 1, row 1 is the destination and there are no enroute points. RouteType
    // is then set to 0 and stays 0 after the save.
    if (PlanLastIndex == 1) RouteType = 0;
    const AirportEntry& dep = Airport(DepartureAirportIndex);
    const AirportEntry& dest = Airport(DestinationAirportIndex);
    const std::string d = rt::Trim(dep.Ident.str());
    const std::string a = rt::Trim(dest.Ident.str());
    const std::string depPos = Position(DepartureLat, DepartureLon) + Elevation(dep);
    const std::string destPos = Position(DestinationLat, DestinationLon) + Elevation(dest);

    std::string out;
    auto line = [&out](const std::string& s) { out += s + kEol; };
    line("[Flightplan]");
    line("AppVersion=9.1.40901");
    line("title=" + d + " to " + a);
    line("description=" + d + ", " + a);
    line("type=" + FlightRules);
    line("routetype=" + std::to_string(RouteType));
    line("cruising_altitude=" + std::to_string(static_cast<int64_t>(CruiseFlightLevel) * 100));
    line("departure_id=" + d + ", " + depPos);
    line("departure_position=" + rt::UCase(DepartureID));
    line("destination_id=" + a + ", " + destPos);
    line("departure_name=" + rt::Trim(dep.Name.str()));
    line("destination_name=" + rt::Trim(dest.Name.str()));
    line("alternate_name=");
    line("waypoint.0=, " + d + ", , " + d + ", A, " + depPos + ",");
    for (int i = 1; i <= PlanLastIndex - 1; ++i) line(SimWaypointLine(i, PlanWaypoints[i]));
    line("waypoint." + std::to_string(PlanLastIndex) + "=, " + a + ", , " + a + ", A, " + destPos + ",");
    line("");

    // The default is stored back before it is written, so the plan keeps it after the save.
    if (rt::Trim(DepartureType).empty()) DepartureType = "Rwy";
    line("[NVX]");
    line("DepartAPCode=" + FullField(dep.Ident));
    line("DepartNum=" + std::to_string(DepartureNum));
    // PlanItem gets the whole key=value text, so a comma in the value quotes the key as well.
    line(PlanItem("DepartID=" + DepartureID));
    line(PlanItem("DepartType=" + DepartureType));
    line("DestAPCode=" + FullField(dest.Ident));
    line("RouteType=" + std::to_string(RouteType));
    line(PlanItem("SID=" + PlanView().Caption(PlanControl::lblSid)));
    line(PlanItem("STAR=" + PlanView().Caption(PlanControl::lblSTAR)));
    for (int i = 1; i <= PlanLastIndex - 1; ++i) line(WpLine(i, PlanWaypoints[i]));
    return out;
}

bool IsPlanOwnFile(const std::string& path) {
    if (PlanOwnFile.empty()) return false;
    const std::string target = rt::ResolvePath(path);
    // With the error_code overload, equivalent does not throw; when either path cannot be checked
    // it reports false.
    std::error_code ec;
    // The same file reached by another spelling of its folder is still the plan's own.
    return target == PlanOwnFile || std::filesystem::equivalent(target, PlanOwnFile, ec);
}

bool MayReplacePlanFile(const std::string& path) {
    return IsPlanOwnFile(path) || gui::MayReplaceFile(path);
}

std::string WritePlanText(const std::string& path, const std::function<std::string()>& text, const char* failure) {
    const std::string target = rt::ResolvePath(path);
    std::string bytes;
    // The text is built first, in its own guard, so a builder failure writes nothing and its
    // message names the target.
    try {
        bytes = text();
    } catch (const std::exception& e) {
        return std::string(failure) + "\r" + target + ": " + e.what();
    }
    try {
        rt::WriteFileAtomic(target, bytes);
    } catch (const std::exception& e) {
        // The error names the file and says why.
        return std::string(failure) + "\r" + e.what();
    }
    return {};
}

std::string WritePlanFile() {
    const std::string target = rt::ResolvePath(PlanFolder + PlanFileName);
    std::string failure = WritePlanText(target, PlanFileText, kWriteFailure);
    // Only a written file becomes the plan's own; a failure leaves PlanOwnFile as it was.
    if (failure.empty()) PlanOwnFile = target;
    return failure;
}

bool SavePlanFile() {
    const std::string failure = WritePlanFile();
    if (failure.empty()) return true;
    gui::MsgBox(failure, gui::vbCritical, "Norvane");
    return false;
}

} // namespace nvx
