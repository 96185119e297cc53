/*
 * Turns the plan table into the text of six export formats and writes each one to its folder. The
 * *Text builders walk rows 1 to PlanLastIndex - 1 of PlanWaypoints. The departure and destination
 * come from AirportTable and DepartureID, and the SID and STAR captions are read through
 * PlanView(). Written decides, row by row, which points a format keeps. Each Export function first
 * picks its folder: NetworkFolder for the network clients, AddOnFolder for the add-ons. The add-on
 * exports then ask about procedures. Every export hands its builder to WritePlanText, which builds
 * and writes the file and returns the failure text.
 */
#include "planning/plan_exports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/startup_log.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "planning/plan_file.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

constexpr const char* kEol = "\r\n";

std::string DepIdent() { return rt::Trim(AirportTable[DepartureAirportIndex].Ident.str()); }
std::string DestIdent() { return rt::Trim(AirportTable[DestinationAirportIndex].Ident.str()); }
// An airway counts as set when its first stored byte is at least 48, the same test WpLine uses
// when writing the plan file.
bool HasAirway(const PlanWaypoint& w) { return static_cast<unsigned char>(w.Airway.bytes[0]) >= 48; }
std::string Airway(const PlanWaypoint& w) { return rt::Trim(w.Airway.str()); }
std::string Ident(const PlanWaypoint& w) { return rt::Trim(w.Ident.str()); }

// "Fix 07" at index 7: a position put on the map.
bool IsMapPoint(const PlanWaypoint& w, int i) {
    return Ident(w) == "Fix " + rt::Format(i, "00");
}
bool IsUserPoint(const PlanWaypoint& w) { return rt::Trim(w.Kind.str()) == "Uwp"; }

// A procedure caption as the route names it: upper case, text after the first ".".
std::string ProcedureName(PlanControl label) {
    std::string s = rt::UCase(rt::Trim(PlanView().Caption(label)));
    // Only the first dot splits the caption: "ab.cd1.e" gives "CD1.E", and a caption without a dot
    // comes back whole.
    const size_t dot = s.find('.');
    return dot == std::string::npos ? s : s.substr(dot + 1);
}

// Counts the rows from 1 to PlanLastIndex - 1 whose Role equals role, so the departure row 0 and
// the destination row are never counted.
int32_t CountRole(uint8_t role) {
    int32_t n = 0;
    for (int i = 1; i <= PlanLastIndex - 1; ++i)
        if (PlanWaypoints[i].Role == role) ++n;
    return n;
}

// Folder setting that names nothing falls back to the program's own export folder, kept as a host
// path like the program folder it starts with. The folder is made a level at a time, as the add-on
// exports make theirs: a program folder without "dadadu" still gets its exports. A level that
// cannot be made shows only as the file that cannot be written.
std::string NetworkFolder(std::string& setting, const char* fallback) {
    // setting is a reference, so a fallback chosen here is stored back into the caller's setting,
    // and that setting is also the value returned.
    if (!rt::FileExists(setting) && !rt::FolderExists(setting)) setting = rt::AppFile(fallback);
    const std::string folder = rt::ResolvePath(setting);
    // Each '/' after the first character ends one level, so a leading root slash makes no empty
    // level. "/a/b/c" makes "/a", then "/a/b", then "/a/b/c"; on that last pass end is npos, which
    // takes the whole path and ends the loop.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string level = folder.substr(0, end);
        if (!rt::FolderExists(level)) rt::SkipOnError([&] { rt::MkDir(level); });
        if (end == std::string::npos) break;
    }
    // Returns the setting as stored, not the resolved path the levels were made from.
    return setting;
}

std::string ShortNumber(float v) { return rt::CStrSingle(v); }

// The sign picks the hemisphere letter and only the magnitude is formatted: -33.95 with mask
// "#0.0000" gives "S " followed by 33.95 in that mask.
std::string Hemisphere(float v, const char* pos, const char* neg, const char* mask) {
    return std::string(v < 0 ? neg : pos) + " " + ToPointDecimal(rt::Format(std::fabs(v), mask));
}
std::string Coordinates(float lat, float lon) {
    return Hemisphere(lat, "N", "S", "#0.0000") + " " + Hemisphere(lon, "E", "W", "##0.0000");
}

// The runway of the departure, or "" for a gate name.
std::string DepartureRunway() {
    // Ids shorter than four characters, such as "27L", pass through as the runway; anything longer
    // gives an empty field.
    const std::string id = rt::UCase(rt::Trim(DepartureID));
    return id.size() < 4 ? id : "";
}

// The add-on target folder, created below the simulator folder a level at a time.
std::string AddOnFolder(std::initializer_list<const char*> levels, const char* notice) {
    // Without a simulator folder the notice names the program's own DADadu folder, which is
    // returned without being created here.
    if (SimFolder.empty()) {
        const std::string folder = rt::AppPath() + "\\DADadu\\";
        gui::MsgBox(std::string(notice) + folder, gui::vbOKOnly, "Norvane");
        return folder;
    }
    std::string base = SimFolder;
    if (base.back() != '\\') base += "\\";
    std::string folder = base;
    // Each level is joined to the base, not to the previous level, so the list must name parents
    // before children. A failed MkDir is skipped. The folder returned is the last level, or the
    // base for an empty list.
    for (const char* level : levels) {
        folder = base + level;
        rt::SkipOnError([&] { rt::MkDir(folder); });
    }
    return folder;
}

bool AskProcedures() {
    // The question is not asked when the plan has neither SID nor STAR points; the answer is then
    // false.
    if (PlanSidPoints() <= 0 && PlanStarPoints() <= 0) return false;
    return gui::MsgBox("Saving Flightplan include SID's and Star's?", gui::vbYesNo, "Norvane") == gui::vbYes;
}

// A row goes into a format only if it passes two checks. SID and STAR rows need withProcedures.
// Map points and user points are dropped when dropMapPoints is set.
bool Written(const PlanWaypoint& w, int i, bool withProcedures, bool dropMapPoints) {
    if (!withProcedures && (w.Role == kRoleStar || w.Role == kRoleSid)) return false;
    if (dropMapPoints && (IsMapPoint(w, i) || IsUserPoint(w))) return false;
    return true;
}

} // namespace

// A positive applied count wins; otherwise the rows are counted by their role.
int32_t PlanSidPoints() { return SidPointCount > 0 ? SidPointCount : CountRole(kRoleSid); }
int32_t PlanStarPoints() { return StarPointCount > 0 ? StarPointCount : CountRole(kRoleStar); }

std::string SquawkBoxOldText() {
    // The first line is the departure, destination and cruise speed, joined by colons.
    std::string out = DepIdent() + ":" + DestIdent() + ":" + std::to_string(CurrentAircraft.CruiseSpeed) + kEol;
    for (int i = 1; i <= PlanLastIndex - 1; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        const PlanWaypoint& next = PlanWaypoints[i + 1];
        // Only the first letter of the kind is kept, and F is written as I.
        std::string kind = rt::UCase(rt::Left(w.Kind.str(), 1));
        if (kind == "F") kind = "I";
        std::string id = rt::UCase(Ident(w));
        // An ident made only of digits goes through Val and back through the "#####" mask.
        if (!id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            id = rt::Format(rt::Val(id), "#####");
        // The course is the next row's leg course minus that row's variation, normalised and
        // truncated by Fix. For the last enroute row the next row is the destination at
        // PlanLastIndex.
        const float course = NormalizeHeading(next.LegCourse - next.MagVar);
        out += kind + ":" + id + ":" + ToPointDecimal(rt::Format(w.Latitude, "##.000000")) + ":" +
               ToPointDecimal(rt::Format(w.Longitude, "###.000000")) + ":0:0:0:" +
               std::to_string(static_cast<int64_t>(rt::Fix(course))) + kEol;
    }
    return out;
}

// Each idents, airway and procedure name is followed by a space. Example with ivao true and no
// procedures: rows A (no airway), B and C on UL9, then D (no airway) give "DCT A UL9 C DCT D DCT".
// B is left out because C continues UL9, C closes the airway, and D is preceded by DCT.
std::string RouteText(bool ivao) {
    std::string route;
    auto append = [&route](const std::string& s) { route += s + " "; };
    // Starts as a text that names no airway yet, so the first airway compares as new.
    std::string previous = "blablabla";
    bool track = false;
    const int32_t sidCount = PlanSidPoints();
    for (int i = 1; i <= PlanLastIndex - 1; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        std::string o = Ident(w);
        if (IsMapPoint(w, i) || IsUserPoint(w)) o.clear();
        // SID and STAR rows are left out, except the row whose index equals the SID point count.
        if ((w.Role == kRoleSid || w.Role == kRoleStar) && i != sidCount) o.clear();
        // With a SID caption, the first row is replaced by the SID name.
        if (i == 1 && !rt::Trim(PlanView().Caption(PlanControl::lblSid)).empty()) {
            o.clear();
            append(ProcedureName(PlanControl::lblSid));
        }
        if (o.empty()) continue;
        if (!HasAirway(w)) {
            // No DCT is written within the SID rows. The first direct point after a track also
            // gets none, and it ends the track.
            if (i > sidCount) {
                if (track)
                    track = false;
                else if (ivao)
                    append("DCT");
            }
            append(rt::UCase(o));
            continue;
        }
        const std::string a = Airway(w);
        if (a != previous && !track) {
            previous = a;
            // A seven-character "Track X" becomes "NATX", and a "PTrack ..." becomes "PAC" plus
            // its last two characters. Either one starts a track; while it lasts, further airway
            // changes and the points that carry an airway are not written.
            if (a.size() == 7 && a.rfind("Track ", 0) == 0) {
                previous = "NAT" + a.substr(6);
                append(previous);
                track = true;
            } else if (a.size() >= 8 && a.rfind("PTrack ", 0) == 0) {
                previous = "PAC" + rt::Trim(a.substr(a.size() - 2));
                append(previous);
                track = true;
            } else {
                append(a);
                track = false;
            }
        }
        // On an ordinary airway a point is written only where the next row leaves that airway, so
        // each airway reads as its name followed by its exit point.
        if (previous.rfind("NAT", 0) != 0 && previous.rfind("PAC", 0) != 0) {
            track = false;
            if (Airway(PlanWaypoints[i + 1]) != previous) append(rt::UCase(o));
        }
    }
    // The STAR name ends the route; without one, the IVAO route ends in DCT.
    if (!rt::Trim(PlanView().Caption(PlanControl::lblSTAR)).empty())
        append(ProcedureName(PlanControl::lblSTAR));
    else if (ivao)
        route += "DCT";
    return route;
}

std::string SquawkBoxText() {
    // Hours are the first two characters of the clock text, trimmed and without a leading zero,
    // and minutes are its last two. A clock text of "05:30" would give 5 and 30.
    const std::string clock = FormatClockTime(RouteTotalTime);
    std::string hours = rt::Trim(clock.substr(0, 2));
    if (hours.size() == 2 && hours[0] == '0') hours.erase(0, 1);
    std::string out;
    auto line = [&out](const std::string& s) { out += s + kEol; };
    line("[SBFlightPlan]");
    line("Departure: " + DepIdent());
    line("Arrival: " + DestIdent());
    line("FlightHours: " + hours);
    line("FlightMinutes: " + clock.substr(clock.size() >= 2 ? clock.size() - 2 : 0));
    line("Airspeed: " + std::to_string(CurrentAircraft.CruiseSpeed));
    // CruiseFlightLevel times 100: 350 gives 35000.
    line("Altitude: " + std::to_string(static_cast<int64_t>(CruiseFlightLevel) * 100));
    line("Route: " + RouteText(false));
    return out;
}

std::string IvaoText() {
    return std::string("[FLIGHTPLAN]") + kEol + "DEPICAO=" + DepIdent() + kEol + "ROUTE=" + RouteText(true) + kEol +
           "DESTICAO=" + DestIdent() + kEol + "ALTICAO=" + kEol;
}

std::string LevelDText(bool withProcedures) {
    // The header line holds H, the departure, the destination, the departure runway or an empty
    // field, and a trailing comma.
    std::string out = "H," + DepIdent() + "," + DestIdent() + "," + DepartureRunway() + "," + kEol;
    for (int i = 1; i <= PlanLastIndex - 1; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        if (!Written(w, i, withProcedures, true)) continue;
        // Only frequencies from 108.8 to 117.95 are written; every other point gets 0.000000 in
        // that field.
        const bool vor = w.Frequency >= 108.8f && w.Frequency <= 117.95f;
        out += "W," + Ident(w) + "," + (HasAirway(w) ? Airway(w) : "") + ",0," + ShortNumber(w.Latitude) + "," +
               ShortNumber(w.Longitude) + "," + (vor ? ShortNumber(w.Frequency) : "0.000000") + ",0.000000,0,0,0" +
               kEol;
    }
    return out;
}

std::string Pmdg737Text(bool withProcedures) {
    const AirportEntry& dep = AirportTable[DepartureAirportIndex];
    const AirportEntry& dest = AirportTable[DestinationAirportIndex];
    std::string blocks;
    // Starts at 2 for the departure and destination blocks and grows by one for each written row.
    int32_t count = 2;
    auto line = [&blocks](const std::string& s) { blocks += s + kEol; };
    // Lays out one airport block: ident, route, position with elevation, then a sixth line that is
    // 1 for the departure and 0 for the destination, the elevation again, and fixed fields.
    auto airport = [&line](const AirportEntry& a, const std::string& route, const char* sixth) {
        const std::string elevation = std::to_string(a.ElevationFt);
        line(rt::UCase(rt::Trim(a.Ident.str())));
        line("1");
        line(route);
        line("1 " + Coordinates(a.Lat, a.Lon) + " " + elevation);
        line("-----");
        line(sixth);
        line("0");
        line("");
        line("1");
        line(elevation);
        line("-");
        line("-1000000");
        line("-1000000");
        line("");
    };
    // With procedures, the departure route is the SID caption; otherwise it is DIRECT.
    airport(dep, withProcedures ? rt::UCase(rt::Trim(PlanView().Caption(PlanControl::lblSid))) : "DIRECT", "1");
    for (int i = 1; i <= PlanLastIndex - 1; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        if (!Written(w, i, withProcedures, false)) continue;
        std::string id = rt::UCase(Ident(w));
        // This format keeps map points, under a shorter ident: "Fix 07" becomes "FIX07", its first
        // three and last two characters.
        if (id.rfind("FIX", 0) == 0) {
            const std::string t = Ident(w);
            id = rt::UCase(t.substr(0, 3) + t.substr(t.size() >= 2 ? t.size() - 2 : 0));
        }
        line(id);
        // The row kind is 3 for SID, 4 for STAR and 2 for others. The route line after it holds
        // the matching procedure caption, the airway, or DIRECT.
        line(w.Role == kRoleSid ? "3" : w.Role == kRoleStar ? "4" : "2");
        if (w.Role == kRoleStar)
            line(PlanView().Caption(PlanControl::lblSTAR));
        else if (w.Role == kRoleSid)
            line(PlanView().Caption(PlanControl::lblSid));
        else
            line(HasAirway(w) ? Airway(w) : "DIRECT");
        line("1 " + Coordinates(w.Latitude, w.Longitude) + " 0");
        line("0");
        line("0");
        line("0");
        line("");
        ++count;
    }
    airport(dest, "-", "0");
    // The count is what follows, so a reader never runs past the last block.
    return std::string("Generated and exported by Norvane") + NvxVersionText() + kEol + kEol + std::to_string(count) +
           kEol + kEol + blocks;
}

std::string Pmdg747Text(bool withProcedures) {
    std::string pairs;
    // Two for the airports, plus one for each written pair of airway and ident.
    int32_t count = 2;
    for (int i = 1; i <= PlanLastIndex - 1; ++i) {
        const PlanWaypoint& w = PlanWaypoints[i];
        if (!Written(w, i, withProcedures, true)) continue;
        pairs += (HasAirway(w) ? Airway(w) : "-") + kEol + rt::UCase(Ident(w)) + kEol;
        ++count;
    }
    const std::string dep = rt::UCase(DepIdent()), dest = rt::UCase(DestIdent());
    const std::string id = rt::UCase(rt::Trim(DepartureID));
    std::string out = std::string("//Generated and exported by Norvane") + NvxVersionText() + kEol;
    // After the count come the departure, its runway or "-", the destination, and two "-" lines.
    // Then the departure again, the pairs, a "-" and the destination.
    out += std::to_string(count) + kEol + dep + kEol + (id.size() < 4 ? id : "-") + kEol + dest + kEol + "-" + kEol +
           "-" + kEol + dep + kEol + pairs + "-" + kEol + dest + kEol;
    return out;
}

std::string ExportSquawkBoxOld() {
    // The two SquawkBox exports share the SquawkBoxFolder setting, and ExportFileNames gives the
    // file inside it.
    const std::string folder = NetworkFolder(SquawkBoxFolder, "\\DAdadu\\SquawkBox");
    return WritePlanText(folder + "\\" + ExportFileNames[0], SquawkBoxOldText, "Error in writing SquawkBoxOld plan!");
}

std::string ExportSquawkBox() {
    const std::string folder = NetworkFolder(SquawkBoxFolder, "\\DAdadu\\SquawkBox");
    return WritePlanText(folder + "\\" + ExportFileNames[1], SquawkBoxText, "Error in writing SquawkBoxNew plan!");
}

std::string ExportIvao() {
    const std::string folder = NetworkFolder(IvaoFolder, "\\DAdadu\\Ivao");
    return WritePlanText(folder + "\\" + ExportFileNames[2], IvaoText, "Error in writing IVAO plan!");
}

std::string ExportLevelD() {
    const std::string folder =
        AddOnFolder({"Level-D Simulations\\", "Level-D Simulations\\navdata\\", "Level-D Simulations\\navdata\\Flightplans\\"},
                    "Cannot find Flight Simulator path! LevelD file is written into: ");
    // The folder is resolved, and any notice shown, before the procedures question; the builder
    // captures the answer.
    const bool procedures = AskProcedures();
    return WritePlanText(folder + ExportFileNames[3], [procedures] { return LevelDText(procedures); }, "Error in writing Level-D plan!");
}

std::string ExportPmdg737() {
    const std::string folder = AddOnFolder({"PMDG\\", "PMDG\\FLIGHTPLANS\\"},
                                           "Cannot find Flight Simulator path! PMDG file is written into: ");
    const bool procedures = AskProcedures();
    return WritePlanText(folder + ExportFileNames[4], [procedures] { return Pmdg737Text(procedures); }, "Error in writing PMDG 737 plan!");
}

std::string ExportPmdg747() {
    const std::string folder = AddOnFolder({"PMDG\\", "PMDG\\FLIGHTPLANS\\"},
                                           "Cannot find Flight Simulator path! PMDG file is written into: ");
    const bool procedures = AskProcedures();
    return WritePlanText(folder + ExportFileNames[5], [procedures] { return Pmdg747Text(procedures); }, "Error in writing PMDG 747 plan!");
}

} // namespace nvx
