// The operations and windows of other subsystems that the map window NvxMap calls. Each owner
// installs its own from an Install...Hooks() function that apps/nvx/main.cpp calls once. An empty
// operation hook is skipped; an empty window hook opens a bare window of that name (ShowStandIn),
// so that the command and its preconditions work before the real window exists.
// Hook names are the names of the operations and windows they stand for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nvx {

struct MapHooks {
    // Flight planning.
    std::function<void()> NewPlan;
    std::function<void()> RecalcPlan;
    std::function<void()> SetupWaypointTable;
    // The plan table's fuel header in the unit chosen now (the options dialog changes it).
    std::function<void()> ShowFuelHeader;
    std::function<void()> UpdatePlanMenus;
    std::function<void()> SavePlanFile;
    std::function<void()> MenuCreateNavaid_Click;
    std::function<void()> MenuCreateLoAlt_Click;
    std::function<void()> MenuCreateHiAlt_Click;
    std::function<void()> MenuNewFP_Click;
    std::function<void()> MenuDeleteEnrouteWPs_Click;
    std::function<void()> MenuShowRoute_Click;
    std::function<void()> MenuAddWPs_Click;
    std::function<void()> menuShowCoords_Click;
    std::function<void()> menuExtTable_Click;
    std::function<void()> menuDeleteSid_Click;
    std::function<void()> menuDeleteStar_Click;
    std::function<void()> ShowRouteString;
    // (background, text of columns 0..6, text of columns 7..10), colours 0x00BBGGRR
    std::function<void(int32_t, int32_t, int32_t)> SetTableColors;
    std::function<void()> ShowExtendedTable;
    std::function<void()> ShowEditTable;
    std::function<void()> SetDeparture;
    std::function<void()> SetDestination;
    std::function<void()> ListMatchingWaypoints;
    std::function<void()> DeleteSelectedWaypoint;
    // (x, y in map units, shift state, kind text, list index)
    std::function<void(float, float, int, const std::string&, int)> InsertNavaidWaypoint;
    // The plan steps of a map press (x, y in map units, button, shift, an oceanic track took the
    // click); true: the press ends there.
    std::function<bool(float, float, int, int, bool)> PlanMapMouseDown;
    // A right press while the user waypoint window is open: its position boxes take the point
    // (x, y in map units); true when it did.
    std::function<bool(float, float)> UserWaypointPick;
    // The plan leg readout lblCourseRadial for the cursor (x, y in map units).
    std::function<void(float, float)> PlanMapMouseMove;
    // Esc: the waypoint candidates and the plan table selection.
    std::function<void()> PlanEscape;
    // Ctrl+C: the route text onto the clipboard.
    std::function<void()> CopyRouteToClipboard;
    // Plan panel events.
    // A press on the plan table (button, shift mask, the row under the mouse, -1 below the rows).
    std::function<void(int, int, int)> WPTable_MouseDown;
    std::function<void()> lstWP_Click;
    std::function<void()> lstWP_DblClick;
    std::function<void()> lstDep_Click;
    std::function<void()> txtManWP_Change;
    std::function<void()> updnFL_Change;
    std::function<void()> Aircraft;
    std::function<void()> Fuel;
    // Shows the plan file window with PlanDialogSaveMode set to the argument.
    std::function<void(bool PlanDialogSaveMode)> SaveRoute;

    // Simulator link and live flight.
    std::function<void()> tmAutoPilot_Timer;
    // Sets the live flight's PlanTimesReady flag.
    std::function<void(bool)> PlanTimesReady;
    // Shows (true) or hides the GPS window, creating it on first use.
    std::function<void(bool visible)> frmGPSMM;
    // Makes the GPS window topmost (created, not shown, when it does not exist yet).
    std::function<void()> GpsWindowOnTop;
    // Shift+left click: NAV1 / ADF to the navaid at (x, y) map units.
    std::function<void(float, float)> TuneRadioFromMap;
    // Alt+right click: the simulator's aircraft to (x, y) map units.
    std::function<void(float, float)> MoveSimAircraft;

    // Airport windows.
    // The airport finder, in the mode it has (start-up mode when AirportListStartup is set). The
    // start-up installs these two (apps/nvx/startup.cpp).
    std::function<void()> NvxLL;
    // The airport finder in plan mode, offering the departure first.
    std::function<void()> NvxLLForPlan;
    std::function<void()> APPrev;
    std::function<void()> NvxLay;
    std::function<void()> frmSelParking;

    // Procedures and route segments.
    std::function<void()> EdProc;
    // Shows the SID/STAR chooser after setting to True the flags passed True (never clearing one).
    std::function<void(bool SidRequested, bool StarRequested)> LoadSID;
    // Shows the route segment window with SegmentSaveMode set to the argument.
    std::function<void(bool SegmentSaveMode)> frmSaveSegment;

    // Online traffic, oceanic tracks and weather.
    std::function<void()> Clock_Timer;
    std::function<void()> menuIvaoAirspace_Click;
    std::function<void()> menuVatsimAirspace_Click;
    std::function<void()> menuVatsimAircraft_Click;
    std::function<void()> menuShowAll_Click;
    std::function<void()> menuShowApproach_Click;
    std::function<void()> menuShowTower_Click;
    std::function<void()> menuShowGround_Click;
    std::function<void()> menuShowDelivery_Click;
    std::function<void()> menuShowFSS_Click;
    std::function<void()> menuDownloadIVAO_Click;
    std::function<void()> menuDownloadVatSim_Click;
    std::function<void()> menuNatrackRoutes_Click;
    std::function<void()> menuPacotRoutes_Click;
    std::function<void()> menuDownloadNATrack_Click;
    std::function<void()> menuDownloadPacot_Click;
    std::function<void()> menuDownloadWx_Click;
    std::function<void()> ReadMetarData;
    std::function<void()> MatchVatsimCentresToFirs;

    // Settings, logbook, user waypoints, search.
    std::function<void()> NvxPrefnew;
    std::function<void()> frmLogbook;
    std::function<void()> frmUser;
    std::function<void()> frmFind;
    // Shows the About window, then sets its two labels.
    std::function<void(const std::string& lblAbout2)> About;
    std::function<void()> WriteLogbookEntry;
    // The map window's unload, before nvx.ini: saves what the user did that is not in its files
    // (the user waypoints, the logbook's changes and the flights AutoLog kept).
    std::function<void()> SaveAtProgramEnd;

    // Flight plan printing and briefing.
    std::function<void()> PrintFP;
    std::function<void()> frmSID;
};

// The one set of hooks.
MapHooks& Hooks();

// Runs an operation hook; nothing when it is empty.
void RunHook(const std::function<void()>& hook);
// Shows a window through its hook, or the bare window named `name` when the hook is empty.
void ShowWindowHook(const std::function<void()>& hook, std::string_view name);
// A bare modeless window of that name: created once, registered as loaded, closed by its close box.
void ShowStandIn(std::string_view name);
// Hides the bare window of that name when it exists.
void HideStandIn(std::string_view name);

} // namespace nvx
