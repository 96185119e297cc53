// Change counts of the shared tables. Every writer of a table (the database load, the user
// waypoint and user object editors, the online and track readers, the plan edits) bumps the
// table's count after changing it; whatever is derived from a table (the map's spatial indices)
// compares the count and is made again when it moved.
#pragma once

#include <cstdint>

namespace nvx {

enum class TableKind : int {
    kAirports,      // AirportTable with its runways, parking and ILS entries
    kNavaids,       // VorTable, NdbTable
    kMarkers,       // MarkerTable
    kIntersections, // IntersectionTable
    kAirways,       // JetTable, VictorTable
    kFixes,         // FixTable
    kAirspaces,     // AirspaceTable
    kGroundLayout,  // ApronTable, TaxiTable
    kWorldShapes,   // WorldPolygonTable, WorldLineTable
    kUserWaypoints, // UserWaypointTable
    kUserObjects,   // UserObjectTable
    kOnline,        // the online network tables and sectors
    kTracks,        // the oceanic track tables
    kPlan,          // PlanWaypoints
    kCount,
};

// Marks a table changed.
void BumpTable(TableKind table);
// Marks every table changed (a whole database load).
void BumpAllTables();
// The table's count: a value from one counter shared by all tables, so the sum of several tables'
// counts also moves whenever one of them is bumped.
uint64_t TableGeneration(TableKind table);

// Bumps a table's count when made and again when it ends, so that a change that fails part-way,
// or anything derived while it is under way, still counts as changed.
class TableChange {
  public:
    explicit TableChange(TableKind table) : table_(table) { BumpTable(table); }
    ~TableChange() { BumpTable(table_); }
    TableChange(const TableChange&) = delete;
    TableChange& operator=(const TableChange&) = delete;

  private:
    TableKind table_;
};

} // namespace nvx
