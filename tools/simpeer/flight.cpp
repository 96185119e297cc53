#include "tools/simpeer/flight.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/simpeer/number_text.h"

namespace simpeer {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFeetPerMetre = 3.2809;
constexpr double kTurnRateDegPerSec = 3;
constexpr double kGroundAccelKtPerSec = 4;
// What the flight model and the simulator's values can carry. Airports lie between the Dead Sea
// and the high Andes; the cruise stays within reach of the autopilot altitude and of any aircraft;
// speeds fit the 16-bit knots of the traffic tables with room to spare.
constexpr double kMinElevationFt = -1500, kMaxElevationFt = 15000;
constexpr double kMinCruiseFt = 500, kMaxAltitudeFt = 60000;
constexpr double kMaxSpeedKt = 1000, kMaxRotateKt = 300;
constexpr double kMaxVerticalFpm = 10000;
constexpr double kMaxBurnGph = 100000;
// Far beyond any airliner's tanks, and a full table's capacities still fit nvx's 32-bit gallons.
constexpr double kMaxTankGal = 100000;
constexpr char kTankLine[] =
    "tank LEVEL CAPACITY (gallons: capacity above 0, at most 100000; level 0 to the capacity; at most 7 tanks)";
constexpr char kElevationRange[] = " (elevation -1500 to 15000 feet)";
constexpr char kStartLine[] = "start LAT LON ELEVATION HEADING PARKSECONDS";
// Within this distance of the landing point the descent ends on the runway.
constexpr double kTouchdownNm = 0.6;
constexpr double kFinalNm = 3;
constexpr double kStepSeconds = 1;
constexpr double kMaxAdvanceSeconds = 86400;

double Rad(double d) { return d * kPi / 180; }
double Deg(double r) { return r * 180 / kPi; }
double Wrap360(double d) {
  d = std::fmod(d, 360);
  return d < 0 ? d + 360 : d;
}
// A longitude, or a difference of two, within -180..180: east of 180 is west of it, so a leg
// across 180 degrees is flown the short way round.
double FoldLon(double d) { return Wrap360(d + 180) - 180; }
// Flat-earth course and distance (NM): good enough for the legs of a stand-in flight.
double CourseTo(double lat1, double lon1, double lat2, double lon2) {
  const double dx = FoldLon(lon2 - lon1) * std::cos(Rad((lat1 + lat2) / 2));
  return Wrap360(Deg(std::atan2(dx, lat2 - lat1)));
}
double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
  const double dx = FoldLon(lon2 - lon1) * std::cos(Rad((lat1 + lat2) / 2));
  return std::hypot(dx, lat2 - lat1) * 60;
}
// Moves a position distanceNm along headingDeg. Past a pole it comes down the other side, half
// the world round, its heading turned about; the longitude stays within -180..180.
void Move(double& lat, double& lon, double& headingDeg, double distanceNm) {
  const double east = distanceNm * std::sin(Rad(headingDeg)) / 60;
  lat += distanceNm * std::cos(Rad(headingDeg)) / 60;
  const bool overPole = std::abs(lat) > 90;
  if (overPole) lat = (lat > 0 ? 180 : -180) - lat;
  // At the pole itself a degree of longitude has no width: the division stays finite.
  lon = FoldLon(lon + east / std::max(std::cos(Rad(lat)), 1e-9));
  if (overPole) {
    lon = FoldLon(lon + 180);
    headingDeg = Wrap360(headingDeg + 180);
  }
}

// "hh:mm:ss" -> seconds; one or two digits each.
bool ClockTime(std::string_view s, double& seconds) {
  uint64_t part[3];
  const uint64_t max[3] = {23, 59, 59};
  for (int i = 0; i < 3; ++i) {
    const size_t colon = i < 2 ? s.find(':') : s.size();
    if (colon == std::string_view::npos || colon > 2 ||
        !ParseWhole(s.substr(0, colon), max[i], /*hex=*/false, part[i]))
      return false;
    s.remove_prefix(i < 2 ? colon + 1 : colon);
  }
  seconds = static_cast<double>(part[0] * 3600 + part[1] * 60 + part[2]);
  return true;
}

void PutI32(uint8_t* p, int64_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
// Clamped before rounding: llround of a value beyond 64 bits gives no meaningful result.
int64_t Clamp32(double v) { return std::llround(std::clamp(v, -2147483648.0, 2147483647.0)); }
uint16_t Bcd(double mhz) {
  long digits = std::clamp(std::lround((mhz - 100) * 100), 0L, 9999L);
  uint16_t w = 0;
  for (int shift = 0; shift < 16; shift += 4, digits /= 10)
    w = static_cast<uint16_t>(w | (digits % 10) << shift);
  return w;
}

}  // namespace

const char* PhaseName(Phase p) {
  switch (p) {
    case Phase::Parked: return "parked";
    case Phase::TakeoffRoll: return "takeoff-roll";
    case Phase::Climb: return "climb";
    case Phase::Cruise: return "cruise";
    case Phase::Descent: return "descent";
    case Phase::LandingRoll: return "landing-roll";
    case Phase::Arrived: return "arrived";
  }
  return "?";
}

bool ParseScenario(const std::string& text, Scenario& out, std::string& error) {
  Scenario s;
  // Many editors begin a UTF-8 file with a byte-order mark: it is no part of the first line.
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  std::istringstream in{std::string(body)};
  std::string line;
  int lineNo = 0, keywords = 0;
  bool hasStart = false;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    const std::string& key = w[0];
    std::vector<double> n;
    auto numbers = [&](size_t from, size_t count) {
      if (w.size() != from + count) return false;
      n.clear();
      for (size_t i = from; i < w.size(); ++i) {
        double v;
        if (!ParseNumber(w[i], v)) return false;
        n.push_back(v);
      }
      return true;
    };
    auto latLonOk = [](double lat, double lon) { return std::abs(lat) <= 89 && std::abs(lon) <= 180; };
    auto within = [](double v, double min, double max) { return v >= min && v <= max; };
    ++keywords;
    if (key == "start") {
      if (!numbers(1, 5) || !latLonOk(n[0], n[1]) || !within(n[2], kMinElevationFt, kMaxElevationFt) || n[4] < 0)
        return fail(std::string(kStartLine) + kElevationRange);
      s.startLat = n[0], s.startLon = n[1], s.startElevationFt = n[2], s.startHeadingDeg = Wrap360(n[3]);
      s.parkSeconds = n[4];
      hasStart = true;
    } else if (key == "gate") {
      if (!numbers(1, 1) || n[0] < 0 || n[0] > 1440) return fail("gate MINUTES (0 to 1440)");
      s.gateMinutes = n[0];
    } else if (key == "cruise") {
      if (!numbers(1, 2) || !within(n[0], kMinCruiseFt, kMaxAltitudeFt) || n[1] <= 0 || n[1] > kMaxSpeedKt)
        return fail("cruise ALTITUDE TAS (500 to 60000 feet, above 0 to 1000 knots)");
      s.cruiseAltitudeFt = n[0], s.cruiseTasKt = n[1];
    } else if (key == "climb" || key == "descent" || key == "rotate" || key == "burn" || key == "timescale") {
      const bool vertical = key == "climb" || key == "descent";
      const double max = vertical ? kMaxVerticalFpm : key == "rotate" ? kMaxRotateKt : key == "burn" ? kMaxBurnGph
                                                                                                     : kMaxTimeScale;
      const char* unit = vertical ? " feet a minute" : key == "rotate" ? " knots" : key == "burn" ? " gallons an hour" : "";
      if (!numbers(1, 1) || n[0] <= 0 || n[0] > max)
        return fail(key + " VALUE (above 0, at most " + std::to_string(std::lround(max)) + unit + ")");
      (key == "climb" ? s.climbFpm : key == "descent" ? s.descentFpm : key == "rotate" ? s.rotateKt
                        : key == "burn" ? s.burnGph : s.timeScale) = n[0];
    } else if (key == "waypoint") {
      if (!numbers(1, 2) || !latLonOk(n[0], n[1])) return fail("waypoint LAT LON");
      s.waypoints.push_back({n[0], n[1]});
    } else if (key == "land") {
      if (!numbers(1, 3) || !latLonOk(n[0], n[1]) || !within(n[2], kMinElevationFt, kMaxElevationFt))
        return fail(std::string("land LAT LON ELEVATION") + kElevationRange);
      s.landLat = n[0], s.landLon = n[1], s.landElevationFt = n[2], s.hasLanding = true;
    } else if (key == "tank") {
      if (!numbers(1, 2) || n[1] <= 0 || n[1] > kMaxTankGal || n[0] < 0 || n[0] > n[1] ||
          s.tanks.size() == 7)
        return fail(kTankLine);
      s.tanks.push_back({n[0], n[1]});
    } else if (key == "utc") {
      if (w.size() != 2 || !ClockTime(w[1], s.utcSeconds)) return fail("utc HH:MM:SS");
    } else if (key == "localoffset") {
      // Zones lie up to 14 hours from UTC, some of them a half or three quarters of an hour off.
      if (!numbers(1, 1) || std::abs(n[0]) > 14 || n[0] * 4 != std::round(n[0] * 4))
        return fail("localoffset HOURS (-14 to 14 in quarter hours, 5.5 for 5 h 30 min ahead of UTC)");
      s.localOffsetMinutes = static_cast<int>(std::lround(n[0] * 60));
    } else if (key == "wind") {
      if (!numbers(1, 2) || n[1] < 0 || n[1] > 300) return fail("wind DIRECTION KNOTS");
      s.windDirectionDeg = Wrap360(n[0]), s.windSpeedKt = n[1];
    } else if (key == "magvar") {
      if (!numbers(1, 1) || std::abs(n[0]) > 180) return fail("magvar DEGREES (east positive)");
      s.magVarDeg = n[0];
    } else if (key == "com1") {
      if (!numbers(1, 1) || n[0] < 118 || n[0] >= 137) return fail("com1 MHZ");
      s.com1Mhz = n[0];
    } else if (key == "weather") {
      if (!numbers(1, 4) || !within(n[0], 0, 500) || !within(n[1], -90, 60) || !within(n[2], -90, 60) ||
          !within(n[3], 850, 1100))
        return fail("weather VISIBILITY_KM TEMPERATURE DEWPOINT QNH (0 to 500 km, -90 to 60 C, -90 to 60 C, "
                    "850 to 1100 hPa)");
      s.visibilityKm = n[0], s.temperatureC = n[1], s.dewPointC = n[2], s.qnhHpa = n[3];
    } else if (key == "traffic") {
      ScenarioTraffic t;
      if (w.size() == 10 && w[1] == "air") {
        t.airborne = true;
        t.callSign = w[2];
        t.departure = w[8], t.destination = w[9];
        if (!ParseNumber(w[3], t.lat) || !ParseNumber(w[4], t.lon) || !ParseNumber(w[5], t.altitudeFt) ||
            !ParseNumber(w[6], t.headingDeg) || !ParseNumber(w[7], t.speedKt) || !latLonOk(t.lat, t.lon) ||
            !within(t.altitudeFt, kMinElevationFt, kMaxAltitudeFt) || !within(t.speedKt, 0, kMaxSpeedKt))
          return fail("traffic air CALLSIGN LAT LON ALTITUDE HEADING KNOTS DEP DEST (-1500 to 60000 feet, 0 to "
                      "1000 knots)");
      } else if (w.size() == 7 && w[1] == "ground") {
        t.airborne = false;
        t.callSign = w[2];
        t.destination = w[6];
        if (!ParseNumber(w[3], t.lat) || !ParseNumber(w[4], t.lon) || !ParseNumber(w[5], t.headingDeg) ||
            !latLonOk(t.lat, t.lon))
          return fail("traffic ground CALLSIGN LAT LON HEADING DEST");
      } else {
        return fail("traffic air|ground ...");
      }
      if (t.callSign.size() > 15 || t.departure.size() > 4 || t.destination.size() > 4)
        return fail("call sign up to 15 characters, airport codes up to 4");
      t.headingDeg = Wrap360(t.headingDeg);
      s.traffic.push_back(t);
    } else {
      return fail("unknown keyword " + key);
    }
  }
  // Without a start the aircraft would sit at 0N 0E: nothing says where the flight begins.
  if (!hasStart) {
    error = std::string(keywords == 0 ? "empty" : "no start line") + ": the scenario needs '" + kStartLine + "'";
    return false;
  }
  if (s.tanks.empty()) s.tanks.push_back({50, 60});
  if (!s.hasLanding) {
    s.landLat = s.startLat, s.landLon = s.startLon, s.landElevationFt = s.startElevationFt;
    s.hasLanding = true;
  }
  out = s;
  return true;
}

bool LoadScenarioFile(const std::string& path, Scenario& out, std::string& error) {
  // Opened without waiting: a named pipe given by mistake is refused, not read until someone writes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + (S_ISDIR(st.st_mode) ? ": is a folder" : ": is not a regular file") + ", not a scenario file";
    return false;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot be read: " + std::strerror(errno);
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  if (!ParseScenario(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

Flight::Flight(SimPeer& peer, Scenario scenario)
    : peer_(peer),
      scenario_(std::move(scenario)),
      lat_(scenario_.startLat),
      lon_(scenario_.startLon),
      altitudeFt_(scenario_.startElevationFt),
      headingDeg_(scenario_.startHeadingDeg),
      tanks_(scenario_.tanks),
      traffic_(scenario_.traffic) {
  WriteTable();
}

bool Flight::Start() {
  if (phase_ != Phase::Parked) return false;
  phase_ = Phase::TakeoffRoll;
  WriteTable();
  return true;
}

void Flight::SetPaused(bool paused) {
  paused_ = paused;
  peer_.PokeU16(0x0264, paused ? 1 : 0);
}

double Flight::FuelGal() const {
  double sum = 0;
  for (const auto& t : tanks_) sum += t.levelGal;
  return sum;
}

double Flight::GroundElevationFt() const {
  const double toStart = DistanceNm(lat_, lon_, scenario_.startLat, scenario_.startLon);
  const double toLand = DistanceNm(lat_, lon_, scenario_.landLat, scenario_.landLon);
  return toStart <= toLand ? scenario_.startElevationFt : scenario_.landElevationFt;
}

// A waypoint is behind the aircraft once it is within a mile of it or beyond it along the leg
// that ends there (from the previous waypoint, or from the start for the first). While the heading
// hold flies a route of its own, a waypoint also falls behind once the aircraft is nearer to the
// point after it than the waypoint itself is.
void Flight::SequenceWaypoints(bool ownRoute) {
  while (waypoint_ < scenario_.waypoints.size()) {
    const Scenario::Point& to = scenario_.waypoints[waypoint_];
    const Scenario::Point from =
        waypoint_ == 0 ? Scenario::Point{scenario_.startLat, scenario_.startLon} : scenario_.waypoints[waypoint_ - 1];
    const Scenario::Point next = waypoint_ + 1 < scenario_.waypoints.size()
                                     ? scenario_.waypoints[waypoint_ + 1]
                                     : Scenario::Point{scenario_.landLat, scenario_.landLon};
    const double cosLat = std::cos(Rad(to.lat));
    const double legX = FoldLon(to.lon - from.lon) * cosLat, legY = to.lat - from.lat;
    const double pastX = FoldLon(lon_ - to.lon) * cosLat, pastY = lat_ - to.lat;
    const bool passed = DistanceNm(lat_, lon_, to.lat, to.lon) < 1 || legX * pastX + legY * pastY > 0 ||
                        (ownRoute && DistanceNm(lat_, lon_, next.lat, next.lon) <
                                         DistanceNm(to.lat, to.lon, next.lat, next.lon));
    if (!passed) return;
    ++waypoint_;
  }
}

// The descent follows a path at the scenario's rate that meets the field over the landing point:
// above it the aircraft comes down at up to twice that rate, below it (the heading hold took it
// elsewhere, a hold, a detour) it keeps its altitude. Within a few miles of the landing point it
// keeps coming down at half the rate at least, so it lands even when it passes beside the point.
double Flight::DescentRateFpm(double aboveFieldFt, double toLandNm, double dt) const {
  const double rate = scenario_.descentFpm;
  const double feetPerNm = rate * 60 / std::max(tasKt_, 1.0);
  const double pathAboveFieldFt = std::max(toLandNm - kTouchdownNm, 0.0) * feetPerNm;
  const double toPath = std::max(aboveFieldFt - pathAboveFieldFt, 0.0) * 60 / dt;
  const double floor = toLandNm <= kFinalNm ? rate / 2 : 0;
  return std::clamp(toPath, floor, 2 * rate);
}

void Flight::ReadClientWrites() {
  if (peer_.TakePositionWritten()) {
    lat_ = std::clamp(static_cast<int32_t>(peer_.PeekU32(0x0564)) / 111130.556, -90.0, 90.0);
    lon_ = FoldLon(static_cast<int32_t>(peer_.PeekU32(0x056C)) / 11930464.71);
  }
}

void Flight::Advance(double dt) {
  ReadClientWrites();
  if (!paused_ && dt > 0) {
    // However late the wall clock's steps come and whatever the time scale, the flight moves a
    // second at a time: it turns onto its legs and meets its landing point as at the normal rate.
    // Past a day at once (a stand-in stopped for long) the rest is skipped.
    for (double left = std::min(dt, kMaxAdvanceSeconds); left > 0; left -= kStepSeconds)
      Step(std::min(left, kStepSeconds));
  }
  WriteTable();
}

void Flight::Step(double dt) {
  scenario_.utcSeconds = std::fmod(scenario_.utcSeconds + dt, 86400);
  const bool airborne = phase_ == Phase::Climb || phase_ == Phase::Cruise || phase_ == Phase::Descent;
  switch (phase_) {
    case Phase::Parked:
      tasKt_ = 0;
      parkedFor_ += dt;
      // The gate wait is for a person at the program, so it runs on the wall clock.
      gateWallSeconds_ += dt / scenario_.timeScale;
      if (parkedFor_ >= scenario_.parkSeconds && gateWallSeconds_ >= scenario_.gateMinutes * 60)
        phase_ = Phase::TakeoffRoll;
      break;
    case Phase::TakeoffRoll:
      tasKt_ += kGroundAccelKtPerSec * dt;
      if (tasKt_ >= scenario_.rotateKt) phase_ = Phase::Climb;
      break;
    case Phase::LandingRoll:
      tasKt_ = std::max(0.0, tasKt_ - kGroundAccelKtPerSec * dt);
      if (tasKt_ == 0) phase_ = Phase::Arrived;
      break;
    case Phase::Arrived:
      tasKt_ = 0;
      break;
    default:
      break;
  }
  vsFpm_ = 0;
  bankDeg_ = 0;
  if (airborne) {
    tasKt_ = std::min(scenario_.cruiseTasKt, tasKt_ + 2 * dt);
    // Course: the autopilot's heading while its master and heading lock are on, else the route.
    // The heading hold only steers: climb, descent and landing stay the scenario's. The route is
    // sequenced whoever steers, so a released autopilot resumes ahead, not behind.
    const bool apHeading = peer_.PeekU32(0x07BC) != 0 && peer_.PeekU32(0x07C8) != 0;
    SequenceWaypoints(/*ownRoute=*/apHeading);
    const bool toWaypoint = waypoint_ < scenario_.waypoints.size();
    const double toLand = DistanceNm(lat_, lon_, scenario_.landLat, scenario_.landLon);
    double target;
    if (apHeading) {
      double mag = static_cast<int16_t>(peer_.PeekU16(0x07CC)) / 182.045;
      target = Wrap360(mag + scenario_.magVarDeg);
    } else {
      target = toWaypoint ? CourseTo(lat_, lon_, scenario_.waypoints[waypoint_].lat, scenario_.waypoints[waypoint_].lon)
                          : CourseTo(lat_, lon_, scenario_.landLat, scenario_.landLon);
    }
    const double aboveField = altitudeFt_ - scenario_.landElevationFt;
    const double descentNm = aboveField / scenario_.descentFpm * tasKt_ / 60 + 2;
    if (!toWaypoint && phase_ != Phase::Descent && toLand <= descentNm) phase_ = Phase::Descent;
    double turn = Wrap360(target - headingDeg_ + 180) - 180;
    const double maxTurn = kTurnRateDegPerSec * dt;
    turn = std::clamp(turn, -maxTurn, maxTurn);
    headingDeg_ = Wrap360(headingDeg_ + turn);
    bankDeg_ = turn > 0.01 ? 20 : turn < -0.01 ? -20 : 0;
    if (phase_ == Phase::Descent) {
      vsFpm_ = -DescentRateFpm(aboveField, toLand, dt);
      const double ground = GroundElevationFt();
      if (toLand < kTouchdownNm || altitudeFt_ + vsFpm_ * dt / 60 <= ground) {
        phase_ = Phase::LandingRoll;
        vsFpm_ = 0;
        altitudeFt_ = toLand < kTouchdownNm ? scenario_.landElevationFt : ground;
      }
    } else if (altitudeFt_ < scenario_.cruiseAltitudeFt) {
      vsFpm_ = std::min(scenario_.climbFpm, (scenario_.cruiseAltitudeFt - altitudeFt_) * 60 / dt);
      phase_ = Phase::Climb;
    } else {
      phase_ = Phase::Cruise;
    }
    if (phase_ != Phase::LandingRoll) altitudeFt_ = std::max(altitudeFt_ + vsFpm_ * dt / 60, GroundElevationFt());
  }
  Move(lat_, lon_, headingDeg_, tasKt_ * dt / 3600);
  if (phase_ != Phase::Parked && phase_ != Phase::Arrived) {
    double burn = scenario_.burnGph * dt / 3600;
    for (auto& t : tanks_) {
      const double take = std::min(burn, t.levelGal);
      t.levelGal -= take;
      burn -= take;
    }
  }
  for (auto& t : traffic_) {
    if (!t.airborne) continue;
    Move(t.lat, t.lon, t.headingDeg, t.speedKt * dt / 3600);
  }
}

void Flight::WriteTable() {
  const bool onGround = phase_ == Phase::Parked || phase_ == Phase::TakeoffRoll ||
                        phase_ == Phase::LandingRoll || phase_ == Phase::Arrived;
  uint8_t b[4];
  auto put32 = [&](uint32_t at, int64_t v) {
    PutI32(b, v);
    peer_.Poke(at, std::span<const uint8_t>(b, 4));
  };
  auto put16 = [&](uint32_t at, long v) { peer_.PokeU16(at, static_cast<uint16_t>(v)); };
  // Position: high halves only, as the simulator's 64-bit units.
  put32(0x0560, 0);
  put32(0x0564, Clamp32(lat_ * 111130.556));
  put32(0x0568, 0);
  // The simulator's longitude is a whole turn in 64 bits: 180 east and 180 west are one value.
  put32(0x056C, static_cast<int32_t>(static_cast<uint32_t>(std::llround(FoldLon(lon_) * 11930464.71))));
  put32(0x0570, 0);
  put32(0x0574, Clamp32(altitudeFt_ / kFeetPerMetre));
  const double pitch = vsFpm_ > 0 ? 6 : vsFpm_ < 0 ? -2 : 0;
  put32(0x0578, Clamp32(pitch / 8.4e-8));
  put32(0x057C, Clamp32(bankDeg_ / 8.4e-8));
  put32(0x0580, static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(std::llround(headingDeg_ * 11930464.71)))));
  put32(0x3324, Clamp32(altitudeFt_));
  put16(0x0C18, 0);
  put16(0x0366, onGround ? 1 : 0);
  put32(0x0020, Clamp32(GroundElevationFt() / kFeetPerMetre * 256));
  // Speeds: ground speed in m/s x 65536, airspeeds in knots x 128, vertical speed in m/s x 256.
  put32(0x02B4, Clamp32(tasKt_ * 1.852 / 3.6 * 65536));
  put32(0x02B8, Clamp32(tasKt_ * 128));
  put32(0x02BC, Clamp32(tasKt_ / (1 + altitudeFt_ / 1000 * 0.02) * 128));
  put32(0x02C8, Clamp32(vsFpm_ * 256 / 196.8504));
  // Clock.
  const long utc = static_cast<long>(scenario_.utcSeconds);
  const long local = ((utc + scenario_.localOffsetMinutes * 60L) % 86400 + 86400) % 86400;
  const uint8_t clock[5] = {static_cast<uint8_t>(local / 3600), static_cast<uint8_t>(local / 60 % 60),
                            static_cast<uint8_t>(utc % 60), static_cast<uint8_t>(utc / 3600),
                            static_cast<uint8_t>(utc / 60 % 60)};
  peer_.Poke(0x0238, clock);
  put16(0x02A0, std::lround(scenario_.magVarDeg * 65536 / 360));
  put16(0x0E90, std::lround(scenario_.windSpeedKt));
  put16(0x0E92, std::lround((scenario_.windDirectionDeg > 180 ? scenario_.windDirectionDeg - 360
                                                                : scenario_.windDirectionDeg) * 65536 / 360));
  // Fuel: level 8388608 is a full tank.
  for (size_t i = 0; i < 7; ++i) {
    const bool has = i < tanks_.size();
    put32(0x0B74 + 8 * static_cast<uint32_t>(i), has ? Clamp32(tanks_[i].levelGal / tanks_[i].capacityGal * 8388608) : 0);
    put32(0x0B78 + 8 * static_cast<uint32_t>(i), has ? Clamp32(tanks_[i].capacityGal) : 0);
  }
  // COM1 keeps what a client tuned; the scenario's frequency is only the start value.
  if (peer_.PeekU16(0x034E) == 0) put16(0x034E, Bcd(scenario_.com1Mhz));
  // Autopilot altitude while climbing to cruise.
  put32(0x07D0, phase_ == Phase::Climb ? 1 : 0);
  put32(0x07D4, Clamp32(scenario_.cruiseAltitudeFt / kFeetPerMetre * 65536));
  // Weather.
  put16(0x04D8, std::lround(scenario_.windSpeedKt));
  put16(0x04DA, std::lround((scenario_.windDirectionDeg > 180 ? scenario_.windDirectionDeg - 360
                                                                : scenario_.windDirectionDeg) / 0.0054931640625));
  put16(0x0E8A, std::lround(scenario_.visibilityKm * 100));
  put16(0x0E8C, std::lround(scenario_.temperatureC * 256));
  put16(0x0EC0, std::lround(scenario_.temperatureC * 256));
  put16(0x04C8, std::lround(scenario_.dewPointC * 256));
  put16(0x0EC6, std::lround(scenario_.qnhHpa * 16));
  // Traffic tables: 9-byte headers, 40-byte entries, 20-byte routes.
  for (int airborneTable = 0; airborneTable < 2; ++airborneTable) {
    const uint32_t header = airborneTable ? 0xF000 : 0xE000;
    const uint32_t entries = airborneTable ? 0xF080 : 0xE080;
    const uint32_t routes = airborneTable ? 0xD840 : 0xD040;
    std::vector<const ScenarioTraffic*> list;
    for (const auto& t : traffic_)
      if (t.airborne == (airborneTable == 1)) list.push_back(&t);
    uint8_t h[9] = {40, 0, 0, 0, static_cast<uint8_t>(list.size()), 0, 0, 0, 0};
    peer_.Poke(header, h);
    for (size_t i = 0; i < list.size(); ++i) {
      const ScenarioTraffic& t = *list[i];
      uint8_t e[40] = {};
      PutI32(e, static_cast<int64_t>(i + 1));
      const float lat = static_cast<float>(t.lat), lon = static_cast<float>(t.lon),
                  alt = static_cast<float>(t.altitudeFt);
      std::memcpy(e + 4, &lat, 4);
      std::memcpy(e + 8, &lon, 4);
      std::memcpy(e + 12, &alt, 4);
      const long hdg = std::lround((t.headingDeg > 180 ? t.headingDeg - 360 : t.headingDeg) / 0.00549);
      e[16] = static_cast<uint8_t>(hdg), e[17] = static_cast<uint8_t>(hdg >> 8);
      const long kt = std::lround(t.speedKt);
      e[18] = static_cast<uint8_t>(kt), e[19] = static_cast<uint8_t>(kt >> 8);
      std::memcpy(e + 22, t.callSign.data(), std::min<size_t>(t.callSign.size(), 16));
      const uint16_t com = Bcd(scenario_.com1Mhz);
      e[38] = static_cast<uint8_t>(com), e[39] = static_cast<uint8_t>(com >> 8);
      peer_.Poke(entries + static_cast<uint32_t>(i * 40), e);
      uint8_t r[20] = {};
      std::memcpy(r + 8, t.departure.data(), std::min<size_t>(t.departure.size(), 4));
      std::memcpy(r + 12, t.destination.data(), std::min<size_t>(t.destination.size(), 4));
      peer_.Poke(routes + static_cast<uint32_t>(i * 20), r);
    }
  }
}

std::string Flight::Describe() const {
  return std::string("phase ") + PhaseName(phase_) + " lat " + FixedText(lat_, 5) +
         " lon " + FixedText(lon_, 5) + " alt " + FixedText(altitudeFt_, 0) +
         " hdg " + FixedText(headingDeg_, 1) + " gs " + FixedText(tasKt_, 0) +
         " fuel " + FixedText(FuelGal(), 1) + (paused_ ? " paused" : "");
}

}  // namespace simpeer
