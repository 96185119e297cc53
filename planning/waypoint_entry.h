// Single waypoints into and out of the plan by hand: the map pick (right click, with Shift a free
// point), the typed ident search into lstWP and its click, and the Delete key with its SID/STAR
// refusal and skip-to-row mode. Also the small plan steps of the map window's mouse and keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/state/plan_table.h"

namespace nvx {

// txtManWP's text in upper case (kept by txtManWP_Change).
extern std::string ManualWaypointText;

inline constexpr int32_t kEntryNormalBack = 0xFFFF80;
inline constexpr int32_t kEntryNormalText = 0x000000;
inline constexpr int32_t kEntryChoosingBack = 0x800000;
inline constexpr int32_t kEntryChoosingText = 0x00FFFF;
inline constexpr const char* kChooseText = "... select ...";

// x, y in map units; shift 1 = Shift alone; index -1 the map pick, else list mode with kind the
// three-letter table name ("Vor", "Ndb", "Int", "Fix", "Uwp").
void InsertNavaidWaypoint(float x, float y, int shift, const std::string& kind, int32_t index);
// The plan waypoint of a table entry, or false for an unknown kind or index.
bool BuildTableWaypoint(const std::string& kind, int32_t index, PlanWaypoint& out);
// " (N47°)" style latitude text: "N47", "S34", "S0".
std::string LatitudeItemText(float latitude);

void txtManWP_Change();
void ListMatchingWaypoints();
void lstWP_Click();
void DeleteSelectedWaypoint();
void SetEntryColors(bool choosing);

// Whole-procedure removal offered when a single SID or STAR point is deleted (installed by the
// procedure insertion code).
struct ProcedureRemoval {
    std::function<void()> menuDeleteSid_Click;
    std::function<void()> menuDeleteStar_Click;
};
ProcedureRemoval& ProcedureRemovalCommands();

// Map window steps.
// Right click with the plan panel visible and the plan routable (after the oceanic track tests
// found nothing when trackHit is false).
void PlanMapRightClick(float x, float y, int shift, bool trackHit = false);
// Esc steps 3 and 4: the candidate list and the table's selection.
void PlanEscape();
// Ctrl+C: the shown route text onto the clipboard.
void CopyRouteToClipboard();
// lblCourseRadial for the cursor at (lat, lon); magVar turns courses magnetic.
void UpdateCourseRadial(float cursorLat, float cursorLon, float magVar);
std::string CourseRadialText(float cursorLat, float cursorLon, float magVar);

} // namespace nvx
