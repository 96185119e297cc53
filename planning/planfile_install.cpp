#include "planning/planfile_install.h"

#include "mapwindow/map_hooks.h"
#include "planning/plan_file.h"

namespace nvx {

void InstallPlanFileHooks() {
    Hooks().SavePlanFile = [] { SavePlanFile(); };
}

} // namespace nvx
