/*
 * Installs the hook sets of the online, planning, procedures, settings, airports, briefing and
 * simulator-link modules by calling each module's install function once, in the order shown.
 */
#include "apps/nvx/program_hooks.h"

#include "airports/airports_hooks.h"
#include "briefing/briefing_hooks.h"
#include "briefing/frmsid.h"
#include "online/online_window.h"
#include "planning/plan_state.h"
#include "planning/planfile_install.h"
#include "planning/routing_install.h"
#include "procedures/load_sid.h"
#include "procedures/save_segment.h"
#include "settings/settings_hooks.h"
#include "simlink/progress_hooks.h"
#include "simlink/traffic_hover.h"

void InstallProgramHooks() {
    nvx::InstallOnlineHooks();
    nvx::InstallRoutingHooks();
    nvx::InstallPlanFileHooks();
    nvx::InstallSidStarChooserHooks();
    nvx::InstallSegmentHooks();
    nvx::InstallPlanningHooks();
    nvx::InstallSettingsHooks();
    InstallAirportsHooks();
    InstallBriefingHooks();
    simlink::InstallLiveHooks();
    simlink::InstallProgressHooks();
    nvx::InstallBriefingWindowHooks();
}
