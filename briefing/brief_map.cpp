/*
 * Draws the departure and arrival area maps on the briefing window's picture, and supplies the
 * projection, search-box, index-limit and label helpers that the other briefing files also use.
 * frmSID's DrawDepartureMap and DrawArrivalMap each fill a ScreenMap record and pass it to
 * DrawScreenMap. DrawScreenMap clears the picture, then draws VORs, NDBs, intersections, fixes,
 * the plan fix, localizers and runways in that order. It passes positions and settings through the
 * shared Nav object, so each group's font, colour and size must be set before its symbols are
 * drawn. Runways go back through frmSID's runway members into DrawScreenRunway.
 */
#include "briefing/brief_map.h"

#include <cmath>

#include "briefing/frmsid.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/units.h"
#include "platform/gui/controls.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "render/navaid.h"

namespace nvx {

// North is up: with scale 1000, centre 50 and lat 50.5, d is -0.5 and y is 2500, above the centre
// at 3000.
float BriefMapY(float lat, float centreLat, int16_t scale) {
    const float d = centreLat - lat;
    return 3000.0f + static_cast<float>(scale) * d;
}

float BriefMapX(float lon, float lat, float centreLon, int16_t scale) {
    // At lat 60 the cosine is 0.5, so scale 1000 gives k = 500, and a point one degree east of the
    // centre (d = -1) lands at x = 3500.
    const float k = static_cast<float>(scale * std::cos(DegToRad(lat)));
    const float d = centreLon - lon;
    return 3000.0f - k * d;
}

bool InBriefSearchBox(float lat, float lon, float refLat, float refLon) {
    const float dLat = lat - refLat;
    const float dLon = lon - refLon;
    // Both differences must be strictly under one degree, so a point 0.99 degrees off in both is
    // kept and one exactly 1.0 degrees off is dropped.
    return std::fabs(dLat) < 1.0f && std::fabs(dLon) < 1.0f;
}

gui::Surface& BriefViewPicture(frmSID& window) {
    // Uses Nav.objTarget when it is set, and otherwise falls back to SIDMap's own surface.
    return Nav.objTarget ? *Nav.objTarget : window.SIDMap->Surface();
}

std::string BriefNavaidLabel(const std::string& ident, float mhz) {
    return rt::Trim(ident) + " " + rt::Format(mhz, "000.00");
}

long long BriefLastIndex(long long count, long long upperBound) {
    // Loops run from 0 to this value inclusive, so a count of 500 over an upper bound of 450 stops
    // at index 450.
    return std::min(count, upperBound);
}

bool BriefAirportValid(int32_t index) {
    // Both limits must hold, the loaded count and the real table size, and negative indexes are
    // rejected.
    return index >= 0 && index <= AirportCount && index < static_cast<int32_t>(AirportTable.size());
}

namespace {

// One area map on SIDMap around a reference point; the departure and arrival maps differ only
// in the values of this record.
struct ScreenMap {
    // The centre of the projection and of the one-degree search box.
    float refLat, refLon;
    float navaidFontSize;   // VOR and NDB groups
    bool smallVorLabels;    // departure: VOR labels at 4 points, set on the picture directly
    int planIndex;          // the plan waypoint shown when it is a fix
    bool localizers;        // arrival only
    int32_t airportIndex;   // whose runways are drawn
};

// BelowVor sets the label 350 below the centre, the VOR radius. AtCentre keeps the current Y that
// the symbol left behind. BelowPoint moves 100 down from that current Y.
enum class LabelTop { BelowVor, AtCentre, BelowPoint };

// The label of the symbol just drawn, centred under it in the group's colour.
void ScreenLabel(gui::Surface& pic, const std::string& text, float x, float y, LabelTop top) {
    // Half the text width, rounded, so the label is centred on x.
    const int h = rt::CInt(pic.TextWidth(text) / 2);
    pic.SetCurrentX(x - static_cast<float>(h));
    if (top == LabelTop::BelowVor) pic.SetCurrentY(y + 350);
    if (top == LabelTop::BelowPoint) pic.SetCurrentY(pic.CurrentY() + 100);
    pic.Print(text);
}

// A point symbol (intersection, fix, plan fix): position, name and ident, triangle or dot, label.
void ScreenPoint(gui::Surface& pic, const ScreenMap& m, int16_t scale, float lat, float lon,
                 const std::string& name, const std::string& ident) {
    const float x = BriefMapX(lon, lat, m.refLon, scale);
    const float y = BriefMapY(lat, m.refLat, scale);
    // DrawAsIntersection reads these Nav fields, so they must be written first.
    Nav.sngCenterX = x;
    Nav.sngCenterY = y;
    Nav.strName = name;
    Nav.strCode = ident;
    Nav.DrawAsIntersection();
    ScreenLabel(pic, rt::Trim(ident), x, y, LabelTop::BelowPoint);
}

// Radius and length are not touched here, so each group sets them after this call.
void SetGroup(float fontSize, int32_t color) {
    Nav.sngFontSize = fontSize;
    Nav.intFillStyle = gui::kFillTransparent;
    Nav.lngColor = color;
}

// Every step skips on failure (an index outside a table, an airport outside the airport table)
// and the map goes on with the next one.
void DrawScreenMap(frmSID& w, gui::Surface& pic, const ScreenMap& m) {
    const int16_t scale = w.BriefMapScale;
    // A failure inside one lambda skips only the rest of that lambda. With nested calls, a failing
    // ILS or runway entry skips just that entry.
    rt::SkipOnError([&] { pic.Cls(); });

    rt::SkipOnError([&] {
        SetGroup(m.navaidFontSize, ColorVor);
        Nav.intRadius = 350;
    });
    for (long long i = 0, last = BriefLastIndex(VorCount, VorTable.upperBound()); i <= last; ++i) {
        rt::SkipOnError([&] {
            const VorEntry& v = VorTable[i];
            if (!InBriefSearchBox(v.Latitude, v.Longitude, m.refLat, m.refLon)) return;
            const float x = BriefMapX(v.Longitude, v.Latitude, m.refLon, scale);
            const float y = BriefMapY(v.Latitude, m.refLat, scale);
            Nav.sngCenterX = x;
            Nav.sngCenterY = y;
            Nav.strName = v.Name.raw();
            Nav.strCode = v.Ident.raw();
            Nav.sngFrequency = v.Frequency;
            Nav.sngMagVar = v.MagVar;
            Nav.DrawAsVOR(v.TypeCode);
            // Departure maps set the picture font to 4 after DrawAsVOR and before each label.
            if (m.smallVorLabels) pic.SetFontSize(4);
            ScreenLabel(pic, BriefNavaidLabel(v.Ident.raw(), v.Frequency), x, y, LabelTop::BelowVor);
        });
    }

    rt::SkipOnError([&] {
        SetGroup(m.navaidFontSize, ColorNdb);
        Nav.intRadius = 200;
    });
    for (long long i = 0, last = BriefLastIndex(NdbCount, NdbTable.upperBound()); i <= last; ++i) {
        rt::SkipOnError([&] {
            const NdbEntry& n = NdbTable[i];
            if (!InBriefSearchBox(n.Latitude, n.Longitude, m.refLat, m.refLon)) return;
            const float x = BriefMapX(n.Longitude, n.Latitude, m.refLon, scale);
            const float y = BriefMapY(n.Latitude, m.refLat, scale);
            Nav.sngCenterX = x;
            Nav.sngCenterY = y;
            Nav.strName = n.Name.raw();
            Nav.strCode = n.Ident.raw();
            Nav.sngFrequency = n.Frequency;
            Nav.DrawAsNDB();
            ScreenLabel(pic, BriefNavaidLabel(n.Ident.raw(), n.Frequency), x, y, LabelTop::AtCentre);
        });
    }

    rt::SkipOnError([&] {
        SetGroup(5, ColorIntersection);
        Nav.sngLength = 40;
    });
    // The intersection table is bounded by its size minus one, not by an upperBound member.
    const long long lastInt =
        BriefLastIndex(IntersectionCount, static_cast<long long>(IntersectionTable.size()) - 1);
    for (long long i = 0; i <= lastInt; ++i) {
        rt::SkipOnError([&] {
            const IntersectionEntry& e = IntersectionTable[i];
            if (!InBriefSearchBox(e.Latitude, e.Longitude, m.refLat, m.refLon)) return;
            ScreenPoint(pic, m, scale, e.Latitude, e.Longitude, e.Name.raw(), e.Ident.raw());
        });
    }

    // The fix group settings are applied even when the menu item is unchecked.
    rt::SkipOnError([&] {
        SetGroup(5, ColorFix);
        Nav.sngLength = 30;
    });
    if (MenuChecked(MapMenu::MenuGPSFix)) {
        for (long long i = 0, last = BriefLastIndex(FixCount, FixTable.upperBound()); i <= last; ++i) {
            rt::SkipOnError([&] {
                const FixRecord& f = FixTable[i];
                if (!InBriefSearchBox(f.Latitude, f.Longitude, m.refLat, m.refLon)) return;
                ScreenPoint(pic, m, scale, f.Latitude, f.Longitude, f.Name.raw(), f.Ident.raw());
            });
        }
    }

    // The plan's neighbouring waypoint when it is a fix, wherever it lies.
    rt::SkipOnError([&] {
        // The departure map uses waypoint 1 and the arrival map uses PlanLastIndex - 1. No
        // search-box test is made here.
        const PlanWaypoint& wp = PlanWaypoints[m.planIndex];
        if (rt::Trim(wp.Kind.raw()) != "Fix") return;
        SetGroup(5, ColorFix);
        ScreenPoint(pic, m, scale, wp.Latitude, wp.Longitude, wp.Name.raw(), wp.Ident.raw());
    });

    if (m.localizers) {
        rt::SkipOnError([&] {
            Nav.sngFontSize = 6.75f;
            Nav.lngColor = ColorIls;
        });
        rt::SkipOnError([&] {
            // The airport index is not checked here; a failing lookup skips the whole localizer
            // block.
            const AirportEntry& a = AirportTable[m.airportIndex];
            for (int32_t i = 0; i < a.IlsCount; ++i) {
                rt::SkipOnError([&] {
                    const IlsEntry& ils = a.IlsEntries[i];
                    Nav.strName = ils.Name.raw();
                    Nav.strCode = ils.Ident.raw();
                    Nav.sngFrequency = ils.MHz;
                    Nav.sngCenterX = BriefMapX(ils.Lon, ils.Lat, m.refLon, scale);
                    Nav.sngCenterY = BriefMapY(ils.Lat, m.refLat, scale);
                    Nav.strRwyID = rt::Trim(ils.Name.raw());
                    Nav.sngCourse = ils.LocHeading;
                    // The feather grows with the scale.
                    Nav.sngLength = static_cast<float>(static_cast<double>(scale) / 7000.0 * 1000.0);
                    Nav.blnILSType = ils.IlsType != 0;
                    Nav.DrawAsILS(a.MagVar, true, -100, 0);
                    Nav.PrintFrequency();
                });
            }
        });
    }

    rt::SkipOnError([&] {
        // An invalid index draws no runways.
        if (!BriefAirportValid(m.airportIndex)) return;
        const AirportEntry& a = AirportTable[m.airportIndex];
        for (int32_t i = 0; i < a.RunwayCount; ++i) {
            rt::SkipOnError([&] {
                const RunwayEntry& r = a.Runways[i];
                // Localizers mark the arrival map. Each runway goes back through the member that
                // uses the matching reference point.
                if (m.localizers)
                    w.DrawArrivalRunway(r.Lat, r.Lon, r.Heading, r.LengthFt);
                else
                    w.DrawDepartureRunway(r.Lat, r.Lon, r.Heading, r.LengthFt);
            });
        }
    });
}

// One runway as a line of width 3, twice its length at map scale, centred on its position.
void DrawScreenRunway(gui::Surface& pic, int16_t scale, float refLat, float refLon, float lat, float lon,
                             float heading, int16_t length) {
    int16_t a = 0;
    float s = 0, c = 0, x = 0, y = 0;
    int16_t w = 0;
    // Headings are folded below 180, so 270 becomes 90; the line looks the same drawn from either
    // end.
    rt::SkipOnError([&] { a = heading >= 180 ? rt::CInt(heading - 180) : rt::CInt(heading); });
    rt::SkipOnError([&] {
        s = static_cast<float>(std::sin(DegToRad(a)));
        c = static_cast<float>(std::cos(DegToRad(a)));
    });
    // Twice the length in feet, converted to metres and divided by metres per degree of latitude,
    // gives picture units. For example, 5000 ft at scale 1000 gives 3048 m, about 27.4, rounded to
    // 27.
    rt::SkipOnError([&] { w = rt::CInt(scale * FeetToMetres(2.0 * length) / 111130.556); });
    rt::SkipOnError([&] {
        // The longitude scale uses refLat, not the runway's own latitude as the symbols do.
        x = BriefMapX(lon, refLat, refLon, scale);
        y = BriefMapY(lat, refLat, scale);
    });
    rt::SkipOnError([&] {
        pic.SetForeColor(ColorRunway);
        pic.SetDrawWidth(3);
    });
    rt::SkipOnError([&] { pic.PSet(x, y); });
    rt::SkipOnError([&] {
        // At heading 90, s = 1 and c = 0, so the line runs horizontally from x - w/2 to x + w/2.
        // The endpoints are rounded with CLng.
        const double half = w / 2.0;
        pic.Line(static_cast<float>(rt::CLng(x - half * s)), static_cast<float>(rt::CLng(y + half * c)),
                 static_cast<float>(rt::CLng(x + half * s)), static_cast<float>(rt::CLng(y - half * c)));
    });
}

} // namespace
} // namespace nvx

using namespace nvx;

void frmSID::DrawDepartureMap() {
    // Departure map: font 5, small VOR labels, plan waypoint 1, no localizers.
    const ScreenMap m{DepartureLat, DepartureLon, 5, true, 1, false, DepartureAirportIndex};
    DrawScreenMap(*this, BriefViewPicture(*this), m);
}

void frmSID::DrawArrivalMap() {
    // Arrival map: font 6.75, normal labels, the waypoint before the last, with localizers.
    const ScreenMap m{DestinationLat, DestinationLon, 6.75f, false, PlanLastIndex - 1, true,
                      DestinationAirportIndex};
    DrawScreenMap(*this, BriefViewPicture(*this), m);
}

void frmSID::DrawDepartureRunway(float lat, float lon, float heading, int16_t length) {
    // The runway is drawn with the same scale and reference point as its map, so it lines up with
    // the symbols.
    DrawScreenRunway(BriefViewPicture(*this), BriefMapScale, DepartureLat, DepartureLon, lat, lon, heading, length);
}

void frmSID::DrawArrivalRunway(float lat, float lon, float heading, int16_t length) {
    DrawScreenRunway(BriefViewPicture(*this), BriefMapScale, DestinationLat, DestinationLon, lat, lon, heading, length);
}
