// The map window NvxMap: one instance for the whole run, created on first use. This unit holds its
// frame: the picture Map (twips) with its back buffer VMap(0), the status panels, the menu items
// whose ticks the settings keep and the renderer reads, and the load and unload handling. It is
// the renderer's MapWindowView. The map window's own subsystems extend this class.
#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>

#include "core/settings.h"
#include "mapwindow/map_view.h"
#include "platform/gui/controls.h"
#include "render/map_target.h"

class QAction;
class QLabel;
class QMenu;

class NvxMap : public QMainWindow, public nvx::MapWindowView {
  public:
    NvxMap();
    ~NvxMap() override;

    gui::PictureBox* Map = nullptr;
    // Element 0: the back buffer of the finished map.
    std::array<gui::ImageSurface, 1> VMap;
    // Status panels under the map; the repaint writes 2 (variation) and 3 (position).
    std::array<QLabel*, 4> MapStatus{};
    QLabel* lblTCAS = nullptr;
    QLabel* TotDistanceBox = nullptr;
    QLabel* TotTimeBox = nullptr;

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

  private:
    QAction* MenuAction(nvx::MapMenu item) const;
    QLabel* LabelOf(nvx::MapLabel label) const;
    // No repaint before the load has set the scale and the font.
    bool loaded_ = false;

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
