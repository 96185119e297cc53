#include "render/map_focus.h"

#include "core/settings.h"
#include "core/state/sim_state.h"
#include "platform/rt/error.h"
#include "render/map_target.h"

namespace nvx {

namespace {
MapWindowView& View() {
    MapWindowView* v = MapView();
    if (!v) rt::Raise(91);
    return *v;
}
} // namespace

void FocusMap() {
    // The client knows whether the link went through the simulator's own main window.
    if (SimLinkViaMainWindow && SimLinkViaMainWindow()) {
        View().SetMapFocus();
    } else if (SimConnected && MouseZoomMode == 0) {
        View().ActivateForeignWindow(SimWindowHandle);
    } else if (SimConnected) {
        // The focus stays put so the mouse wheel keeps zooming the map.
    } else {
        View().SetMapFocus();
    }
}

void SetMapLabelFont() {
    gui::Surface& map = MapSurface();
    if (MapFontLarge == 0) {
        map.SetFontName("Small Fonts");
        map.SetFontSize(7);
    } else {
        map.SetFontName("MS Sans Serif");
        map.SetFontSize(8);
    }
}

void FocusMapOrSkip() {
    try {
        FocusMap();
    } catch (const std::exception&) {
    }
}

} // namespace nvx
