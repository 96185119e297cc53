// Airspaces (database\airspace.nvx, polygons with names, frequencies, class and limits) into the
// fixed AirspaceTable, and the minimum safe altitude cells (database\msa.nvx) into MsaTable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nvx {

inline constexpr size_t kAirspaceHeaderFileSize = 132;
inline constexpr size_t kAirspacePointFileSize = 8;
inline constexpr size_t kMsaFileRecordSize = 50;

// Reads blocks until an ident starting with NUL or the end. Blocks beyond the table's 15 001
// entries, and blocks with a last point index below -1, are passed over; a block cut short by
// the end of the file is not stored.
void LoadAirspaceRecords(std::string_view fileBytes);
// An empty file gives MsaCount -1.
void LoadMsaRecords(std::string_view fileBytes);

// Limit text: blanks and leading zeros removed, its own length kept.
std::string AirspaceLimitText(std::string_view fileText);

} // namespace nvx
