/*
 * Ticks once a second: shows the time in the first status panel, and while an online airspace
 * layer is shown with automatic download on, counts DownloadSeconds up to the download period.
 * Pilots are redrawn at a third and two thirds of the period.
 */
#include "online/online_clock.h"

#include "core/settings.h"
#include "core/startup_state.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "online/online_download.h"
#include "online/online_layers.h"
#include "online/online_menus.h"
#include "platform/gui/services.h"
#include "platform/rt/dates.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"

namespace nvx {

int16_t ClockPanelMode = 0;

void Clock_Timer() {
    if (!SimConnected)
        SetClockPanel(rt::TimeText(gui::System().Now()), 0);
    else if (ClockPanelMode == 0)
        SetClockPanel(SimUtcTime, 0);
    else
        SetClockPanel(SimLocalTime, 0xFF);

    // The count restarts while no airspace layer is shown.
    if (!ShowIvaoAirspace && !ShowVatsimAirspace) {
        DownloadSeconds = 0;
        return;
    }
    if (!AutoDownload) return;
    // 32-bit products: an interval the options dialog would never allow cannot overflow here.
    const int32_t period = static_cast<int32_t>(DownloadInterval) * 60;
    // The cap keeps the 16-bit counter from overflowing.
    if (DownloadSeconds < 32767) ++DownloadSeconds;
    if (CommandLine == "1")
        SetMapCaption("Norvane - DLC: " + rt::CStr(period) + " / " + rt::CStr(period - DownloadSeconds));
    const bool pilots = OnlineMenu(OnlineMenuItem::menuIvaoAircraft).checked ||
                        OnlineMenu(OnlineMenuItem::menuVatsimAircraft).checked;
    // Interval 5 gives a period of 300 seconds, so pilots are redrawn at seconds 100 and 200.
    if (pilots && SimConnected &&
        (DownloadSeconds == DownloadInterval * 20 || DownloadSeconds == DownloadInterval * 40))
        rt::SkipOnError([] { DrawOnlinePilots(); });
    // The counter restarts before the download is made.
    if (DownloadSeconds >= period) {
        DownloadSeconds = 0;
        DownloadOnlineData(false);
    }
}

} // namespace nvx
