// The stand-in simulator's world: a scenario read from a text file (start, cruise, waypoints,
// landing, fuel, clock, weather, traffic) and a time-stepped flight through it that keeps the
// peer's offset table current: parked (at the gate for a while, or until told to start, when the
// scenario says so), take-off roll, climb, cruise along the waypoints, descent, landing roll,
// parked again. The autopilot heading and position writes of a client
// are obeyed; the heading hold only steers, so the flight still descends to and lands at its
// landing point, and after a release the route goes on from the waypoints still ahead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/simpeer/peer.h"

namespace simpeer {

struct ScenarioTraffic {
  bool airborne = true;
  std::string callSign;
  double lat = 0, lon = 0, altitudeFt = 0, headingDeg = 0, speedKt = 0;
  std::string departure, destination;
};

struct Scenario {
  double startLat = 0, startLon = 0, startElevationFt = 0, startHeadingDeg = 0;
  double parkSeconds = 10;
  double gateMinutes = 0;  // wall-clock minutes parked at the gate first, unless Start() ends them
  double cruiseAltitudeFt = 5000, cruiseTasKt = 160;
  double climbFpm = 1200, descentFpm = 1000, rotateKt = 70;
  struct Point {
    double lat, lon;
  };
  std::vector<Point> waypoints;
  double landLat = 0, landLon = 0, landElevationFt = 0;
  bool hasLanding = false;
  struct Tank {
    double levelGal, capacityGal;
  };
  std::vector<Tank> tanks;
  double burnGph = 10;
  double utcSeconds = 12 * 3600;
  double timeScale = 1;
  int localOffsetMinutes = 0;  // local time ahead of UTC
  double windDirectionDeg = 0, windSpeedKt = 0, magVarDeg = 0;
  double com1Mhz = 122.80;
  double visibilityKm = 20, temperatureC = 15, dewPointC = 5, qnhHpa = 1013;
  std::vector<ScenarioTraffic> traffic;
};

// The most simulator seconds a wall-clock second: the scenario's timescale and --timescale.
inline constexpr double kMaxTimeScale = 1000;

// Reads a scenario; false with a one-line reason in error: "line N: ..." for a line it does not
// understand or a number beyond what the flight can use, or that the scenario has no start line.
bool ParseScenario(const std::string& text, Scenario& out, std::string& error);
// The same for a file, the reason starting with its path: also a file that cannot be read or is
// not a regular file (a folder).
bool LoadScenarioFile(const std::string& path, Scenario& out, std::string& error);

enum class Phase { Parked, TakeoffRoll, Climb, Cruise, Descent, LandingRoll, Arrived };
const char* PhaseName(Phase p);

class Flight {
 public:
  Flight(SimPeer& peer, Scenario scenario);
  // Advances the simulated world by dt seconds of simulator time (nothing while paused), a second
  // at a time, at most a day at once, and writes the table.
  void Advance(double dtSeconds);
  void SetPaused(bool paused);
  // Ends the parking at once: the take-off roll begins. False once the aircraft has left the gate.
  bool Start();
  bool Paused() const { return paused_; }
  Phase CurrentPhase() const { return phase_; }
  double Lat() const { return lat_; }
  double Lon() const { return lon_; }
  double AltitudeFt() const { return altitudeFt_; }
  double HeadingDeg() const { return headingDeg_; }
  double GroundSpeedKt() const { return tasKt_; }
  double FuelGal() const;
  std::string Describe() const;
  Scenario& Setup() { return scenario_; }

 private:
  void Step(double dtSeconds);
  void WriteTable();
  void ReadClientWrites();
  void SequenceWaypoints(bool ownRoute);
  double DescentRateFpm(double aboveFieldFt, double toLandNm, double dt) const;
  double GroundElevationFt() const;

  SimPeer& peer_;
  Scenario scenario_;
  Phase phase_ = Phase::Parked;
  bool paused_ = false;
  double lat_, lon_, altitudeFt_, headingDeg_, tasKt_ = 0, vsFpm_ = 0, bankDeg_ = 0;
  double parkedFor_ = 0;
  double gateWallSeconds_ = 0;
  size_t waypoint_ = 0;
  std::vector<Scenario::Tank> tanks_;
  std::vector<ScenarioTraffic> traffic_;
};

}  // namespace simpeer
