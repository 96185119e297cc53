// Departure and destination of the plan: SetDeparture / SetDestination (their callers store the
// airport index first: the map window's airport pick and the airport finder in plan mode), the
// departure runway end or gate list lstDep, and the test whether an airport has SIDs or STARs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nvx {

// DepartureType of an airport with neither runway nor gate: the departure is the airport's
// reference point (the plan file reader takes any type but "Rwy" and "Gate" so).
inline constexpr const char* kDepartureAtAirport = "Airport";

void SetDeparture();
void SetDestination();
// True when the departure (isSid) or destination airport has a procedure header in
// \database\sid.nvx or \database\star.nvx.
bool HasProcedures(bool isSid);
// The header scan of a whole procedure file for an airport ident (upper case, trimmed).
bool ProcedureHeadersHold(std::string_view bytes, const std::string& ident);
void lstDep_Click();

// Texts of lstDep items.
std::string RunwayEndItemText(const std::string& designator, int16_t lengthFt);
std::string ParkingItemText(int32_t nameCode, int32_t number);

// The map's airport pick: the first airport within 200 map units of (x, y), or -1.
int32_t AirportNearMapPoint(float x, float y);
// Right click on the map while the plan panel shows and AirportPickArmed: picks the departure,
// else the destination, near the click.
void PickPlanAirport(float x, float y);

// The SID and STAR chooser's request flags (procedures/load_sid.h owns them); SetDeparture and
// SetDestination clear them.
extern bool SidRequested;
extern bool StarRequested;

} // namespace nvx
