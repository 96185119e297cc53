// The online network tables: what the last read of each network's data file found. Six station
// tables per network by kind of position, one pilot table that both networks share, and the
// summaries shown in the network menus. The last indexes of the station tables are the core's
// (core/online_tables.h, reset at start-up); every table here holds exactly last + 1 records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/online_tables.h"

namespace nvx {

struct OnlineAtcRecord {
    std::string Ident;      // callsign before the facility suffix and any sector part
    std::string SectorText; // "(North)", "(Director)", "(1)", "" or "##" (VATSIM centre without sector)
    std::string FirLabel;   // IVAO centre and FSS: label of their sector record, else empty
    float Lat = 0;
    float Lon = 0;
    float Frequency = 0; // MHz
    std::string LandingText;     // IVAO tower, ground, approach: ATIS landing runways
    std::string TakeoffText;     // ... take-off runways
    std::string InformationText; // ... "Information B - QNH 1013" or "No Information "
    std::string SectorCode;      // IVAO centre and FSS: "N", "NW", "O", ...; the hover matches it
};

struct OnlinePilotRecord {
    std::string Callsign;
    std::string RealName;
    float Lat = 0;
    float Lon = 0;
    int32_t Altitude = 0;    // feet
    int32_t GroundSpeed = 0; // knots
    std::string Departure;
    std::string Destination;
};

extern std::vector<OnlineAtcRecord> IvaoTwrStations, IvaoGndStations, IvaoAppStations, IvaoDelStations,
    IvaoCtrStations, IvaoFssStations;
extern std::vector<OnlineAtcRecord> VatsimTwrStations, VatsimGndStations, VatsimAppStations, VatsimDelStations,
    VatsimCtrStations, VatsimFssStations;

// Shared by both networks: the pilots of whichever was read last. -1 = none. 32-bit: real files
// hold more clients than a 16-bit index counts.
extern std::vector<OnlinePilotRecord> OnlinePilots;
extern int32_t OnlinePilotLast;

// "05.03.2008-14:32 h / ATC:12 - Pilots:340"; never cleared. A good read shows it in the
// network's menu caption (online_menus.h).
extern std::string IvaoSummary;
extern std::string VatsimSummary;

// A table can hold at most this many records; further stations or pilots of a file are skipped.
constexpr int32_t kOnlineTableLast = 32766;

enum class Network { Ivao, Vatsim };
enum class StationKind { Tower, Ground, Approach, Delivery, Centre, Fss };

std::vector<OnlineAtcRecord>& StationTable(Network net, StationKind kind);
int32_t& StationLast(Network net, StationKind kind);

// Empties the network's six tables (last -1) and the pilot table.
void ClearNetworkTables(Network net);

} // namespace nvx
