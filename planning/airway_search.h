// The airway route search: a shortest-path search over the intersection table along victor or jet
// airway links, with the binary min-heap whose tie rules decide between routes of equal length.
// The high and low altitude route commands call it; the result stays in the intersections' search
// fields (predecessor, distance, airway, limits) until the next search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nvx {

// Settled-count caps: a search that takes more entries from the heap fails.
inline constexpr int32_t kRadiusSearchCap = 100000;
inline constexpr int32_t kGoalSearchCap = 50000;

// The heap of the search: entries 1..AirwayHeapSize form a min-heap on SearchDistance of the
// intersection each names (entry 0 unused). It grows as needed.
struct AirwayHeapState {
    std::vector<int32_t> AirwayHeap = std::vector<int32_t>(23001);
    int32_t AirwayHeapSize = 0;
    int32_t AirwayHeapNode = 0;
};
AirwayHeapState& AirwayHeapData();

// Adds AirwayHeapNode; never rises above an entry with an equal key.
void AirwayHeapPush();
// Removes the root (the caller reads entry 1 first); of two equal smaller children the right one
// moves up.
void AirwayHeapPopMin();

// Airway classes are read in either spelling (V/L low, J/H high, X/B both); see AirwayLevelOf.

// From start until an intersection is settled within radius NM (rhumb line) of the target;
// airwayClass "V" follows victor links, anything else jet links. Returns that intersection, or
// -start when none can be reached or the cap is passed. Every failure is negative, also for a
// start outside 0..40000.
int32_t FindAirwayPath(int32_t start, std::string_view airwayClass, float targetLat, float targetLon,
                       int16_t radius);
// From start until goal is settled; returns goal or -start (negative on every failure, as above).
int32_t FindAirwayPathBetween(int32_t start, int32_t goal, std::string_view airwayClass);

// "FL180" -> 18000, "5000" -> 5000, no leading number -> 0; half to even.
void ParseAltitudeText(const std::string& text, int32_t& feet);

// The plan waypoint a route leaves from, and the one it ends in front of.
struct RouteLegEnd {
    std::string Kind;  // "VOR", "Int", ...
    std::string Ident;
    float Latitude = 0;
    float Longitude = 0;
    int32_t TableIndex = 0;  // the intersection's index for an "Int" waypoint
    std::string AirwayClass; // "V", "J", "X" for an "Int" waypoint
};

inline constexpr const char* kNoEntryFixMessage = "No fix found within 300nm of insertion waypoint!";
inline constexpr const char* kNoExitFixMessage = "No fix found within 500nm of destination waypoint!";

// The intersection at which a route of the class enters the network from w towards v, or -1.
int32_t EntryFixOrNone(const RouteLegEnd& w, const RouteLegEnd& v, const std::string& airwayClass);
// The same, showing kNoEntryFixMessage when there is none.
int32_t FindEntryFixFor(const RouteLegEnd& w, const RouteLegEnd& v, const std::string& airwayClass);
// The smallest radius around v (35, 60, ... 485 NM) that holds a usable intersection more than
// 5 NM from v, or -1.
int32_t ExitRadiusOrNone(const RouteLegEnd& v, const std::string& airwayClass);
// The same, showing kNoExitFixMessage when there is none.
int32_t FindExitRadiusFor(const RouteLegEnd& v, const std::string& airwayClass);

// Intersections whose search fields the last search changed (reset by the next one).
size_t AirwaySearchTouchedCount();

} // namespace nvx
