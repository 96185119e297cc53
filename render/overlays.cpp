// Overlays near the top of the repaint: the direct-to point, the stored holding pattern and the
// flight trace with its altitude ribbon.
#include <cmath>
#include <cstdint>

#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/sim_state.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/layers_route.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "render/route_line.h"

namespace nvx {

namespace {

constexpr float kDirectToRadius = 50;

struct RibbonScaleStep {
    int belowNm;
    int32_t feetPerUnit;
};
// Feet of altitude per map unit of ribbon, by range; 80 beyond the last row.
constexpr RibbonScaleStep kRibbonScale[] = {{50, 5}, {200, 10}, {500, 20}, {1000, 40}};
constexpr int32_t kRibbonScaleFar = 80;

int32_t RibbonScaleFor(int range) {
    for (const RibbonScaleStep& s : kRibbonScale)
        if (range < s.belowNm) return s.feetPerUnit;
    return kRibbonScaleFar;
}

// Altitude differences are Long arithmetic: leaving the 32-bit range is an overflow.
int32_t Sub32(int32_t a, int32_t b) {
    const int64_t d = int64_t(a) - int64_t(b);
    if (d < INT32_MIN || d > INT32_MAX) rt::Raise(rt::kErrOverflow);
    return int32_t(d);
}

// DrawWidth, FillStyle and FillColor of Map, put back when the scope ends.
class TraceStateGuard {
  public:
    explicit TraceStateGuard(gui::Surface& s)
        : s_(s), width_(s.DrawWidth()), fillStyle_(s.FillStyle()), fillColor_(s.FillColor()) {}
    ~TraceStateGuard() {
        s_.SetDrawWidth(width_);
        s_.SetFillStyle(fillStyle_);
        s_.SetFillColor(fillColor_);
    }
    TraceStateGuard(const TraceStateGuard&) = delete;
    TraceStateGuard& operator=(const TraceStateGuard&) = delete;

  private:
    gui::Surface& s_;
    int16_t width_;
    int16_t fillStyle_;
    gui::Color fillColor_;
};

void DrawTraceSample(gui::Surface& map, const RecordingSample& s, int32_t scale, bool ribbons) {
    map.SetFillColor(ColorOwnAircraft);
    map.SetFillStyle(gui::kFillSolid);
    map.SetDrawWidth(2);
    const double x = LonToMapX(s.Lon, s.Lat);
    const double y = LatToMapY(s.Lat);
    map.PSet(float(x), float(y), ColorOwnAircraft);
    if (!ribbons || !(s.Altitude < TraceAltitude)) return;

    const int32_t x0 = rt::CLng(x);
    const int32_t y0 = rt::CLng(y);
    map.SetDrawWidth(1);
    // Perpendicular to the heading on its northern side: up or sideways on the map, never down.
    const double h = s.Heading;
    const double d = DegToRad(NormalizeHeading((h >= 0 && h < 180) ? h - 90 : h + 90));
    const double sinD = std::sin(d);
    const double cosD = std::cos(d);
    if (TraceAltitudeType) {
        const int32_t elevation = Sub32(s.Altitude, s.HeightAgl);
        const int32_t x1 = rt::CLng(x0 + sinD * elevation / scale);
        const int32_t y1 = rt::CLng(y0 - cosD * elevation / scale);
        map.Line(float(x0), float(y0), float(x1), float(y1), ColorHighlight);
        const int32_t agl = Sub32(s.Altitude, elevation);
        const int32_t x2 = rt::CLng(x1 + sinD * agl / scale);
        const int32_t y2 = rt::CLng(y1 - cosD * agl / scale);
        map.Line(float(x1), float(y1), float(x2), float(y2), ColorOwnAircraft);
    } else {
        const int32_t agl = s.HeightAgl;
        const int32_t x2 = rt::CLng(x0 + sinD * agl / scale);
        const int32_t y2 = rt::CLng(y0 - cosD * agl / scale);
        map.Line(float(x0), float(y0), float(x2), float(y2), ColorOwnAircraft);
    }
}

} // namespace

void DrawDirectToPoint() {
    if (DirectToPoint.Lat == kNoDirectTo) return;
    // Pen and fill as the earlier layers left them.
    MapSurface().Circle(float(LonToMapX(DirectToPoint.Lon, DirectToPoint.Lat)),
                        float(LatToMapY(DirectToPoint.Lat)), kDirectToRadius, ColorHighlight);
}

void DrawHoldingPattern() {
    gui::Surface& map = MapSurface();
    // ForeColor and DrawWidth stay so for the layers after this one.
    map.SetForeColor(ColorRoute);
    map.SetDrawWidth(1);
    // Each line in two parts where it crosses the meridian where the map folds its longitudes.
    const auto line = [](int from, int to) {
        DrawStraightLine(ProcPoints[from].Lat, ProcPoints[from].Lon, ProcPoints[to].Lat, ProcPoints[to].Lon);
    };
    for (int i = 2; i <= 14; ++i)
        line(i - 1, i);
    line(14, 1);
    DrawStraightLine(ProcRefLat, ProcRefLon, ProcPoints[1].Lat, ProcPoints[1].Lon);
}

void DrawFlightTrace() {
    if (!MenuChecked(MapMenu::MenuTraceActive) && !ReplayMode) return;
    gui::Surface& map = MapSurface();
    TraceStateGuard saved(map);
    TraceRibbonScale = RibbonScaleFor(RangeNM());
    const bool ribbons = MenuChecked(MapMenu::menuShowAlt);
    // Sample 0 is not drawn. A sample that fails (one beyond the stored samples) is passed over.
    for (int32_t i = 1; i < RecordingCount; ++i)
        rt::SkipOnError([&] { DrawTraceSample(map, RecordingSamples[i], TraceRibbonScale, ribbons); });
}

} // namespace nvx
