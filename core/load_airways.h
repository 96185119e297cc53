// The airway network files: intersections with their victor and jet links (database\dijinter.nvx,
// the route search's graph), the victor and jet airway segments the map draws (vicways.nvx,
// jetways.nvx) and the GPS fixes (fixes.nvx). Called by the database loader while the grid is open.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rt/table.h"

namespace nvx {

struct AirwaySegmentRecord;

inline constexpr size_t kIntersectionFileRecordSize = 56;
inline constexpr size_t kAirwayLinkFileRecordSize = 26;
inline constexpr size_t kAirwaySegmentFileRecordSize = 30;
inline constexpr size_t kFixFileRecordSize = 48;

// Blocks are placed by id. A block whose id lies outside the table is passed over (its links
// too); a block cut short by the end of the file is not stored.
void LoadIntersectionRecords(std::string_view fileBytes);
// Fills table (sized from the file length) and returns its last index.
int32_t LoadAirwaySegmentRecords(std::string_view fileBytes, rt::Table<AirwaySegmentRecord>& table);
void LoadFixRecords(std::string_view fileBytes);

// Limit text: blanks and leading zeros removed; "n/a" when nothing is left.
std::string AirwayLimitText(std::string_view fileText);

} // namespace nvx
