// Route segment files: enroute segments (Segments\Enroute\<name>.enr, one per file) and the
// departure and arrival segments of an airport (Segments\Departures\<ident>.dep,
// Segments\Arrivals\<ident>.arr, blocks after "[BEGIN]"), one waypoint per "WP=" line. The route
// segment window writes them and reads them back for display and insertion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/plan_table.h"

namespace nvx {

inline constexpr const char* kSegmentHeader = "[NVX Segment]";
inline constexpr const char* kSegmentBegin = "[BEGIN]";
inline constexpr int kMaxSegmentWaypoints = 500;

// Program folder paths of the three folders (with a trailing separator).
std::string EnrouteSegmentFolder();
std::string DepartureSegmentFolder();
std::string ArrivalSegmentFolder();
// Creates Segments and its three folders; false when one is missing afterwards.
bool MakeSegmentFolders();

// The typed enroute name with ".enr" unless it ends in exactly that.
std::string EnrouteFileName(const std::string& typed);
// A name that could reach outside the segment folder.
bool UnsafeSegmentFileName(std::string_view name);

// One waypoint line (without line end); enroute lines carry the airway part.
std::string SegmentWaypointLine(int position, const PlanWaypoint& w, bool enroute);

// The file as the readers take it: fields ended by a comma or a line end, a quoted field runs to its
// closing quote.
std::vector<std::string> SegmentFields(std::string_view bytes);
std::optional<std::vector<std::string>> ReadSegmentFile(const std::string& path);

// Block runway against the chosen one: equal, or either of them "ANY" (trimmed, upper-cased).
bool SegmentRunwayMatches(const std::string& blockRunway, const std::string& chosenRunway);

struct SegmentBlockHead {
    std::string Description;
    std::string Runway;
};
// Descriptions and runways of every block, in file order; nullopt when the header is missing.
std::optional<std::vector<SegmentBlockHead>> SegmentBlocks(const std::vector<std::string>& fields);

// Waypoints placed by their numbers (1..500) into a table; Count the highest number read.
struct SegmentWaypoints {
    std::vector<PlanWaypoint> Table = std::vector<PlanWaypoint>(kMaxSegmentWaypoints + 1);
    int Count = 0;
    // A number outside 1..500, or one missing below Count (its slot would be an empty point at
    // 0 N 0 E): the file is not to be shown or inserted.
    bool Damaged = false;
};
// The waypoints of an enroute file (header checked by the caller).
SegmentWaypoints ReadEnrouteWaypoints(const std::vector<std::string>& fields);
// The waypoints of the first block with that description passing the runway test; Count 0 and
// found false when there is none.
SegmentWaypoints ReadTerminalWaypoints(const std::vector<std::string>& fields, const std::string& description,
                                       const std::string& chosenRunway, bool* found = nullptr);

// Whole-file writers: the new file replaces the old one only once written completely. They throw
// rt::Error when the file cannot be written.
void WriteEnrouteSegmentFile(const std::string& path, const std::string& description,
                             const std::vector<PlanWaypoint>& waypoints);
// Appends a block (creating the file with its header when missing).
void AppendTerminalSegmentFile(const std::string& path, const std::string& description, const std::string& runway,
                               const std::vector<PlanWaypoint>& waypoints);

} // namespace nvx
