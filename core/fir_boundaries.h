// Online sector boundaries of the two networks (database\nvx_Ivao.dat, database\nvx_Vatsim.dat,
// text) into IvaoFirTable / VatsimFirTable, 501 sectors each. Called by the database loader when
// the file exists; the online traffic code later marks the staffed sectors.
#pragma once

#include <string_view>

#include "platform/rt/table.h"

namespace nvx {

struct AirspaceRecord;

inline constexpr int kFirTableLast = 500;
inline constexpr int kFirMaxPointIndex = 32767;

// True when the whole file was read; False when reading stopped (file not opened, a point before
// the first header, a point without a colon, a header with fewer than four colons or exactly five,
// a 502nd sector, a 32,769th point). What was read before stays.
bool LoadIvaoFirBoundaries();
bool LoadVatsimFirBoundaries();

// The shared reader: vatsimSectorCode takes the last character of F2 as the sector code.
bool LoadFirBoundaries(std::string_view relativePath, rt::FixedTable<AirspaceRecord, 0, 500>& table,
                       int32_t& last, bool vatsimSectorCode);

} // namespace nvx
