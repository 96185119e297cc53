// Start-up values that the start window sets and the map window and airport finder read.
#pragma once

#include <string>

// The command-line argument text exactly as the program got it (its own name excluded).
extern std::string CommandLine;
// True while the airport finder was opened by the start-up: its close button then ends the program.
extern bool AirportListStartup;
// The navigation data cycle built from database\AIRAC.INI ("" when none).
extern std::string AiracCycleText;
