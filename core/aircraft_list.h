// The start-up selection of the current aircraft from user\aircraft.nvx: the type whose id the
// AIRCRAFT= setting named, else id 0, with its minimum runway length derived from its approach
// speed. Called once by the start window after the settings are read.
#pragma once

#include <cstdint>
#include <optional>

#include "core/state/plan_table.h"
#include "platform/rt/files.h"

inline constexpr const char* kAircraftReadErrorText = "Error in reading aircraft properties";

// Minimum runway length in feet for an approach speed in whole knots.
int32_t MinRunwayForApproach(int32_t approachSpeedKt);

void LoadAircraftList();

// The next type of an open aircraft file: 16 values in file order; none when the file ends inside
// a type. Shared with the Aircraft window's reader.
std::optional<nvx::AircraftType> ReadAircraftRecord(rt::File& f);
