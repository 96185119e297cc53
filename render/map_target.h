// How the renderer reaches the map window NvxMap: the picture Map, the back buffer VMap(0), the
// status panels MapStatus(2)/(3), the labels the renderer writes (lblTCAS, TotDistanceBox,
// TotTimeBox) and the check marks of the menu items that switch the layers. NvxMap implements
// MapWindowView and installs itself; tests install a TestMapView instead.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/state/map_view.h"
#include "platform/gui/image_surface.h"

namespace nvx {

// The NvxMap menu items whose check marks the renderer reads.
enum class MapMenu : int {
    // layer switches
    MenuCoastlines,
    MenuLatLong,
    MenuCompass,
    MenuMSA,
    menuAirport,
    MenuILS,
    MenuVOR,
    MenuNDB,
    MenuIntersection,
    MenuGPSFix,
    MenuUserWP,
    MenuJet,
    MenuVictor,
    menuRoundWorld,
    // trace, control zones
    MenuTraceActive,
    menuShowAlt,
    MenuCtrz,
    MenuViolation,
    menuCheckControlzone,
    // airspace classes 1..12 in class order
    MenuADA,
    MenuADIZ,
    menuARTCC,
    MenuACC,
    MenuBZ,
    MenuCTA,
    menuFIR,
    MenuOCA,
    menuRA,
    menuTCA,
    menuUIR,
    // traffic labels and alert
    menuAIATCID,
    menuAISpeedAlt,
    menuAIAirports,
    menuATCIDGround,
    menuAIDestination,
    menuTCASSound,
    // online networks
    menuIvaoAirspace,
    menuVatsimAirspace,
    Count
};

// Labels of NvxMap other than MapStatus that the renderer writes.
enum class MapLabel : int { lblTCAS, TotDistanceBox, TotTimeBox, Count };

class MapWindowView {
  public:
    virtual ~MapWindowView() = default;

    // The picture Map (ScaleMode twips); the drawing surface of every layer.
    virtual gui::Surface& MapPictureSurface() = 0;
    // Element 0 of VMap.
    virtual gui::ImageSurface& BackBuffer() = 0;
    // Outer Width and Height of NvxMap in twips.
    virtual float WindowWidth() const = 0;
    virtual float WindowHeight() const = 0;

    // Caption of MapStatus(index); the repaint writes 2 and 3.
    virtual void SetStatusCaption(int index, const std::string& caption) = 0;
    virtual std::string StatusCaption(int index) const = 0;

    virtual void SetLabelCaption(MapLabel label, const std::string& caption) = 0;
    virtual std::string LabelCaption(MapLabel label) const = 0;
    virtual void SetLabelVisible(MapLabel label, bool visible) = 0;
    virtual bool LabelVisible(MapLabel label) const = 0;

    virtual bool MenuChecked(MapMenu item) const = 0;
    virtual void SetMenuChecked(MapMenu item, bool checked) = 0;

    // SetFocus on Map (may fail while the window is hidden: the error goes to the caller).
    virtual void SetMapFocus() = 0;
    // SetActiveWindow then SetForegroundWindow on another program's window; results ignored.
    virtual void ActivateForeignWindow(int32_t handle) = 0;
};

// The installed view; nullptr while no map window exists.
MapWindowView* MapView();
void SetMapView(MapWindowView* view);
// The installed view's Map; rt::Error 91 (object not set) when no view is installed.
gui::Surface& MapSurface();
// The installed view's check mark of a menu item; false when no view is installed.
bool MenuChecked(MapMenu item);

// Test double: a RecordingSurface as Map (667 x 467 pixels, 10005 x 7005 twips), an ImageSurface
// back buffer, captions and checks held in plain members. Installs itself as the view and its map
// as the projection's picture on construction, and removes both on destruction.
class TestMapView : public MapWindowView {
  public:
    explicit TestMapView(int mapWidthPx = 667, int mapHeightPx = 467);
    ~TestMapView() override;

    gui::RecordingSurface map;
    gui::ImageSurface backBuffer;
    float windowWidth = 12000; // twips
    float windowHeight = 9000; // twips
    std::map<int, std::string> status;
    std::array<std::string, static_cast<int>(MapLabel::Count)> labels{};
    std::array<bool, static_cast<int>(MapLabel::Count)> labelVisible{};
    std::array<bool, static_cast<int>(MapMenu::Count)> checked{};
    int mapFocusCalls = 0;
    bool failMapFocus = false; // SetMapFocus throws rt::Error 5
    std::vector<int32_t> activatedWindows;

    gui::Surface& MapPictureSurface() override { return map; }
    gui::ImageSurface& BackBuffer() override { return backBuffer; }
    float WindowWidth() const override { return windowWidth; }
    float WindowHeight() const override { return windowHeight; }
    void SetStatusCaption(int index, const std::string& caption) override { status[index] = caption; }
    std::string StatusCaption(int index) const override;
    void SetLabelCaption(MapLabel l, const std::string& c) override { labels[static_cast<int>(l)] = c; }
    std::string LabelCaption(MapLabel l) const override { return labels[static_cast<int>(l)]; }
    void SetLabelVisible(MapLabel l, bool v) override { labelVisible[static_cast<int>(l)] = v; }
    bool LabelVisible(MapLabel l) const override { return labelVisible[static_cast<int>(l)]; }
    bool MenuChecked(MapMenu item) const override { return checked[static_cast<int>(item)]; }
    void SetMenuChecked(MapMenu item, bool on) override { checked[static_cast<int>(item)] = on; }
    void SetMapFocus() override;
    void ActivateForeignWindow(int32_t handle) override { activatedWindows.push_back(handle); }

  private:
    class PictureScale : public MapPictureScale {
      public:
        explicit PictureScale(gui::Surface& s) : s_(s) {}
        float ScaleWidth() const override { return s_.ScaleWidth(); }
        float ScaleHeight() const override { return s_.ScaleHeight(); }

      private:
        gui::Surface& s_;
    };
    PictureScale pictureScale_{map};
    MapWindowView* previous_ = nullptr;
    const MapPictureScale* previousPicture_ = nullptr;
};

} // namespace nvx
