/*
 * Copies six command handlers from the routing and SID/STAR code into the map window's hook table,
 * so the window can call them through Hooks().
 */
#include "planning/routing_install.h"

#include "mapwindow/map_hooks.h"
#include "planning/airway_routes.h"
#include "planning/sid_star_insert.h"

namespace nvx {

void InstallRoutingHooks() {
    MapHooks& h = Hooks();
    h.MenuCreateHiAlt_Click = MenuCreateHiAlt_Click;
    h.MenuCreateLoAlt_Click = MenuCreateLoAlt_Click;
    h.MenuCreateNavaid_Click = MenuCreateNavaid_Click;
    h.MenuAddWPs_Click = MenuAddWPs_Click;
    h.menuDeleteSid_Click = menuDeleteSid_Click;
    h.menuDeleteStar_Click = menuDeleteStar_Click;
}

} // namespace nvx
