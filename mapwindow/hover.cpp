/*
 * Recognises a resting mouse over the map and, once per rest position, fills the hover lines and
 * draws the box. HoverTimerTick compares each position with the last one kept here. A changed
 * position drops the box: the map is restored from the back buffer when the simulator is not
 * connected, and the described flag is cleared. A tick at an unchanged position runs Describe
 * once. Describe resets the run, calls the describe steps in a fixed order, and draws the box only
 * when the run produced a description.
 */
#include "mapwindow/hover.h"

#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "mapwindow/hover_describe.h"
#include "online/online_hover.h"
#include "online/online_menus.h"
#include "online/online_tables.h"
#include "platform/gui/services.h"
#include "render/map_target.h"
#include "render/redraw_map.h"

namespace nvx {

// Describe's sector lambda reads this at call time, so it can be installed or replaced after the
// window has loaded.
std::function<void(int32_t, int16_t)> HoverDrawAtcSector;

namespace {

// Last position seen by a tick. Describing needs two ticks at the same point: the first records
// it, the second finds it unchanged and describes.
int32_t HoverLastX = 0;
int32_t HoverLastY = 0;
// Set once a position has been described, found or not, so a resting mouse is scanned only once
// until it moves.
bool HoverDescribed = false;

// Swallows any exception, so one failing step never stops the steps after it or the end of the
// tick.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

void RestoreMap() {
    gui::Surface& map = MapSurface();
    MapWindowView* view = MapView();
    // The map's user-unit width and height converted to pixels, so the copy covers the whole
    // visible map.
    const int w = static_cast<int>(map.ScaleX(map.ScaleWidth(), gui::kScaleUser, gui::kScalePixels));
    const int h = static_cast<int>(map.ScaleY(map.ScaleHeight(), gui::kScaleUser, gui::kScalePixels));
    map.BitBlt(0, 0, w, h, view->BackBuffer(), 0, 0, gui::kSrcCopy);
    GdiResult = 1;
    // An empty box drawn the map's own way makes the window show the restored pixels.
    map.Line(0, 0, 0, 0, ColorMapBackground, gui::LineShape::kFilledBox);
}

void Describe(int32_t mouseX, int32_t mouseY) {
    HoverRun run;
    run.mouseX = mouseX;
    run.mouseY = mouseY;
    run.textWidth = [](std::string_view text) { return MapSurface().TextWidth(text); };
    run.drawSector = [](int32_t index, int16_t network) {
        if (HoverDrawAtcSector) HoverDrawAtcSector(index, network);
    };
    // Resets the run and the shared line count and box width before any kind adds lines.
    StartHoverRun(run);
    // Set before the scans, so a rest position whose scans throw or find nothing is still not
    // scanned again.
    HoverDescribed = true;

    // The kinds in their fixed order.
    if (MenuChecked(MapMenu::menuAirport) || ShowIdentLabels != 0) Step([&] { DescribeAirport(run); });
    if (ShowIvaoAirspace) Step([&] { DescribeIvaoStations(run); });
    if (ShowIvaoAirspace) Step([&] { DescribeIvaoCentreSectors(run); });
    if (ShowVatsimAirspace) Step([&] { DescribeVatsimStations(run); });
    if (ShowVatsimAirspace) Step([&] { DescribeVatsimCentres(run); });
    if (MenuChecked(MapMenu::MenuVOR)) Step([&] { DescribeVors(run); });
    if (MenuChecked(MapMenu::MenuNDB)) Step([&] { DescribeNdb(run); });
    if (MenuChecked(MapMenu::MenuIntersection) || MenuChecked(MapMenu::MenuVictor) ||
        MenuChecked(MapMenu::MenuJet) || FlightPlanFiled)
        Step([&] { DescribeIntersections(run); });
    if (MenuChecked(MapMenu::MenuGPSFix)) Step([&] { DescribeFixes(run); });
    if (MenuChecked(MapMenu::MenuUserWP)) Step([&] { DescribeUserWaypoint(run); });
    if (NatTracksShown) Step([&] { DescribeNatTrackPoints(run); });
    if (PacotTracksShown) Step([&] { DescribePacotTrackPoints(run); });
    if (WeatherShown) Step([&] { DescribeWeather(run); });
    Step([&] { DescribeAirspaces(run, ShowIvaoAirspace || ShowVatsimAirspace); });
    Step([&] {
        // Parking spots are described only when the zoom level's range is under 10 NM.
        if (ZoomEntryAt(ZoomLevel).RangeNM < 10) DescribeParking(run);
    });
    if (HoverDescribeAiTraffic) Step([&] { HoverDescribeAiTraffic(run); });
    if (OnlineMenu(OnlineMenuItem::menuIvaoAircraft).checked && OnlinePilotLast > 0 && (ShowIvaoAirspace || ShowVatsimAirspace))
        Step([&] { DescribeOnlinePilots(run); });

    // A description of two characters or fewer draws no box. The lines stay stored, and
    // HoverBoxShown stays false.
    if (run.Description.size() > 2) Step([&] { DrawHoverBox(mouseX, mouseY); });
    // The busy cursor is cleared on every describe, whether or not a box was drawn.
    Step([] { gui::System().SetBusyCursor(false); });
}

} // namespace

// A mouse in the right half puts the box w + 700 left of it. In the left half the box starts at
// the mouse, or 300 to its right while traffic is shown. Example: 5 lines, mouseY 3000 in the
// lower half gives top 3000 - 5*200 = 2000, clamped to 0 at most.
void DrawHoverBox(int32_t mouseX, int32_t mouseY) {
    gui::Surface& map = MapSurface();
    const int32_t w = HoverBoxWidth;
    const int32_t n = HoverLineCount;
    const int32_t h = HoverLineHeight;
    float left;
    if (mouseX > map.ScaleWidth() / 2)
        left = static_cast<float>(mouseX - w - 700);
    else
        left = static_cast<float>(HoverTrafficShown ? mouseX + 300 : mouseX);
    // The raise in the lower half is 200 per line whatever the line height.
    float top = mouseY > map.ScaleHeight() / 2 ? static_cast<float>(mouseY - n * 200) : static_cast<float>(mouseY);
    if (top < 0) top = 0;

    // The background box spans left+200 to left+w+350 across and (n+1) line heights down, one line
    // more than the text.
    map.Line(left + 200, top, left + w + 350, top + static_cast<float>((n + 1) * h), ColorMapBackground,
             gui::LineShape::kFilledBox);
    map.SetCurrentY(top + 50);
    for (int32_t i = 0; i < n; ++i) {
        map.SetCurrentX(left + 250);
        // A count beyond the stored lines prints empty lines instead of reading past the vector.
        std::string_view line = i < static_cast<int32_t>(HoverLines.size()) ? std::string_view(HoverLines[i]) : "";
        // The carriage return that ends the airport's position line is not printed as a line break.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        map.Print(line);
    }
    HoverBoxShown = true;
}

void HoverTimerTick(int32_t mouseX, int32_t mouseY) {
    // The box text colour; the map keeps it after the tick.
    Step([] { MapSurface().SetForeColor(ColorAirport); });
    // The line height follows the map font: 200 with the large font, 170 otherwise.
    HoverLineHeight = MapFontLarge == 0 ? 170 : 200;
    if (mouseX != HoverLastX || mouseY != HoverLastY) {
        // While the simulator is connected only the flag is cleared, and the map is left as it is.
        if (!SimConnected && HoverBoxShown) Step(RestoreMap);
        HoverBoxShown = false;
        HoverDescribed = false;
    } else if (!HoverDescribed) {
        Describe(mouseX, mouseY);
    }
    HoverLastX = mouseX;
    HoverLastY = mouseY;
}

void tmrMousePos_Timer() {
    HoverTimerTick(MapMouseX, MapMouseY);
}

// With the last position at 0,0, a mouse resting at exactly 0,0 is described on the first tick.
void ResetHoverTimer() {
    HoverLastX = 0;
    HoverLastY = 0;
    HoverDescribed = false;
    HoverBoxShown = false;
}

} // namespace nvx
