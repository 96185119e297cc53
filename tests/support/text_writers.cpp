/*
 * Builds the text of small configuration and data files as strings, each line ended by the CR LF
 * held in kEol. FormatDecimal is the shared number printer: std::to_chars gives the same digits
 * whatever the locale, and the object, boundary and station writers pass their coordinates through
 * it. Each writer works alone, appending header and record lines in the order of its input, and
 * returns the string without touching any file.
 */
#include "tests/support/text_writers.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace testsupport {

static constexpr const char* kEol = "\r\n";

std::string FormatDecimal(double value, int decimals) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) throw std::runtime_error("number does not format");
    std::string s(buf, res.ptr);
    // Trimming only when a point is present keeps the zeros of whole numbers: with 0 places, 100
    // stays "100". With 2 places, 1.5 prints "1.50" and becomes "1.5", while 2 prints "2.00", then
    // "2.", then "2".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative value rounded to zero, such as -0.0000001 at six places, prints "-0.000000"
    // and trims to "-0"; this turns it into "0".
    if (s == "-0") s = "0";
    return s;
}

std::string SceneryCfgText(const SceneryCfg& cfg) {
    std::string out;
    out += "[General]";
    out += kEol;
    out += "Title=" + cfg.title + kEol;
    out += "Description=Scenery Library";
    out += kEol;
    out += "Clean_on_Exit=TRUE";
    out += kEol;
    for (const auto& a : cfg.areas) {
        char head[32];
        // %03d pads to three digits, so area 7 gives "[Area.007]"; numbers above 999 print in full
        // and still fit in head.
        std::snprintf(head, sizeof head, "[Area.%03d]", a.number);
        // Each area section is preceded by a blank line.
        out += kEol;
        out += std::string(head) + kEol;
        out += "Title=" + a.title + kEol;
        if (!a.local.empty()) out += "Local=" + a.local + kEol;
        if (!a.remote.empty()) out += "Remote=" + a.remote + kEol;
        out += "Layer=" + std::to_string(a.layer) + kEol;
        out += std::string("Active=") + (a.active ? "TRUE" : "FALSE") + kEol;
        out += std::string("Required=") + (a.required ? "TRUE" : "FALSE") + kEol;
    }
    return out;
}

std::string DbManagerIniText(std::string_view fsPath09, std::string_view fsPath10, int fsLast) {
    std::string l09 = "FSPATH09=" + std::string(fsPath09) + kEol;
    std::string l10 = "FSPATH10=" + std::string(fsPath10) + kEol;
    // fsLast 0 puts the FSPATH09 line first; any other value puts FSPATH10 first.
    return (fsLast == 0 ? l09 + l10 : l10 + l09) + "FSLAST=" + std::to_string(fsLast) + kEol;
}

std::string LinesText(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + kEol;
    return out;
}

std::string UserObjectsText(const std::vector<UserObject>& objects, std::string_view comment) {
    std::string out;
    if (!comment.empty()) out += "#" + std::string(comment) + kEol;
    for (const auto& o : objects) {
        out += o.head + "," + FormatDecimal(o.width, 2) + "," + std::to_string(o.red) + "," +
               std::to_string(o.green) + "," + std::to_string(o.blue) + kEol;
        for (const auto& [lat, lon] : o.points)
            out += FormatDecimal(lat) + "," + FormatDecimal(lon) + kEol;
    }
    return out;
}

std::string AircraftLine(const AircraftEntry& a) {
    std::string out = std::to_string(a.id) + "," + a.name + ",";
    for (int v : {a.maxFuel, a.ceiling, a.maxWeight, a.emptyWeight, a.load, a.climbRate, a.climbSpeed,
                  a.descentRate, a.descentSpeed, a.cruiseSpeed, a.cruiseFL, a.approachSpeed, a.minRunway})
        out += std::to_string(v) + ",";
    // The range gets its own sign character, a space when it is not negative. Widening to long
    // long before negating keeps the most negative int from overflowing. Example: -1000 gives
    // "-1000" and 1000 gives " 1000"; the return then adds a space before CR LF.
    out += (a.maxRange < 0 ? "-" : " ") + std::to_string(a.maxRange < 0 ? -static_cast<long long>(a.maxRange)
                                                                        : static_cast<long long>(a.maxRange));
    return out + " " + kEol;
}

std::string AircraftFileText(const std::vector<AircraftEntry>& list) {
    std::string out;
    for (const auto& a : list)
        out += AircraftLine(a);
    return out;
}

std::string FirBoundaryText(const std::vector<FirSector>& sectors, std::string_view comment) {
    std::string out;
    if (!comment.empty()) out += ";" + std::string(comment) + kEol;
    for (const auto& s : sectors) {
        out += "#" + s.f1 + ":" + s.f2 + ":" + s.f3 + ":" + s.f4 + ":" + s.f5;
        // The reference coordinates are written only when both are set, and f8 only after them, so
        // an f8 without both coordinates is left out.
        if (s.refLat && s.refLon) {
            out += ":" + FormatDecimal(*s.refLat) + ":" + FormatDecimal(*s.refLon);
            if (s.f8) out += ":" + *s.f8;
        }
        out += kEol;
        for (const auto& [lat, lon] : s.points)
            out += FormatDecimal(lat) + ":" + FormatDecimal(lon) + kEol;
    }
    return out;
}

std::string WxStationText(const std::vector<WxStation>& stations) {
    std::string out;
    for (const auto& s : stations)
        out += s.ident + "," + FormatDecimal(s.lat) + "," + FormatDecimal(s.lon) + kEol;
    return out;
}

} // namespace testsupport
