#include "planning/planfile_install.h"

#include "core/state/plan_table.h"
#include "mapwindow/map_hooks.h"
#include "planning/plan_file.h"
#include "planning/save_route.h"

namespace nvx {

void InstallPlanFileHooks() {
    // After New the plan keeps the last plan's file name: Save asks before it writes over that plan.
    Hooks().SavePlanFile = [] {
        if (MayReplacePlanFile(PlanFolder + PlanFileName)) SavePlanFile();
    };
    Hooks().SaveRoute = [](bool saveMode) { ShowSaveRoute(saveMode); };
}

} // namespace nvx
