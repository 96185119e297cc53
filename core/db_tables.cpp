/*
 * Defines the navigation tables that the loaders fill and the rest of the program reads, each with
 * its last index starting at -1, meaning nothing loaded yet. It also translates airway class
 * letters: the map's and planning's spellings both become one AirwayLevel, and PlanningClassLetter
 * turns a level back into planning's spelling.
 */
#include "core/db_tables.h"

#include "platform/rt/text.h"

namespace nvx {

rt::Table<std::string> RegionTable;
// -1 until a loader sets the last index it filled.
int32_t RegionCount = -1;
rt::Table<CountryEntry> CountryTable;
int32_t CountryCount = -1;
rt::Table<StateEntry> StateTable;
int32_t StateCount = -1;
rt::Table<CityEntry> CityTable;
int32_t CityCount = -1;
rt::Table<AirportEntry> AirportTable;
int32_t AirportCount = -1;

rt::Table<VorEntry> VorTable;
int32_t VorCount = -1;
rt::Table<NdbEntry> NdbTable;
int32_t NdbCount = -1;

rt::Table<TaxiSegmentRecord> TaxiTable;
int32_t TaxiCount = -1;
rt::Table<ApronPoint> ApronTable;
int32_t ApronCount = -1;
rt::Table<MarkerRecord> MarkerTable;
int32_t MarkerCount = -1;
rt::Table<UserWaypointRecord> UserWaypointTable;
int32_t UserWaypointCount = -1;

// Indexed by intersection id, so these bounds cap the ids it can hold.
rt::FixedTable<IntersectionEntry, 0, 40000> IntersectionTable;
int32_t IntersectionCount = -1;
rt::Table<AirwaySegmentRecord> VictorTable;
int32_t VictorCount = -1;
rt::Table<AirwaySegmentRecord> JetTable;
int32_t JetCount = -1;
rt::Table<FixRecord> FixTable;
int32_t FixCount = -1;
rt::FixedTable<AirspaceRecord, 0, 15000> AirspaceTable;
int32_t AirspaceCount = -1;
rt::Table<MsaRecord> MsaTable;
int32_t MsaCount = -1;
rt::FixedTable<ShapeRecord, 0, 15200> WorldPolygonTable;
int32_t WorldPolygonCount = -1;
rt::FixedTable<ShapeRecord, 0, 600> WorldLineTable;
int32_t WorldLineCount = -1;
rt::FixedTable<AirspaceRecord, 0, 500> IvaoFirTable;
int32_t IvaoFirLast = -1;
rt::FixedTable<AirspaceRecord, 0, 500> VatsimFirTable;
int32_t VatsimFirLast = -1;
rt::Table<ShapeRecord> UserObjectTable;
int32_t UserObjectLast = -1;
// Four Booleans indexed by OnlineDataFlag, True = -1.
rt::FixedTable<int16_t, 0, 3> OnlineDataPresent;

AirwayLevel AirwayLevelOf(std::string_view letter) {
    // Trimmed of blanks in place: the intersections layer asks for every point in view.
    const std::string_view c = rt::TrimView(letter);
    // Case matters: "v" falls through every test and gives None.
    if (c == "V" || c == "L") return AirwayLevel::Low;
    if (c == "J" || c == "H") return AirwayLevel::High;
    if (c == "X" || c == "B") return AirwayLevel::Both;
    // Any other letter reads as None, as does an empty or all-blank one.
    return AirwayLevel::None;
}

AirwayLevel AirwayLevelOf(const IntersectionEntry& e) {
    // A blank Flag1 trims to empty and so gives None.
    return AirwayLevelOf(e.Flag1.view());
}

const char* PlanningClassLetter(AirwayLevel l) {
    switch (l) {
    case AirwayLevel::Low: return "V";
    case AirwayLevel::High: return "J";
    case AirwayLevel::Both: return "X";
    case AirwayLevel::None: break;
    }
    // None and any value outside the enum give "".
    return "";
}

} // namespace nvx
