/*
 * Reads and writes segment text files, whose fields are separated by commas or line breaks and
 * start with kSegmentHeader. SegmentFields turns the bytes into one flat list of fields.
 * SegmentBlocks and the waypoint readers walk that list by markers: kSegmentBegin starts a
 * terminal block and "WP=n" starts a waypoint record. The writers build each waypoint line with
 * SegmentWaypointLine. An enroute file holds one segment and is rewritten whole; a terminal file
 * gains one block per save. Both waypoint readers fill a table numbered from 1 and flag it damaged
 * on a bad number or a gap.
 */
#include "procedures/segment_files.h"

#include <cmath>

#include "core/text_utils.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string Number(double v, const char* mask) {
    return ToPointDecimal(rt::Format(v, mask));
}

// A field with a comma or a quote would split or swallow the fields after it: such a field is
// written in quotes (a quote inside becomes an apostrophe, since a quoted field ends at a quote).
std::string Quoted(std::string_view text) {
    std::string t(text);
    if (t.find_first_of(",\"") == std::string::npos) return t;
    // For example a,"b" is written as "a,'b'".
    for (char& c : t)
        if (c == '"') c = '\'';
    return "\"" + t + "\"";
}

std::string Field(std::string_view text) {
    // Trims first, so leading and trailing spaces never reach the file.
    return Quoted(rt::Trim(text));
}

// A number as the readers take it; text too large for a number reads as 0.
double ReadNumber(const std::string& text) {
    try {
        const double v = rt::Val(text);
        // Infinity or NaN also reads as 0.
        return std::isfinite(v) ? v : 0;
    } catch (const rt::Error&) {
        return 0;
    }
}

int32_t Feet(const std::string& text) {
    const double v = ReadNumber(text);
    // Values outside the int32_t range read as 0, e.g. "3e10".
    return v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int32_t>(v) : 0;
}

float Degrees(const std::string& text) {
    const double v = ReadNumber(text);
    // Values beyond plus or minus 1e7 read as 0.
    return std::fabs(v) <= 1e7 ? static_cast<float>(v) : 0.0f;
}

bool StartsWithWp(const std::string& f) {
    return f.size() >= 3 && f.compare(0, 3, "WP=") == 0;
}

// Reads one waypoint at fields[i] ("WP=n"); i ends after the role. Number 0 when it is not 1..500.
int ReadWaypoint(const std::vector<std::string>& fields, size_t& i, PlanWaypoint& w) {
    const std::string& head = fields[i++];
    // The number after "WP=". It is checked only after the record's fields are consumed, so a bad
    // number still skips the whole record.
    const double n = ReadNumber(head.substr(3));
    // Past the end of the fields, each remaining field reads as empty, so a cut-off record gets
    // empty text and zero numbers.
    auto next = [&]() -> std::string { return i < fields.size() ? fields[i++] : std::string(); };
    w = PlanWaypoint{};
    w.Kind = next();
    w.Ident = next();
    w.Name = next();
    w.Latitude = Degrees(next());
    w.Longitude = Degrees(next());
    w.Frequency = Degrees(next());
    w.MagVar = Degrees(next());
    const double role = ReadNumber(next());
    // A role outside 0..255 becomes 0.
    w.Role = role >= 0 && role <= 255 ? static_cast<uint8_t>(rt::CInt(role)) : 0;
    w.TableIndex = kTrackPointIndex;
    // A fractional number such as "WP=2.5" also returns 0.
    if (n < 1 || n > kMaxSegmentWaypoints || n != static_cast<int>(n)) return 0;
    return static_cast<int>(n);
}

// Puts waypoint n into the table, or marks the file damaged when n is no position.
void Place(SegmentWaypoints& out, std::vector<bool>& filled, int n, const PlanWaypoint& w) {
    if (n == 0) {
        out.Damaged = true;
        return;
    }
    out.Table[static_cast<size_t>(n)] = w;
    filled[static_cast<size_t>(n)] = true;
    // Count becomes the number of the latest waypoint placed.
    out.Count = n;
}

void CheckForGaps(SegmentWaypoints& out, const std::vector<bool>& filled) {
    // For example WP=1 then WP=3 leave slot 2 empty, and the segment is damaged.
    for (int n = 1; n <= out.Count; ++n)
        if (!filled[static_cast<size_t>(n)]) out.Damaged = true;
}

} // namespace

std::string EnrouteSegmentFolder() {
    // Each folder ends in a backslash, so a file name is simply appended.
    return rt::AppPath() + "\\Segments\\Enroute\\";
}
std::string DepartureSegmentFolder() {
    return rt::AppPath() + "\\Segments\\Departures\\";
}
std::string ArrivalSegmentFolder() {
    return rt::AppPath() + "\\Segments\\Arrivals\\";
}

bool MakeSegmentFolders() {
    const std::string root = rt::AppPath() + "\\Segments";
    // The root comes first in this list, so it exists before its subfolders are made. The first
    // failure returns false.
    for (const std::string& f : {root, root + "\\Enroute", root + "\\Departures", root + "\\Arrivals"}) {
        if (rt::FolderExists(f)) continue;
        try {
            rt::MkDir(f);
        } catch (const rt::Error&) {
            return false;
        }
    }
    return true;
}

std::string EnrouteFileName(const std::string& typed) {
    const std::string name = rt::Trim(typed);
    // For example " north " gives "north.enr", and "north.enr" stays as it is.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".enr") == 0) return name;
    return name + ".enr";
}

bool UnsafeSegmentFileName(std::string_view name) {
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos || name.find(':') != std::string_view::npos;
}

// Field order: WP=n, kind, ident, name, latitude, longitude, frequency, variation, role. Enroute
// lines add the airway when its first byte is 48 or more. They add limits only when lower is at
// least 0 and upper above 0, as five digits, e.g. 5000 as 05000.
std::string SegmentWaypointLine(int position, const PlanWaypoint& w, bool enroute) {
    std::string line = "WP=" + std::to_string(position) + ",";
    line += Field(w.Kind.str()) + "," + Field(w.Ident.str()) + "," + Field(w.Name.str()) + ",";
    line += Number(w.Latitude, "##0.0000") + "," + Number(w.Longitude, "##0.0000") + ",";
    line += Number(w.Frequency, "##0.00") + "," + Number(w.MagVar, "##0.000") + ",";
    line += std::to_string(w.Role);
    if (enroute && static_cast<unsigned char>(w.Airway.bytes[0]) >= 48) {
        line += "," + Field(w.Airway.str());
        if (w.LowerLimit >= 0 && w.UpperLimit > 0)
            line += "," + rt::Format(w.LowerLimit, "00000") + "," + rt::Format(w.UpperLimit, "00000");
    }
    return line;
}

// Treats a comma, CR, LF or CRLF each as one separator and skips leading spaces and tabs. An empty
// line gives an empty field ("A\r\n\r\nB" gives A, empty, B), while a separator at the very end
// adds none.
std::vector<std::string> SegmentFields(std::string_view bytes) {
    std::vector<std::string> fields;
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        while (i < n && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
        std::string value;
        if (i < n && bytes[i] == '"') {
            const size_t close = bytes.find('"', i + 1);
            // A quote that is never closed takes the rest of the bytes. Text after a closing
            // quote, up to the next separator, is dropped.
            const size_t end = close == std::string_view::npos ? n : close;
            value.assign(bytes.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
            while (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') ++i; // dropped
        } else {
            const size_t start = i;
            while (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') ++i;
            value.assign(bytes.substr(start, i - start));
        }
        if (i < n && bytes[i] == ',') {
            ++i;
        } else if (i < n && bytes[i] == '\r') {
            ++i;
            if (i < n && bytes[i] == '\n') ++i;
        } else if (i < n && bytes[i] == '\n') {
            ++i;
        }
        fields.push_back(std::move(value));
    }
    return fields;
}

// A missing or unreadable file gives nullopt. An existing empty file gives an empty field list.
std::optional<std::vector<std::string>> ReadSegmentFile(const std::string& path) {
    try {
        if (!rt::FileExists(path)) return std::nullopt;
        return SegmentFields(rt::ReadWholeFile(path));
    } catch (const rt::Error&) {
        return std::nullopt;
    }
}

// Compares trimmed and case-insensitive, e.g. "09l" matches " 09L". "Any" on either side matches
// everything.
bool SegmentRunwayMatches(const std::string& blockRunway, const std::string& chosenRunway) {
    const std::string b = rt::UCase(rt::Trim(blockRunway));
    const std::string c = rt::UCase(rt::Trim(chosenRunway));
    return b == c || c == "ANY" || b == "ANY";
}

// Returns nullopt without the header. Each kSegmentBegin takes the next two fields as its
// description and runway (empty if missing), then skips them so a description is never taken for a
// marker.
std::optional<std::vector<SegmentBlockHead>> SegmentBlocks(const std::vector<std::string>& fields) {
    if (fields.empty() || fields[0] != kSegmentHeader) return std::nullopt;
    std::vector<SegmentBlockHead> blocks;
    for (size_t i = 1; i < fields.size(); ++i) {
        if (fields[i] != kSegmentBegin) continue;
        SegmentBlockHead b;
        if (i + 1 < fields.size()) b.Description = fields[i + 1];
        if (i + 2 < fields.size()) b.Runway = fields[i + 2];
        blocks.push_back(b);
        i += 2;
    }
    return blocks;
}

// Starts after the header and skips fields that are not "WP=" fields, such as the description and
// the two "Any" lines. After a record's nine fields, up to three further fields that are not "WP="
// fields become the airway and the lower and upper limits.
SegmentWaypoints ReadEnrouteWaypoints(const std::vector<std::string>& fields) {
    SegmentWaypoints out;
    std::vector<bool> filled(out.Table.size(), false);
    size_t i = 1;
    while (i < fields.size()) {
        if (!StartsWithWp(fields[i])) {
            ++i;
            continue;
        }
        PlanWaypoint w;
        const int n = ReadWaypoint(fields, i, w);
        if (i < fields.size() && !StartsWithWp(fields[i])) {
            w.Airway = fields[i++];
            if (i < fields.size() && !StartsWithWp(fields[i])) {
                w.LowerLimit = Feet(fields[i++]);
                if (i < fields.size()) w.UpperLimit = Feet(fields[i++]);
            }
        }
        Place(out, filled, n, w);
    }
    CheckForGaps(out, filled);
    return out;
}

SegmentWaypoints ReadTerminalWaypoints(const std::vector<std::string>& fields, const std::string& description,
                                       const std::string& chosenRunway, bool* found) {
    SegmentWaypoints out;
    std::vector<bool> filled(out.Table.size(), false);
    if (found) *found = false;
    const std::string wanted = rt::UCase(rt::Trim(description));
    size_t i = 0;
    // Finds the first block whose trimmed, case-insensitive description and runway both match.
    // Without one, found stays false and the table stays empty.
    for (;; ++i) {
        while (i < fields.size() && fields[i] != kSegmentBegin) ++i;
        // A block head needs its description and runway fields after the marker.
        if (i + 2 >= fields.size()) return out;
        if (rt::UCase(rt::Trim(fields[i + 1])) == wanted && SegmentRunwayMatches(fields[i + 2], chosenRunway)) break;
    }
    if (found) *found = true;
    // Skips the marker, the description and the runway. Records are read only up to the next
    // block.
    i += 3;
    while (i < fields.size() && fields[i] != kSegmentBegin) {
        if (!StartsWithWp(fields[i])) {
            ++i;
            continue;
        }
        PlanWaypoint w;
        Place(out, filled, ReadWaypoint(fields, i, w), w);
    }
    CheckForGaps(out, filled);
    return out;
}

void WriteEnrouteSegmentFile(const std::string& path, const std::string& description,
                             const std::vector<PlanWaypoint>& waypoints) {
    // The description is quoted but not trimmed. The two "Any" lines fill fields 2 and 3, which
    // ReadEnrouteSegment shows as the runway line.
    std::string bytes = std::string(kSegmentHeader) + kCrLf + Quoted(description) + kCrLf + "Any" + kCrLf + "Any" +
                        kCrLf;
    int p = 1;
    for (const PlanWaypoint& w : waypoints)
        bytes += SegmentWaypointLine(p++, w, /*enroute=*/true) + kCrLf;
    rt::WriteFileAtomic(path, bytes);
}

// A new file starts with the header and the upper-cased file name without its extension, e.g. a
// path ending "abc.dep" gives "ABC". Each save appends a blank line, the marker, the description,
// the runway and the waypoints numbered from 1, then rewrites the whole text.
void AppendTerminalSegmentFile(const std::string& path, const std::string& description, const std::string& runway,
                               const std::vector<PlanWaypoint>& waypoints) {
    std::string bytes;
    if (rt::FileExists(path)) {
        bytes = rt::ReadWholeFile(path);
    } else {
        // When there is no separator, npos + 1 wraps to 0 and the whole path is used.
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        name = name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
        bytes = std::string(kSegmentHeader) + kCrLf + rt::UCase(name) + kCrLf;
    }
    bytes += std::string(kCrLf) + kSegmentBegin + kCrLf + Quoted(description) + kCrLf + Quoted(runway) + kCrLf;
    int p = 1;
    for (const PlanWaypoint& w : waypoints)
        bytes += SegmentWaypointLine(p++, w, /*enroute=*/false) + kCrLf;
    rt::WriteFileAtomic(path, bytes);
}

} // namespace nvx
