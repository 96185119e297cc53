// Plain-language departure and arrival instructions for the filed plan: from a departure runway
// to plan waypoint 1, and from the last enroute waypoint onto a destination runway. Two variants
// share the wording: the briefing window's and the printed route pages'. Reads PlanWaypoints,
// PlanLastIndex, VorTable and the two magnetic variations; changes none of them.
#pragma once

#include <optional>
#include <string>

#include "core/turn_geometry.h"

namespace nvx {

enum class WordingVariant { Briefing, Printed };

struct NearestVor {
    std::string Ident; // first 10 characters of the table's ident
    float Lat = 0;
    float Lon = 0;
    float Distance = 0; // NM, rhumb line from the search point
    float Radial = 0;   // degrees true, from the VOR to the search point
};

// Whole part of a course or mileage, as written in a sentence (47.9 gives 47).
std::string WholeFigure(double v);
// DME distance: at least one integer digit and one decimal (0.4, 12.0).
std::string DmeFigure(double v);

// The nearest VOR to the point over the whole table; the briefing chooses by great-circle
// distance, the printout by rhumb line. Empty when the table holds no VOR.
std::optional<NearestVor> FindNearestVorTo(float lat, float lon, WordingVariant variant);

struct DepartureWording {
    bool OnTrack = false;
    std::string ClimbText; // turn case: "Climb straight ahead until crossing ..., "
    std::string TurnText;  // turn case: "turn " + direction + join text
    std::string Sentence;  // the whole instruction in one line
    TurnGeometry Turn;     // all zero in the on-track case
};

struct ArrivalWording {
    bool StraightIn = false;
    std::string Sentence;
    TurnGeometry Turn; // all zero when straight in
};

// Empty when the plan holds no waypoint 1, or a turn is needed and there is no VOR to name.
std::optional<DepartureWording> WordDeparture(float rwyLat, float rwyLon, float rwyHeading,
                                              WordingVariant variant);
// ilsFrequency: MHz of the runway end's ILS, 0 when none. Empty when the plan is not filed.
std::optional<ArrivalWording> WordArrival(float ilsFrequency, const std::string& designator, float rwyLat,
                                          float rwyLon, float rwyHeading, WordingVariant variant);

} // namespace nvx
