/*
 * Registers the show functions of the three airport windows in the map window's hook table.
 */
#include "airports/airports_hooks.h"

#include "airports/apprev.h"
#include "airports/frm_sel_parking.h"
#include "airports/nvxlay.h"
#include "mapwindow/map_hooks.h"

void InstallAirportsHooks() {
    nvx::MapHooks& h = nvx::Hooks();
    h.APPrev = [] { ShowAPPrev(); };
    h.NvxLay = [] { ShowNvxLay(); };
    h.frmSelParking = [] { ShowFrmSelParking(); };
}
