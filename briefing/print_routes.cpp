// The route description pages: for every runway end of the departure airport how to reach the
// first waypoint, and for every runway end of the destination how to reach it from the last
// enroute waypoint.
#include <cmath>

#include "briefing/print_fp.h"
#include "core/approach_aids.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/turn_geometry.h"
#include "planning/plan_table.h"
#include "platform/gui/printer_surface.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace {

// Figures in the sentences are whole parts, without blanks.
std::string Whole(double v) {
    return std::to_string(static_cast<long long>(rt::Fix(v)));
}

struct RunwayEnd {
    std::string designator;
    float lat = 0, lon = 0, heading = 0;
    std::string ils;
};

RunwayEnd EndOf(const nvx::RunwayEntry& r, bool secondary) {
    RunwayEnd e;
    e.lat = r.Lat;
    e.lon = r.Lon;
    if (!secondary) {
        e.designator = rt::Trim(r.PrimaryEnd.view());
        e.designator.resize(5, ' ');
        e.heading = r.Heading;
        e.ils = std::string(r.PrimaryIls.view());
    } else {
        e.designator = std::string(r.SecondaryEnd.view());
        e.heading = r.Heading + 180;
        if (e.heading > 360) e.heading -= 360;
        e.ils = std::string(r.SecondaryIls.view());
    }
    return e;
}

void PageStart(gui::Surface& p, PrintFP& w) {
    p.NewPage();
    p.SetCurrentX(0);
    p.Print(rt::PrintNumber(p.Page()));
    w.InitializePrinter();
    printout::TitleBlock(p);
    p.SetFontSize(10);
    p.Print("");
    p.Print("");
    p.SetCurrentX(510);
    p.SetFontSize(11);
    p.Print("Departure and Arrival Routes");
    p.Print("");
}

void CloseBox(gui::Surface& p, int32_t top) {
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    printout::Rule(p);
    p.SetCurrentX(510);
    p.Line(510, static_cast<float>(top), 510, p.CurrentY());
    p.SetCurrentX(510);
    p.Line(7010, static_cast<float>(top), 7010, p.CurrentY());
}

void BlockHeading(gui::Surface& p, const std::string& heading) {
    printout::Rule(p);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    p.SetFontSize(11);
    p.Print(heading);
    p.SetFontSize(10);
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 50);
}

} // namespace

void PrintFP::GetNearestDepVOR(float lat, float lon) {
    int32_t best = 0;
    double bestDistance = nvx::RhumbDistance(lat, lon, nvx::VorTable[0].Latitude, nvx::VorTable[0].Longitude);
    const int32_t last = nvx::VorCount;
    for (int32_t i = 1; i <= last; ++i) {
        const double d = nvx::RhumbDistance(lat, lon, nvx::VorTable[i].Latitude, nvx::VorTable[i].Longitude);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    const nvx::VorEntry& v = nvx::VorTable[best];
    NearestVorIdent = std::string(v.Ident.view()).substr(0, 10);
    NearestVorLat = v.Latitude;
    NearestVorLon = v.Longitude;
    NearestVorDistance = static_cast<float>(nvx::RhumbDistance(lat, lon, v.Latitude, v.Longitude));
    NearestVorRadial = nvx::RhumbCourse(v.Latitude, v.Longitude, lat, lon);
}

void PrintFP::DescribeDeparture(const std::string& designator, float lat, float lon, float heading) {
    gui::Surface& p = gui::Printer();
    const nvx::PlanWaypoint& w1 = nvx::PlanWaypoints[1];
    const std::string kind = rt::Trim(w1.Kind.view());
    const std::string ident = rt::Trim(w1.Ident.view());
    const nvx::GeoPoint climbOut = nvx::ProjectPosition(lat, lon, heading, 5);
    std::string first, second;
    if (nvx::RhumbDistance(climbOut.Lat, climbOut.Lon, w1.Latitude, w1.Longitude) <= 5) {
        const float c = nvx::RhumbCourse(lat, lon, w1.Latitude, w1.Longitude);
        second = "On track " + Whole(c) + "\xB0 " + ident + " to " + ident + " " + kind;
    } else {
        const nvx::TurnGeometry t = nvx::CalcDepartureTurn(climbOut.Lat, climbOut.Lon, heading);
        const double r = nvx::NormalizeHeading(
            nvx::RhumbCourse(w1.Latitude, w1.Longitude, t.TangentLat, t.TangentLon) - nvx::DepartureMagVar);
        std::string join;
        if (kind == "VOR")
            join = ", intercept " + ident + " R-" + Whole(r) + " inbound towards " + ident + " " + kind;
        else if (kind == "NDB")
            join = ", " + Whole(nvx::NormalizeHeading(r + 180)) + "\xB0 track to " + ident + " " + kind;
        else if (kind == "Fix")
            join = ", " + Whole(nvx::NormalizeHeading(r + 180)) + "\xB0 toward " + ident + " Fix";
        else if (kind == "Int")
            join = ", " + Whole(nvx::NormalizeHeading(r + 180)) + "\xB0 toward " + ident + " Intersection";
        const std::string dir =
            nvx::TurnDirectionText(climbOut.Lat, climbOut.Lon, w1.Latitude, w1.Longitude, heading, true);
        // Without any VOR there is no radial to climb to: the first line stays empty.
        if (nvx::VorCount >= 0) {
            GetNearestDepVOR(climbOut.Lat, climbOut.Lon);
            const std::string v = rt::Trim(NearestVorIdent);
            first = "climb straight ahead until crossing " + v + " R-" + Whole(NearestVorRadial) + " (" + v + " " +
                    rt::Format(NearestVorDistance, "##0.0") + "DME), ";
        }
        second = "turn " + dir + join;
    }
    p.SetCurrentX(510);
    p.SetCurrentY(p.CurrentY() + 100);
    BlockHeading(p, "   Departure for Rwy " + designator);
    p.Print("   " + first);
    p.SetCurrentX(510);
    p.Print("   " + second);
}

void PrintFP::DescribeArrival(const std::string& designator, float lat, float lon, float heading,
                              const std::string& ils) {
    gui::Surface& p = gui::Printer();
    const nvx::RunwayIlsInfo info = nvx::FindRunwayIls(nvx::DestinationAirportIndex, ils);
    const std::string finalText = info.IlsFrequency > 100 ? " until intercepting localizer" : " to final fix";
    const nvx::PlanWaypoint& last = nvx::PlanWaypoints[nvx::PlanLastIndex - 1];
    const std::string kind = rt::Trim(last.Kind.view());
    const std::string ident = rt::Trim(last.Ident.view());
    const nvx::GeoPoint fap = nvx::ProjectPositionBack(lat, lon, heading, 10);
    std::string sentence;
    if (nvx::RhumbDistance(fap.Lat, fap.Lon, last.Latitude, last.Longitude) <= 10) {
        sentence = "Fly straight in Rwy " + rt::Trim(designator);
    } else {
        const nvx::TurnGeometry t = nvx::CalcArrivalTurn(fap.Lat, fap.Lon, heading);
        const double h = nvx::NormalizeHeading(
            nvx::RhumbCourse(last.Latitude, last.Longitude, t.TangentLat, t.TangentLon) - nvx::DestinationMagVar);
        const double n = nvx::RhumbDistance(last.Latitude, last.Longitude, t.TangentLat, t.TangentLon);
        const std::string dir =
            nvx::TurnDirectionText(last.Latitude, last.Longitude, fap.Lat, fap.Lon, heading, false);
        sentence = "leave " + kind + " " + ident + " heading " + Whole(h) + "\xB0;" + " after " + Whole(n) +
                   "nm  turn " + dir + finalText;
    }
    p.SetCurrentX(510);
    BlockHeading(p, "   Arrival for Rwy " + designator);
    p.Print("   " + sentence);
    p.Print("");
}

void PrintFP::PrintRoutePages() {
    gui::Surface& p = gui::Printer();
    const nvx::AirportEntry& dep = nvx::AirportTable[nvx::DepartureAirportIndex];
    const nvx::AirportEntry& dest = nvx::AirportTable[nvx::DestinationAirportIndex];
    PageStart(p, *this);
    BoxTopY = rt::CLng(p.CurrentY() + 100);
    for (int32_t r = 0; r < dep.RunwayCount; ++r) {
        for (bool secondary : {false, true}) {
            const RunwayEnd e = EndOf(dep.Runways[r], secondary);
            DescribeDeparture(e.designator, e.lat, e.lon, e.heading);
        }
    }
    CloseBox(p, BoxTopY);
    p.Print(" ");
    if (dep.RunwayCount + dest.RunwayCount > 5) PageStart(p, *this);
    BoxTopY = rt::CLng(p.CurrentY());
    for (int32_t r = 0; r < dest.RunwayCount; ++r) {
        for (bool secondary : {false, true}) {
            const RunwayEnd e = EndOf(dest.Runways[r], secondary);
            DescribeArrival(e.designator, e.lat, e.lon, e.heading, e.ils);
        }
    }
    CloseBox(p, BoxTopY);
}
