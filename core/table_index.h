// The spatial indices of the tables the map draws, each made on first use and made again when
// its tables' change counts (core/table_generation.h), the number of entries or the table's size
// moved. The map layers ask for the entries that may lie in their view window and keep their
// own test for each; see core/spatial_index.h.
#pragma once

#include <cstdint>
#include <vector>

#include "core/spatial_index.h"

namespace nvx {

enum class IndexedTable : int {
    kAirports,      // AirportTable 0..AirportCount at the airport's position
    kVors,          // VorTable 0..VorCount
    kNdbs,          // NdbTable 0..NdbCount
    kMarkers,       // MarkerTable 0..MarkerCount
    kIntersections, // IntersectionTable 1..IntersectionCount
    kJetAirways,    // JetTable 0..JetCount at the segment's first end
    kVictorAirways, // VictorTable 0..VictorCount at the segment's first end
    kFixes,         // FixTable 0..FixCount
    kAirspaces,     // AirspaceTable 0..AirspaceCount at the reference point
    kApronOutlines, // ApronTable 0..ApronCount: the "M" points that start an outline
    kTaxiways,      // TaxiTable 0..TaxiCount at the segment's start
    kWorldPolygons, // WorldPolygonTable 0..WorldPolygonCount over the stored box
    kWorldLines,    // WorldLineTable 0..WorldLineCount over the stored box
    kCount,
};

// Ascending entry numbers of the table that may lie in the query's area (every one that does).
std::vector<int32_t> IndexCandidates(IndexedTable table, const GeoQuery& query);

} // namespace nvx
