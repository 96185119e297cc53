/*
 * Holds the fixed table of the 40 colour settings and hands it out whole or by code. Each entry
 * ties a code to the global setting it edits, its nvx.ini key, its colour box and frame names and
 * its caption. It also says whether scheme files may set it (true for codes 1 to 34 only) and
 * whether it is restored (true for every code but 40). The entry at position k has code k+1, which
 * lets ColourOf find an entry by its code alone.
 */
#include "settings/colour_table.h"

#include "core/settings.h"

namespace nvx {

namespace {

// Frame captions. A doubled ampersand shows as one ampersand in a Qt caption, where a single one
// would mark a shortcut key.
constexpr const char* kGeneral = "General";
constexpr const char* kAirport = "Airport";
constexpr const char* kNavaids = "Navaids && Waypoints";
constexpr const char* kAi = "AI Traffic";
constexpr const char* kAirspaces = "Airspaces && Routes";
constexpr const char* kAircraft = "Aircraft";
constexpr const char* kOnline = "IVAO / VATSIM ";

// The code column must equal the position plus one, because ColourOf indexes by code minus one. 39
// entries have restored set, which is the count in kRestoredCodes. The scheme reader matches the
// key column as a line prefix, so each key must keep its equals sign.
const std::array<ColourCode, kColourCodes> kTable = {{
    {1, &ColorMapBackground, "MAP=", "ChartColorBox", kGeneral, "Background", true, true},
    {2, &ColorLand, "LAND=", "LandColorBox", kGeneral, "Land", true, true},
    {3, &ColorRiver, "RIVER=", "RiverColorBox", kGeneral, "River/Lake", true, true},
    {4, &ColorCompass, "COMP=", "CompassColorBox", kGeneral, "Compass", true, true},
    {5, &ColorLatLon, "LATLONG=", "LatLongColorBox", kGeneral, "Lat/Lon", true, true},
    {6, &ColorCoast, "COAST=", "MapColorBox", kGeneral, "Coast/State", true, true},
    {7, &ColorHighlight, "HILITE=", "HighlightColorBox", kGeneral, "Highlight", true, true},
    {8, &ColorWind, "WIND=", "WindColorBox", kGeneral, "Wind", true, true},
    {9, &ColorZoom, "ZOOM=", "ZoomColorBox", kGeneral, "Rubberband", true, true},
    {10, &ColorMeasure, "MEASURE=", "MeasureColorBox", kGeneral, "Measure", true, true},
    {11, &ColorAirport, "AP=", "AirportColorBox", kAirport, "Airport", true, true},
    {12, &ColorRunway, "RWY=", "RwyColorBox", kAirport, "Runway", true, true},
    {13, &ColorTaxiway, "TAXI=", "TaxiColorBox", kAirport, "Taxiway", true, true},
    {14, &ColorParking, "PARKING=", "ParkingColorBox", kAirport, "Parking", true, true},
    {15, &ColorVor, "VOR=", "VorColorBox", kNavaids, "VOR", true, true},
    {16, &ColorNdb, "NDB=", "NDBColorBox", kNavaids, "NDB", true, true},
    {17, &ColorIls, "ILS=", "ILSColorBox", kNavaids, "ILS", true, true},
    {18, &ColorIntersection, "INT=", "IntColorBox", kNavaids, "Intersection", true, true},
    {19, &ColorFix, "FIX=", "FixColorBox", kNavaids, "GPS Fix", true, true},
    {20, &ColorUserWaypoint, "USER=", "UserColorBox", kNavaids, "User WP", true, true},
    {21, &ColorAiTraffic, "AI=", "AIACColorBox", kAi, "AI Aircraft", true, true},
    {22, &ColorAiFrequency, "AIFREQ=", "AIFreqColorBox", kAi, "AI Freq", true, true},
    {23, &ColorTcasTraffic, "TCAS1=", "TCAS1ColorBox", kAi, "TCAS 1", true, true},
    {24, &ColorTcasAlert, "TCAS2=", "TCAS2ColorBox", kAi, "TCAS 2", true, true},
    {25, &ColorVictorAirway, "VICTOR=", "VictorColorBox", kAirspaces, "Victor Awy", true, true},
    {26, &ColorJetAirway, "JET=", "JetColorBox", kAirspaces, "Jet Awy", true, true},
    {27, &ColorRoute, "ROUTE=", "RouteColorBox", kAircraft, "Route", true, true},
    {28, &ColorOwnAircraft, "MOVAC=", "ACColorBox", kAircraft, "Aircraft", true, true},
    {29, &ColorAirspace1, "AIR1=", "Air1ColorBox", kAirspaces, "Airsp. 1", true, true},
    {30, &ColorAirspace2, "AIR2=", "Air2ColorBox", kAirspaces, "Airsp. 2", true, true},
    {31, &ColorMsa, "MSA=", "MSAColorBox", kAirspaces, "MSA", true, true},
    {32, &ColorControlZone, "CTRZ=", "CtrzColorBox", kAirspaces, "Ctrz", true, true},
    {33, &ColorInControlZone, "ACINCTRZ=", "ACinCtrzColorBox", kAircraft, "AC in Ctrz", true, true},
    {34, &ColorAtControlZone, "ACATCTRZ=", "ACatCtrzColorBox", kAircraft, "AC at Ctrz", true, true},
    {35, &ColorOnlineFir, "IVAOFIR=", "IvaoFirColorBox", kOnline, "FIR", false, true},
    {36, &ColorOnlineTower, "IVAOTWR=", "IvaoTwrColorBox", kOnline, "Tower", false, true},
    {37, &ColorOnlineGround, "IVAOGND=", "IvaoGrndColorBox", kOnline, "Ground", false, true},
    {38, &ColorOnlineApproach, "IVAOAPP=", "IvaoAppColorBox", kOnline, "Approach", false, true},
    {39, &ColorOnlineFss, "IVAOFSS=", "IvaoFssColorBox", kOnline, "Delivery", false, true},
    {40, &ColorStaticAircraft, "STATICACCOLOR=", "StaticACColorBox", kOnline, "Static Aircraft", false,
     false},
}};

} // namespace

// Returns the static table itself, so every caller sees the same entries, in code order, with the
// same setting pointers inside them.
const std::array<ColourCode, kColourCodes>& ColourCodes() {
    return kTable;
}

const ColourCode& ColourOf(int code) {
    // at() checks the index: code 0 or 41 throws std::out_of_range rather than reading past the
    // table, and code 35 gives the FIR entry at index 34.
    return kTable.at(static_cast<size_t>(code - 1));
}

} // namespace nvx
