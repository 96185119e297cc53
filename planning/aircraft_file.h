// The aircraft types of user\aircraft.nvx as the Aircraft window edits them: its table, the
// reader and writer of the whole file, and the selection of the current type.
#pragma once

#include <cstdint>
#include <string>

#include "core/state/plan_table.h"
#include "platform/rt/table.h"

namespace nvx {

// The Aircraft window's entries 0..AircraftLastIndex (-1 when empty), in file order.
extern rt::Table<AircraftType> AircraftTable;
extern int16_t AircraftLastIndex;

std::string AircraftFilePath();
// Fills AircraftTable from the file (a missing file gives an empty table); false when the file
// could not be read (the entries before the fault stay).
bool ReadAircraftFile();
// One line of the file for entry i (with its CR LF).
std::string AircraftFileLine(int32_t position, const AircraftType& a);
// Rewrites the file from the table through a temporary file, so a failed write keeps the old
// file; shows a message and returns false on failure. Refreshes CurrentAircraft from its entry.
bool WriteAircraftFile();
// Makes table entry index current and retimes a filed plan at its cruise speed.
void SelectAircraft(int32_t index);

} // namespace nvx
