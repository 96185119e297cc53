// World coastlines and land areas (map\worldpolygon.bin) and rivers and lakes (map\worldline.bin)
// into the fixed WorldPolygonTable and WorldLineTable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rt/table.h"

namespace nvx {

struct ShapeRecord;

inline constexpr size_t kShapeHeaderFileSize = 25;
inline constexpr size_t kShapePointFileSize = 8;
inline constexpr int32_t kWorldPolygonEndMarker = 17001;
inline constexpr int32_t kWorldLineEndMarker = 16648;

// Reads shapes until the end marker (stored too) or the end of the file and returns the last
// index. Shapes beyond the table, and shapes with a last point index below -1, are passed over;
// a shape cut short by the end of the file is not stored.
template <long long Upper>
int32_t LoadShapeRecords(std::string_view fileBytes, rt::FixedTable<ShapeRecord, 0, Upper>& table,
                         int32_t endMarker);

void LoadWorldPolygons(std::string_view fileBytes);
void LoadWorldLines(std::string_view fileBytes);

} // namespace nvx
