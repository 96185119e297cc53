// Reads a plan file's [NVX] section back into the plan (the caller has run NewPlan), then looks
// the navaid waypoints up in the loaded database; missing ones lock the plan against editing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/plan_table.h"

namespace nvx {

inline constexpr int kPlanFileMaxRecords = 500;

// What the [NVX] section holds, before any of it touches the plan.
struct PlanFileContents {
    bool isPlanFile = false; // an item began with "[NVX"
    std::string departCode, departId, destCode;
    int16_t departNum = 0;
    bool hasDepartType = false;
    std::string departType;
    bool hasRouteType = false;
    uint8_t routeType = 0;
    bool hasSid = false, hasStar = false;
    std::string sid, star;
    int32_t recordCount = 0;            // number of the last WP= record
    std::vector<PlanWaypoint> records;  // 0..500
};

// The item sequence of a plan file: an item ends at a comma or a line end, leading blanks are
// skipped and a leading double quote runs to the next one.
class PlanItemReader {
  public:
    explicit PlanItemReader(std::string_view bytes) : s_(bytes) {}
    bool Eof() const { return pos_ >= s_.size(); }
    std::string Next(); // raises error 62 at the end

  private:
    std::string_view s_;
    size_t pos_ = 0;
};

// Parses the file's bytes; raises rt::Error on a damaged file (bad or out-of-range numbers, a
// waypoint position that is not finite or off the globe, a record cut short, a gap in the WP=
// numbering).
PlanFileContents ParsePlanFile(std::string_view bytes);

// Loads PlanFolder & PlanFileName; returns true when the plan was built. Every failure shows its
// message and leaves the plan empty, as NewPlan made it before the load, and the map repainted.
bool LoadPlanFile();
// Sets each navaid waypoint's TableIndex (-1 when missing); true when all were found.
bool VerifyPlanWaypoints();

} // namespace nvx
