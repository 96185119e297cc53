// Live flight values that the simulator poll and the flight-progress step keep current; the
// shared steering course reads them.
#pragma once

#include <cstdint>

#include "platform/rt/table.h"

namespace nvx {

// Aircraft position, degrees north and east.
extern float AircraftLat;
extern float AircraftLon;
// NM from the aircraft to the active waypoint.
extern float DistanceToActiveWaypoint;
// NM: passage radius of the active waypoint, where the turn onto the next leg begins.
extern float TurnAnticipationDistance;
// Degrees: magnetic variation the simulator reports at the aircraft.
extern float SimMagVar;

// True while the link to the simulator is open.
extern bool SimConnected;
// The link could only be opened through the simulator's own main window.
extern bool IpcViaFs98Main;
// The simulator's main window: receives the keyboard focus while connected.
extern int32_t SimWindowHandle;

// Own aircraft values of the last tick (of the replayed sample during a replay).
extern int32_t AircraftAltitude;      // feet above sea level
extern int32_t AircraftAgl;           // feet above ground
extern int32_t TargetAltitude;        // feet, autopilot selected altitude
extern int32_t AircraftVerticalSpeed; // feet per minute
extern int32_t AircraftGroundSpeed;   // knots
extern float AircraftHeading;         // degrees true
extern float Com1Frequency;           // MHz

// The position record of the last tick; the map reads its first two fields.
struct SimPosition {
    float Lat = 0; // degrees
    float Lon = 0; // degrees
};
extern SimPosition LastSimPosition;

// Variation shown in the status panel: the link's while connected, else set by the repaint.
extern float MapMagVar;

struct GeoTarget {
    float Lat = 0; // degrees; -500 = none
    float Lon = 0;
};
// Direct-to target set by a right click on the map.
constexpr float kNoDirectTo = -500;
extern GeoTarget DirectToPoint;

// One recorded sample of the flight.
struct RecordingSample {
    float Lat = 0;         // degrees
    float Lon = 0;         // degrees
    int32_t Altitude = 0;  // feet above sea level
    int32_t HeightAgl = 0; // feet above ground
    float Heading = 0;     // degrees true
};
// Samples 0..RecordingCount-1; the next one is stored at RecordingCount.
extern rt::Table<RecordingSample> RecordingSamples;
extern int32_t RecordingCount;
// A loaded recording is being replayed.
extern bool ReplayMode;

// Map units: the own aircraft's position and the end of its look-ahead line (written by SetPlane).
struct AircraftProbeLine {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t EndX = 0;
    int32_t EndY = 0;
};
extern AircraftProbeLine AircraftProbe;

// One element per airborne traffic slot; DrawAITraffic writes them.
extern rt::Table<float> TcasLastDistance1;
extern rt::Table<float> TcasLastDistance2;

} // namespace nvx
