// Live flight values that the simulator poll and the flight-progress step keep current; the
// shared steering course reads them. Owner: the simulator link (simlink/) writes them.
#pragma once

#include <cstdint>
#include <string>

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

// True while the link to the simulator is open; SimLinkOpen is set and cleared with it.
extern bool SimConnected;
extern bool SimLinkOpen;
// The simulator's main window: receives the keyboard focus while connected.
extern int32_t SimWindowHandle;
// Whether the open link went through the simulator's own main window (the focus then stays on
// the map). Answered by the simulator client, which installs it; nullptr answers no.
extern bool (*SimLinkViaMainWindow)();

// Own aircraft values of the last tick (of the replayed sample during a replay).
extern int32_t AircraftAltitude;      // feet above sea level
extern int32_t AircraftAgl;           // feet above ground
extern int32_t TargetAltitude;        // feet, autopilot selected altitude
extern int32_t AircraftVerticalSpeed; // feet per minute
extern int32_t AircraftGroundSpeed;   // knots
extern float AircraftHeading;         // degrees true
extern float Com1Frequency;           // MHz
extern float AircraftHeadingMag;      // degrees magnetic
extern int16_t AircraftPitch;         // degrees
extern int16_t AircraftBank;          // degrees
extern int32_t AircraftTas;           // knots
extern int32_t AircraftIas;           // knots
extern int32_t FuelTotal;             // gallons
extern int16_t WindSpeed;             // knots
extern int16_t WindDirection;         // degrees
extern float WindCorrectionAngle;     // degrees
extern std::string SimLocalTime;      // hh:mm:ss
extern std::string SimUtcTime;        // hh:mm:ss
extern float SimUtcMinutes;           // minutes since midnight UTC

// The position record of the last tick; the map reads its first two fields.
struct SimPosition {
    float Lat = 0;        // degrees
    float Lon = 0;        // degrees
    int32_t Altitude = 0; // feet
    float Heading = 0;    // degrees true, 0..360
    float Pitch = 0;      // degrees
    float Bank = 0;       // degrees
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

// One recorded sample of the flight (28 bytes on file).
struct RecordingSample {
    float Lat = 0;         // degrees
    float Lon = 0;         // degrees
    int32_t Altitude = 0;  // feet above sea level
    int32_t HeightAgl = 0; // feet above ground
    float Heading = 0;     // degrees true
    int16_t Pitch = 0;     // degrees
    int16_t Bank = 0;      // degrees
    int32_t Tas = 0;       // knots
    bool operator==(const RecordingSample&) const = default;
};
// Samples 0..RecordingCount-1; the next one is stored at RecordingCount. RecordingTimes holds the
// UTC time of each sample (8 characters); both tables have the same bounds.
extern rt::Table<RecordingSample> RecordingSamples;
extern rt::Table<std::string> RecordingTimes;
// 16-bit as on file: a recording holds at most 32767 samples.
extern int16_t RecordingCount;
constexpr int16_t kMaxRecordingCount = 32767;
// A loaded recording is being replayed; ReplayIndex is the sample shown.
extern bool ReplayMode;
extern int32_t ReplayIndex;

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
