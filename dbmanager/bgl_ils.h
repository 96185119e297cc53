// VOR/ILS and marker beacon records of compiled scenery files. ILS go into the run's IlsTable
// (every file, no layer rule); VOR stations are read past. Markers go straight to Marker.nvx when
// the last airport read was accepted. Called by ReadBglFile per subsection.
#pragma once

#include <cstdint>

#include "dbmanager/run_state.h"
#include "platform/rt/binary.h"

namespace dbm {

// Read `recordCount` records from the 1-based position; the data size is not used.
void ReadIlsRecords(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount,
                    int32_t dataSize);
void ReadMarkerRecords(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount,
                       int32_t dataSize);

} // namespace dbm
