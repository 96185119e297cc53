/*
 * Turns runway ends, the filed plan and the VOR table into instruction text and its turn geometry.
 * RunwayEndOf splits a runway row into its two ends. WordDeparture projects 5 nm along the runway
 * heading; unless waypoint 1 lies within 5 nm of that point, it words a climb past the nearest VOR
 * from FindNearestVorTo and a turn toward waypoint 1. WordArrival projects 10 nm back from the
 * runway end and words either a straight-in or a heading and turn from the last enroute waypoint.
 * WholeFigure and DmeFigure format the figures.
 */
#include "briefing/route_wording.h"

#include <charconv>
#include <cmath>

#include "core/approach_aids.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/state/plan_table.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

RunwayEnd RunwayEndOf(const RunwayEntry& r, int item) {
    RunwayEnd e;
    // Items 4 and 5 are both runway 2.
    e.Index = static_cast<int16_t>(item / 2);
    e.Lat = r.Lat;
    e.Lon = r.Lon;
    if (item % 2 == 0) {
        e.Heading = r.Heading;
        e.Designator = r.PrimaryEnd.raw();
        e.IlsIdent = r.PrimaryIls.raw();
    } else {
        // Only headings over 360 wrap: 270 gives 90, while 180 gives 360.
        e.Heading = r.Heading + 180;
        if (e.Heading > 360) e.Heading -= 360;
        e.Designator = r.SecondaryEnd.raw();
        e.IlsIdent = r.SecondaryIls.raw();
    }
    return e;
}

std::string WholeFigure(double v) {
    // Truncates toward zero, so -3.7 gives -3 and -0.4 gives -0, which the next line turns into 0.
    double w = std::trunc(v);
    if (w == 0) w = 0; // no "-0"
    char buf[320]; // room for any double
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, w, std::chars_format::fixed, 0).ptr);
}

std::string DmeFigure(double v) {
    return rt::Format(v, "##0.0");
}

std::optional<NearestVor> FindNearestVorTo(float lat, float lon, WordingVariant variant) {
    // The scan stops at VorCount or the table's last row, whichever is lower; an empty table gives
    // -1 and no result.
    const long long last = std::min<long long>(VorCount, static_cast<long long>(VorTable.size()) - 1);
    if (last < 0) return std::nullopt;
    auto distance = [&](const VorEntry& v) {
        return variant == WordingVariant::Briefing ? GreatCircleDistance(lat, lon, v.Latitude, v.Longitude)
                                                   : RhumbDistance(lat, lon, v.Latitude, v.Longitude);
    };
    // Strict less-than keeps the earlier VOR when distances are equal.
    long long best = 0;
    double bestDistance = distance(VorTable[0]);
    for (long long i = 1; i <= last; ++i) {
        double d = distance(VorTable[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    const VorEntry& v = VorTable[best];
    NearestVor r;
    r.Ident = rt::Left(v.Ident.raw(), 10);
    r.Lat = v.Latitude;
    r.Lon = v.Longitude;
    // Distance is always rhumb line, even when the briefing chose the VOR by great circle.
    r.Distance = static_cast<float>(RhumbDistance(lat, lon, v.Latitude, v.Longitude));
    // This is the course from the VOR to the point, that is, the radial the point lies on, with no
    // correction for variation.
    r.Radial = RhumbCourse(v.Latitude, v.Longitude, lat, lon);
    return r;
}

float DestinationIlsFrequency(const std::string& ilsIdent) {
    if (DestinationAirportIndex < 0 || DestinationAirportIndex >= static_cast<int32_t>(AirportTable.size())) return 0;
    return FindRunwayIls(DestinationAirportIndex, ilsIdent).IlsFrequency;
}

namespace {

bool PlanIndexValid(int i) {
    // The index must be within both the fixed slot limit and the plan's last index.
    return i >= 0 && i <= kPlanLastSlot && i <= PlanLastIndex;
}

std::string JoinText(const std::string& kind, const std::string& ident, float r) {
    // Reciprocal of r: a radial of 30 gives 210 as the track to an NDB, fix or intersection, while
    // the VOR case uses r itself.
    const std::string back = WholeFigure(NormalizeHeading(r + 180.0f));
    if (kind == "VOR") return ", intercept " + ident + " R-" + WholeFigure(r) + " inbound towards " + ident + " " + kind;
    if (kind == "NDB") return ", " + back + "\xB0 track to " + ident + " " + kind;
    if (kind == "Fix") return ", " + back + "\xB0 toward " + ident + " Fix";
    if (kind == "Int") return ", " + back + "\xB0 toward " + ident + " Intersection";
    // Any other kind leaves no join, so the turn text ends with the direction.
    return {};
}

} // namespace

std::optional<DepartureWording> WordDeparture(float rwyLat, float rwyLon, float rwyHeading, WordingVariant variant) {
    if (PlanLastIndex < 1 || !PlanIndexValid(1)) return std::nullopt;
    const PlanWaypoint& wp = PlanWaypoints[1];
    const std::string kind = rt::Trim(wp.Kind.raw());
    const std::string ident = rt::Trim(wp.Ident.raw());
    const GeoPoint p = ProjectPosition(rwyLat, rwyLon, rwyHeading, 5);

    DepartureWording w;
    // Within 5 nm of the projected point no turn is worded, and Turn and Vor stay empty.
    if (RhumbDistance(p.Lat, p.Lon, wp.Latitude, wp.Longitude) <= 5) {
        w.OnTrack = true;
        const float c = RhumbCourse(rwyLat, rwyLon, wp.Latitude, wp.Longitude);
        w.Sentence = "On track " + WholeFigure(c) + "\xB0 " + ident + " to " + ident + " " + kind;
        return w;
    }
    w.Turn = CalcDepartureTurn(p.Lat, p.Lon, rwyHeading);
    // Course from the waypoint out to the turn's tangent point, made magnetic by subtracting
    // DepartureMagVar: 95 true with a variation of 5 gives 90.
    const float r = NormalizeHeading(RhumbCourse(wp.Latitude, wp.Longitude, w.Turn.TangentLat, w.Turn.TangentLon) -
                                     DepartureMagVar);
    const std::string join = JoinText(kind, ident, r);
    const std::string dir = TurnDirectionText(p.Lat, p.Lon, wp.Latitude, wp.Longitude, rwyHeading, true);
    // Without any VOR there is no radial to climb to: the sentence starts with the turn.
    w.Vor = FindNearestVorTo(p.Lat, p.Lon, variant);
    // The VOR search starts from the projected point, not from the runway.
    if (w.Vor) {
        const std::string v = rt::Trim(w.Vor->Ident);
        w.ClimbText = std::string(variant == WordingVariant::Briefing ? "Climb" : "climb") +
                      " straight ahead until crossing " + v + " R-" + WholeFigure(w.Vor->Radial) + " (" + v + " " +
                      DmeFigure(w.Vor->Distance) + "DME), ";
    }
    w.TurnText = "turn " + dir + join;
    // Without a VOR, ClimbText is empty and the sentence is just the turn.
    w.Sentence = w.ClimbText + w.TurnText;
    return w;
}

std::optional<ArrivalWording> WordArrival(float ilsFrequency, const std::string& designator, float rwyLat,
                                          float rwyLon, float rwyHeading, WordingVariant variant) {
    if (PlanLastIndex < 1 || !PlanIndexValid(PlanLastIndex)) return std::nullopt;
    // A frequency above 100 counts as an ILS. A frequency of 0 chooses the final-fix wording,
    // whose briefing form keeps a trailing space.
    const std::string finalText = ilsFrequency > 100 ? " until intercepting localizer"
                                  : variant == WordingVariant::Briefing ? " to final fix "
                                                                        : " to final fix";
    // Needs at least two plan entries: the entry before the last is the last enroute waypoint, and
    // the last is the destination.
    const PlanWaypoint& last = PlanWaypoints[PlanLastIndex - 1];
    const PlanWaypoint& dest = PlanWaypoints[PlanLastIndex];
    const std::string kind = rt::Trim(last.Kind.raw());
    const std::string ident = rt::Trim(last.Ident.raw());
    const GeoPoint q = ProjectPositionBack(rwyLat, rwyLon, rwyHeading, 10);

    ArrivalWording w;
    if (RhumbDistance(q.Lat, q.Lon, last.Latitude, last.Longitude) <= 10) {
        w.StraightIn = true;
        w.Sentence = "Fly straight in Rwy " + rt::Trim(designator);
        return w;
    }
    // The briefing aims the final course from the projected point at the destination waypoint; the
    // printout uses the runway heading.
    const float finalCourse = variant == WordingVariant::Briefing
                                  ? RhumbCourse(q.Lat, q.Lon, dest.Latitude, dest.Longitude)
                                  : rwyHeading;
    w.Turn = CalcArrivalTurn(q.Lat, q.Lon, finalCourse);
    const float h = NormalizeHeading(
        RhumbCourse(last.Latitude, last.Longitude, w.Turn.TangentLat, w.Turn.TangentLon) - DestinationMagVar);
    // Miles from the last waypoint to the tangent point, written truncated: 12.8 gives 12.
    const double n = RhumbDistance(last.Latitude, last.Longitude, w.Turn.TangentLat, w.Turn.TangentLon);
    const std::string dir = TurnDirectionText(last.Latitude, last.Longitude, q.Lat, q.Lon, rwyHeading, false);
    w.Sentence = "leave " + kind + " " + ident + " heading " + WholeFigure(h) + "\xB0;" + " after " + WholeFigure(n) +
                 "nm  turn " + dir + finalText;
    return w;
}

} // namespace nvx
