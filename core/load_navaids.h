// VOR and NDB files (database\vor.nvx, database\ndb.nvx) into VorTable and NdbTable. Called by
// the database loader while the magnetic variation grid is open: every station takes the grid's
// variation, not the stored one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nvx {

inline constexpr size_t kVorFileRecordSize = 56;
inline constexpr size_t kNdbFileRecordSize = 53;

// Sizes the table from the file length, fills it with the kept records, sets the last index.
void LoadVorRecords(std::string_view fileBytes);
void LoadNdbRecords(std::string_view fileBytes);

// 1 "VOR", 2 "VORTAC", 3 "TACAN", 4 "VOR-DME", 9 "DME", anything else "VOR".
std::string VorTypeText(int16_t typeCode);
// The code text's leading number: 7 "NDB-DME", anything else "NDB".
std::string NdbTypeText(std::string_view typeCodeText);

// Grid variation of a record position: the cell of the floor of latitude and longitude.
float RecordMagVar(float lat, float lon);

} // namespace nvx
