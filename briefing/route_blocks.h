// The departure and arrival blocks of the plan printout's route pages: a rule, a heading and the
// instruction, printed at the printer's current position (page units of the plan printout).
#pragma once

#include <string>

namespace gui {
class Surface;
}

namespace nvx {

void DescribeDeparture(gui::Surface& p, const std::string& designator, float lat, float lon, float heading);
void DescribeArrival(gui::Surface& p, const std::string& designator, float lat, float lon, float heading,
                     const std::string& ilsIdent);

} // namespace nvx
