// Keyboard of the map window: zoom out (Page Up, minus keys) and in (Page Down, plus keys),
// centre on the aircraft (Space), arm the intersection-only pick (I) and cancel the highlight
// (Esc). Every key of the set gives the focus back to the map; other keys do nothing at all. The
// window sees the keys before whichever control has the focus; typing into the waypoint box stays
// typing (a Delete there must not delete a plan waypoint), Enter in it lists the matches.
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/forms.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"
#include "simlink/replay.h"

namespace {

enum Key : int {
    kKeyEnter = 13,
    kKeyEsc = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyUp = 38,
    kKeyDown = 40,
    kKeyDelete = 46,
    kKeyI = 73,
    kKeyPadPlus = 107,
    kKeyPadMinus = 109,
    kKeyPlus = 187,
    kKeyMinus = 189,
};

} // namespace

void NvxMap::Form_KeyDown(int KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
    case kKeyPageUp:
    case kKeyMinus:
    case kKeyPadMinus:
        SetZoom(ZoomLevel + 1, /*manual=*/true);
        break;
    case kKeyPageDown:
    case kKeyPlus:
    case kKeyPadPlus:
        SetZoom(ZoomLevel - 1, /*manual=*/true);
        break;
    case kKeySpace:
        nvx::MapCenterLat = nvx::AircraftLat;
        nvx::MapCenterLon = nvx::AircraftLon;
        nvx::RedrawMap();
        break;
    case kKeyI:
        nvx::IntersectionPickOnly = true;
        break;
    case kKeyEsc:
        EndMeasureMode();
        nvx::HighlightKind = 0;
        nvx::HighlightIdent.clear();
        nvx::RunHook(nvx::Hooks().PlanEscape);
        nvx::RedrawMap();
        break;
    case kKeyEnter:
        nvx::RunHook(nvx::Hooks().ListMatchingWaypoints);
        break;
    case kKeyDelete:
        nvx::RunHook(nvx::Hooks().DeleteSelectedWaypoint);
        break;
    case kKeyUp:
    case kKeyDown:
        if (!nvx::ReplayMode) break;
        simlink::ReplayStep(KeyCode);
        break;
    default:
        return;
    }
    // The repaint of a key removed the replayed aircraft: draw it again.
    if (nvx::ReplayMode) simlink::RedrawReplayedAircraft();
    try {
        nvx::FocusMap();
    } catch (const std::exception&) {
    }
}

void NvxMap::Form_KeyPress(int KeyAscii) {
    constexpr int kCtrlC = 3;
    if (KeyAscii == kCtrlC) nvx::RunHook(nvx::Hooks().CopyRouteToClipboard);
}

void NvxMap::CreateKeyPreview() {
    auto* keys = new gui::KeyPreview(this);
    keys->TextBoxesKeepTyping = true;
    // No key is consumed: the focused control still gets it.
    keys->KeyDown = [this](int code, int shift) {
        Form_KeyDown(code, shift);
        return false;
    };
    keys->KeyPress = [this](int ascii) {
        Form_KeyPress(ascii);
        return false;
    };
}
