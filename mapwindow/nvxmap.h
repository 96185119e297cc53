// The map window NvxMap: one instance for the whole run, created on first use. This unit holds its
// frame: the picture Map (twips) with its back buffer VMap(0), the status panels, the menu items
// whose ticks the settings keep and the renderer reads, and the load and unload handling. It is
// the renderer's MapWindowView. The map window's own subsystems extend this class; their handlers
// live in files of their own: map_zoom.cpp (zoom model), map_mouse.cpp (mouse on the map),
// map_keys.cpp (keyboard), map_layers.cpp (layer switches), map_wheel.cpp (wheel zoom),
// map_measure.cpp (measuring and the status panel clicks), map_print.cpp (map printing).
#pragma once

#include <QList>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/state/map_view.h"
#include "mapwindow/map_wheel.h"
#include "platform/gui/controls.h"
#include "platform/gui/image_surface.h"
#include "platform/rt/table.h"
#include "render/map_target.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;
class MeasureLine;
class UpDown;
namespace simlink {
class LiveWindow;
}

class NvxMap : public QMainWindow, public nvx::MapWindowView {
  public:
    NvxMap();
    ~NvxMap() override;

    gui::PictureBox* Map = nullptr;
    // Element 0: the back buffer of the finished map.
    std::array<gui::ImageSurface, 1> VMap;
    // Status panels under the map; the repaint writes 2 (variation) and 3 (position).
    std::array<QLabel*, 7> MapStatus{};
    QLabel* lblTCAS = nullptr;
    QLabel* TotDistanceBox = nullptr;
    QLabel* TotTimeBox = nullptr;

    // Layer column on the left edge of Map: the layer switches and the two zoom buttons.
    QWidget* pnlToggleButtons = nullptr;
    gui::ToggleButton *btnAP, *btnVor, *btnNdb, *btnIls, *btnInter, *btnFix, *btnJet, *btnVictor, *btnIcao,
        *btnName, *btnFreq, *btnCtrz, *btnAir1, *btnAir2, *btnMsa, *btnMap, *btnAI, *btnUser;
    QPushButton *cmdZoom, *cmdUnzoom;

    // Hover timer, 250 ms; its handler is connected by the hover code.
    gui::Timer* tmrMousePos = nullptr;

    // Menus that open a submenu (map_menus.cpp builds the tree from one table).
    QMenu *MenuMap, *MenuNavaid, *MenuAirways, *MenuAirspaces, *MenuFlightplan, *MenuSidStar, *MenuWindow,
        *MenuGPS, *menuAIInfo, *menuAIInfoGround, *MenuZoom, *menuLogbook, *MenuTrace, *menuVFR, *menuTracks,
        *menuNatrack, *MenuPacot, *menuWx, *menuOnline, *menuIvao, *menuVatsim, *menuDisplaySettings;
    // "&Map".
    QAction *MenuOnTop, *MenuAoM, *MenuFindObject, *MenuDisplayProc;
    // Layer menus (BUTTON=).
    QAction *MenuUserWP, *MenuMSA, *MenuVOR, *MenuNDB, *MenuILS, *MenuIntersection, *MenuGPSFix, *MenuJet,
        *MenuVictor, *menuAirport, *MenuCoastlines;
    // Airspace classes (AIRSPACE=).
    QAction *MenuADA, *MenuADIZ, *menuARTCC, *MenuACC, *MenuBZ, *MenuCTA, *MenuCtrz, *menuFIR, *MenuOCA,
        *menuRA, *menuTCA, *menuUIR;
    // "&Flight Plan" and "&SID/STAR".
    QAction *MenuNewFP, *MenuDeleteEnrouteWPs, *MenuShowPlan, *MenuShowRoute, *MenuCreateNavaid, *MenuCreateLoAlt,
        *MenuCreateHiAlt, *MenuAddWPs, *MenuOpenFP, *MenuSaveFPAs, *MenuSaveFP, *menuOpenSegment,
        *menuSaveSegment, *MenuPrintPlan, *menuShowCoords, *menuExtTable;
    QAction *MenuOpenSid, *MenuOpenStar, *menuDeleteSid, *menuDeleteStar;
    // "&Window".
    QAction *MenuAircraft, *MenuFuel, *MenuProc, *MenuEditUser, *MenuSelectAP, *MenuSelParking, *MenuAPPrev,
        *MenuPref;
    // "&GPS"; the simulator traffic labels (AIMENU=).
    QAction *MenuLocal, *menuTCASSound;
    QAction *menuAIDestination, *menuATCIDGround, *menuAIATCID, *menuAISpeedAlt, *menuAIAirports;
    QAction *MenuAi, *MenuGPSWindow, *MenuCompass, *MenuLatLong;
    // "&Logbook", "&Blackbox", "&VFR".
    QAction *menuAutolog, *menuShowLogbook;
    QAction *MenuTraceActive, *menuShowAlt, *MenuReplay, *MenuTraceReset;
    QAction *menuCheckControlzone, *MenuViolation;
    // "&Tracks", "&Weather".
    QAction *menuNatrackRoutes, *menuDownloadNATrack, *menuPacotRoutes, *menuDownloadPacot;
    QAction *menuShowWx, *menuShowWa, *MenuShowSym, *menuDownloadWx;
    // "&Online".
    QAction *menuIvaoAirspace, *menuIvaoAircraft, *menuDownloadIVAO, *menuVatsimAirspace, *menuVatsimAircraft,
        *menuDownloadVatSim;
    QAction *menuShowAll, *menuShowApproach, *menuShowTower, *menuShowGround, *menuShowDelivery, *menuShowFSS;
    QAction *menuShowAltSpeed, *menuShowDepDest;
    QAction* menuRoundWorld;
    // Commands on the menu bar itself.
    QAction *MenuExit, *MenuHelp, *MenuAbout;
    // Zoom menu.
    QAction *menuAutozoom, *Menu3NM, *Menu10NM, *Menu30NM, *Menu50NM, *Menu100NM, *Menu200NM, *Menu400NM,
        *Menu800NM, *Menu2000NM;

    // Command bar across the top (map_controls.cpp).
    QWidget* pnlButton = nullptr;
    QPushButton *cmdAPPreview, *cmdSelectAP, *cmdAircraft, *cmdProcedure, *cmdFuel, *cmdSIDSTAR, *cmdLayout,
        *cmdParking, *cmdLogBook, *cmdTracing, *cmdShowFP, *cmdAirportList, *cmdCreateFP, *cmdLoAlt, *cmdHiAlt;
    // Layer column additions.
    gui::ToggleButton* btnReducedWindow = nullptr;
    QPushButton* cmdApproach = nullptr;

    // Flight plan panel, hidden until "&Show Plan".
    QWidget* pnlFlightplan = nullptr;
    gui::Grid* WPTable = nullptr;
    QLineEdit* txtManWP = nullptr;
    gui::ListBox *lstWP = nullptr, *lstDep = nullptr;
    UpDown* updnFL = nullptr;
    QLabel *lblManWP, *Label2, *Label4, *lblSid, *Label1, *lblSTAR, *FLLabel, *FLBox, *CrSpeedLabel, *CrSpeedBox,
        *TotDistanceLabel, *TotTimeLabel, *lblTKTime, *lblArrivalTime, *lblRoute, *lblCourseRadial;

    // Vertical profile of a recorded flight, hidden until the analysis shows it.
    gui::PictureBox* pctVert = nullptr;
    UpDown* updnMaxVert = nullptr;
    QLabel* lblMaxVert = nullptr;
    QFrame* shpPlane = nullptr;
    QLabel *lblRecAlt, *lblRecAGL, *lblRecSpeed, *lblRecPitch, *lblRecBank, *lblRecCourse, *lblRecTime, *lblRecLat,
        *lblRecLon;

    // Overlays on the map.
    QLabel* lblDownLoad = nullptr;
    rt::FixedTable<MeasureLine*, 3, 5> lnWind{};
    std::array<QLabel*, 12> Nicon{};
    // The progress panel under lblDownLoad; its state is nvx::ShowBar (map_view.h), which the
    // online code mirrors onto it.
    gui::FloodPanel* ShowBar = nullptr;
    // Weather symbols: element 0 the AND mask, 1 the OR picture, 24 x 24 pixels each.
    std::array<gui::ImageSurface, 2> fog, mist, thunder, snow, rain, sun, cloud;

    // Timers besides tmrMousePos: the clock panel (1 s, from load), the live tick and the autopilot
    // (500 ms each, started by the simulator link).
    gui::Timer* Clock = nullptr;
    gui::Timer* tmGPS = nullptr;
    gui::Timer* tmAutoPilot = nullptr;

    // One-shot flags of the reduced window (map_modes.cpp).
    bool ReducedEntered = false;
    bool ReducedLeft = false;

    // Outer window height in twips / 8535, set on every resize; corrects the zoom table's scales.
    float MapWidthFactor = 1.0f;
    // Rubber-band zoom: while active the live tick does nothing. Corners keep their last values.
    bool ZoomBoxActive = false;
    float ZoomBoxStartX = 0, ZoomBoxStartY = 0, ZoomBoxEndX = 0, ZoomBoxEndY = 0;
    // Set by a left release that recentres the map; the autopilot timer skips one tick.
    bool SkipAutopilotTick = false;

    // Zoom model (map_zoom.cpp).
    // Levels 0..21; refuses 21 and below 0, and 20 and up while ViewNorth lies outside 0..80.
    void SetZoom(int level, bool manual);
    void BuildZoomTable();
    // Scale and range panel of the level in force, without limits (load and drag zoom).
    void ApplyZoomScale(bool withFactor);
    // MapWidthFactor from the outer window height.
    void ApplyWidthFactor();
    void Form_Resize();
    // A message the resize has to give waits until the resize is over: a modal box runs its own
    // event loop, and inside the layout's resize of the window that loop ends the program.
    // The same text waiting already is not queued twice.
    void ShowAfterResize(const std::string& text);
    void cmdZoom_Click();
    void cmdUnzoom_Click();

    // Mouse on the map (map_mouse.cpp).
    void Map_MouseDown(int Button, int Shift, float X, float Y);
    void Map_MouseMove(int Button, int Shift, float X, float Y);
    void Map_MouseUp(int Button, int Shift, float X, float Y);
    void Map_DblClick();
    void DrawZoomBox();

    // Keyboard (map_keys.cpp): the window sees every key before its controls.
    // Virtual key codes; Shift is not used.
    void Form_KeyDown(int KeyCode, int Shift);
    // Character codes: Ctrl+C (3) copies the route text.
    void Form_KeyPress(int KeyAscii);

    // Layer switches (map_layers.cpp).
    void SyncMenuWithButton(gui::ToggleButton* button, QAction* menu);
    void SetAirspaceKindShown(int16_t kind, bool shown);
    void btnAP_Click();
    void btnVor_Click();
    void btnNdb_Click();
    void btnIls_Click();
    void btnInter_Click();
    void btnFix_Click();
    void btnJet_Click();
    void btnVictor_Click();
    void btnIcao_Click();
    void btnName_Click();
    void btnFreq_Click();
    void btnCtrz_Click();
    void btnAir1_Click();
    void btnAir2_Click();
    void btnMsa_Click();
    void btnMap_Click();
    void btnAI_Click();
    void btnUser_Click();
    void menuAirport_Click();
    void MenuVOR_Click();
    void MenuNDB_Click();
    void MenuILS_Click();
    void MenuIntersection_Click();
    void MenuGPSFix_Click();
    void MenuJet_Click();
    void MenuVictor_Click();
    void MenuCtrz_Click();
    void MenuCTA_Click();
    void menuFIR_Click();
    void MenuMSA_Click();
    void MenuCoastlines_Click();
    void MenuAi_Click();
    void MenuUserWP_Click();

    // Mouse-wheel zoom (map_wheel.cpp). Msg exists only while MouseZoomMode is 1 (set at load);
    // dropping it removes the hook.
    std::unique_ptr<MsgHook> Msg;
    void InstallWheelHook();
    // One zoom level per notch (120) of wheel travel, summed over messages: in for travel away
    // from the user and for a message of delta 0, out toward the user.
    void Msg_Before(int wheelDelta);
    void WheelStep(bool zoomIn);
    static constexpr int kWheelNotch = 120;
    int wheelTravel_ = 0;

    // Measuring (map_measure.cpp).
    gui::ToggleButton* rbnMeasure = nullptr;
    MeasureLine* lnMeasure = nullptr;
    QLabel* MeasureLabel = nullptr;
    bool MeasureLineActive = false;
    float MeasureStartLat = 0, MeasureStartLon = 0, MeasureEndLat = 0, MeasureEndLon = 0;
    // The aircraft-to-point readout of a measuring click while connected; the live tick reprints
    // it with PrintAircraftReadout as long as AircraftReadoutShown.
    bool AircraftReadoutShown = false;
    float AircraftReadoutDistance = 0; // NM, rhumb line
    float AircraftReadoutCourse = 0;   // degrees true
    std::string AircraftReadoutEte;
    int32_t AircraftReadoutX = 0, AircraftReadoutY = 0;
    // A press on the map in measure mode: the aircraft readout when connected, else the line start.
    void MeasureStart(float X, float Y);
    // Every mouse move: the cursor readout of MapStatus(5), then the line when it follows the
    // mouse; true when it did (the move handler then ends).
    bool MeasureMouseMove(float X, float Y);
    void rbnMeasure_Click(bool Value);
    // Puts the line back on its geographic ends after a scale change.
    void RepositionMeasureLine();
    void PrintAircraftReadout();
    std::string AircraftReadoutLine() const;
    // Esc: measure mode off, line and label hidden.
    void EndMeasureMode();
    // A press on a status panel; the range panel zooms through the key handler.
    void MapStatus_MouseDown(int index, int Button);

    // Map printing (map_print.cpp).
    QAction* menuPrintMap = nullptr; // "&Map" menu
    void menuPrintMap_Click();

    // Menu tree (map_menus.cpp): built from MapMenuTable; every choice runs the row's handler.
    void CreateMenus();
    // Command bar, plan panel, profile, overlays and timers (map_controls.cpp).
    void CreateControls();

    // Window modes (map_modes.cpp).
    void btnReducedWindow_Click();
    void MenuOnTop_Click();
    void LayoutToggleButtons();
    // The fifteen menu bar entries in the order the reduced window hides them.
    QList<QAction*> BarMenusInOrder() const;
    // The same for a map of that height (twips).
    void LayoutToggleButtons(int mapHeightTwips);
    // Outline of a hovered airspace (online 0) or online sector in the highlight colour (map_sector.cpp).
    void DrawAtcSector(int32_t index, uint8_t online);
    // Spinners (map_modes.cpp).
    void updnFL_DownClick();
    void updnFL_UpClick();
    void updnMaxVert_MouseUp(int Button, int Shift, float X, float Y);

    // Display menus (map_display.cpp).
    void MenuADA_Click();
    void MenuADIZ_Click();
    void menuARTCC_Click();
    void MenuACC_Click();
    void MenuBZ_Click();
    void MenuOCA_Click();
    void menuRA_Click();
    void menuTCA_Click();
    void menuUIR_Click();
    void MenuCompass_Click();
    void MenuLatLong_Click();
    void MenuViolation_Click();
    void MenuAoM_Click();
    void menuAutozoom_Click();
    void menuTCASSound_Click();
    void menuAIATCID_Click();
    void menuAISpeedAlt_Click();
    void menuAIAirports_Click();
    void menuATCIDGround_Click();
    void menuAIDestination_Click();
    void menuIvaoAircraft_Click();
    void menuShowAltSpeed_Click();
    void menuShowDepDest_Click();
    void menuShowWa_Click();
    void MenuShowSym_Click();
    void MenuDisplayProc_Click();
    void MenuGPSWindow_Click();
    // Shows or hides the GPS window through its hook.
    void ShowGpsWindow(bool visible);
    void menuAutolog_Click();
    void cmdLogBook_Click();
    void menuCheckControlzone_Click();
    void menuShowWx_Click();
    void MenuShowRoute_Click();
    void cmdApproach_Click();
    // Items whose work lies in another subsystem (through the hooks).
    void MenuLocal_Click();
    void MenuNewFP_Click();
    void MenuDeleteEnrouteWPs_Click();
    void MenuCreateNavaid_Click();
    void MenuCreateLoAlt_Click();
    void MenuCreateHiAlt_Click();
    void MenuAddWPs_Click();
    void menuShowCoords_Click();
    void menuExtTable_Click();
    void menuDeleteSid_Click();
    void menuDeleteStar_Click();
    void MenuTraceActive_Click();
    void menuShowAlt_Click();
    void MenuReplay_Click();
    void MenuTraceReset_Click();
    void menuNatrackRoutes_Click();
    void menuDownloadNATrack_Click();
    void menuPacotRoutes_Click();
    void menuDownloadPacot_Click();
    void menuDownloadWx_Click();
    void menuIvaoAirspace_Click();
    void menuDownloadIVAO_Click();
    void menuVatsimAirspace_Click();
    void menuVatsimAircraft_Click();
    void menuDownloadVatSim_Click();
    void menuShowAll_Click();
    void menuShowApproach_Click();
    void menuShowTower_Click();
    void menuShowGround_Click();
    void menuShowDelivery_Click();
    void menuShowFSS_Click();

    // Commands that open windows (map_commands.cpp).
    void cmdAirportList_Click();
    void cmdSelectAP_Click();
    void cmdAircraft_Click();
    void cmdAPPreview_Click();
    void cmdProcedure_Click();
    void cmdShowFP_Click();
    void cmdCreateFP_Click();
    void cmdLoAlt_Click();
    void cmdHiAlt_Click();
    void cmdFuel_Click();
    void cmdSIDSTAR_Click();
    void cmdLayout_Click();
    void cmdParking_Click();
    void cmdTracing_Click();
    void MenuAircraft_Click();
    void MenuAPPrev_Click();
    void MenuSelectAP_Click();
    void MenuSelParking_Click();
    void MenuProc_Click();
    void MenuEditUser_Click();
    void MenuFindObject_Click();
    void MenuPref_Click();
    void MenuPrintPlan_Click();
    void MenuOpenSid_Click();
    void MenuOpenStar_Click();
    void menuOpenSegment_Click();
    void menuSaveSegment_Click();
    void MenuSaveFPAs_Click();
    void MenuOpenFP_Click();
    void MenuSaveFP_Click();
    void MenuFuel_Click();
    void MenuShowPlan_Click();
    void menuShowLogbook_Click();
    void MenuHelp_Click();
    void MenuAbout_Click();

    void Form_Load();
    void Form_Unload();
    // The profile picture and the replay labels on it in the map's background colour.
    void ApplyProfileBackColor(gui::Color back);
    void Form_Activate() {}
    // A missing track page comes back from its .old copy; with neither the layer is off.
    void RestoreTrackPage(const std::string& base, bool& shown, QAction* routesMenu);
    // Restores the menu ticks and label switches from the seven keys of nvx.ini.
    void SetButtons();
    void MenuExit_Click();
    void menuRoundWorld_Click();

    // The packing WriteIni stores.
    MapMenuState MenuState() const;

    // MapWindowView
    gui::Surface& MapPictureSurface() override { return Map->Surface(); }
    gui::ImageSurface& BackBuffer() override { return VMap[0]; }
    float WindowWidth() const override;
    float WindowHeight() const override;
    void SetStatusCaption(int index, const std::string& caption) override;
    std::string StatusCaption(int index) const override;
    void SetLabelCaption(nvx::MapLabel label, const std::string& caption) override;
    std::string LabelCaption(nvx::MapLabel label) const override;
    void SetLabelVisible(nvx::MapLabel label, bool visible) override;
    bool LabelVisible(nvx::MapLabel label) const override;
    bool MenuChecked(nvx::MapMenu item) const override;
    void SetMenuChecked(nvx::MapMenu item, bool checked) override;
    void SetMapFocus() override;
    void ActivateForeignWindow(int32_t handle) override;

    // The live flight's view of this window (map_live.cpp), installed at load.
    void InstallLiveWindow();
    void RemoveLiveWindow();
    std::unique_ptr<simlink::LiveWindow> liveWindow_;

    // Largest window and picture: the virtual desktop.
    void BoundByScreen();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    QAction* MenuAction(nvx::MapMenu item) const;
    QLabel* LabelOf(nvx::MapLabel label) const;
    // Builders of the controls each Part owns, called by the constructor.
    void CreateZoomControls();
    void CreateLayerButtons();
    void CreateMeasureControls();
    void CreateKeyPreview();
    void MeasureLineMove(float X, float Y);
    void ShowCursorReadout(float X, float Y);
    void SetPanelForeColor(int index, gui::Color color);
    // The buttons take the state SetButtons gave the menu ticks and label flags, raising nothing.
    void MirrorLayerButtons();
    // Runs a menu item's Click handler on a user's choice: Qt flips a checkable item's tick
    // before it reports the choice, so the tick is put back and the handler decides.
    void OnMenuClick(QAction* item, void (NvxMap::*handler)());
    // Airspace button: twin, then the Shown marks of its class.
    void AirspaceButtonClick(gui::ToggleButton* button, QAction* menu, int16_t kind);
    // Airspace menu item: its own tick, then its button.
    void AirspaceMenuClick(QAction* menu, gui::ToggleButton* button, int16_t kind);
    void LabelButtonClick(gui::ToggleButton* button, int16_t& flag);
    // Display menu families (map_display.cpp).
    void AirspaceItemClick(QAction* item, int16_t kind);
    void TickAndRepaint(QAction* item);
    void TickOnly(QAction* item);
    void HookOrTick(const std::function<void()>& hook, QAction* item);
    void SetTableColors(gui::Color back, gui::Color fore0to6, gui::Color fore7to10);
    // Commands (map_commands.cpp): the map takes the focus (a hidden map cannot, which is skipped).
    void MapTakesFocus();
    // PlanTimesReady off, candidate list emptied, FocusMap: the start of every route button.
    void PrepareRouteCommand();
    // Window modes (map_modes.cpp).
    int ReducedHeightChangePx() const;
    // Shows what ShowAfterResize queued, once the resize is over; a refused maximised reduced
    // window is put back to normal first.
    void PostResizeMessages();
    void ShowResizeMessages();
    // A zoom refusal: the box now, or after the resize that asked for the zoom; then the focus.
    void RefuseZoom(const char* text);
    // Depth of Form_Resize calls under way.
    int resizeDepth_ = 0;
    std::vector<std::string> resizeMessages_;
    bool normalAfterResize_ = false;
    bool resizeMessagesPosted_ = false;
    void SetTopmost(bool topmost);
    void SetOuterSizeTwips(int widthTwips, int heightTwips);
    void ShowSegmentWindow(bool save);
    void ShowPlanFileWindow(bool save);
    std::unique_ptr<gui::Timer> mousePosTimer_, clockTimer_, gpsTimer_, autoPilotTimer_;

    class PictureScale : public nvx::MapPictureScale {
      public:
        explicit PictureScale(gui::PictureBox* map) : map_(map) {}
        float ScaleWidth() const override { return map_->Surface().ScaleWidth(); }
        float ScaleHeight() const override { return map_->Surface().ScaleHeight(); }

      private:
        gui::PictureBox* map_;
    };
    PictureScale pictureScale_;
};

// The one instance; the first use creates it and runs its load handling.
NvxMap& MapWindow();
NvxMap* MapIfLoaded();
// Shows the map window, not modal (creating and loading it first when needed).
void ShowNvxMap();
// Runs the map window's unload handling when it is loaded; nothing otherwise. The handling saves
// the settings, unloads the start window, closes every file and ends the program.
void UnloadNvxMap();
