// Commands of the map window that open another window or start a command of another subsystem:
// the command bar, most of the plan, SID/STAR and window menus, the logbook, help and About. Each
// sets the opened window's mode, tests its precondition and refuses with its message.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <system_error>

#include "core/state/plan_table.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "render/map_focus.h"
#include "simlink/live_link.h"
#include "simlink/replay.h"

namespace {

// Warn and Tell differ only in the exclamation icon. Both show one OK button under the "Norvane"
// title, and the caller goes on once the box is dismissed.
void Warn(const char* text) {
    gui::MsgBox(text, gui::vbExclamation | gui::vbOKOnly, "Norvane");
}

void Tell(const char* text) {
    gui::MsgBox(text, gui::vbOKOnly, "Norvane");
}

// This is the shared refusal text of the commands that need a filed plan: the fuel button and fuel
// menu entry, SID/STAR and the layout chart.
constexpr const char* kFilePlanFirst = "You have to file a flight plan first!!";

// Every window this file opens goes through here, handing ShowWindowHook the window's hook
// together with its name.
void ShowWindow(const std::function<void()>& hook, const char* name) {
    nvx::ShowWindowHook(hook, name);
}

} // namespace

// Focus is moved only while the map is visible. OtherFocusReason marks the change as made by code
// rather than by a click or the tab key.
void NvxMap::MapTakesFocus() {
    if (Map->isVisible()) Map->setFocus(Qt::OtherFocusReason);
}

// --- command bar -----------------------------------------------------------------------------

void NvxMap::cmdAirportList_Click() {
    // The bar's airport list reaches the finder through the NvxLLForPlan hook. The Go button
    // reaches it through MenuSelectAP_Click and the NvxLL hook instead.
    nvx::FocusMapOrSkip();
    ShowWindow(nvx::Hooks().NvxLLForPlan, "NvxLL");
}

void NvxMap::cmdSelectAP_Click() {
    MapTakesFocus();
    nvx::FocusMapOrSkip();
    MenuSelectAP_Click();
}

void NvxMap::cmdAircraft_Click() {
    nvx::FocusMapOrSkip();
    MenuAircraft_Click();
}

void NvxMap::cmdAPPreview_Click() {
    nvx::FocusMapOrSkip();
    ShowWindow(nvx::Hooks().APPrev, "APPrev");
}

void NvxMap::cmdProcedure_Click() {
    nvx::FocusMapOrSkip();
    MenuProc_Click();
}

void NvxMap::cmdShowFP_Click() {
    nvx::FocusMapOrSkip();
    MenuShowPlan_Click();
}

// This is the shared start of the three route-building buttons. The plan-times hook, when
// installed, receives false, and the waypoint list is emptied before the menu command builds the
// route.
void NvxMap::PrepareRouteCommand() {
    if (nvx::Hooks().PlanTimesReady) nvx::Hooks().PlanTimesReady(false);
    lstWP->Clear();
    nvx::FocusMapOrSkip();
}

void NvxMap::cmdCreateFP_Click() {
    PrepareRouteCommand();
    MenuCreateNavaid_Click();
}

void NvxMap::cmdLoAlt_Click() {
    PrepareRouteCommand();
    MenuCreateLoAlt_Click();
}

void NvxMap::cmdHiAlt_Click() {
    PrepareRouteCommand();
    MenuCreateHiAlt_Click();
}

void NvxMap::cmdFuel_Click() {
    MapTakesFocus();
    nvx::FocusMapOrSkip();
    // The bar's fuel button also needs at least four rows in the waypoint table. MenuFuel_Click
    // checks the filed flag alone.
    if (nvx::FlightPlanFiled && WPTable->Rows() >= 4)
        ShowWindow(nvx::Hooks().Fuel, "Fuel");
    else
        Warn(kFilePlanFirst);
    // Runs a second time after the fuel window is shown or the warning is dismissed.
    nvx::FocusMapOrSkip();
}

void NvxMap::cmdSIDSTAR_Click() {
    MapTakesFocus();
    nvx::FocusMapOrSkip();
    if (nvx::FlightPlanFiled)
        ShowWindow(nvx::Hooks().frmSID, "frmSID");
    else
        Warn(kFilePlanFirst);
}

void NvxMap::cmdLayout_Click() {
    MapTakesFocus();
    nvx::FocusMapOrSkip();
    if (nvx::FlightPlanFiled)
        ShowWindow(nvx::Hooks().NvxLay, "NvxLay");
    else
        Warn(kFilePlanFirst);
    nvx::FocusMapOrSkip();
}

void NvxMap::cmdParking_Click() {
    // The parking menu entry's enabled state is the gate. Whenever that menu item is disabled, the
    // button refuses with a plain OK box and opens nothing.
    if (!MenuSelParking->isEnabled()) {
        Tell("Available only after landing at arrival airport!");
        nvx::FocusMapOrSkip();
        return;
    }
    nvx::FocusMapOrSkip();
    MenuSelParking_Click();
}

void NvxMap::cmdTracing_Click() {
    simlink::cmdTracing_Click();
}

// --- menus -----------------------------------------------------------------------------------

void NvxMap::MenuAircraft_Click() {
    ShowWindow(nvx::Hooks().Aircraft, "Aircraft");
}

void NvxMap::MenuAPPrev_Click() {
    ShowWindow(nvx::Hooks().APPrev, "APPrev");
}

// The finder keeps the mode it has: plan mode only until its close button.
void NvxMap::MenuSelectAP_Click() {
    ShowWindow(nvx::Hooks().NvxLL, "NvxLL");
}

void NvxMap::MenuSelParking_Click() {
    ShowWindow(nvx::Hooks().frmSelParking, "frmSelParking");
}

void NvxMap::MenuProc_Click() {
    MapTakesFocus();
    ShowWindow(nvx::Hooks().EdProc, "EdProc");
}

void NvxMap::MenuEditUser_Click() {
    ShowWindow(nvx::Hooks().frmUser, "frmUser");
}

void NvxMap::MenuFindObject_Click() {
    ShowWindow(nvx::Hooks().frmFind, "frmFind");
}

void NvxMap::MenuPref_Click() {
    ShowWindow(nvx::Hooks().NvxPrefnew, "NvxPrefnew");
}

void NvxMap::MenuPrintPlan_Click() {
    ShowWindow(nvx::Hooks().PrintFP, "PrintFP");
}

void NvxMap::MenuOpenSid_Click() {
    // One hook serves both menus, and exactly one of the two flags is true: the SID menu passes
    // (true, false) and the STAR menu passes (false, true).
    if (nvx::Hooks().LoadSID)
        nvx::Hooks().LoadSID(/*SidRequested=*/true, /*StarRequested=*/false);
    else
        nvx::ShowStandIn("LoadSID");
}

void NvxMap::MenuOpenStar_Click() {
    if (nvx::Hooks().LoadSID)
        nvx::Hooks().LoadSID(/*SidRequested=*/false, /*StarRequested=*/true);
    else
        nvx::ShowStandIn("LoadSID");
}

// The flag selects save mode (true) or open mode (false) of the one segment window hook. The plan
// file helper below follows the same pattern with SaveRoute.
void NvxMap::ShowSegmentWindow(bool save) {
    if (nvx::Hooks().frmSaveSegment)
        nvx::Hooks().frmSaveSegment(save);
    else
        nvx::ShowStandIn("frmSaveSegment");
}

void NvxMap::menuOpenSegment_Click() {
    ShowSegmentWindow(/*save=*/false);
}

void NvxMap::menuSaveSegment_Click() {
    ShowSegmentWindow(/*save=*/true);
}

void NvxMap::ShowPlanFileWindow(bool save) {
    if (nvx::Hooks().SaveRoute)
        nvx::Hooks().SaveRoute(save);
    else
        nvx::ShowStandIn("SaveRoute");
}

void NvxMap::MenuSaveFPAs_Click() {
    ShowPlanFileWindow(/*save=*/true);
}

void NvxMap::MenuOpenFP_Click() {
    // The plan file window starts in the current folder; a missing folder leaves it unchanged.
    std::error_code ec;
    // This overload reports a failure in ec instead of throwing, and ec is not read afterwards, so
    // the plan window opens either way.
    std::filesystem::current_path(rt::AppFile("\\dadadu"), ec);
    ShowPlanFileWindow(/*save=*/false);
}

void NvxMap::MenuSaveFP_Click() {
    // Saving in place needs a folder, a file name and a filed plan. If any one is missing, the
    // user is sent to Save As and nothing is written.
    if (nvx::PlanFolder.empty() || nvx::PlanFileName.empty() || !nvx::FlightPlanFiled) {
        Tell("No flight plan specified; use menu <save as..>!");
        return;
    }
    nvx::RunHook(nvx::Hooks().SavePlanFile);
}

void NvxMap::MenuFuel_Click() {
    MapTakesFocus();
    nvx::FocusMapOrSkip();
    if (nvx::FlightPlanFiled)
        ShowWindow(nvx::Hooks().Fuel, "Fuel");
    else
        Warn(kFilePlanFirst);
}

void NvxMap::MenuShowPlan_Click() {
    nvx::FocusMapOrSkip();
    // The entry flips its own check mark and then reads it back, so successive clicks alternately
    // show and hide the panel.
    MenuShowPlan->setChecked(!MenuShowPlan->isChecked());
    const bool shown = MenuShowPlan->isChecked();
    // The airport list button works only while the panel is shown and no plan is filed. For
    // example, showing the panel with a filed plan leaves the button disabled.
    cmdAirportList->setEnabled(!nvx::FlightPlanFiled && shown);
    pnlFlightplan->setVisible(shown);
    // The cruise speed text is refreshed from the current aircraft on every toggle, whether the
    // panel is being hidden or shown.
    CrSpeedBox->setText(QString::number(nvx::CurrentAircraft.CruiseSpeed));
    // Only a panel that is now shown, with no filed plan, starts a fresh plan through the NewPlan
    // hook.
    if (shown && !nvx::FlightPlanFiled) nvx::RunHook(nvx::Hooks().NewPlan);
}

void NvxMap::menuShowLogbook_Click() {
    nvx::FocusMapOrSkip();
    const std::string path = rt::AppFile("\\user\\logbook.nvx");
    int64_t length = 0;
    // A missing file keeps length 0 without calling FileLen. Any exception thrown by the checks
    // also counts as an empty logbook.
    try {
        if (rt::FileExists(path)) length = rt::FileLen(path);
    } catch (const std::exception&) {
        length = 0;
    }
    // The logbook window tells an empty logbook itself, with what AutoLog still keeps.
    if (length != 0 || nvx::Hooks().frmLogbook)
        ShowWindow(nvx::Hooks().frmLogbook, "frmLogbook");
    else
        Tell("Logbook is still empty!");
}

void NvxMap::MenuHelp_Click() {
    // The help file is looked up beside the application, and focus goes back to the map after the
    // help request.
    gui::System().ShowHelp(rt::AppPath() + "/nvx.hlp");
    nvx::FocusMapOrSkip();
}

void NvxMap::MenuAbout_Click() {
    nvx::FocusMapOrSkip();
    if (nvx::Hooks().About)
        nvx::Hooks().About("Visit our Website for further Information and Updates");
    else
        nvx::ShowStandIn("About");
}

// --- items whose work another subsystem does ---------------------------------------------------

void NvxMap::MenuLocal_Click() {
    simlink::MenuLocal_Click();
}
// Each entry in this group only forwards its command. Plan and download commands go through
// RunHook with their Hooks() member, while tracing, local and replay go to the simlink functions
// of the same name.
void NvxMap::MenuNewFP_Click() {
    nvx::RunHook(nvx::Hooks().MenuNewFP_Click);
}
void NvxMap::MenuDeleteEnrouteWPs_Click() {
    nvx::RunHook(nvx::Hooks().MenuDeleteEnrouteWPs_Click);
}
void NvxMap::MenuCreateNavaid_Click() {
    nvx::RunHook(nvx::Hooks().MenuCreateNavaid_Click);
}
void NvxMap::MenuCreateLoAlt_Click() {
    nvx::RunHook(nvx::Hooks().MenuCreateLoAlt_Click);
}
void NvxMap::MenuCreateHiAlt_Click() {
    nvx::RunHook(nvx::Hooks().MenuCreateHiAlt_Click);
}
void NvxMap::MenuAddWPs_Click() {
    nvx::RunHook(nvx::Hooks().MenuAddWPs_Click);
}
void NvxMap::menuShowCoords_Click() {
    nvx::RunHook(nvx::Hooks().menuShowCoords_Click);
}
void NvxMap::menuExtTable_Click() {
    nvx::RunHook(nvx::Hooks().menuExtTable_Click);
}
void NvxMap::menuDeleteSid_Click() {
    nvx::RunHook(nvx::Hooks().menuDeleteSid_Click);
}
void NvxMap::menuDeleteStar_Click() {
    nvx::RunHook(nvx::Hooks().menuDeleteStar_Click);
}
void NvxMap::MenuReplay_Click() {
    simlink::MenuReplay_Click();
}
void NvxMap::MenuTraceReset_Click() {
    simlink::MenuTraceReset_Click();
}
void NvxMap::menuDownloadNATrack_Click() {
    nvx::RunHook(nvx::Hooks().menuDownloadNATrack_Click);
}
void NvxMap::menuDownloadPacot_Click() {
    nvx::RunHook(nvx::Hooks().menuDownloadPacot_Click);
}
void NvxMap::menuDownloadWx_Click() {
    nvx::RunHook(nvx::Hooks().menuDownloadWx_Click);
}
void NvxMap::menuDownloadIVAO_Click() {
    nvx::RunHook(nvx::Hooks().menuDownloadIVAO_Click);
}
void NvxMap::menuDownloadVatSim_Click() {
    nvx::RunHook(nvx::Hooks().menuDownloadVatSim_Click);
}
