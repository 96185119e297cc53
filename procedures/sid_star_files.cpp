/*
 * Reads the SID or STAR blocks of one airport into SidStarList. A file is a run of blocks, each a
 * 56-byte header (airport, runway, name, point count) followed by that many 61-byte points. Scan
 * walks the blocks through a ReadAt callback, so the same walk serves bytes in memory
 * (ReadProceduresFrom) and the disk file (ReadAirportProcedures). It clears the shared globals
 * first and reads only the headers of other airports' blocks. It stops at the first other-airport
 * block after a match, at a short read, or when the table is full. Each stored entry has the two
 * airport end positions around its file points.
 */
#include "procedures/sid_star_files.h"

#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "platform/rt/binary.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace nvx {

rt::FixedTable<SidStarEntry, 0, kMaxAirportProcedures> SidStarList;
int16_t SidStarCount = 0;
bool SidStarFound = false;
bool SidStarListFull = false;
int16_t SelectedSidStar = 0;
std::string SelectedSidStarName;

namespace {

// The field widths add up to kProcedurePointSize: 5 + 10 + 20 text bytes, two 4-byte floats, and 4
// + 4 + 4 + 2 + 4 raw bytes, so 35 + 8 + 18 = 61.
ProcedurePoint ReadPoint(rt::ByteReader& r) {
    ProcedurePoint p;
    p.Kind = r.text<5>();
    p.Ident = r.text<10>();
    p.Text = r.text<20>();
    p.Latitude = r.f32();
    p.Longitude = r.f32();
    for (auto* a : {&p.Value1, &p.Value2, &p.Value3})
        for (auto& b : *a) b = r.u8();
    for (auto& b : p.Value4) b = r.u8();
    for (auto& b : p.Value5) b = r.u8();
    return p;
}

// Only Ident and the position are set; Kind and Text keep their defaults.
ProcedurePoint EndPoint(const rt::FixedText<10>& airport, float lat, float lon) {
    ProcedurePoint p;
    p.Ident = airport.view();
    p.Latitude = lat;
    p.Longitude = lon;
    return p;
}

} // namespace

namespace {

// Reads n bytes at pos into out; false when fewer are there.
using ReadAt = std::function<bool(size_t pos, size_t n, std::string& out)>;

void Scan(const ReadAt& read, size_t length, const std::string& airportCode, float departureLat, float departureLon,
          float destinationLat, float destinationLon, const ListProcedure& list) {
    // The reset comes first, so a scan that finds nothing or fails early leaves an empty list
    // rather than the previous airport's.
    SidStarList.fill(SidStarEntry{});
    SidStarCount = 0;
    SidStarFound = false;
    SidStarListFull = false;
    const std::string code = rt::UCase(rt::Trim(airportCode));
    size_t pos = 0;
    std::string block;
    while (pos < length) {
        if (!read(pos, kProcedureHeaderSize, block)) return; // a cut header ends the file
        rt::ByteReader h(block);
        const auto airport = h.text<10>();
        const auto runway = h.text<5>();
        const auto name = h.text<40>();
        const uint8_t n = h.u8();
        pos += kProcedureHeaderSize;
        const size_t pointBytes = size_t(n) * kProcedurePointSize;
        // Both sides are trimmed and upper-cased, so " egll " in the file matches a typed "EGLL".
        if (rt::UCase(rt::Trim(airport.view())) != code) {
            if (SidStarFound) return; // the airport's run of blocks has ended
            pos += pointBytes;        // only headers are read while searching
            continue;
        }
        SidStarFound = true;
        // This is tested before the points are read, so SidStarListFull is set only when a 501st
        // matching block exists.
        if (SidStarCount == kMaxAirportProcedures) {
            SidStarListFull = true;
            return;
        }
        if (!read(pos, pointBytes, block)) return; // points cut short: the entry is not stored
        // Entries are 1-based; slot 0 of SidStarList stays empty.
        SidStarEntry& e = SidStarList[SidStarCount + 1];
        e.Airport = airport;
        e.Runway = runway;
        e.Name = name;
        e.PointCount = n;
        // With n = 3, Points holds slots 0..4: slot 0 the departure end, 1..3 the file points, and
        // 4 the destination end.
        e.Points.redim(n + 1);
        e.Points[0] = EndPoint(airport, departureLat, departureLon);
        rt::ByteReader r(block);
        for (int i = 1; i <= n; ++i)
            e.Points[i] = ReadPoint(r);
        e.Points[n + 1] = EndPoint(airport, destinationLat, destinationLon);
        pos += pointBytes;
        ++SidStarCount;
        if (list) list(SidStarCount, rt::Trim(runway.view()), rt::Trim(name.view()));
    }
}

} // namespace

void ReadProceduresFrom(std::string_view fileBytes, const std::string& airportCode, float departureLat,
                        float departureLon, float destinationLat, float destinationLon, const ListProcedure& list) {
    const ReadAt read = [fileBytes](size_t pos, size_t n, std::string& out) {
        // Testing pos > size first keeps the unsigned subtraction from wrapping.
        if (pos > fileBytes.size() || fileBytes.size() - pos < n) return false;
        out.assign(fileBytes.substr(pos, n));
        return true;
    };
    Scan(read, fileBytes.size(), airportCode, departureLat, departureLon, destinationLat, destinationLon, list);
}

void ReadAirportProcedures(bool starRequested, const ListProcedure& list) {
    // A STAR belongs to the destination airport and a SID to the departure airport.
    const int32_t airport = starRequested ? DestinationAirportIndex : DepartureAirportIndex;
    std::string code;
    if (airport >= 0 && airport < static_cast<int32_t>(AirportTable.size())) code = AirportTable[airport].Ident.str();
    const std::string path = rt::AppPath() + (starRequested ? "\\database\\star.nvx" : "\\database\\sid.nvx");
    if (!rt::FileExists(path)) { // a missing file has no procedures
        // Scanning zero bytes only resets the globals, so the chooser shows an empty list.
        Scan([](size_t, size_t, std::string&) { return false; }, 0, code, DepartureLat, DepartureLon, DestinationLat,
             DestinationLon, list);
        return;
    }
    rt::File file(path, rt::OpenMode::BinaryRead);
    const auto length = static_cast<size_t>(file.Lof());
    const ReadAt read = [&file, length](size_t pos, size_t n, std::string& out) {
        if (pos > length || length - pos < n) return false;
        // Seek is given the 0-based offset plus one.
        file.Seek(static_cast<int64_t>(pos) + 1);
        out = file.ReadBytes(n);
        return true;
    };
    Scan(read, length, code, DepartureLat, DepartureLon, DestinationLat, DestinationLon, list);
}

} // namespace nvx
