// The map window's contract with the other subsystems: the menu tree as designed, every control
// under its name, the timers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <string>
#include <vector>

#include "map_fixture.h"

namespace {

// Each row is one action in walk order, with depth 0 for menu-bar entries. The defaulted
// operator== compares every field, so EXPECT_EQ can compare whole rows.
struct MenuRow {
    int depth;
    std::string name;
    std::string caption;
    // The letters always appear in the order t, d, h, as StateOf appends them. For example, "td"
    // means checked and disabled, and "dh" means disabled and hidden.
    std::string state; // t ticked, d disabled, h hidden
    std::string shortcut;
    bool operator==(const MenuRow&) const = default;
};

// Found by googletest through argument-dependent lookup, since it shares MenuRow's namespace. A
// mismatched row is printed as depth, name, quoted caption, bracketed state and shortcut, instead
// of raw bytes.
void PrintTo(const MenuRow& r, std::ostream* os) {
    *os << r.depth << " " << r.name << " \"" << r.caption << "\" [" << r.state << "] " << r.shortcut;
}

// Visibility is read from the action itself and not from the menu that shows it. A hidden item
// therefore still produces a row, with h in its state.
std::string StateOf(const QAction* a) {
    std::string s;
    if (a->isChecked()) s += 't';
    if (!a->isEnabled()) s += 'd';
    if (!a->isVisible()) s += 'h';
    return s;
}

// The walk is depth-first and pre-order: a submenu's own row comes before its children, which sit
// one level deeper. A change in nesting therefore shifts both the order and the depths in the
// table.
void Walk(const QList<QAction*>& actions, int depth, std::vector<MenuRow>& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            // Separators record only their object name and the caption "-". Their check, enable
            // and visibility states are never compared.
            out.push_back({depth, a->objectName().toStdString(), "-", "", ""});
        } else if (QMenu* m = a->menu()) {
            // A submenu row takes its name from the QMenu object rather than from its action, but
            // its caption and state come from the action. The shortcut is always empty.
            out.push_back({depth, m->objectName().toStdString(), a->text().toStdString(), StateOf(a), ""});
            Walk(m->actions(), depth + 1, out);
        } else {
            out.push_back({depth, a->objectName().toStdString(), a->text().toStdString(), StateOf(a),
                           a->shortcut().toString().toStdString()});
        }
    }
}

// The tree as the window's design has it, before the load restores saved ticks.
const std::vector<MenuRow> kDesignMenus = {
        {0, "MenuMap", "&Map", "", ""},
        {1, "MenuOnTop", "Alwa&ys on Top", "", ""},
        {1, "MenuAoM", "Aircraft on &Map", "t", ""},
        {1, "MenuFindObject", "Find &Object", "", ""},
        {1, "menuPrintMap", "P&rint Map", "", ""},
        {1, "Sep0", "-", "", ""},
        {1, "menuAirport", "&Airports", "", ""},
        {1, "MenuNavaid", "&Navaids", "", ""},
        {2, "MenuVOR", "V&OR", "", "Ctrl+V"},
        {2, "MenuNDB", "&NDB", "", "Ctrl+N"},
        {2, "MenuILS", "&ILS", "", "Ctrl+I"},
        {2, "MenuIntersection", "Int&ersection", "", ""},
        {2, "MenuGPSFix", "&GPS Fix", "", ""},
        {2, "MenuUserWP", "&User Waypoints", "", ""},
        {1, "MenuAirways", "Air&ways", "", ""},
        {2, "MenuJet", "&Jet (High Alt)", "", ""},
        {2, "MenuVictor", "&Victor (Low Alt)", "", ""},
        {1, "MenuAirspaces", "A&irspaces", "", ""},
        {2, "MenuADA", "&Advisory Area", "", ""},
        {2, "MenuADIZ", "Air &Defense Identification Zone", "", ""},
        {2, "menuARTCC", "Air &Route Traffic Control Center", "", ""},
        {2, "MenuACC", "Area &Control Center", "", ""},
        {2, "MenuBZ", "&Buffer Zone", "", ""},
        {2, "MenuCTA", "C&ontrol Area", "", ""},
        {2, "MenuCtrz", "Control &Zones", "", ""},
        {2, "menuFIR", "&Flight Information Region", "", ""},
        {2, "MenuOCA", "Oc&ean Control Area", "", ""},
        {2, "menuRA", "&Radar Area", "", ""},
        {2, "menuTCA", "&Terminal Control Area", "", ""},
        {2, "menuUIR", "&Upper Flight Information Region", "", ""},
        {1, "MenuMSA", "Minimum Sa&fe Altitude", "", ""},
        {1, "MenuCoastlines", "Coastline&s", "", ""},
        {1, "MenuSep2", "-", "", ""},
        {1, "MenuCompass", "&Compass", "", ""},
        {1, "MenuLatLong", "La&tLong", "", ""},
        {1, "Sep7", "-", "", ""},
        {1, "MenuDisplayProc", "Proce&dure", "d", ""},
        {1, "menuRoundWorld", "Round &World", "dh", ""},
        {0, "MenuFlightplan", "&Flight Plan", "", ""},
        {1, "MenuNewFP", "N&ew", "", ""},
        {1, "MenuDeleteEnrouteWPs", "&Delete Enroute Waypoints", "", ""},
        {1, "MenuShowPlan", "&Show Plan", "", ""},
        {1, "MenuShowRoute", "Show &Route", "", ""},
        {1, "Sep8", "-", "", ""},
        {1, "MenuCreateNavaid", "&Navaid Plan", "", ""},
        {1, "MenuCreateLoAlt", "&Low Altitude Plan", "", ""},
        {1, "MenuCreateHiAlt", "&High Altitude Plan", "", ""},
        {1, "MenuAddWPs", "A&dd Airway Waypoints", "", ""},
        {1, "sep10", "-", "", ""},
        {1, "MenuOpenFP", "&Open", "", ""},
        {1, "MenuSaveFPAs", "S&ave as", "", ""},
        {1, "MenuSaveFP", "Sa&ve", "", ""},
        {1, "sep9", "-", "", ""},
        {1, "menuOpenSegment", "Open &Route Segment", "", ""},
        {1, "menuSaveSegment", "Save Route Se&gment", "", ""},
        {1, "sep", "-", "", ""},
        {1, "MenuPrintPlan", "&Print Plan", "", ""},
        {1, "menuShowCoords", "Show &Coordinates", "", ""},
        {1, "menuExtTable", "E&xtended Table", "d", ""},
        {0, "MenuSidStar", "&SID/STAR", "", ""},
        {1, "MenuOpenSid", "&Open SID", "d", ""},
        {1, "MenuOpenStar", "O&pen STAR", "d", ""},
        {1, "sepr", "-", "", ""},
        {1, "menuDeleteSid", "&Delete SID", "d", ""},
        {1, "menuDeleteStar", "Delete ST&AR", "d", ""},
        {0, "MenuWindow", "&Window", "", ""},
        {1, "MenuAircraft", "Air&craft", "", ""},
        {1, "MenuFuel", "&Fuel", "", ""},
        {1, "MenuProc", "Pr&ocedure", "", ""},
        {1, "MenuEditUser", "&User Waypoint", "", ""},
        {1, "Sep5", "-", "", ""},
        {1, "MenuSelectAP", "&Go to Airport", "", ""},
        {1, "MenuSelParking", "&Select Parking", "d", ""},
        {1, "MenuAPPrev", "&Airport Preview", "", ""},
        {1, "MenuPref", "O&ptions", "", ""},
        {0, "MenuGPS", "&GPS", "", ""},
        {1, "MenuLocal", "&Connect to FS", "", ""},
        {1, "MenuGPSWindow", "&GPS Window", "td", ""},
        {1, "sep11", "-", "", ""},
        {1, "MenuAi", "AI &Traffic", "", ""},
        {1, "Sep12", "-", "", ""},
        {1, "menuAIInfo", "AI &Info Airborne", "", ""},
        {2, "menuAIATCID", "&ATC ID", "t", ""},
        {2, "menuAISpeedAlt", "&Speed/Altitude", "t", ""},
        {2, "menuAIAirports", "Air&ports", "", ""},
        {1, "menuAIInfoGround", "AI I&nfo Ground", "", ""},
        {2, "menuATCIDGround", "&ATC ID", "t", ""},
        {2, "menuAIDestination", "&Destination", "t", ""},
        {1, "Sep13", "-", "", ""},
        {1, "menuTCASSound", "TCAS &Sound", "t", ""},
        {0, "MenuZoom", "&Zoom", "", ""},
        {1, "menuAutozoom", "&Autozoom", "", ""},
        {1, "sep15", "-", "", ""},
        {1, "Menu3NM", "&3NM", "", ""},
        {1, "Menu10NM", "&10NM", "", ""},
        {1, "Menu30NM", "30&NM", "", ""},
        {1, "Menu50NM", "&50NM", "", ""},
        {1, "Menu100NM", "1&00NM", "", ""},
        {1, "Menu200NM", "&200NM", "", ""},
        {1, "Menu400NM", "&400NM", "", ""},
        {1, "Menu800NM", "&800NM", "", ""},
        {1, "Menu2000NM", "2&000NM", "", ""},
        {0, "menuLogbook", "&Logbook", "", ""},
        {1, "menuAutolog", "&AutoLog", "", ""},
        {1, "menuShowLogbook", "&Show Logbook", "", ""},
        {0, "MenuTrace", "&Blackbox", "", ""},
        {1, "MenuTraceActive", "Show &Track", "", ""},
        {1, "menuShowAlt", "Show &Altitude", "", ""},
        {1, "MenuReplay", "&Flight Analysis", "", ""},
        {1, "MenuTraceReset", "&Reset / Save", "", ""},
        {0, "menuVFR", "&VFR", "", ""},
        {1, "menuCheckControlzone", "&Check Control Zone", "", ""},
        {1, "MenuViolation", "Control Zone &Violation", "", ""},
        {0, "menuTracks", "&Tracks", "", ""},
        {1, "menuNatrack", "&Natrack", "", ""},
        {2, "menuNatrackRoutes", "&Show Routes", "", ""},
        {2, "menuDownloadNATrack", "&Download NATrack", "", ""},
        {1, "MenuPacot", "&Pacot", "", ""},
        {2, "menuPacotRoutes", "&ShowRoutes", "", ""},
        {2, "menuDownloadPacot", "&Download Pacot", "", ""},
        {0, "menuWx", "&Weather", "", ""},
        {1, "menuShowWx", "&Show Weather", "", ""},
        {1, "menuShowWa", "Show &Wind Arrow", "d", ""},
        {1, "MenuShowSym", "Show S&ymbol", "d", ""},
        {1, "menuDownloadWx", "&Download Weather", "", ""},
        {0, "menuOnline", "&Online", "", ""},
        {1, "menuIvao", "&IVAO", "", ""},
        {2, "menuIvaoAirspace", "&Show Active Controllers", "", ""},
        {2, "menuIvaoAircraft", "Show Static &Aircraft", "t", ""},
        {2, "menuDownloadIVAO", "&Download current IVAO data", "", ""},
        {1, "menuVatsim", "&VATSIM", "", ""},
        {2, "menuVatsimAirspace", "&Show Active Controllers", "", ""},
        {2, "menuVatsimAircraft", "Show Static &Aircraft", "t", ""},
        {2, "menuDownloadVatSim", "&Download current VATSIM data", "", ""},
        {1, "menuDisplaySettings", "&Display Settings", "", ""},
        {2, "menuShowAll", "&Show All ", "", ""},
        {2, "menuShowApproach", "Show &Approach", "", ""},
        {2, "menuShowTower", "Show &Tower", "", ""},
        {2, "menuShowGround", "Show &Ground", "", ""},
        {2, "menuShowDelivery", "Show &Delivery", "", ""},
        {2, "menuShowFSS", "Show &FSS", "", ""},
        {2, "sep20", "-", "", ""},
        {2, "menuShowAltSpeed", "Show Altitude/&Speed", "", ""},
        {2, "menuShowDepDest", "Show De&parture/Destination", "", ""},
        {0, "MenuExit", "&Exit", "", ""},
        {0, "MenuHelp", "&Help", "", ""},
        {0, "MenuAbout", "&About", "", ""},
};

// The window is built bare, without the fixture and without a load. What is checked is therefore
// the design state: the "t" ticks are the designed defaults, not saved ones.
TEST(MapWindowDesign, MenuTreeHasEveryItemWithItsCaptionStateAndShortcut) {
    NvxMap map;
    std::vector<MenuRow> built;
    Walk(map.menuBar()->actions(), 0, built);
    // The test stops here if the counts differ, so the loop below can never index past the end of
    // kDesignMenus.
    ASSERT_EQ(built.size(), kDesignMenus.size());
    for (size_t i = 0; i < built.size(); ++i)
        EXPECT_EQ(built[i], kDesignMenus[i]) << "entry " << i;
}

// Built bare like the menu test, so this checks only construction, with nothing loaded or shown.
TEST(MapWindowDesign, ControlsAndTimersExistUnderTheirNames) {
    NvxMap map;
    const char* const names[] = {
        "Map", "pnlButton", "cmdAPPreview", "cmdSelectAP", "cmdAircraft", "cmdProcedure", "cmdFuel",
        "cmdSIDSTAR", "cmdLayout", "cmdParking", "cmdLogBook", "cmdTracing", "cmdShowFP", "cmdAirportList",
        "cmdCreateFP", "cmdLoAlt", "cmdHiAlt", "rbnMeasure", "pnlToggleButtons", "btnReducedWindow",
        "cmdApproach", "cmdZoom", "cmdUnzoom", "pnlFlightplan", "WPTable", "txtManWP", "lstWP", "lstDep",
        "updnFL", "lblManWP", "Label2", "Label4", "lblSid", "Label1", "lblSTAR", "FLLabel", "FLBox",
        "CrSpeedLabel", "CrSpeedBox", "TotDistanceLabel", "TotDistanceBox", "TotTimeLabel", "TotTimeBox",
        "lblTKTime", "lblArrivalTime", "lblRoute", "lblCourseRadial", "pctVert", "updnMaxVert", "lblMaxVert",
        "shpPlane", "lblRecAlt", "lblRecAGL", "lblRecSpeed", "lblRecPitch", "lblRecBank", "lblRecCourse",
        "lblRecTime", "lblRecLat", "lblRecLon", "lblTCAS", "lblDownLoad", "MeasureLabel", "lnWind_3",
        "lnWind_5", "Nicon_0", "Nicon_11", "MapStatus_0", "MapStatus_6"};
    // findChild searches recursively by default, so nested controls are found at any depth. The
    // isAncestorOf checks below are what pin certain controls inside their panels.
    for (const char* name : names)
        EXPECT_NE(map.findChild<QWidget*>(name), nullptr) << name;
    // Inside their panels.
    EXPECT_TRUE(map.pnlFlightplan->isAncestorOf(map.WPTable));
    EXPECT_TRUE(map.pctVert->isAncestorOf(map.lblRecAlt));
    EXPECT_TRUE(map.pnlButton->isAncestorOf(map.rbnMeasure));
    // After construction, the clock timer runs at 1000. The GPS and autopilot timers are set to
    // 500 but start disabled, so something else must switch them on.
    EXPECT_EQ(map.Clock->Interval(), 1000);
    EXPECT_EQ(map.tmGPS->Interval(), 500);
    EXPECT_FALSE(map.tmGPS->Enabled());
    EXPECT_EQ(map.tmAutoPilot->Interval(), 500);
    EXPECT_FALSE(map.tmAutoPilot->Enabled());
}

// The window's maximum size equals the available virtual desktop, so an oversized resize is
// clamped to it. The map is redrawn only after the window has settled, so the surfaces reflect the
// clamped size rather than the request.
TEST_F(MapWindowTest, HugeResizeKeepsThePictureWithinTheDesktop) {
    const QSize desktop = map->screen()->availableVirtualSize();
    EXPECT_EQ(map->maximumSize(), desktop);
    map->resize(32000, 32000);
    ASSERT_TRUE(testsupport::Settle());
    nvx::RedrawMap();
    EXPECT_LE(map->width(), desktop.width());
    EXPECT_LE(map->height(), desktop.height());
    EXPECT_LE(map->Map->Surface().PixelWidth(), desktop.width());
    EXPECT_LE(map->Map->Surface().PixelHeight(), desktop.height());
    // The back buffer takes the outer size: the picture's plus the frame.
    const QSize frame = map->frameGeometry().size() - map->size();
    // The back buffer is held to the desktop plus the frame, not to the desktop alone, because it
    // is sized from the outer window.
    EXPECT_LE(map->VMap[0].PixelWidth(), desktop.width() + frame.width());
    EXPECT_LE(map->VMap[0].PixelHeight(), desktop.height() + frame.height());
}

} // namespace
