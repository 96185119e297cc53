/*
 * Holds the state of the online, track and weather menu items in an array indexed by
 * OnlineMenuItem, built from the design captions on first use. Each setter writes one field and
 * then calls OnlineMenuChanged when it is set. Alongside sit the download label and progress bar
 * state, the map caption and the clock panel, each with its own change callback. ResetOnlineMenus
 * rebuilds the array from the design.
 */
#include "online/online_menus.h"

#include <array>

#include "core/state/map_view.h"
#include "render/map_target.h"

namespace nvx {

std::function<void(OnlineMenuItem)> OnlineMenuChanged;

namespace {

constexpr size_t kCount = static_cast<size_t>(OnlineMenuItem::Count);

// Items not named here keep an empty caption, unchecked and enabled; only the two aircraft items
// start checked.
std::array<MenuItemState, kCount> Designed() {
    std::array<MenuItemState, kCount> m;
    m[static_cast<size_t>(OnlineMenuItem::menuIvao)].caption = "&IVAO";
    m[static_cast<size_t>(OnlineMenuItem::menuVatsim)].caption = "&VATSIM";
    auto item = [&m](OnlineMenuItem i) -> MenuItemState& { return m[static_cast<size_t>(i)]; };
    item(OnlineMenuItem::menuIvaoAirspace).caption = "&Show Active Controllers";
    item(OnlineMenuItem::menuVatsimAirspace).caption = "&Show Active Controllers";
    item(OnlineMenuItem::menuIvaoAircraft) = {"Show Static &Aircraft", true, true};
    item(OnlineMenuItem::menuVatsimAircraft) = {"Show Static &Aircraft", true, true};
    item(OnlineMenuItem::menuShowAll).caption = "&Show All ";
    item(OnlineMenuItem::menuShowApproach).caption = "Show &Approach";
    item(OnlineMenuItem::menuShowTower).caption = "Show &Tower";
    item(OnlineMenuItem::menuShowGround).caption = "Show &Ground";
    item(OnlineMenuItem::menuShowDelivery).caption = "Show &Delivery";
    item(OnlineMenuItem::menuShowFSS).caption = "Show &FSS";
    item(OnlineMenuItem::menuShowAltSpeed).caption = "Show Altitude/&Speed";
    item(OnlineMenuItem::menuShowDepDest).caption = "Show De&parture/Destination";
    m[static_cast<size_t>(OnlineMenuItem::menuNatrackRoutes)].caption = "&Show Routes";
    m[static_cast<size_t>(OnlineMenuItem::menuPacotRoutes)].caption = "&ShowRoutes";
    m[static_cast<size_t>(OnlineMenuItem::menuShowWx)].caption = "&Show Weather";
    m[static_cast<size_t>(OnlineMenuItem::menuShowWa)].caption = "Show &Wind Arrow";
    m[static_cast<size_t>(OnlineMenuItem::MenuShowSym)].caption = "Show S&ymbol";
    return m;
}

// A function-local static, so the array is built on first use no matter which setter or reader
// runs first.
std::array<MenuItemState, kCount>& Items() {
    static std::array<MenuItemState, kCount> items = Designed();
    return items;
}

MenuItemState& At(OnlineMenuItem item) {
    return Items()[static_cast<size_t>(item)];
}

// Called even when the new value equals the old one; the listener compares before writing.
void Changed(OnlineMenuItem item) {
    if (OnlineMenuChanged) OnlineMenuChanged(item);
}

} // namespace

const MenuItemState& OnlineMenu(OnlineMenuItem item) {
    return At(item);
}

void SetMenuCaption(OnlineMenuItem item, const std::string& caption) {
    At(item).caption = caption;
    Changed(item);
}

void SetMenuChecked(OnlineMenuItem item, bool checked) {
    At(item).checked = checked;
    Changed(item);
}

void SetMenuEnabled(OnlineMenuItem item, bool enabled) {
    At(item).enabled = enabled;
    Changed(item);
}

std::string DownloadLabelCaption;
bool DownloadLabelVisible = false;
std::function<void()> DownloadLabelChanged;

// Resets the bar fill to 0 on every show. Hiding later leaves the caption in place.
void ShowDownloadProgress(const std::string& caption) {
    DownloadLabelCaption = caption;
    DownloadLabelVisible = true;
    ShowBar.Visible = true;
    ShowBar.FloodPercent = 0;
    if (DownloadLabelChanged) DownloadLabelChanged();
}

void HideDownloadProgress() {
    DownloadLabelVisible = false;
    ShowBar.Visible = false;
    if (DownloadLabelChanged) DownloadLabelChanged();
}

namespace {
// Read only while MapCaptionSource is unset.
std::string mapCaption = "Norvane";
}

std::function<void()> MapCaptionChanged;
std::string ClockPanelCaption;
int32_t ClockPanelColor = 0;
std::function<void()> ClockPanelChanged;

std::function<std::string()> MapCaptionSource;

// Once a source is installed, the window's title wins over the last value stored by SetMapCaption.
// The change callback copies that stored value into the title, so the two agree after each set.
std::string MapCaption() {
    if (MapCaptionSource) return MapCaptionSource();
    return mapCaption;
}

void SetMapCaption(const std::string& caption) {
    mapCaption = caption;
    if (MapCaptionChanged) MapCaptionChanged();
}

void SetClockPanel(const std::string& caption, int32_t colour) {
    ClockPanelCaption = caption;
    ClockPanelColor = colour;
    // The caption goes straight to status element 0 when a view exists. The colour is applied only
    // by the ClockPanelChanged listener.
    if (MapWindowView* view = MapView()) view->SetStatusCaption(0, caption);
    if (ClockPanelChanged) ClockPanelChanged();
}

// Replaces the whole array without calling OnlineMenuChanged, so a listening window keeps its old
// captions until the next setter call.
void ResetOnlineMenus() {
    Items() = Designed();
}

} // namespace nvx
