// The logbook "\user\Logbook.nvx": a 32-bit count, then that many flights, each a 104-byte fixed
// part followed by its passed waypoints (13 bytes each). WriteLogbookEntry appends the flight
// that just ended; the logbook window (logbook_window.h) shows, deletes and prints the entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/text.h"

namespace nvx {

struct LogbookPoint {
    rt::FixedText<1> Kind;
    rt::FixedText<8> Ident;
    int32_t PassedMinute = 0; // minutes after 00:00 UTC
};

struct LogbookEntry {
    rt::FixedText<4> Departure;
    rt::FixedText<4> Destination;
    double FlightDate = 0; // OLE date, whole days
    int32_t TakeoffMinute = 0;
    int32_t LandingMinute = 0;
    int32_t DistanceNm = 0;
    rt::FixedText<10> FlightNumber;
    rt::FixedText<10> TailNumber;
    rt::FixedText<20> Airline;
    rt::FixedText<20> Aircraft;
    int32_t FuelAtTakeoffGal = 0;
    int32_t FuelAtLandingGal = 0;
    int32_t MaxAltitudeFt = 0;
    std::vector<LogbookPoint> Points; // PointCount is its size
};
inline constexpr size_t kLogbookFixedSize = 104;
inline constexpr size_t kLogbookPointSize = 13;

// The running flight. The live flight code appends a point at each waypoint passage and a new
// plan empties Points; WriteLogbookEntry fills the rest.
extern LogbookEntry CurrentFlight;

std::string LogbookPath();
inline constexpr const char* kLogbookDamaged = "The logbook file is damaged and cannot be read!";

// The entries the file's count says it holds; bytes after them are ignored, so a count of 0 reads
// as an empty logbook whatever follows. An empty file holds none. A count that does not match
// the file (negative, more entries than the bytes can hold, a flight cut short) raises
// rt::Error 62.
std::vector<LogbookEntry> ReadLogbook(std::string_view bytes);
std::string LogbookBytes(const std::vector<LogbookEntry>& entries);
// Replaces the file by a complete new one (folder made when missing); failures raise.
void WriteLogbookFile(const std::string& path, const std::vector<LogbookEntry>& entries);

// The simulator's identity texts as read for the entry: 12, 12, 24 and 24 characters.
struct AtcIdentity {
    std::string FlightNumber, TailNumber, Airline, AircraftType;
};

// What the live flight knows when the aircraft is back on the ground.
struct FlightEndState {
    double DistanceFlownNm = 0;
    float TakeoffTime = 0;   // fractional minutes after 00:00 UTC
    float SimUtcMinutes = 0; // the same at landing
    int32_t MaxAltitudeFt = 0;
    int32_t FuelAtTakeoffGal = 0;
    int32_t FuelTotalGal = 0;
    AtcIdentity Identity;
    double LocalNow = 0; // the computer's local date and time, OLE date
};

// The map window's automatic-log switch (menuAutolog and cmdLogBook's caption colour): disarmed
// by each entry. The map window installs it.
extern std::function<void()> DisarmAutoLog;

// Fills CurrentFlight and appends it to the logbook, then disarms the automatic log. A missing
// logbook is created; a damaged one is left unchanged. When the logbook is damaged or cannot be
// written the flight is kept (UnloggedFlights), the automatic log stays armed, and a message
// names the file and the reason; a landing while that message is up is kept without another. A
// flight no entry can be made of goes to the caller.
void WriteLogbookEntry(const FlightEndState& flight);

// Flights AutoLog landed that the logbook could not take yet, oldest first. Every write of the
// logbook puts them after its entries: the next automatic entry, the logbook window's save, and
// nvx's end.
const std::vector<LogbookEntry>& UnloggedFlights();
// Writes entries followed by the unlogged flights, which are then no longer kept; failures raise
// with the file's name and the reason, and keep them.
void WriteLogbookWithUnlogged(const std::string& path, std::vector<LogbookEntry> entries);
// Appends the unlogged flights to the logbook. "" when done (or none were kept), else the file's
// name and why it could not be written; a damaged logbook is never written over.
std::string WriteUnloggedFlights();

} // namespace nvx
