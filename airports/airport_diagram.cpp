/*
 * Projects latitude and longitude onto a flat layout around a centre point and draws airport
 * features with it: taxiway segments as lines, apron polygons through a vertex collector, runways
 * through the shared Nav drawing object, and parking positions as dots. The screen routines work
 * in the picture's user units and convert polygon vertices to pixels with a chosen surface's
 * scale. The print routines do the same on the page, adding offsets, a configurable taxiway filter
 * and a clamp on apron vertices. Apron records form polygons: an "M" record starts one and the "L"
 * records after it add vertices.
 */
#include "airports/airport_diagram.h"

#include <array>
#include <cmath>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/units.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/navaid.h"

namespace nvx {

// The diagram routines pass over a failing statement and go on with the next one.

namespace {

// The last usable vertex index: a polygon holds at most 501 vertices, the first from Start and up
// to 500 from Add.
constexpr int kLastVertex = 500;

// Collects the vertices of one apron polygon at a time and draws it when the next "M" comes.
class ApronCollector {
  public:
    // The target must outlive the collector; only DrawIfOpen writes to it.
    explicit ApronCollector(gui::Surface& target) : target_(target) {}
    void Start(gui::PixelPoint p) {
        // Start discards any vertices left from an earlier polygon, so the caller draws that
        // polygon first.
        k_ = 0;
        v_[0] = p;
        open_ = true;
    }
    void Add(gui::PixelPoint p) {
        if (k_ >= kLastVertex) return; // the buffer holds 501 vertices; the rest is dropped
        v_[++k_] = p;
    }
    // Close marks the current polygon as skipped: the callers ignore later "L" records until the
    // next "M" starts a new one.
    void Close() { open_ = false; }
    bool Open() const { return open_; }
    void DrawIfOpen() {
        // k_ is the last vertex index, so k_ + 1 vertices are drawn; a polygon with only its start
        // vertex is still passed to Polygon.
        if (open_) target_.Polygon(std::span<const gui::PixelPoint>(v_.data(), static_cast<size_t>(k_) + 1));
    }
    gui::PixelPoint& Last() { return v_[k_]; }

  private:
    gui::Surface& target_;
    std::array<gui::PixelPoint, kLastVertex + 1> v_{};
    int k_ = 0;
    bool open_ = false;
};

bool KindIs(const rt::FixedText<1>& kind, char c) {
    // Only the first byte is compared, so no trimming applies.
    return kind.bytes[0] == c;
}

bool Near(float a, float centre, float limit) {
    // The test is strictly less than: with limit 0.5, a point exactly 0.5 degree away is left out.
    return std::fabs(static_cast<float>(a - centre)) < limit;
}

} // namespace

float DiagramY(float lat, float centreLat, int32_t zoom, float yOffset) {
    const float d = centreLat - lat;
    // Example: centre 50, lat 49.99 and zoom 56000 give about 0.01 * 56000 + 1750 = 2310, below
    // the centre on the picture.
    return static_cast<float>(std::floor(static_cast<double>(d) * zoom + yOffset));
}

float DiagramX(float lon, float centreLat, float centreLon, int32_t zoom, float xOffset) {
    const float d = centreLon - lon;
    // The cosine shrinks longitude differences with latitude: at centre latitude 60, a point 0.01
    // degree east of the centre at zoom 56000 lands near 1750 + 0.01 * 0.5 * 56000 = 2030.
    return static_cast<float>(std::floor(xOffset - static_cast<double>(d) * std::cos(DegToRad(centreLat)) * zoom));
}

double FeetToDiagramUnits(double feet, int32_t zoom) {
    // Example: 250 ft becomes 76 m, and 76 * 56000 / 111130.556 gives about 38.3 units.
    return FeetToMetres(feet) * zoom / kMetresPerDegree;
}

int32_t UnitsToPixelX(const gui::Surface& s, double x) {
    // The polygon calls need pixels, while Line and PSet take user units directly.
    return rt::CLng(s.ScaleX(static_cast<float>(x), gui::kScaleUser, gui::kScalePixels));
}

int32_t UnitsToPixelY(const gui::Surface& s, double y) {
    return rt::CLng(s.ScaleY(static_cast<float>(y), gui::kScaleUser, gui::kScalePixels));
}

DiagramCentre RunwayBoxCentre(int32_t airportIndex) {
    const AirportEntry& a = AirportTable[airportIndex];
    // An airport with no runways falls back to its reference point; otherwise the first runway
    // seeds all four bounds.
    if (a.RunwayCount <= 0) return {a.Lat, a.Lon};
    float north = a.Runways[0].Lat, south = north;
    float east = a.Runways[0].Lon, west = east;
    for (int32_t i = 1; i < a.RunwayCount; ++i) {
        const RunwayEntry& r = a.Runways[i];
        if (r.Lat > north) north = r.Lat;
        if (r.Lat < south) south = r.Lat;
        if (r.Lon > east) east = r.Lon;
        if (r.Lon < west) west = r.Lon;
    }
    DiagramCentre c;
    // Midpoints of the bounds: runways at latitudes 50.0 and 50.2 centre the diagram at 50.1.
    c.Lat = (north - south) / 2 + south;
    c.Lon = (east - west) / 2 + west;
    return c;
}

void DrawDiagramTaxiways(const ScreenDiagram& d) {
    gui::Surface& pic = *d.Picture;
    // The colour is set once before the loop, and every segment uses it.
    rt::SkipOnError([&] { pic.SetForeColor(ColorRunway); });
    for (int32_t i = 0; i <= TaxiCount; ++i) {
        rt::SkipOnError([&] {
            const TaxiSegmentRecord& t = TaxiTable[i];
            // Only the start point is tested, so a segment that starts within 0.5 degree is drawn
            // even when its end lies far outside.
            if (!Near(t.StartLat, d.CentreLat, 0.5f) || !Near(t.StartLon, d.CentreLon, 0.5f)) return;
            // Uses the default offsets of 1750, which put the centre in the middle of a 3500-unit
            // picture.
            pic.Line(DiagramX(t.StartLon, d.CentreLat, d.CentreLon, d.Zoom), DiagramY(t.StartLat, d.CentreLat, d.Zoom),
                     DiagramX(t.EndLon, d.CentreLat, d.CentreLon, d.Zoom), DiagramY(t.EndLat, d.CentreLat, d.Zoom));
        });
    }
}

void DrawDiagramAprons(const ScreenDiagram& d) {
    gui::Surface& pic = *d.Picture;
    // Vertices are converted with PixelScale when it is given, else with the picture itself.
    const gui::Surface& scale = d.PixelScale ? *d.PixelScale : pic;
    rt::SkipOnError([&] { pic.SetForeColor(ColorRunway); });
    rt::SkipOnError([&] { pic.SetFillColor(ColorTaxiway); });
    rt::SkipOnError([&] { pic.SetFillStyle(gui::kFillSolid); });
    auto pixel = [&](const ApronPoint& p) {
        return gui::PixelPoint{UnitsToPixelX(scale, DiagramX(p.Lon, d.CentreLat, d.CentreLon, d.Zoom)),
                               UnitsToPixelY(scale, DiagramY(p.Lat, d.CentreLat, d.Zoom))};
    };
    ApronCollector poly(pic);
    for (int32_t i = 0; i <= ApronCount; ++i) {
        rt::SkipOnError([&] {
            const ApronPoint& p = ApronTable[i];
            // An "L" record adds a vertex only while a polygon is open; records of other kinds are
            // ignored.
            if (poly.Open() && KindIs(p.Kind, 'L')) {
                poly.Add(pixel(p));
            } else if (rt::Trim(p.Kind.view()) == "M") {
                // Each "M" first draws the previous polygon, then starts a new one only if its
                // first vertex lies within 0.08 degree of the centre in both directions.
                rt::SkipOnError([&] { poly.DrawIfOpen(); });
                if (Near(p.Lat, d.CentreLat, 0.08f) && Near(p.Lon, d.CentreLon, 0.08f))
                    poly.Start(pixel(p));
                else
                    poly.Close();
            }
        });
    }
    // No "M" follows the last polygon, so it is drawn here.
    rt::SkipOnError([&] { poly.DrawIfOpen(); });
}

void DrawDiagramRunways(const ScreenDiagram& d, int32_t airportIndex, int32_t outlineColor, bool setFillStyle) {
    const AirportEntry& a = AirportTable[airportIndex];
    // Nav must not keep pointing at a picture that goes with its window.
    struct RestoreTarget {
        gui::Surface* before = Nav.objTarget;
        ~RestoreTarget() { Nav.objTarget = before; }
    } restore;
    // The restore object was made first, so the old target comes back on every exit, an exception
    // included.
    Nav.objTarget = d.Picture;
    Nav.lngColor = outlineColor;
    if (setFillStyle) Nav.intFillStyle = 1;
    // One width for every runway, worked out once from 250 ft at the current zoom.
    const int16_t width = rt::CInt(FeetToDiagramUnits(250, d.Zoom));
    for (int32_t i = 0; i < a.RunwayCount; ++i) {
        const RunwayEntry& r = a.Runways[i];
        Nav.sngCenterX = DiagramX(r.Lon, d.CentreLat, d.CentreLon, d.Zoom);
        Nav.sngCenterY = DiagramY(r.Lat, d.CentreLat, d.Zoom);
        // Each runway overwrites the shared Nav fields before DrawAsRwy reads them.
        Nav.sngCourse = r.Heading;
        Nav.sngLength = static_cast<float>(FeetToDiagramUnits(r.LengthFt, d.Zoom));
        Nav.intWidth = width;
        Nav.DrawAsRwy();
    }
}

void DrawDiagramParking(const ScreenDiagram& d, int32_t airportIndex) {
    gui::Surface& pic = *d.Picture;
    // Read outside the guarded block, so the restore at the end runs even when the drawing fails
    // part way.
    const int16_t keptWidth = pic.DrawWidth();
    rt::SkipOnError([&] {
        pic.SetDrawWidth(2);
        const AirportEntry& a = AirportTable[airportIndex];
        for (int32_t j = 0; j < a.ParkingCount; ++j) {
            rt::SkipOnError([&] {
                const ParkingEntry& p = a.ParkingSpots[j];
                // Coordinates are rounded to whole user units before PSet.
                pic.PSet(rt::CInt(DiagramX(p.Lon, d.CentreLat, d.CentreLon, d.Zoom)),
                         rt::CInt(DiagramY(p.Lat, d.CentreLat, d.Zoom)), ColorParking);
            });
        }
    });
    rt::SkipOnError([&] { pic.SetDrawWidth(keptWidth); });
}

void PrintDiagramRunway(const PrintedDiagram& d, float lat, float lon, float headingDeg, int32_t lengthFt) {
    gui::Surface& page = *d.Page;
    rt::SkipOnError([&] { page.SetDrawStyle(gui::kDrawSolid); });
    rt::SkipOnError([&] { page.SetFillColor(ColorRunway); });
    rt::SkipOnError([&] { page.SetFillStyle(gui::kFillSolid); });
    int16_t widthFt = 0;
    // 3 % of the length: a 10000 ft runway is drawn 300 ft wide; if the conversion fails, the
    // width stays 0.
    rt::SkipOnError([&] { widthFt = rt::CInt(lengthFt * 0.03); });
    const double s = std::sin(DegToRad(headingDeg)), c = std::cos(DegToRad(headingDeg));
    const double s90 = std::sin(DegToRad(headingDeg + 90.0)), c90 = std::cos(DegToRad(headingDeg + 90.0));
    int16_t w = 0, l = 0;
    rt::SkipOnError([&] { w = rt::CInt(FeetToDiagramUnits(widthFt, d.Zoom)); });
    rt::SkipOnError([&] { l = rt::CInt(FeetToDiagramUnits(lengthFt, d.Zoom)); });
    const float x = DiagramX(lon, d.CentreLat, d.CentreLon, d.Zoom, d.XOffset);
    const float y = DiagramY(lat, d.CentreLat, d.Zoom, d.YOffset);
    // xm, ym lie half a width to one side of the runway's centre point, perpendicular to the
    // heading, so the rectangle built from there across the full width straddles the centre line.
    const double xm = x - (w / 2.0) * s90, ym = y + (w / 2.0) * c90;
    rt::SkipOnError([&] { page.SetDrawWidth(1); });
    rt::SkipOnError([&] {
        // p1 and p2 are the ends, half a length each way along the heading; since y grows
        // southwards, p2 lies in the direction of the heading.
        const int16_t p1x = rt::CInt(xm - (l / 2.0) * s), p1y = rt::CInt(ym + (l / 2.0) * c);
        const int16_t p2x = rt::CInt(xm + (l / 2.0) * s), p2y = rt::CInt(ym - (l / 2.0) * c);
        // p3 and p4 shift p2 and p1 by the full width perpendicular to the heading, closing the
        // rectangle p1, p2, p3, p4.
        const int16_t p3x = rt::CInt(p2x + w * s90), p3y = rt::CInt(p2y - w * c90);
        const int16_t p4x = rt::CInt(p1x + w * s90), p4y = rt::CInt(p1y - w * c90);
        // The corners are rounded to whole units, then converted to page pixels for Polygon.
        const std::array<gui::PixelPoint, 4> dots{{{UnitsToPixelX(page, p1x), UnitsToPixelY(page, p1y)},
                                                   {UnitsToPixelX(page, p2x), UnitsToPixelY(page, p2y)},
                                                   {UnitsToPixelX(page, p3x), UnitsToPixelY(page, p3y)},
                                                   {UnitsToPixelX(page, p4x), UnitsToPixelY(page, p4y)}}};
        page.SetFillColor(ColorRunway);
        page.SetFillStyle(gui::kFillSolid);
        page.Polygon(dots);
    });
}

void PrintDiagramTaxiways(const PrintedDiagram& d) {
    gui::Surface& page = *d.Page;
    for (int32_t i = 0; i <= TaxiCount; ++i) {
        rt::SkipOnError([&] {
            const TaxiSegmentRecord& t = TaxiTable[i];
            // The same start-point test as on screen, with the distance taken from the diagram,
            // 0.05 degree by default.
            if (!Near(t.StartLat, d.CentreLat, d.TaxiFilterDeg) || !Near(t.StartLon, d.CentreLon, d.TaxiFilterDeg))
                return;
            page.Line(DiagramX(t.StartLon, d.CentreLat, d.CentreLon, d.Zoom, d.XOffset),
                      DiagramY(t.StartLat, d.CentreLat, d.Zoom, d.YOffset),
                      DiagramX(t.EndLon, d.CentreLat, d.CentreLon, d.Zoom, d.XOffset),
                      DiagramY(t.EndLat, d.CentreLat, d.Zoom, d.YOffset));
        });
    }
}

void PrintDiagramAprons(const PrintedDiagram& d) {
    gui::Surface& page = *d.Page;
    rt::SkipOnError([&] { page.SetFillColor(ColorTaxiway); });
    rt::SkipOnError([&] { page.SetFillStyle(gui::kFillSolid); });
    // The limits are converted to pixels once; only the upper bounds are enforced.
    const int32_t maxX = UnitsToPixelX(page, d.MaxX), maxY = UnitsToPixelY(page, d.MaxY);
    auto dot = [&](const ApronPoint& p) {
        return gui::PixelPoint{UnitsToPixelX(page, DiagramX(p.Lon, d.CentreLat, d.CentreLon, d.Zoom, d.XOffset)),
                               UnitsToPixelY(page, DiagramY(p.Lat, d.CentreLat, d.Zoom, d.YOffset))};
    };
    auto clamp = [&](gui::PixelPoint& v) {
        if (v.x > maxX) v.x = maxX;
        if (v.y > maxY) v.y = maxY;
    };
    ApronCollector poly(page);
    for (int32_t i = 0; i <= ApronCount; ++i) {
        rt::SkipOnError([&] {
            const ApronPoint& p = ApronTable[i];
            if (poly.Open() && KindIs(p.Kind, 'L')) {
                poly.Add(dot(p));
                // Clamping the stored vertex keeps it inside the limits: with MaxX 3500, a vertex
                // at 3600 units is drawn at the pixel of 3500.
                clamp(poly.Last());
            } else if (rt::Trim(p.Kind.view()) == "M") {
                rt::SkipOnError([&] { poly.DrawIfOpen(); });
                if (Near(p.Lat, d.CentreLat, 0.08f) && Near(p.Lon, d.CentreLon, 0.08f)) {
                    poly.Start(dot(p));
                    clamp(poly.Last());
                } else {
                    poly.Close();
                }
            }
        });
    }
    rt::SkipOnError([&] { poly.DrawIfOpen(); });
}

void PrintParkingMark(const PrintedDiagram& d, float lat, float lon) {
    // Drawn in page units with the diagram's offsets.
    d.Page->Circle(DiagramX(lon, d.CentreLat, d.CentreLon, d.Zoom, d.XOffset),
                   DiagramY(lat, d.CentreLat, d.Zoom, d.YOffset), 10);
}

} // namespace nvx
