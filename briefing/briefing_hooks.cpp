/*
 * Points the map window's print hook at the print options window.
 */
#include "briefing/briefing_hooks.h"

#include "briefing/print_fp.h"
#include "mapwindow/map_hooks.h"

void InstallBriefingHooks() {
    nvx::Hooks().PrintFP = [] { ShowPrintFP(); };
}
