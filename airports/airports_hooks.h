// Puts the airport windows into the map window's hooks (mapwindow/map_hooks.h): the information
// window, the runway window and the parking picker. apps/nvx/main.cpp calls it once at start.
#pragma once

void InstallAirportsHooks();
