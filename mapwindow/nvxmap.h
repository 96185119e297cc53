// The map window NvxMap: one instance for the whole run, created on first use. This unit holds its
// frame: the picture Map (twips) with its back buffer VMap(0), the status panels, the menu items
// whose ticks the settings keep and the renderer reads, and the load and unload handling. It is
// the renderer's MapWindowView. The map window's own subsystems extend this class; their handlers
// live in files of their own: map_zoom.cpp (zoom model), map_mouse.cpp (mouse on the map),
// map_keys.cpp (keyboard), map_layers.cpp (layer switches), map_wheel.cpp (wheel zoom),
// map_measure.cpp (measuring and the status panel clicks), map_print.cpp (map printing).
#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

#include "core/settings.h"
#include "mapwindow/map_view.h"
#include "mapwindow/map_wheel.h"
#include "platform/gui/controls.h"
#include "render/map_target.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;
class MeasureLine;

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

    // Layer menus (BUTTON=).
    QAction *MenuUserWP, *MenuMSA, *MenuVOR, *MenuNDB, *MenuILS, *MenuIntersection, *MenuGPSFix, *MenuJet,
        *MenuVictor, *menuAirport, *MenuCoastlines;
    // Airspace classes (AIRSPACE=).
    QAction *MenuADA, *MenuADIZ, *menuARTCC, *MenuACC, *MenuBZ, *MenuCTA, *MenuCtrz, *menuFIR, *MenuOCA,
        *menuRA, *menuTCA, *menuUIR;
    // Simulator traffic labels (AIMENU=).
    QAction *menuAIDestination, *menuATCIDGround, *menuAIATCID, *menuAISpeedAlt, *menuAIAirports;
    QAction *MenuAi, *MenuGPSWindow, *MenuCompass, *MenuLatLong;
    QAction *menuShowAltSpeed, *menuShowDepDest;
    QAction* menuRoundWorld;
    QAction* MenuExit;
    // Zoom menu.
    QAction *menuAutozoom, *Menu3NM, *Menu10NM, *Menu30NM, *Menu50NM, *Menu100NM, *Menu200NM, *Menu400NM,
        *Menu800NM, *Menu2000NM;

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
    void Form_Resize();
    void cmdZoom_Click();
    void cmdUnzoom_Click();

    // Mouse on the map (map_mouse.cpp).
    void Map_MouseDown(int Button, int Shift, float X, float Y);
    void Map_MouseMove(int Button, int Shift, float X, float Y);
    void Map_MouseUp(int Button, int Shift, float X, float Y);
    void Map_DblClick();
    void MapStatus_MouseDown(int index, int Button);
    void DrawZoomBox();

    // Keyboard (map_keys.cpp).
    // Virtual key codes; Shift is not used.
    void Form_KeyDown(int KeyCode, int Shift);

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
    // One zoom level per wheel message: in for a delta of 0 or more, out for a negative one.
    void Msg_Before(int wheelDelta);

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
    // Clicks on the status panels other than the range panel.
    void MeasurePanel_MouseDown(int index, int Button);

    // Map printing (map_print.cpp).
    QAction* menuPrintMap = nullptr;
    void menuPrintMap_Click();

    void Form_Load();
    void Form_Unload();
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

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QAction* MenuAction(nvx::MapMenu item) const;
    QLabel* LabelOf(nvx::MapLabel label) const;
    // Builders of the controls each Part owns, called by the constructor.
    void CreateZoomControls();
    void CreateLayerButtons();
    void CreateMeasureControls();
    void CreatePrintControls(QMenu* mapMenu);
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
    std::unique_ptr<gui::Timer> mousePosTimer_;

    // The simulator link comes with its own code; until then no connection results.
    bool ConnectToSimulator() { return false; }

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
