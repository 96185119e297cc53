// State of the map window's menu items that the online, track and weather code sets: caption,
// check mark and enabled state. The code here writes the state and calls OnlineMenuChanged; the
// map window copies the item onto its menu. Until a window listens, the state is only kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nvx {

enum class OnlineMenuItem : int {
    menuIvao,
    menuVatsim,
    menuIvaoAirspace,
    menuVatsimAirspace,
    menuIvaoAircraft,
    menuVatsimAircraft,
    menuShowAll,
    menuShowApproach,
    menuShowTower,
    menuShowGround,
    menuShowDelivery,
    menuShowFSS,
    menuShowAltSpeed,
    menuShowDepDest,
    menuNatrackRoutes,
    menuPacotRoutes,
    menuShowWx,
    menuShowWa,
    MenuShowSym,
    Count
};

struct MenuItemState {
    std::string caption;
    bool checked = false;
    bool enabled = true;
};

const MenuItemState& OnlineMenu(OnlineMenuItem item);
void SetMenuCaption(OnlineMenuItem item, const std::string& caption);
void SetMenuChecked(OnlineMenuItem item, bool checked);
void SetMenuEnabled(OnlineMenuItem item, bool enabled);
// Back to the captions and states of the window's design.
void ResetOnlineMenus();

extern std::function<void(OnlineMenuItem)> OnlineMenuChanged;

// The progress label lblDownLoad and the bar ShowBar, centred on the map while a file is read or
// fetched. The window shows the caption and the bar when it listens to DownloadLabelChanged (and
// follows the bar's fill through ShowBarChanged, map_view.h).
extern std::string DownloadLabelCaption;
extern bool DownloadLabelVisible;
extern std::function<void()> DownloadLabelChanged;
void ShowDownloadProgress(const std::string& caption);
void HideDownloadProgress();

// The map window's caption (the online download and the clock may overwrite it) and the clock
// panel, element 0 of MapStatus. Kept here; the window shows them when it listens.
std::string MapCaption();
// Where MapCaption reads the window's present caption; unset: the last caption set here.
extern std::function<std::string()> MapCaptionSource;
void SetMapCaption(const std::string& caption);
extern std::function<void()> MapCaptionChanged;
extern std::string ClockPanelCaption;
extern int32_t ClockPanelColor; // 0x00BBGGRR
void SetClockPanel(const std::string& caption, int32_t colour);
extern std::function<void()> ClockPanelChanged;

} // namespace nvx
