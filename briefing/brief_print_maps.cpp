// The two area maps of the printed briefing page, in page units (7500 x 10620), each centred in
// its frame, with the runway rectangles; and the map-and-route step of the print command, which
// clips each map and its route to the inside of its own frame so that neither reaches the title,
// the other map or the frame edges.
#include <cmath>
#include <numbers>

#include "briefing/brief_map.h"
#include "briefing/briefing_page.h"
#include "briefing/frmsid.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/units.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "render/navaid.h"

namespace nvx {
namespace {

struct PageMap {
    float refLat, refLon;
    double yOffset; // page y of the map centre
    BriefFrame frame;
    int planIndex;
    bool localizers;
    int32_t airportIndex;
};

// Labels are measured in the briefing window's own font and units (twips), not the printer's.
float WindowTextWidth(const std::string& text) {
    static gui::ImageSurface measure;
    return measure.TextWidth(text);
}

void PageLabel(gui::Surface& p, const std::string& text, float dy, float k) {
    const float w = WindowTextWidth(text);
    p.SetCurrentY(p.CurrentY() + dy);
    p.SetCurrentX(p.CurrentX() - w / k);
    p.Print(text);
}

// Page position of a point into Nav; true when the position read back lies in the frame.
bool PlaceInFrame(const frmSID& w, const PageMap& m, float lat, float lon) {
    Nav.sngCenterX = static_cast<float>(BriefPageX(lon, w.BriefMapCenterLat, w.BriefMapCenterLon, 2500, w.BriefMapScale));
    Nav.sngCenterY = static_cast<float>(BriefPageY(lat, w.BriefMapCenterLat, m.yOffset, w.BriefMapScale));
    return m.frame.Holds(Nav.sngCenterX, Nav.sngCenterY);
}

void PagePoint(const frmSID& w, gui::Surface& p, const PageMap& m, float lat, float lon, const std::string& name,
               const std::string& ident) {
    const bool inFrame = PlaceInFrame(w, m, lat, lon);
    Nav.strName = name;
    Nav.strCode = ident;
    if (!inFrame) return;
    Nav.DrawAsIntersection();
    PageLabel(p, rt::Trim(ident), 50, 4);
}

// A failure ends the map (the rest is not drawn); the print command goes on.
void PrintMap(frmSID& w, const PageMap& m) {
    gui::Surface& p = gui::Printer();
    Nav.objTarget = &p;
    w.BriefMapCenterLat = m.refLat;
    w.BriefMapCenterLon = m.refLon;
    const int16_t scale = w.BriefMapScale;

    if (m.localizers) {
        const AirportEntry& a = AirportTable[m.airportIndex];
        for (int32_t i = 0; i < a.IlsCount; ++i) {
            const IlsEntry& ils = a.IlsEntries[i];
            Nav.strName = ils.Name.raw();
            Nav.strCode = ils.Ident.raw();
            Nav.sngFrequency = ils.MHz;
            PlaceInFrame(w, m, ils.Lat, ils.Lon); // feathers have no frame test
            Nav.sngCourse = ils.LocHeading;
            Nav.sngLength = static_cast<float>(scale) * 1000.0f / 7000.0f;
            Nav.blnILSType = ils.IlsType != 0;
            Nav.DrawAsShortILS();
            Nav.PrintFrequency();
        }
    }

    Nav.intRadius = 300;
    p.SetFillStyle(gui::kFillTransparent);
    for (long long i = 0, last = BriefLastIndex(VorCount, VorTable.upperBound()); i <= last; ++i) {
        const VorEntry& v = VorTable[i];
        if (!InBriefSearchBox(v.Latitude, v.Longitude, m.refLat, m.refLon)) continue;
        const bool inFrame = PlaceInFrame(w, m, v.Latitude, v.Longitude);
        Nav.strName = v.Name.raw();
        Nav.strCode = v.Ident.raw();
        Nav.sngFrequency = v.Frequency;
        Nav.sngMagVar = v.MagVar;
        if (!inFrame) continue;
        Nav.DrawAsVOR(v.TypeCode);
        PageLabel(p, BriefNavaidLabel(v.Ident.raw(), v.Frequency), 650, 3);
    }

    Nav.intRadius = 200;
    p.SetFillStyle(gui::kFillTransparent);
    for (long long i = 0, last = BriefLastIndex(NdbCount, NdbTable.upperBound()); i <= last; ++i) {
        const NdbEntry& n = NdbTable[i];
        if (!InBriefSearchBox(n.Latitude, n.Longitude, m.refLat, m.refLon)) continue;
        const bool inFrame = PlaceInFrame(w, m, n.Latitude, n.Longitude);
        Nav.strName = n.Name.raw();
        Nav.strCode = n.Ident.raw();
        Nav.sngFrequency = n.Frequency;
        if (!inFrame) continue;
        Nav.DrawAsNDB();
        PageLabel(p, BriefNavaidLabel(n.Ident.raw(), n.Frequency), 50, 4);
    }

    p.SetFillStyle(gui::kFillTransparent);
    Nav.sngLength = 40;
    const long long lastInt = BriefLastIndex(IntersectionCount, static_cast<long long>(IntersectionTable.size()) - 1);
    for (long long i = 0; i <= lastInt; ++i) {
        const IntersectionEntry& e = IntersectionTable[i];
        if (!InBriefSearchBox(e.Latitude, e.Longitude, m.refLat, m.refLon)) continue;
        PagePoint(w, p, m, e.Latitude, e.Longitude, e.Name.raw(), e.Ident.raw());
    }

    p.SetFillStyle(gui::kFillTransparent);
    if (MenuChecked(MapMenu::MenuGPSFix)) {
        Nav.sngLength = 30;
        for (long long i = 0, last = BriefLastIndex(FixCount, FixTable.upperBound()); i <= last; ++i) {
            const FixRecord& f = FixTable[i];
            if (!InBriefSearchBox(f.Latitude, f.Longitude, m.refLat, m.refLon)) continue;
            PagePoint(w, p, m, f.Latitude, f.Longitude, f.Name.raw(), f.Ident.raw());
        }
    }

    const PlanWaypoint& wp = PlanWaypoints[m.planIndex];
    if (rt::Trim(wp.Kind.raw()) == "Fix") {
        Nav.sngLength = 30;
        p.SetFillStyle(gui::kFillTransparent);
        PagePoint(w, p, m, wp.Latitude, wp.Longitude, wp.Name.raw(), wp.Ident.raw());
    }

    const AirportEntry& a = AirportTable[m.airportIndex];
    for (int32_t i = 0; i < a.RunwayCount; ++i) {
        const RunwayEntry& r = a.Runways[i];
        w.PrintAreaPolygon(r.Lat, r.Lon, r.Heading, r.LengthFt, 2500, m.yOffset);
    }
}

int32_t Nearest(double v) {
    return rt::CLng(v);
}

} // namespace
} // namespace nvx

using namespace nvx;

void frmSID::PrintDepartureMap() {
    PrintMap(*this, {DepartureLat, DepartureLon, 2200, kDepartureFrame, 1, false, DepartureAirportIndex});
}

void frmSID::PrintArrivalMap() {
    PrintMap(*this, {DestinationLat, DestinationLon, 6500, kArrivalFrame, PlanLastIndex - 1, true,
                     DestinationAirportIndex});
}

// One runway as a rectangle filled with the runway colour, its length and width at map scale
// (without the page factor 0.666 of the positions). A failing step is skipped.
void frmSID::PrintAreaPolygon(float lat, float lon, float heading, float lengthFt, double xOffset, double yOffset) {
    gui::Surface& p = gui::Printer();
    auto step = [](auto&& f) { rt::SkipOnError(f); };
    int16_t widthFt = 0, w = 0, len = 0;
    float cx = 0, cy = 0, s = 0, c = 0, s90 = 0, c90 = 0, ax = 0, ay = 0;
    float p0x = 0, p0y = 0, p1x = 0, p1y = 0;
    step([&] {
        p.SetDrawStyle(gui::kDrawSolid);
        p.SetFillColor(ColorRunway);
        p.SetFillStyle(gui::kFillSolid);
    });
    step([&] { widthFt = rt::CInt(lengthFt * 0.03); });
    step([&] { w = rt::CInt(FeetToMetres(widthFt) * BriefMapScale / 111130.556); });
    step([&] { len = rt::CInt(FeetToMetres(lengthFt) * BriefMapScale / 111130.556); });
    step([&] {
        cx = static_cast<float>(BriefPageX(lon, BriefMapCenterLat, BriefMapCenterLon, xOffset, BriefMapScale));
        cy = static_cast<float>(BriefPageY(lat, BriefMapCenterLat, yOffset, BriefMapScale));
    });
    step([&] {
        const double h = DegToRad(heading);
        const double right = std::numbers::pi / 2;
        s = static_cast<float>(std::sin(h));
        c = static_cast<float>(std::cos(h));
        s90 = static_cast<float>(std::sin(h + right));
        c90 = static_cast<float>(std::cos(h + right));
    });
    step([&] {
        ax = static_cast<float>(cx - (w / 2.0) * s90);
        ay = static_cast<float>(cy + (w / 2.0) * c90);
    });
    step([&] { p.SetDrawWidth(1); });
    step([&] {
        p0x = static_cast<float>(Nearest(ax - (len / 2.0) * s));
        p0y = static_cast<float>(Nearest(ay + (len / 2.0) * c));
        p1x = static_cast<float>(Nearest(ax + (len / 2.0) * s));
        p1y = static_cast<float>(Nearest(ay - (len / 2.0) * c));
    });
    step([&] {
        const float corners[4][2] = {{p0x, p0y},
                                     {p1x, p1y},
                                     {p1x + w * s90, p1y - w * c90},
                                     {p0x + w * s90, p0y - w * c90}};
        gui::PixelPoint pts[4];
        for (int i = 0; i < 4; ++i)
            pts[i] = {Nearest(p.ScaleX(corners[i][0], gui::kScaleUser, gui::kScalePixels)),
                      Nearest(p.ScaleY(corners[i][1], gui::kScaleUser, gui::kScalePixels))};
        p.Polygon(pts);
    });
    step([&] { p.SetFillStyle(gui::kFillTransparent); });
}

// Each map, then its route, clipped to the inside of its frame: the frame lines themselves stay
// as drawn, and nothing of one map reaches the title, the other frame or the text below.
void frmSID::PrintBriefingMaps() {
    gui::Surface& p = gui::Printer();
    auto inside = [&p](const BriefFrame& f) {
        const float px = p.ScaleX(1, gui::kScalePixels, gui::kScaleUser);
        const float py = p.ScaleY(1, gui::kScalePixels, gui::kScaleUser);
        p.SetClipRect(f.left + px, f.top + py, f.right - px, f.bottom - py);
    };
    rt::SkipOnError([&] { inside(kDepartureFrame); });
    rt::SkipOnError([&] { PrintDepartureMap(); });
    rt::SkipOnError([&] { PrintDepartureRoute(); });
    rt::SkipOnError([&] { inside(kArrivalFrame); });
    rt::SkipOnError([&] { PrintArrivalMap(); });
    rt::SkipOnError([&] { PrintArrivalRoute(); });
    rt::SkipOnError([&] { p.ClearClip(); });
}
