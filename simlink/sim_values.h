// The simulator's values as the program reads and writes them: one reader or writer per value,
// each making its own exchange through the one program-wide client, with the conversions from the
// simulator's encodings to degrees, feet, knots, gallons and MHz. Also the two traffic tables the
// map, the hover and the online display read. Readers never raise: a failed exchange gives the
// reader's failure value. Called by the live tick, the aircraft symbol, the autopilot, the GPS
// window and map commands, all on the window thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/state/sim_state.h"
#include "platform/rt/table.h"
#include "simlink/fsuipc.h"

namespace simlink {

// The one client of the program. Its transport is the socket to the stand-in peer unless a test
// installs another (nullptr goes back to the socket); installing closes the current link.
FsuipcClient& Link();
void SetLinkTransport(IpcTransport* transport);

inline constexpr uint16_t kLostLinkVersion = 99;
inline constexpr int kTrafficEntrySize = 40;
inline constexpr int kTrafficRouteSize = 20;

struct SimTime {
  uint8_t LocalHour = 0, LocalMinute = 0, Second = 0, UtcHour = 0, UtcMinute = 0;
};

struct SimSpeeds {
  int32_t GroundSpeed = 0;  // knots
  int32_t Tas = 0;          // knots
  int32_t Ias = 0;          // knots
  int32_t Fourth = 0;
  int32_t Fifth = 0;
};

struct AmbientWind {
  int16_t Speed = 0;      // knots
  int16_t Direction = 0;  // degrees
};

struct AtcIdentity {
  std::string FlightNumber;  // 12 characters
  std::string TailNumber;    // 12
  std::string Airline;       // 24
  std::string Aircraft;      // 24
};

// One slot of a traffic table as the simulator lays it out (40 bytes).
struct TrafficEntry {
  uint32_t Id = 0;  // 0: empty slot
  float Lat = 0, Lon = 0;
  float Altitude = 0;     // feet
  int16_t Heading = 0;    // x 0.00549 = degrees
  uint16_t Speed = 0;     // knots
  std::array<uint8_t, 16> CallSign{};
  uint16_t Com1 = 0;      // BCD, as the own COM1
  // The call sign up to its first zero byte.
  std::string CallSignText() const;
};
TrafficEntry DecodeTrafficEntry(std::span<const uint8_t> bytes);  // at most 40 bytes are read

struct TrafficRouteEntry {
  std::array<uint8_t, kTrafficRouteSize> Bytes{};
  // Bytes 8..11 / 12..15 up to the first zero byte (hover) ...
  std::string DepartureCode() const;
  std::string DestinationCode() const;
  // ... and only their letters and digits (map labels).
  std::string DepartureLabel() const;
  std::string DestinationLabel() const;
};

// Traffic state of the last successful header read.
extern int32_t AirborneTrafficSlots;
extern int32_t AirborneTrafficEntrySize;
extern rt::Table<TrafficEntry> AirborneTraffic;
extern rt::Table<TrafficRouteEntry> AirborneTrafficRoutes;
extern rt::Table<std::string> AirborneTrafficLabels;
extern int32_t GroundTrafficSlots;
extern int32_t GroundTrafficEntrySize;
extern rt::Table<TrafficEntry> GroundTraffic;
extern rt::Table<TrafficRouteEntry> GroundTrafficRoutes;

// The metres/feet switch last read from 0x0C18 (2 or more: metres).
extern int16_t SimUnits;
// The on-ground word read 0 (or could not be read).
extern bool Airborne;

// Conversions shared with the traffic tables and tests.
float DecodeBcdFrequency(uint16_t word);       // 0x1810 -> 118.10
uint16_t EncodeComFrequency(float mhz);        // 118.10 -> 0x1810
// ADF kHz -> the words for 0x034C and 0x0356.
std::array<uint16_t, 2> EncodeAdfFrequency(float khz);
int16_t EncodeApHeading(int32_t headingDeg);   // 270 -> -16384
std::string TrafficAltitudeLabel(float altitudeFt);

SimTime GetSimTime();
nvx::SimPosition GetSimPosition();
bool SetSimPosition(float lat, float lon);
int16_t GetSimPaused();
uint8_t GetSimInMenu();
uint16_t GetSimVersion();
SimSpeeds GetSimSpeeds();
int32_t GetVerticalSpeed();
AtcIdentity GetAtcIdentity();
AmbientWind GetAmbientWind();
float GetSimMagVar();
int32_t GetGroundAltitude();
float GetCom1Frequency();
int32_t GetFuelTotal();
int32_t GetApAltitude();
int32_t GetApAltitudeLock();
void SetApMaster(int32_t value);
void SetApHeadingLock(int32_t value);
void SetApHeading(int32_t headingDeg);
void SetNav1Frequency(float mhz);
void SetCom1Frequency(float mhz);
void SetAdfFrequency(float khz);
int16_t GetSurfaceWindSpeed();
int16_t GetSurfaceWindDirection();
float GetVisibility();
int16_t GetAmbientTemperature();
int16_t GetSurfaceTemperature();
int16_t GetDewPoint();
int16_t GetQnh();
int16_t GetCloudLayer1Cover();
int16_t GetCloudLayer2Cover();
int16_t GetCloudLayer3Cover();
int16_t GetStormIndicator();
int32_t GetCloudLayer1Base();
int32_t GetCloudLayer2Base();
int32_t GetCloudLayer3Base();
uint8_t GetPrecipitationType();
uint8_t GetPrecipitationRate();
void UpdateAirborneTraffic();
void UpdateGroundTraffic();
void ReadAirborneTraffic();
void ReadGroundTraffic();

}  // namespace simlink
