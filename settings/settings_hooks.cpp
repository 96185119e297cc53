#include "settings/settings_hooks.h"

#include <QLabel>
#include <QPushButton>

#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "procedures/edproc.h"
#include "settings/about.h"
#include "settings/frmfind.h"
#include "settings/frmuser.h"
#include "settings/logbook.h"
#include "settings/logbook_window.h"
#include "settings/nvxprefnew.h"

namespace nvx {

void InstallSettingsHooks() {
    MapHooks& h = Hooks();
    h.EdProc = [] { ShowEdProc(); };
    h.NvxPrefnew = [] { ShowNvxPrefnew(); };
    h.frmLogbook = [] { ShowLogbookWindow(); };
    h.frmUser = [] { ShowFrmUser(); };
    h.frmFind = [] { ShowFrmFind(); };
    h.About = [](const std::string& about2) { ShowAbout(about2); };
    h.SaveAtProgramEnd = [] {
        SaveUserWaypointsAtProgramEnd();
        WriteLogbookAtProgramEnd();
    };

    // A placed holding pattern switches the map's procedure display on.
    CheckMenuDisplayProc = [] {
        if (NvxMap* map = MapIfLoaded()) {
            map->MenuDisplayProc->setEnabled(true);
            map->MenuDisplayProc->setChecked(true);
        }
    };
    // Each logged flight disarms the automatic log until the user arms it again.
    DisarmAutoLog = [] {
        if (NvxMap* map = MapIfLoaded()) {
            map->menuAutolog->setChecked(false);
            map->cmdLogBook->setStyleSheet("color: #808080");
        }
    };
    // The background colour also reaches the profile picture and the replay labels.
    ApplyBackColorToMapExtras = [](int32_t colour) {
        if (NvxMap* map = MapIfLoaded()) map->ApplyProfileBackColor(static_cast<gui::Color>(colour));
    };
}

} // namespace nvx
