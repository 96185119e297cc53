// Plain-language departure and arrival instructions for the filed plan: from a departure runway
// to plan waypoint 1, and from the last enroute waypoint onto a destination runway. Both the
// briefing window and the printed route pages word them here; the two differ only in a few
// points, chosen by the variant. Reads PlanWaypoints, PlanLastIndex, VorTable, the airport table
// and the two magnetic variations; changes none of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/turn_geometry.h"

namespace nvx {

struct RunwayEntry;

enum class WordingVariant { Briefing, Printed };

struct NearestVor {
    std::string Ident; // first 10 characters of the table's ident
    float Lat = 0;
    float Lon = 0;
    float Distance = 0; // NM, rhumb line from the search point
    float Radial = 0;   // degrees true, from the VOR to the search point
};

// One end of a runway: item 2r is the primary end of runway r, 2r + 1 its secondary end.
struct RunwayEnd {
    int16_t Index = 0; // the runway in the airport's list
    float Lat = 0, Lon = 0;
    float Heading = 0;      // true; the secondary end's is + 180, and 360 stays 360
    std::string Designator; // the stored 5-character field
    std::string IlsIdent;   // the stored 5-character field of the same end
};
RunwayEnd RunwayEndOf(const RunwayEntry& runway, int item);

// Whole part of a course or mileage, as written in a sentence (47.9 gives 47).
std::string WholeFigure(double v);
// DME distance: at least one integer digit and one decimal (0.4, 12.0).
std::string DmeFigure(double v);

// The nearest VOR to the point over the whole table; the briefing chooses by great-circle
// distance, the printout by rhumb line. Empty when the table holds no VOR.
std::optional<NearestVor> FindNearestVorTo(float lat, float lon, WordingVariant variant);

// MHz of the destination's ILS stored under the runway end's ident; 0 when none (or no destination).
float DestinationIlsFrequency(const std::string& ilsIdent);

struct DepartureWording {
    bool OnTrack = false;   // straight ahead to waypoint 1: no turn, no VOR
    std::string ClimbText;  // turn case: "Climb straight ahead until crossing ..., "; empty without any VOR
    std::string TurnText;   // turn case: "turn " + direction + join text
    std::string Sentence;   // the whole instruction in one line
    TurnGeometry Turn;      // all zero in the on-track case
    std::optional<NearestVor> Vor; // the VOR the climb text crosses
};

struct ArrivalWording {
    bool StraightIn = false;
    std::string Sentence;
    TurnGeometry Turn; // all zero when straight in
};

// Empty when the plan holds no waypoint 1.
std::optional<DepartureWording> WordDeparture(float rwyLat, float rwyLon, float rwyHeading,
                                              WordingVariant variant);
// ilsFrequency: MHz of the runway end's ILS, 0 when none. Empty when the plan is not filed.
std::optional<ArrivalWording> WordArrival(float ilsFrequency, const std::string& designator, float rwyLat,
                                          float rwyLon, float rwyHeading, WordingVariant variant);

} // namespace nvx
