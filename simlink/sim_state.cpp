/*
 * Defines the shared flight values declared in sim_state.h, each starting at zero or empty.
 * DirectToPoint starts with kNoDirectTo as its latitude, the marker for no direct-to target, until
 * a right click on the map sets one.
 */
#include "simlink/sim_state.h"

namespace nvx {

float AircraftLat = 0;
float AircraftLon = 0;
float DistanceToActiveWaypoint = 0;
float TurnAnticipationDistance = 0;
float SimMagVar = 0;

bool SimConnected = false;
bool IpcViaFs98Main = false;
int32_t SimWindowHandle = 0;

int32_t AircraftAltitude = 0;
int32_t AircraftAgl = 0;
int32_t TargetAltitude = 0;
int32_t AircraftVerticalSpeed = 0;
int32_t AircraftGroundSpeed = 0;
float AircraftHeading = 0;
float Com1Frequency = 0;

SimPosition LastSimPosition;
float MapMagVar = 0;
GeoTarget DirectToPoint{kNoDirectTo, 0};

rt::Table<RecordingSample> RecordingSamples;
int32_t RecordingCount = 0;
bool ReplayMode = false;

AircraftProbeLine AircraftProbe;

rt::Table<float> TcasLastDistance1;
rt::Table<float> TcasLastDistance2;

} // namespace nvx
