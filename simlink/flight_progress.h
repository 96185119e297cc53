// Flight progress along the filed plan: once per live tick while a plan is filed and no direct-to
// point is flown, UpdateFlightProgress measures the way to the active waypoint, draws the GPS
// window's waypoint page, keeps the flight statistics for the logbook, recognises take-off and
// landing, fills the plan table's times and sequences the active waypoint with turn anticipation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simlink::flight {

// One waypoint passed in flight, as the logbook stores it.
struct PassedWaypoint {
  std::string Kind;   // first character of the waypoint's kind
  std::string Ident;  // at most 8 characters
  int32_t Ata = 0;    // whole UTC minutes
};

// Flight state shared with the logbook, the plan table and the GPS window.
extern bool PlanTimesReady;
extern float TakeoffTime;  // UTC minutes; 0 = not airborne in this flight
extern float EtaBaseTime;  // UTC minutes; 0 = the ETA column must be built
extern bool FlightInProgress;
extern int32_t FuelAtTakeoff;  // gallons
extern int32_t MaxAltitude;    // feet
extern float DistanceFlown;    // NM
extern std::vector<PassedWaypoint> PassedWaypoints;

// Values of the map window kept between calls.
struct ProgressWindowState {
  int16_t ProgressTickCount = 0;
  float DistanceSampleLat = 0, DistanceSampleLon = 0;
  bool Holding = false;
  int32_t HoldDuration = 0;
  int32_t HoldTickCount = 0;
  float ArrivalEta = 0;
};
extern ProgressWindowState Progress;

// The map window's automatic-log switch (menuAutolog); unset reads unchecked.
extern std::function<bool()> AutologChecked;
// Writes the logbook entry of the flight that just ended; installed with the live hooks.
extern std::function<void()> WriteLogbookEntry;

void UpdateFlightProgress();

// NewPlan's reset of the flight values.
void ResetFlightProgress();

// Distance (NM) and course (degrees true): rhumb line up to 60 NM, great circle beyond.
struct LegMeasure {
  double Distance = 0;
  float Course = 0;
};
LegMeasure MeasureTo(double lat1, double lon1, double lat2, double lon2);
double DistanceTo(double lat1, double lon1, double lat2, double lon2);

// Passage radius (NM) for a course change at a ground speed: 18 degrees of bank, at least 0.5.
float TurnAnticipation(int32_t groundSpeedKt, float legCourse, float nextLegCourse);
// Needle x in pctTrack (twips) for a cross-track distance (NM, negative = left of the course).
int ProgressNeedleX(float crossTrack);
// Minutes from take-off to now across UTC midnight.
float MinutesSince(float takeoff, float now);

}  // namespace simlink::flight
