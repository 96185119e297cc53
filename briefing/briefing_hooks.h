// Puts the printing and briefing windows into the map window's hooks (mapwindow/map_hooks.h).
// apps/nvx/main.cpp calls it once at start.
#pragma once

void InstallBriefingHooks();
