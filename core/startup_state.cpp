/*
 * Defines the start-up values that the start window sets and later windows read.
 */
#include "core/startup_state.h"

std::string CommandLine;
bool AirportListStartup = false;
std::string AiracCycleText;
