#include "settings/logbook.h"

#include <cmath>
#include <filesystem>

#include "core/db_tables.h"
#include "core/state/plan_table.h"
#include "core/text_utils.h"
#include "core/units.h"
#include "platform/gui/services.h"
#include "platform/rt/binary.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"

namespace nvx {

LogbookEntry CurrentFlight;
std::function<void()> DisarmAutoLog;

std::string LogbookPath() {
    return rt::AppFile("\\user\\Logbook.nvx");
}

std::vector<LogbookEntry> ReadLogbook(std::string_view bytes) {
    std::vector<LogbookEntry> out;
    if (bytes.empty()) return out;
    rt::ByteReader r(bytes);
    const int32_t n = r.i32();
    // Every entry takes at least its fixed part: a count beyond that, or below 0, cannot be right.
    // Bytes after the counted entries are leftovers of a rewrite in place, even whole flights
    // behind a count of 0 (the last flight deleted): they are not read.
    if (n < 0 || static_cast<size_t>(n) > r.remaining() / kLogbookFixedSize)
        rt::Raise(rt::kErrInputPastEnd, "Logbook.nvx");
    for (int32_t i = 0; i < n; ++i) {
        LogbookEntry e;
        e.Departure = r.text<4>();
        e.Destination = r.text<4>();
        e.FlightDate = r.f64();
        e.TakeoffMinute = r.i32();
        e.LandingMinute = r.i32();
        e.DistanceNm = r.i32();
        e.FlightNumber = r.text<10>();
        e.TailNumber = r.text<10>();
        e.Airline = r.text<20>();
        e.Aircraft = r.text<20>();
        e.FuelAtTakeoffGal = r.i32();
        e.FuelAtLandingGal = r.i32();
        e.MaxAltitudeFt = r.i32();
        const int32_t points = r.i32();
        if (points < 0 || static_cast<size_t>(points) > r.remaining() / kLogbookPointSize)
            rt::Raise(rt::kErrInputPastEnd, "Logbook.nvx");
        e.Points.resize(static_cast<size_t>(points));
        for (LogbookPoint& p : e.Points) {
            p.Kind = r.text<1>();
            p.Ident = r.text<8>();
            p.PassedMinute = r.i32();
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::string LogbookBytes(const std::vector<LogbookEntry>& entries) {
    rt::ByteWriter w;
    w.i32(static_cast<int32_t>(entries.size()));
    for (const LogbookEntry& e : entries) {
        const size_t start = w.size();
        w.text(e.Departure);
        w.text(e.Destination);
        w.f64(e.FlightDate);
        w.i32(e.TakeoffMinute);
        w.i32(e.LandingMinute);
        w.i32(e.DistanceNm);
        w.text(e.FlightNumber);
        w.text(e.TailNumber);
        w.text(e.Airline);
        w.text(e.Aircraft);
        w.i32(e.FuelAtTakeoffGal);
        w.i32(e.FuelAtLandingGal);
        w.i32(e.MaxAltitudeFt);
        w.i32(static_cast<int32_t>(e.Points.size()));
        if (w.size() - start != kLogbookFixedSize) rt::Raise(rt::kErrInvalidCall, "LogbookEntry layout");
        for (const LogbookPoint& p : e.Points) {
            w.text(p.Kind);
            w.text(p.Ident);
            w.i32(p.PassedMinute);
        }
    }
    return w.take();
}

void WriteLogbookFile(const std::string& path, const std::vector<LogbookEntry>& entries) {
    const std::string bytes = LogbookBytes(entries);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) rt::RaiseSystemError(ec.value(), folder.string(), rt::kErrPathNotFound);
    }
    rt::WriteFileAtomic(path, bytes);
}

namespace {

// A fixed field takes the text cut to its width; NULs stay as they are.
template <size_t N> rt::FixedText<N> Cut(std::string_view s) {
    rt::FixedText<N> t;
    t = s.substr(0, std::min(s.size(), N));
    return t;
}

// Flights AutoLog landed that are not in the logbook yet, oldest first.
std::vector<LogbookEntry> g_unlogged;
// Set while the message about a flight that could not be written is shown: the live tick goes on
// under it and must not show a second one.
bool g_telling = false;

void Disarm() {
    if (DisarmAutoLog) DisarmAutoLog();
}

} // namespace

const std::vector<LogbookEntry>& UnloggedFlights() {
    return g_unlogged;
}

void WriteLogbookWithUnlogged(const std::string& path, std::vector<LogbookEntry> entries) {
    entries.insert(entries.end(), g_unlogged.begin(), g_unlogged.end());
    WriteLogbookFile(path, entries);
    g_unlogged.clear();
}

std::string WriteUnloggedFlights() {
    if (g_unlogged.empty()) return {};
    const std::string path = LogbookPath();
    try {
        std::vector<LogbookEntry> entries;
        if (rt::FileExists(path)) {
            const std::string bytes = rt::ReadWholeFile(path);
            try {
                entries = ReadLogbook(bytes);
            } catch (const rt::Error&) {
                // Never written over: the flights wait until the file is mended or moved away.
                return rt::ResolvePath(path) + ": " + kLogbookDamaged;
            }
        }
        WriteLogbookWithUnlogged(path, std::move(entries));
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void WriteLogbookEntry(const FlightEndState& flight) {
    LogbookEntry& e = CurrentFlight;
    try {
        e.Departure = Cut<4>(rt::Trim(AirportTable[DepartureAirportIndex].Ident.view()));
        e.Destination = Cut<4>(rt::Trim(AirportTable[DestinationAirportIndex].Ident.view()));

        auto sized = [](std::string s, size_t n) {
            s.resize(n, '\0');
            return s;
        };
        const AtcIdentity& id = flight.Identity;
        e.Aircraft = Cut<20>(ProperCase(sized(id.AircraftType, 24)));
        e.Airline = Cut<20>(sized(id.Airline, 24));
        e.FlightNumber = Cut<10>(sized(id.FlightNumber, 12));
        e.TailNumber = Cut<10>(sized(id.TailNumber, 12));

        e.FlightDate = std::floor(flight.LocalNow);
        e.DistanceNm = rt::CLng(flight.DistanceFlownNm);
        e.TakeoffMinute = RoundToLong(flight.TakeoffTime);
        e.LandingMinute = RoundToLong(flight.SimUtcMinutes);
        e.MaxAltitudeFt = flight.MaxAltitudeFt;
        e.FuelAtTakeoffGal = flight.FuelAtTakeoffGal;
        e.FuelAtLandingGal = flight.FuelTotalGal;
    } catch (...) {
        // No entry can be made of this flight: disarmed, as after any flight AutoLog took.
        Disarm();
        throw;
    }

    // A missing logbook starts empty rather than losing the flight; a damaged one is kept as it
    // is, and so is the flight, until the file is mended or moved away. A landing while the
    // message about an earlier one is still up is kept with it, said once.
    g_unlogged.push_back(e);
    if (g_telling) return;
    const std::string failure = WriteUnloggedFlights();
    if (failure.empty()) {
        Disarm();
        return;
    }
    // AutoLog stays armed: the user wanted the flights logged, only the file failed.
    g_telling = true;
    struct Told {
        ~Told() { g_telling = false; }
    } told;
    const size_t n = g_unlogged.size();
    gui::MsgBox("The flight could not be written to the logbook!\r" + failure +
                    "\rAutoLog stays on and keeps " +
                    (n == 1 ? "the flight; it goes" : std::to_string(n) + " flights; they go") +
                    " into the logbook with its next entry or when Norvane ends.",
                gui::vbExclamation, "Norvane");
}

} // namespace nvx
