/*
 * Draws the online controller and pilot layers on the map surface and handles the clicks of the
 * online menu. DrawAtc walks one network's station tables kind by kind and draws a circle per
 * station for each checked kind. For VATSIM it then draws a box and ident for each centre, and
 * last the pilot layer if that network's aircraft item is checked. Both drawing routines save the
 * surface's pen values first and put them back at the end. The menu handlers flip check marks
 * through SetMenuChecked, then refocus and redraw the map with redraw errors skipped.
 */
#include "online/online_layers.h"

#include <cmath>

#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "online/network_reader.h"
#include "online/online_menus.h"
#include "online/online_tables.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "simlink/sim_values.h"

namespace nvx {

// Shared with the callers of the header; holds the header's defaults until the first controller
// draw, after which SetAtcCircleRadii overwrites every field on each DrawAtc.
AtcSizes AtcCircleSizes;

namespace {

// Levels outside 13..20, including zero and negative levels, keep full size; level 16, for
// example, gives (22 - 16) / 10 = 0.6.
float ZoomFactor(int16_t level) {
    if (level >= 13 && level <= 20) return static_cast<float>(22 - level) / 10.0f; // 0.9 at 13 .. 0.2 at 20
    return 1.0f;
}

// The five drawing values a layer changes and puts back.
struct SavedPen {
    // Captures the five values at construction. Restore takes the target surface as an argument,
    // so the same saved values can also be written onto the view's back buffer.
    explicit SavedPen(gui::Surface& s)
        : surface(s), style(s.DrawStyle()), width(s.DrawWidth()), fillStyle(s.FillStyle()), fill(s.FillColor()),
          fore(s.ForeColor()) {}
    void Restore(gui::Surface& s) const {
        s.SetDrawStyle(style);
        s.SetDrawWidth(width);
        s.SetFillStyle(fillStyle);
        s.SetFillColor(fill);
        s.SetForeColor(fore);
    }
    gui::Surface& surface;
    int16_t style, width, fillStyle;
    gui::Color fill, fore;
};

// Outlines a square of side 2h centred on (x, y). The pen ends back at the top-left corner (x - h,
// y - h), which is where the callers' following Print starts.
void Square(gui::Surface& map, float x, float y, float h) {
    map.Line(x - h, y - h, x + h, y - h);
    map.LineTo(x + h, y + h);
    map.LineTo(x - h, y + h);
    map.LineTo(x - h, y - h);
}

// Shows the wait cursor for the whole draw. Centre and FSS stations get no circles; only VATSIM
// centres are drawn, as boxes.
void DrawAtc(Network net) {
    gui::WaitCursor wait;
    gui::Surface& map = MapSurface();
    const SavedPen saved(map);
    map.SetDrawStyle(gui::kDrawSolid);
    map.SetDrawWidth(2);
    // Must run before kinds is built, because each Kind copies a radius value rather than
    // referring to AtcCircleSizes.
    SetAtcCircleRadii();
    struct Kind {
        OnlineMenuItem item;
        StationKind kind;
        int32_t fill, circle, radius;
    };
    // Delivery is filled with the approach colour but outlined in the FSS colour; the other kinds
    // use one colour for both.
    const Kind kinds[] = {
        {OnlineMenuItem::menuShowApproach, StationKind::Approach, ColorOnlineApproach, ColorOnlineApproach,
         AtcCircleSizes.ApproachCircleRadius},
        {OnlineMenuItem::menuShowTower, StationKind::Tower, ColorOnlineTower, ColorOnlineTower, AtcCircleSizes.TowerCircleRadius},
        {OnlineMenuItem::menuShowGround, StationKind::Ground, ColorOnlineGround, ColorOnlineGround,
         AtcCircleSizes.GroundCircleRadius},
        {OnlineMenuItem::menuShowDelivery, StationKind::Delivery, ColorOnlineApproach, ColorOnlineFss,
         AtcCircleSizes.DeliveryCircleRadius}};
    for (const Kind& k : kinds) {
        if (!OnlineMenu(k.item).checked) continue;
        map.SetFillColor(static_cast<gui::Color>(k.fill));
        const std::vector<OnlineAtcRecord>& table = StationTable(net, k.kind);
        const int32_t last = StationLast(net, k.kind);
        // Bounded by both the last index and the vector size, so a last index of -1 draws nothing
        // and a stale last index cannot read past the table.
        for (int32_t i = 0; i <= last && i < static_cast<int32_t>(table.size()); ++i) {
            const OnlineAtcRecord& s = table[static_cast<size_t>(i)];
            map.Circle(LonToMapX(s.Lon, s.Lat), LatToMapY(s.Lat), static_cast<float>(k.radius),
                       static_cast<gui::Color>(k.circle));
        }
    }
    if (net == Network::Vatsim) {
        for (int32_t i = 0; i <= VatsimCtrLast && i < static_cast<int32_t>(VatsimCtrStations.size()); ++i) {
            const OnlineAtcRecord& s = VatsimCtrStations[static_cast<size_t>(i)];
            // The fill, width and colour are set on every record, before the sector filter below.
            map.SetFillColor(static_cast<gui::Color>(ColorOnlineFir));
            map.SetDrawWidth(3);
            map.SetForeColor(static_cast<gui::Color>(ColorOnlineFir));
            // Only centres whose sector text is exactly "##" get a box and ident; sectored centres
            // are skipped.
            if (s.SectorText != "##") continue;
            const float x = LonToMapX(s.Lon, s.Lat), y = LatToMapY(s.Lat);
            Square(map, x, y, static_cast<float>(AtcCircleSizes.CentreBoxHalfSize));
            const std::string ident = rt::Trim(s.Ident);
            // Shifts the pen left by half the ident's width, so the ident is centred on the box's
            // left edge, where Square left the pen.
            map.SetCurrentX(map.CurrentX() - map.TextWidth(ident) / 2);
            map.Print(ident);
        }
    }
    saved.Restore(map);
    // The pen is restored before the pilots are drawn, and also on the view's back buffer when a
    // view exists.
    if (MapWindowView* view = MapView()) saved.Restore(view->BackBuffer());
    const OnlineMenuItem aircraft =
        net == Network::Ivao ? OnlineMenuItem::menuIvaoAircraft : OnlineMenuItem::menuVatsimAircraft;
    if (OnlineMenu(aircraft).checked) DrawOnlinePilots();
}

// Focuses the map first, then redraws; an error raised during the redraw is skipped rather than
// propagated.
void Refresh() {
    FocusMapOrSkip();
    rt::SkipOnError([] { RedrawMap(); });
}

// The two airspace layers exclude each other. Turning one on unchecks the other and reads the
// chosen network's data. Turning it off only puts back the plain network caption, which a good
// read replaces with the summary; the other network's caption is left as it was.
void SwitchNetwork(bool ivao) {
    const OnlineMenuItem self = ivao ? OnlineMenuItem::menuIvaoAirspace : OnlineMenuItem::menuVatsimAirspace;
    const OnlineMenuItem other = ivao ? OnlineMenuItem::menuVatsimAirspace : OnlineMenuItem::menuIvaoAirspace;
    const bool on = !OnlineMenu(self).checked;
    SetMenuChecked(self, on);
    (ivao ? ShowIvaoAirspace : ShowVatsimAirspace) = on;
    if (on) {
        SetMenuChecked(other, false);
        (ivao ? ShowVatsimAirspace : ShowIvaoAirspace) = false;
        if (ivao)
            ReadIvaoData();
        else
            ReadVatsimData();
    } else {
        SetMenuCaption(ivao ? OnlineMenuItem::menuIvao : OnlineMenuItem::menuVatsim, ivao ? "&IVAO" : "&VATSIM");
    }
    Refresh();
}

// Any single kind toggle, whether on or off, clears Show All, since the set may no longer be
// complete.
void ShowKind(OnlineMenuItem item) {
    SetMenuChecked(item, !OnlineMenu(item).checked);
    if (OnlineMenu(OnlineMenuItem::menuShowAll).checked) SetMenuChecked(OnlineMenuItem::menuShowAll, false);
    Refresh();
}

} // namespace

// At level 16 (factor 0.6) the sizes become 210, 180, 138 and 102, with a centre box half size of
// 480. At level 20 (factor 0.2) they become 70, 60, 46, 34 and 160.
void SetAtcCircleRadii() {
    const float f = ZoomFactor(ZoomLevel);
    auto scaled = [f](int32_t base) { return static_cast<int32_t>(std::nearbyint(f * static_cast<float>(base))); };
    AtcCircleSizes.ApproachCircleRadius = scaled(350);
    AtcCircleSizes.TowerCircleRadius = scaled(300);
    AtcCircleSizes.GroundCircleRadius = scaled(230);
    AtcCircleSizes.DeliveryCircleRadius = scaled(170);
    AtcCircleSizes.CentreBoxHalfSize = scaled(800);
}

void DrawIvaoAtc() {
    DrawAtc(Network::Ivao);
}

void DrawVatsimAtc() {
    DrawAtc(Network::Vatsim);
}

// Draws a box of half size 10 per pilot with the callsign beside it, and optionally lines for
// altitude-speed and departure-destination. Each further line restarts at the same left X.
void DrawOnlinePilots() {
    gui::Surface& map = MapSurface();
    const SavedPen saved(map);
    map.SetDrawStyle(gui::kDrawSolid);
    map.SetDrawWidth(5);
    map.SetFillColor(static_cast<gui::Color>(ColorStaticAircraft));
    map.SetForeColor(static_cast<gui::Color>(ColorStaticAircraft));
    const std::string own = rt::Trim(OnlineUserCallsign);
    for (int32_t i = 0; i <= OnlinePilotLast && i < static_cast<int32_t>(OnlinePilots.size()); ++i) {
        const OnlinePilotRecord& p = OnlinePilots[static_cast<size_t>(i)];
        // Only latitude is tested, strictly inside the view's south and north bounds; longitude is
        // not filtered here.
        if (!(p.Lat > ViewSouth && p.Lat < ViewNorth)) continue;
        const std::string callsign = rt::Trim(p.Callsign);
        bool traffic = false;
        // The simulator's own traffic draws these; the own callsign is hidden while connected.
        if (SimConnected) {
            // The own-callsign test sits inside this slot loop, so it hides the own callsign only
            // while connected and with at least one slot. A label that fails to read is left
            // empty.
            for (int32_t s = 0; s < simlink::AirborneTrafficSlots; ++s) {
                std::string label;
                rt::SkipOnError([&] { label = rt::Trim(simlink::AirborneTrafficLabels[s]); });
                if (callsign == label || callsign == own) traffic = true;
            }
        }
        if (traffic) continue;
        const float x = LonToMapX(p.Lon, p.Lat), y = LatToMapY(p.Lat);
        Square(map, x, y, 10);
        // The pen is at the box's left corner after Square; it is rounded here so the extra lines
        // line up.
        const float left = static_cast<float>(std::nearbyint(map.CurrentX()));
        map.Print("   " + callsign);
        if (OnlineMenu(OnlineMenuItem::menuShowAltSpeed).checked) {
            map.SetCurrentX(left);
            map.Print("   " + rt::CStr(p.Altitude) + "-" + rt::CStr(p.GroundSpeed));
        }
        // Skipped when the departure is blank, even if a destination is present.
        if (OnlineMenu(OnlineMenuItem::menuShowDepDest).checked && !rt::Trim(p.Departure).empty()) {
            map.SetCurrentX(left);
            map.Print("   " + rt::Trim(p.Departure) + "-" + rt::Trim(p.Destination));
        }
    }
    saved.Restore(map);
}

void menuIvaoAirspace_Click() {
    SwitchNetwork(true);
}

void menuVatsimAirspace_Click() {
    SwitchNetwork(false);
}

void menuVatsimAircraft_Click() {
    SetMenuChecked(OnlineMenuItem::menuVatsimAircraft, !OnlineMenu(OnlineMenuItem::menuVatsimAircraft).checked);
    Refresh();
}

// All six items, Show All included, are set to one shared state, the opposite of Show All's
// present check mark.
void menuShowAll_Click() {
    const bool on = !OnlineMenu(OnlineMenuItem::menuShowAll).checked;
    for (OnlineMenuItem item : {OnlineMenuItem::menuShowAll, OnlineMenuItem::menuShowApproach, OnlineMenuItem::menuShowTower,
                                OnlineMenuItem::menuShowGround, OnlineMenuItem::menuShowDelivery, OnlineMenuItem::menuShowFSS})
        SetMenuChecked(item, on);
    Refresh();
}

void menuShowApproach_Click() {
    ShowKind(OnlineMenuItem::menuShowApproach);
}

void menuShowTower_Click() {
    ShowKind(OnlineMenuItem::menuShowTower);
}

void menuShowGround_Click() {
    ShowKind(OnlineMenuItem::menuShowGround);
}

void menuShowDelivery_Click() {
    ShowKind(OnlineMenuItem::menuShowDelivery);
}

void menuShowFSS_Click() {
    ShowKind(OnlineMenuItem::menuShowFSS);
}

} // namespace nvx
