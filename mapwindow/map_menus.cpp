// The menu tree of the map window: one table, built into the menu bar in its order. A choice
// runs the row's handler; Qt's own flip of a tick is undone first, so that only the handler
// decides the tick and no item shows a state its handler did not set.
#include "mapwindow/map_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "mapwindow/nvxmap.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

using K = MenuKind;

// The table's order is the menu order. Each row gives its depth, kind, object name, caption,
// flags, shortcut, and the NvxMap member that receives the QMenu or QAction, plus the click
// handler. A row of depth d must follow an open Submenu row of depth d − 1, so depth may rise by
// at most one from row to row. Separator rows need a depth of one or more, because CreateMenus
// adds them to the open submenu with no menu-bar fallback. Rows with no click handler, such as the
// zoom sizes, are still created and stored but get no OnMenuClick wiring.
const std::vector<MapMenuEntry> kMenuTable = {
    {0, K::Submenu, "MenuMap", "&Map", 0, "", &NvxMap::MenuMap, nullptr, nullptr},
    {1, K::Command, "MenuOnTop", "Alwa&ys on Top", kMenuTick, "", nullptr, &NvxMap::MenuOnTop, &NvxMap::MenuOnTop_Click},
    {1, K::Command, "MenuAoM", "Aircraft on &Map", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::MenuAoM, &NvxMap::MenuAoM_Click},
    {1, K::Command, "MenuFindObject", "Find &Object", 0, "", nullptr, &NvxMap::MenuFindObject, &NvxMap::MenuFindObject_Click},
    {1, K::Command, "menuPrintMap", "P&rint Map", 0, "", nullptr, &NvxMap::menuPrintMap, &NvxMap::menuPrintMap_Click},
    {1, K::Separator, "Sep0", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "menuAirport", "&Airports", kMenuTick, "", nullptr, &NvxMap::menuAirport, &NvxMap::menuAirport_Click},
    {1, K::Submenu, "MenuNavaid", "&Navaids", 0, "", &NvxMap::MenuNavaid, nullptr, nullptr},
    {2, K::Command, "MenuVOR", "V&OR", kMenuTick, "Ctrl+V", nullptr, &NvxMap::MenuVOR, &NvxMap::MenuVOR_Click},
    {2, K::Command, "MenuNDB", "&NDB", kMenuTick, "Ctrl+N", nullptr, &NvxMap::MenuNDB, &NvxMap::MenuNDB_Click},
    {2, K::Command, "MenuILS", "&ILS", kMenuTick, "Ctrl+I", nullptr, &NvxMap::MenuILS, &NvxMap::MenuILS_Click},
    {2, K::Command, "MenuIntersection", "Int&ersection", kMenuTick, "", nullptr, &NvxMap::MenuIntersection, &NvxMap::MenuIntersection_Click},
    {2, K::Command, "MenuGPSFix", "&GPS Fix", kMenuTick, "", nullptr, &NvxMap::MenuGPSFix, &NvxMap::MenuGPSFix_Click},
    {2, K::Command, "MenuUserWP", "&User Waypoints", kMenuTick, "", nullptr, &NvxMap::MenuUserWP, &NvxMap::MenuUserWP_Click},
    {1, K::Submenu, "MenuAirways", "Air&ways", 0, "", &NvxMap::MenuAirways, nullptr, nullptr},
    {2, K::Command, "MenuJet", "&Jet (High Alt)", kMenuTick, "", nullptr, &NvxMap::MenuJet, &NvxMap::MenuJet_Click},
    {2, K::Command, "MenuVictor", "&Victor (Low Alt)", kMenuTick, "", nullptr, &NvxMap::MenuVictor, &NvxMap::MenuVictor_Click},
    {1, K::Submenu, "MenuAirspaces", "A&irspaces", 0, "", &NvxMap::MenuAirspaces, nullptr, nullptr},
    {2, K::Command, "MenuADA", "&Advisory Area", kMenuTick, "", nullptr, &NvxMap::MenuADA, &NvxMap::MenuADA_Click},
    {2, K::Command, "MenuADIZ", "Air &Defense Identification Zone", kMenuTick, "", nullptr, &NvxMap::MenuADIZ, &NvxMap::MenuADIZ_Click},
    {2, K::Command, "menuARTCC", "Air &Route Traffic Control Center", kMenuTick, "", nullptr, &NvxMap::menuARTCC, &NvxMap::menuARTCC_Click},
    {2, K::Command, "MenuACC", "Area &Control Center", kMenuTick, "", nullptr, &NvxMap::MenuACC, &NvxMap::MenuACC_Click},
    {2, K::Command, "MenuBZ", "&Buffer Zone", kMenuTick, "", nullptr, &NvxMap::MenuBZ, &NvxMap::MenuBZ_Click},
    {2, K::Command, "MenuCTA", "C&ontrol Area", kMenuTick, "", nullptr, &NvxMap::MenuCTA, &NvxMap::MenuCTA_Click},
    {2, K::Command, "MenuCtrz", "Control &Zones", kMenuTick, "", nullptr, &NvxMap::MenuCtrz, &NvxMap::MenuCtrz_Click},
    {2, K::Command, "menuFIR", "&Flight Information Region", kMenuTick, "", nullptr, &NvxMap::menuFIR, &NvxMap::menuFIR_Click},
    {2, K::Command, "MenuOCA", "Oc&ean Control Area", kMenuTick, "", nullptr, &NvxMap::MenuOCA, &NvxMap::MenuOCA_Click},
    {2, K::Command, "menuRA", "&Radar Area", kMenuTick, "", nullptr, &NvxMap::menuRA, &NvxMap::menuRA_Click},
    {2, K::Command, "menuTCA", "&Terminal Control Area", kMenuTick, "", nullptr, &NvxMap::menuTCA, &NvxMap::menuTCA_Click},
    {2, K::Command, "menuUIR", "&Upper Flight Information Region", kMenuTick, "", nullptr, &NvxMap::menuUIR, &NvxMap::menuUIR_Click},
    {1, K::Command, "MenuMSA", "Minimum Sa&fe Altitude", kMenuTick, "", nullptr, &NvxMap::MenuMSA, &NvxMap::MenuMSA_Click},
    {1, K::Command, "MenuCoastlines", "Coastline&s", kMenuTick, "", nullptr, &NvxMap::MenuCoastlines, &NvxMap::MenuCoastlines_Click},
    {1, K::Separator, "MenuSep2", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "MenuCompass", "&Compass", kMenuTick, "", nullptr, &NvxMap::MenuCompass, &NvxMap::MenuCompass_Click},
    {1, K::Command, "MenuLatLong", "La&tLong", kMenuTick, "", nullptr, &NvxMap::MenuLatLong, &NvxMap::MenuLatLong_Click},
    {1, K::Separator, "Sep7", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "MenuDisplayProc", "Proce&dure", kMenuDisabled | kMenuTick, "", nullptr, &NvxMap::MenuDisplayProc, &NvxMap::MenuDisplayProc_Click},
    {1, K::Command, "menuRoundWorld", "Round &World", kMenuDisabled | kMenuHidden | kMenuTick, "", nullptr, &NvxMap::menuRoundWorld, &NvxMap::menuRoundWorld_Click},
    {0, K::Submenu, "MenuFlightplan", "&Flight Plan", 0, "", &NvxMap::MenuFlightplan, nullptr, nullptr},
    {1, K::Command, "MenuNewFP", "N&ew", 0, "", nullptr, &NvxMap::MenuNewFP, &NvxMap::MenuNewFP_Click},
    {1, K::Command, "MenuDeleteEnrouteWPs", "&Delete Enroute Waypoints", 0, "", nullptr, &NvxMap::MenuDeleteEnrouteWPs, &NvxMap::MenuDeleteEnrouteWPs_Click},
    {1, K::Command, "MenuShowPlan", "&Show Plan", kMenuTick, "", nullptr, &NvxMap::MenuShowPlan, &NvxMap::MenuShowPlan_Click},
    {1, K::Command, "MenuShowRoute", "Show &Route", kMenuTick, "", nullptr, &NvxMap::MenuShowRoute, &NvxMap::MenuShowRoute_Click},
    {1, K::Separator, "Sep8", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "MenuCreateNavaid", "&Navaid Plan", 0, "", nullptr, &NvxMap::MenuCreateNavaid, &NvxMap::MenuCreateNavaid_Click},
    {1, K::Command, "MenuCreateLoAlt", "&Low Altitude Plan", 0, "", nullptr, &NvxMap::MenuCreateLoAlt, &NvxMap::MenuCreateLoAlt_Click},
    {1, K::Command, "MenuCreateHiAlt", "&High Altitude Plan", 0, "", nullptr, &NvxMap::MenuCreateHiAlt, &NvxMap::MenuCreateHiAlt_Click},
    {1, K::Command, "MenuAddWPs", "A&dd Airway Waypoints", 0, "", nullptr, &NvxMap::MenuAddWPs, &NvxMap::MenuAddWPs_Click},
    {1, K::Separator, "sep10", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "MenuOpenFP", "&Open", 0, "", nullptr, &NvxMap::MenuOpenFP, &NvxMap::MenuOpenFP_Click},
    {1, K::Command, "MenuSaveFPAs", "S&ave as", 0, "", nullptr, &NvxMap::MenuSaveFPAs, &NvxMap::MenuSaveFPAs_Click},
    {1, K::Command, "MenuSaveFP", "Sa&ve", 0, "", nullptr, &NvxMap::MenuSaveFP, &NvxMap::MenuSaveFP_Click},
    {1, K::Separator, "sep9", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "menuOpenSegment", "Open &Route Segment", 0, "", nullptr, &NvxMap::menuOpenSegment, &NvxMap::menuOpenSegment_Click},
    {1, K::Command, "menuSaveSegment", "Save Route Se&gment", 0, "", nullptr, &NvxMap::menuSaveSegment, &NvxMap::menuSaveSegment_Click},
    {1, K::Separator, "sep", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "MenuPrintPlan", "&Print Plan", 0, "", nullptr, &NvxMap::MenuPrintPlan, &NvxMap::MenuPrintPlan_Click},
    {1, K::Command, "menuShowCoords", "Show &Coordinates", kMenuTick, "", nullptr, &NvxMap::menuShowCoords, &NvxMap::menuShowCoords_Click},
    {1, K::Command, "menuExtTable", "E&xtended Table", kMenuDisabled | kMenuTick, "", nullptr, &NvxMap::menuExtTable, &NvxMap::menuExtTable_Click},
    {0, K::Submenu, "MenuSidStar", "&SID/STAR", 0, "", &NvxMap::MenuSidStar, nullptr, nullptr},
    {1, K::Command, "MenuOpenSid", "&Open SID", kMenuDisabled, "", nullptr, &NvxMap::MenuOpenSid, &NvxMap::MenuOpenSid_Click},
    {1, K::Command, "MenuOpenStar", "O&pen STAR", kMenuDisabled, "", nullptr, &NvxMap::MenuOpenStar, &NvxMap::MenuOpenStar_Click},
    {1, K::Separator, "sepr", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "menuDeleteSid", "&Delete SID", kMenuDisabled, "", nullptr, &NvxMap::menuDeleteSid, &NvxMap::menuDeleteSid_Click},
    {1, K::Command, "menuDeleteStar", "Delete ST&AR", kMenuDisabled, "", nullptr, &NvxMap::menuDeleteStar, &NvxMap::menuDeleteStar_Click},
    {0, K::Submenu, "MenuWindow", "&Window", 0, "", &NvxMap::MenuWindow, nullptr, nullptr},
    {1, K::Command, "MenuAircraft", "Air&craft", 0, "", nullptr, &NvxMap::MenuAircraft, &NvxMap::MenuAircraft_Click},
    {1, K::Command, "MenuFuel", "&Fuel", 0, "", nullptr, &NvxMap::MenuFuel, &NvxMap::MenuFuel_Click},
    {1, K::Command, "MenuProc", "Pr&ocedure", 0, "", nullptr, &NvxMap::MenuProc, &NvxMap::MenuProc_Click},
    {1, K::Command, "MenuEditUser", "&User Waypoint", 0, "", nullptr, &NvxMap::MenuEditUser, &NvxMap::MenuEditUser_Click},
    {1, K::Separator, "Sep5", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "MenuSelectAP", "&Go to Airport", 0, "", nullptr, &NvxMap::MenuSelectAP, &NvxMap::MenuSelectAP_Click},
    {1, K::Command, "MenuSelParking", "&Select Parking", kMenuDisabled, "", nullptr, &NvxMap::MenuSelParking, &NvxMap::MenuSelParking_Click},
    {1, K::Command, "MenuAPPrev", "&Airport Preview", 0, "", nullptr, &NvxMap::MenuAPPrev, &NvxMap::MenuAPPrev_Click},
    {1, K::Command, "MenuPref", "O&ptions", 0, "", nullptr, &NvxMap::MenuPref, &NvxMap::MenuPref_Click},
    {0, K::Submenu, "MenuGPS", "&GPS", 0, "", &NvxMap::MenuGPS, nullptr, nullptr},
    {1, K::Command, "MenuLocal", "&Connect to FS", kMenuTick, "", nullptr, &NvxMap::MenuLocal, &NvxMap::MenuLocal_Click},
    {1, K::Command, "MenuGPSWindow", "&GPS Window", kMenuTicked | kMenuDisabled | kMenuTick, "", nullptr, &NvxMap::MenuGPSWindow, &NvxMap::MenuGPSWindow_Click},
    {1, K::Separator, "sep11", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "MenuAi", "AI &Traffic", kMenuTick, "", nullptr, &NvxMap::MenuAi, &NvxMap::MenuAi_Click},
    {1, K::Separator, "Sep12", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Submenu, "menuAIInfo", "AI &Info Airborne", 0, "", &NvxMap::menuAIInfo, nullptr, nullptr},
    {2, K::Command, "menuAIATCID", "&ATC ID", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::menuAIATCID, &NvxMap::menuAIATCID_Click},
    {2, K::Command, "menuAISpeedAlt", "&Speed/Altitude", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::menuAISpeedAlt, &NvxMap::menuAISpeedAlt_Click},
    {2, K::Command, "menuAIAirports", "Air&ports", kMenuTick, "", nullptr, &NvxMap::menuAIAirports, &NvxMap::menuAIAirports_Click},
    {1, K::Submenu, "menuAIInfoGround", "AI I&nfo Ground", 0, "", &NvxMap::menuAIInfoGround, nullptr, nullptr},
    {2, K::Command, "menuATCIDGround", "&ATC ID", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::menuATCIDGround, &NvxMap::menuATCIDGround_Click},
    {2, K::Command, "menuAIDestination", "&Destination", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::menuAIDestination, &NvxMap::menuAIDestination_Click},
    {1, K::Separator, "Sep13", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "menuTCASSound", "TCAS &Sound", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::menuTCASSound, &NvxMap::menuTCASSound_Click},
    {0, K::Submenu, "MenuZoom", "&Zoom", 0, "", &NvxMap::MenuZoom, nullptr, nullptr},
    {1, K::Command, "menuAutozoom", "&Autozoom", kMenuTick, "", nullptr, &NvxMap::menuAutozoom, &NvxMap::menuAutozoom_Click},
    {1, K::Separator, "sep15", "-", 0, "", nullptr, nullptr, nullptr},
    {1, K::Command, "Menu3NM", "&3NM", 0, "", nullptr, &NvxMap::Menu3NM, nullptr},
    {1, K::Command, "Menu10NM", "&10NM", 0, "", nullptr, &NvxMap::Menu10NM, nullptr},
    {1, K::Command, "Menu30NM", "30&NM", 0, "", nullptr, &NvxMap::Menu30NM, nullptr},
    {1, K::Command, "Menu50NM", "&50NM", 0, "", nullptr, &NvxMap::Menu50NM, nullptr},
    {1, K::Command, "Menu100NM", "1&00NM", 0, "", nullptr, &NvxMap::Menu100NM, nullptr},
    {1, K::Command, "Menu200NM", "&200NM", 0, "", nullptr, &NvxMap::Menu200NM, nullptr},
    {1, K::Command, "Menu400NM", "&400NM", 0, "", nullptr, &NvxMap::Menu400NM, nullptr},
    {1, K::Command, "Menu800NM", "&800NM", 0, "", nullptr, &NvxMap::Menu800NM, nullptr},
    {1, K::Command, "Menu2000NM", "2&000NM", 0, "", nullptr, &NvxMap::Menu2000NM, nullptr},
    {0, K::Submenu, "menuLogbook", "&Logbook", 0, "", &NvxMap::menuLogbook, nullptr, nullptr},
    {1, K::Command, "menuAutolog", "&AutoLog", kMenuTick, "", nullptr, &NvxMap::menuAutolog, &NvxMap::menuAutolog_Click},
    {1, K::Command, "menuShowLogbook", "&Show Logbook", 0, "", nullptr, &NvxMap::menuShowLogbook, &NvxMap::menuShowLogbook_Click},
    {0, K::Submenu, "MenuTrace", "&Blackbox", 0, "", &NvxMap::MenuTrace, nullptr, nullptr},
    {1, K::Command, "MenuTraceActive", "Show &Track", kMenuTick, "", nullptr, &NvxMap::MenuTraceActive, &NvxMap::MenuTraceActive_Click},
    {1, K::Command, "menuShowAlt", "Show &Altitude", kMenuTick, "", nullptr, &NvxMap::menuShowAlt, &NvxMap::menuShowAlt_Click},
    {1, K::Command, "MenuReplay", "&Flight Analysis", kMenuTick, "", nullptr, &NvxMap::MenuReplay, &NvxMap::MenuReplay_Click},
    {1, K::Command, "MenuTraceReset", "&Reset / Save", 0, "", nullptr, &NvxMap::MenuTraceReset, &NvxMap::MenuTraceReset_Click},
    {0, K::Submenu, "menuVFR", "&VFR", 0, "", &NvxMap::menuVFR, nullptr, nullptr},
    {1, K::Command, "menuCheckControlzone", "&Check Control Zone", kMenuTick, "", nullptr, &NvxMap::menuCheckControlzone, &NvxMap::menuCheckControlzone_Click},
    {1, K::Command, "MenuViolation", "Control Zone &Violation", kMenuTick, "", nullptr, &NvxMap::MenuViolation, &NvxMap::MenuViolation_Click},
    {0, K::Submenu, "menuTracks", "&Tracks", 0, "", &NvxMap::menuTracks, nullptr, nullptr},
    {1, K::Submenu, "menuNatrack", "&Natrack", 0, "", &NvxMap::menuNatrack, nullptr, nullptr},
    {2, K::Command, "menuNatrackRoutes", "&Show Routes", kMenuTick, "", nullptr, &NvxMap::menuNatrackRoutes, &NvxMap::menuNatrackRoutes_Click},
    {2, K::Command, "menuDownloadNATrack", "&Download NATrack", 0, "", nullptr, &NvxMap::menuDownloadNATrack, &NvxMap::menuDownloadNATrack_Click},
    {1, K::Submenu, "MenuPacot", "&Pacot", 0, "", &NvxMap::MenuPacot, nullptr, nullptr},
    {2, K::Command, "menuPacotRoutes", "&ShowRoutes", kMenuTick, "", nullptr, &NvxMap::menuPacotRoutes, &NvxMap::menuPacotRoutes_Click},
    {2, K::Command, "menuDownloadPacot", "&Download Pacot", 0, "", nullptr, &NvxMap::menuDownloadPacot, &NvxMap::menuDownloadPacot_Click},
    {0, K::Submenu, "menuWx", "&Weather", 0, "", &NvxMap::menuWx, nullptr, nullptr},
    {1, K::Command, "menuShowWx", "&Show Weather", kMenuTick, "", nullptr, &NvxMap::menuShowWx, &NvxMap::menuShowWx_Click},
    {1, K::Command, "menuShowWa", "Show &Wind Arrow", kMenuDisabled | kMenuTick, "", nullptr, &NvxMap::menuShowWa, &NvxMap::menuShowWa_Click},
    {1, K::Command, "MenuShowSym", "Show S&ymbol", kMenuDisabled | kMenuTick, "", nullptr, &NvxMap::MenuShowSym, &NvxMap::MenuShowSym_Click},
    {1, K::Command, "menuDownloadWx", "&Download Weather", 0, "", nullptr, &NvxMap::menuDownloadWx, &NvxMap::menuDownloadWx_Click},
    {0, K::Submenu, "menuOnline", "&Online", 0, "", &NvxMap::menuOnline, nullptr, nullptr},
    {1, K::Submenu, "menuIvao", "&IVAO", 0, "", &NvxMap::menuIvao, nullptr, nullptr},
    {2, K::Command, "menuIvaoAirspace", "&Show Active Controllers", kMenuTick, "", nullptr, &NvxMap::menuIvaoAirspace, &NvxMap::menuIvaoAirspace_Click},
    {2, K::Command, "menuIvaoAircraft", "Show Static &Aircraft", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::menuIvaoAircraft, &NvxMap::menuIvaoAircraft_Click},
    {2, K::Command, "menuDownloadIVAO", "&Download current IVAO data", 0, "", nullptr, &NvxMap::menuDownloadIVAO, &NvxMap::menuDownloadIVAO_Click},
    {1, K::Submenu, "menuVatsim", "&VATSIM", 0, "", &NvxMap::menuVatsim, nullptr, nullptr},
    {2, K::Command, "menuVatsimAirspace", "&Show Active Controllers", kMenuTick, "", nullptr, &NvxMap::menuVatsimAirspace, &NvxMap::menuVatsimAirspace_Click},
    {2, K::Command, "menuVatsimAircraft", "Show Static &Aircraft", kMenuTicked | kMenuTick, "", nullptr, &NvxMap::menuVatsimAircraft, &NvxMap::menuVatsimAircraft_Click},
    {2, K::Command, "menuDownloadVatSim", "&Download current VATSIM data", 0, "", nullptr, &NvxMap::menuDownloadVatSim, &NvxMap::menuDownloadVatSim_Click},
    {1, K::Submenu, "menuDisplaySettings", "&Display Settings", 0, "", &NvxMap::menuDisplaySettings, nullptr, nullptr},
    {2, K::Command, "menuShowAll", "&Show All ", kMenuTick, "", nullptr, &NvxMap::menuShowAll, &NvxMap::menuShowAll_Click},
    {2, K::Command, "menuShowApproach", "Show &Approach", kMenuTick, "", nullptr, &NvxMap::menuShowApproach, &NvxMap::menuShowApproach_Click},
    {2, K::Command, "menuShowTower", "Show &Tower", kMenuTick, "", nullptr, &NvxMap::menuShowTower, &NvxMap::menuShowTower_Click},
    {2, K::Command, "menuShowGround", "Show &Ground", kMenuTick, "", nullptr, &NvxMap::menuShowGround, &NvxMap::menuShowGround_Click},
    {2, K::Command, "menuShowDelivery", "Show &Delivery", kMenuTick, "", nullptr, &NvxMap::menuShowDelivery, &NvxMap::menuShowDelivery_Click},
    {2, K::Command, "menuShowFSS", "Show &FSS", kMenuTick, "", nullptr, &NvxMap::menuShowFSS, &NvxMap::menuShowFSS_Click},
    {2, K::Separator, "sep20", "-", 0, "", nullptr, nullptr, nullptr},
    {2, K::Command, "menuShowAltSpeed", "Show Altitude/&Speed", kMenuTick, "", nullptr, &NvxMap::menuShowAltSpeed, &NvxMap::menuShowAltSpeed_Click},
    {2, K::Command, "menuShowDepDest", "Show De&parture/Destination", kMenuTick, "", nullptr, &NvxMap::menuShowDepDest, &NvxMap::menuShowDepDest_Click},
    {0, K::Command, "MenuExit", "&Exit", 0, "", nullptr, &NvxMap::MenuExit, &NvxMap::MenuExit_Click},
    {0, K::Command, "MenuHelp", "&Help", 0, "", nullptr, &NvxMap::MenuHelp, &NvxMap::MenuHelp_Click},
    {0, K::Command, "MenuAbout", "&About", 0, "", nullptr, &NvxMap::MenuAbout, &NvxMap::MenuAbout_Click},
};

} // namespace

// The table is a namespace-scope constant, so the reference stays valid for the whole run.
const std::vector<MapMenuEntry>& MapMenuTable() {
    return kMenuTable;
}

} // namespace nvx

// Each row is handled in one pass, with a stack of open submenus. For example, "&Map" at depth 0
// goes on the menu bar and is pushed, and "&Navaids" at depth 1 goes under Map and is pushed. Its
// depth-2 rows then land in Navaids, and the next depth-1 row, "Air&ways", pops Navaids and goes
// under Map again.
void NvxMap::CreateMenus() {
    using nvx::MapMenuEntry;
    // Open submenus by depth: parents[d] takes the entries of depth d + 1.
    std::vector<QMenu*> parents;
    for (const MapMenuEntry& e : nvx::MapMenuTable()) {
        // Resizing to the row's depth drops any deeper submenus that have ended. If depth jumped
        // by more than one, resize would append a null entry, and back() would give a null parent.
        parents.resize(size_t(e.depth));
        // Depth 0 rows have no parent and are added straight to the menu bar. That is how Exit,
        // Help and About become bar actions rather than menus.
        QMenu* parent = e.depth == 0 ? nullptr : parents.back();
        // Captions go through rt::ToUnicode, while names and shortcuts are read as Latin-1.
        const QString caption = rt::ToUnicode(e.caption);
        switch (e.kind) {
        case nvx::MenuKind::Submenu: {
            QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            m->setObjectName(QString::fromLatin1(e.name));
            // Both the menu and the action that opens it carry the row's name. The disabled and
            // hidden flags are applied to that action, because it is the entry shown in the
            // parent.
            m->menuAction()->setObjectName(QString::fromLatin1(e.name));
            m->menuAction()->setEnabled(!(e.flags & nvx::kMenuDisabled));
            m->menuAction()->setVisible(!(e.flags & nvx::kMenuHidden));
            // The table's member pointer selects which NvxMap field gets this menu, so a Submenu
            // row must carry a non-null menu pointer.
            this->*e.menu = m;
            // Pushed last, so the following deeper rows attach to this menu.
            parents.push_back(m);
            break;
        }
        case nvx::MenuKind::Separator: {
            // parent is dereferenced without a check, which is why separators cannot sit at depth
            // 0.
            QAction* s = parent->addSeparator();
            s->setObjectName(QString::fromLatin1(e.name));
            break;
        }
        case nvx::MenuKind::Command: {
            QAction* a = parent ? parent->addAction(caption) : menuBar()->addAction(caption);
            a->setObjectName(QString::fromLatin1(e.name));
            // kMenuTick makes the item checkable, and kMenuTicked gives its starting tick. A row
            // such as MenuAoM carries both, so it starts checked.
            a->setCheckable((e.flags & nvx::kMenuTick) != 0);
            a->setChecked((e.flags & nvx::kMenuTicked) != 0);
            a->setEnabled(!(e.flags & nvx::kMenuDisabled));
            a->setVisible(!(e.flags & nvx::kMenuHidden));
            // Only the first character is tested, so an empty string means no shortcut. Text such
            // as "Ctrl+V" is parsed by QKeySequence.
            if (*e.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            // As with submenus, the member pointer chooses the NvxMap field, so a Command row
            // needs a non-null action pointer.
            this->*e.action = a;
            // OnMenuClick connects the row's handler to this action.
            if (e.click) OnMenuClick(a, e.click);
            break;
        }
        }
    }
}
