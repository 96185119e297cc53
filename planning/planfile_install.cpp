#include "planning/planfile_install.h"

#include "mapwindow/map_hooks.h"
#include "planning/plan_file.h"
#include "planning/save_route.h"

namespace nvx {

void InstallPlanFileHooks() {
    Hooks().SavePlanFile = [] { SavePlanFile(); };
    Hooks().SaveRoute = [](bool saveMode) { ShowSaveRoute(saveMode); };
}

} // namespace nvx
