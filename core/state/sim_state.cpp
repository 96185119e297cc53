/*
 * Defines the live flight state that the simulator link writes. At start every value is zero, the
 * link is closed, there is no direct-to target and the recording is empty.
 */
#include "core/state/sim_state.h"

namespace nvx {

float AircraftLat = 0;
float AircraftLon = 0;
float DistanceToActiveWaypoint = 0;
float TurnAnticipationDistance = 0;
float SimMagVar = 0;

bool SimConnected = false;
bool SimLinkOpen = false;
// Stays null until the simulator client installs its function; callers then take the answer as no.
bool (*SimLinkViaMainWindow)() = nullptr;
int32_t SimWindowHandle = 0;

int32_t AircraftAltitude = 0;
int32_t AircraftAgl = 0;
int32_t TargetAltitude = 0;
int32_t AircraftVerticalSpeed = 0;
int32_t AircraftGroundSpeed = 0;
float AircraftHeading = 0;
float Com1Frequency = 0;
float AircraftHeadingMag = 0;
int16_t AircraftPitch = 0;
int16_t AircraftBank = 0;
int32_t AircraftTas = 0;
int32_t AircraftIas = 0;
int32_t FuelTotal = 0;
int16_t WindSpeed = 0;
int16_t WindDirection = 0;
float WindCorrectionAngle = 0;
std::string SimLocalTime;
std::string SimUtcTime;
float SimUtcMinutes = 0;

SimPosition LastSimPosition;
float MapMagVar = 0;
// A latitude of kNoDirectTo (-500) lies outside -90..90, so no real target can be mistaken for
// none.
GeoTarget DirectToPoint{kNoDirectTo, 0};

rt::Table<RecordingSample> RecordingSamples;
rt::Table<std::string> RecordingTimes;
int16_t RecordingCount = 0;
bool ReplayMode = false;
int32_t ReplayIndex = 0;

AircraftProbeLine AircraftProbe;

rt::Table<float> TcasLastDistance1;
rt::Table<float> TcasLastDistance2;

} // namespace nvx
