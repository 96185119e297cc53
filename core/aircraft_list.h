// The start-up selection of the current aircraft from user\aircraft.nvx: the type whose id the
// AIRCRAFT= setting named, else id 0, with its minimum runway length derived from its approach
// speed. Called once by the start window after the settings are read.
#pragma once

#include <cstdint>

inline constexpr const char* kAircraftReadErrorText = "Error in reading aircraft properties";

// Minimum runway length in feet for an approach speed in whole knots.
int32_t MinRunwayForApproach(int32_t approachSpeedKt);

void LoadAircraftList();
