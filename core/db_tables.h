// The in-memory navigation tables that the start-up database loader fills and the whole program
// reads: airports with their runways, frequencies, parking positions and ILS, the region/country/
// state/city name tables, VORs, NDBs, taxiway segments, apron points, marker beacons and user
// waypoints. Each table has a 32-bit last index (-1 = none). Plain records; the loaders fill them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rt/table.h"
#include "platform/rt/text.h"

namespace nvx {

// --- airports ---------------------------------------------------------------------------------

struct RunwayEntry {
    float Lat = 0; // runway centre
    float Lon = 0;
    int32_t ElevationFt = 0;
    float Heading = 0; // true heading of the primary end
    int16_t LengthFt = 0;
    int16_t WidthFt = 0;
    uint8_t Surface = 0; // index into SurfaceNames
    rt::FixedText<5> PrimaryEnd;
    rt::FixedText<5> SecondaryEnd;
    rt::FixedText<5> PrimaryIls;
    rt::FixedText<5> SecondaryIls;
    rt::FixedText<1> Kind;
};

struct ComEntry {
    rt::FixedText<10> AirportIdent;
    rt::FixedText<30> Name;
    float Lat = 0;
    float Lon = 0;
    float MHz = 0;
    uint8_t Type = 0; // index into ComTypeNames, 0..12
};

struct ParkingEntry {
    rt::FixedText<50> AirportIdent;
    float Lat = 0;
    float Lon = 0;
    int32_t Number = 0;
    int32_t Type = 0;     // index into ParkingTypeNames
    int32_t NameCode = 0; // index into ParkingNames
    float RadiusM = 0;    // drawn as the orientation angle in degrees
};

struct IlsEntry {
    rt::FixedText<20> Ident;
    rt::FixedText<70> Name;
    rt::FixedText<70> AirportIdent;
    float Lat = 0; // localizer, moved back along the course by the runway length after linking
    float Lon = 0;
    float GsLat = 0;
    float GsLon = 0;
    float MHz = 0;
    int16_t IlsType = 0; // Boolean, True = -1
    float LocHeading = 0;
    int32_t ElevationFt = 0;
    float GsPitch = 0;
    rt::FixedText<5> RunwayEnd;
    int32_t RunwayLengthFt = 0;
    rt::FixedText<1> Kind; // "L" localizer alone, "I" with glide slope
};

struct AirportEntry {
    rt::FixedText<10> Ident;
    rt::FixedText<150> Name;
    std::string Country;
    std::string State;
    std::string City;
    float Lat = 0;
    float Lon = 0;
    float AtisMHz = 0;
    int32_t ElevationFt = 0;
    float MagVar = 0;
    rt::Table<RunwayEntry> Runways;
    int32_t RunwayCount = 0;
    rt::Table<ComEntry> Frequencies;
    int32_t FrequencyCount = 0;
    rt::Table<IlsEntry> IlsEntries;
    int32_t IlsCount = 0;
    rt::Table<ParkingEntry> ParkingSpots;
    int32_t ParkingCount = 0;
};

struct CountryEntry {
    std::string Country;
    std::string Region;
};

struct StateEntry {
    std::string State;
    std::string Country;
};

struct CityEntry {
    std::string City;
    std::string State;
    std::string Country;
};

extern rt::Table<std::string> RegionTable;
extern int32_t RegionCount;
extern rt::Table<CountryEntry> CountryTable;
extern int32_t CountryCount;
extern rt::Table<StateEntry> StateTable;
extern int32_t StateCount;
extern rt::Table<CityEntry> CityTable;
extern int32_t CityCount;
extern rt::Table<AirportEntry> AirportTable;
extern int32_t AirportCount;

// --- VOR and NDB ------------------------------------------------------------------------------

struct VorEntry {
    rt::FixedText<20> Ident;
    rt::FixedText<70> Name;
    float Latitude = 0;
    float Longitude = 0;
    float Frequency = 0;
    float MagVar = 0; // from the grid
    int32_t Elevation = 0;
    int16_t TypeCode = 0;
    int16_t SecondCode = 0;
    int16_t ThirdCode = 0;
    int16_t Spare = 0;
    rt::FixedText<8> TypeText;
};

struct NdbEntry {
    rt::FixedText<20> Ident;
    rt::FixedText<70> Name;
    float Latitude = 0;
    float Longitude = 0;
    float Frequency = 0;
    std::array<uint8_t, 4> FifthValue{}; // kept as the file holds it
    float MagVar = 0;                    // from the grid
    int16_t Spare = 0;
    rt::FixedText<8> TypeText;
};

extern rt::Table<VorEntry> VorTable;
extern int32_t VorCount;
extern rt::Table<NdbEntry> NdbTable;
extern int32_t NdbCount;

// --- airport details and user waypoints --------------------------------------------------------

struct TaxiSegmentRecord {
    float StartLat = 0;
    float StartLon = 0;
    float EndLat = 0;
    float EndLon = 0;
    rt::FixedText<8> Name;
    uint8_t NameIndex = 0;
    uint8_t PathType = 0;
};

struct ApronPoint {
    rt::FixedText<1> Kind; // "M" starts a polygon, "L" continues it
    int32_t PolygonNo = 0;
    float Lat = 0;
    float Lon = 0;
};

struct MarkerRecord {
    rt::FixedText<2> Type; // "IM", "MM" or "OM"
    float Lat = 0;
    float Lon = 0;
    int32_t AltitudeFt = 0;
};

struct UserWaypointRecord {
    rt::FixedText<10> Ident; // first byte NUL: no waypoint
    rt::FixedText<40> Name;
    float Lat = 0;
    float Lon = 0;
    float MagVar = 0;
};

extern rt::Table<TaxiSegmentRecord> TaxiTable;
extern int32_t TaxiCount;
extern rt::Table<ApronPoint> ApronTable;
extern int32_t ApronCount;
extern rt::Table<MarkerRecord> MarkerTable;
extern int32_t MarkerCount;
extern rt::Table<UserWaypointRecord> UserWaypointTable;
extern int32_t UserWaypointCount;

// --- airway network, fixes, airspace, MSA, world shapes, online sectors, user objects ---------

struct AirwayLinkRecord {
    int32_t NeighbourId = 0;
    rt::FixedText<8> Airway;
    float Length = 0; // leg length, summed by the route search
    rt::FixedText<5> Limit1;
    rt::FixedText<5> Limit2;
};

struct IntersectionEntry {
    int32_t Id = 0; // equal to the entry's index
    rt::FixedText<2> Code;
    rt::FixedText<25> Name;
    rt::FixedText<8> Ident;
    float Value1 = 0;
    float Latitude = 0;
    float Longitude = 0;
    float MagVar = 0; // from the grid
    uint8_t VictorLinkCount = 0;
    uint8_t JetLinkCount = 0;
    rt::FixedText<1> Flag1; // the airway class: read it with AirwayLevelOf
    // Working fields of the airway route search; the loader leaves them zero.
    int32_t SearchPredecessor = 0;
    float SearchDistance = 0;
    int16_t SearchFlag = 0;
    std::string SearchAirway;
    int32_t SearchLimit1 = 0;
    int32_t SearchLimit2 = 0;
    rt::FixedText<1> Flag2; // kept as the file holds it; nothing reads it
    rt::Table<AirwayLinkRecord> VictorLinks; // indices 0..VictorLinkCount, entry 0 empty
    rt::Table<AirwayLinkRecord> JetLinks;    // indices 0..JetLinkCount, entry 0 empty
};

// Which airways an intersection lies on. The map spells the class "L", "H", "B", planning "V",
// "J", "X" for the same low (victor), high (jet) and both; either spelling reads the same.
enum class AirwayLevel : uint8_t { None, Low, High, Both };

// A class letter in either spelling, blanks around it ignored, letter case significant.
AirwayLevel AirwayLevelOf(std::string_view letter);
// The intersection's class: its first flag character.
AirwayLevel AirwayLevelOf(const IntersectionEntry& e);
inline bool OnLowAirways(AirwayLevel l) { return l == AirwayLevel::Low || l == AirwayLevel::Both; }
inline bool OnHighAirways(AirwayLevel l) { return l == AirwayLevel::High || l == AirwayLevel::Both; }
// Planning's spelling: "V", "J", "X"; "" for none.
const char* PlanningClassLetter(AirwayLevel l);

struct AirwaySegmentRecord {
    rt::FixedText<8> Airway;
    int32_t FirstId = 0;
    int32_t SecondId = 0;
    std::array<uint8_t, 4> Value3{}; // kept as the file holds it
    rt::FixedText<5> Limit1;         // shown as "(" & Limit2 & "-" & Limit1 & ")"
    rt::FixedText<5> Limit2;
};

struct FixRecord {
    rt::FixedText<2> Code;
    rt::FixedText<5> Ident;
    rt::FixedText<25> Name;
    float Value1 = 0;
    float Latitude = 0;
    float Longitude = 0;
    float MagVar = 0; // from the grid
};

struct ShapePoint {
    float Lat = 0;
    float Lon = 0;
};

// An airspace of airspace.nvx, or an online sector (Kind 20) of the sector boundary files.
// Text1..Text12 are the record's twelve texts in declaration order; their meaning depends on the
// source (airspace: 1 ident, 3 name, 5 unit, 7/8 frequencies, 9/10 class, 11/12 upper/lower limit).
struct AirspaceRecord {
    int16_t Kind = 0;
    std::string Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12;
    float RefLat = 0; // online sectors: -500 = none
    float RefLon = 0;
    int16_t IvaoActive = 0;
    int16_t VatsimActive = 0;
    int16_t Spare = 0;
    int16_t LastPointIndex = -1;
    rt::Table<ShapePoint> Points; // indices 0..LastPointIndex
};

struct MsaRecord {
    rt::FixedText<6> FirstText;
    rt::FixedText<5> Altitude;
    std::array<ShapePoint, 4> Corners{};
    rt::FixedText<7> LastText;
};

// A world coastline/land/river shape, or a user map object.
struct ShapeRecord {
    int32_t Colour = 0; // world shapes: the shape number of the file
    uint8_t Kind = 0;   // user objects: 1 line, 2 filled polygon, 3 outline
    int32_t LineWidth = 0;
    int32_t LastPointIndex = -1;
    float North = 0;
    float East = 0;
    float South = 0;
    float West = 0;
    rt::Table<ShapePoint> Points; // indices 0..LastPointIndex
};

extern rt::FixedTable<IntersectionEntry, 0, 40000> IntersectionTable; // indexed by id
extern int32_t IntersectionCount;                                     // highest id read
extern rt::Table<AirwaySegmentRecord> VictorTable;
extern int32_t VictorCount;
extern rt::Table<AirwaySegmentRecord> JetTable;
extern int32_t JetCount;
extern rt::Table<FixRecord> FixTable;
extern int32_t FixCount;
extern rt::FixedTable<AirspaceRecord, 0, 15000> AirspaceTable;
extern int32_t AirspaceCount;
extern rt::Table<MsaRecord> MsaTable;
extern int32_t MsaCount;
extern rt::FixedTable<ShapeRecord, 0, 15200> WorldPolygonTable;
extern int32_t WorldPolygonCount;
extern rt::FixedTable<ShapeRecord, 0, 600> WorldLineTable;
extern int32_t WorldLineCount;
extern rt::FixedTable<AirspaceRecord, 0, 500> IvaoFirTable;
extern int32_t IvaoFirLast;
extern rt::FixedTable<AirspaceRecord, 0, 500> VatsimFirTable;
extern int32_t VatsimFirLast;
extern rt::Table<ShapeRecord> UserObjectTable;
extern int32_t UserObjectLast;

// Booleans (True = -1): IVAO data file present, VATSIM data file present, IVAO sectors loaded,
// VATSIM sectors loaded.
enum OnlineDataFlag : int {
    kIvaoDataPresent = 0,
    kVatsimDataPresent = 1,
    kIvaoSectorsLoaded = 2,
    kVatsimSectorsLoaded = 3
};
extern rt::FixedTable<int16_t, 0, 3> OnlineDataPresent;

} // namespace nvx
