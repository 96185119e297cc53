// The map window NvxMap: one instance for the whole run, created on first use. This unit holds its
// frame: the picture Map, the menu items whose ticks the settings keep, and the load and unload
// handling that restores and saves them. The map window's own subsystems extend this class.
#pragma once

#include <QMainWindow>

#include <cstdint>

#include "core/settings.h"
#include "mapwindow/map_view.h"
#include "platform/gui/controls.h"

class QAction;
class QMenu;

class NvxMap : public QMainWindow {
  public:
    NvxMap();
    ~NvxMap() override;

    gui::PictureBox* Map = nullptr;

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

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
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
