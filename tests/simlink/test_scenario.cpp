// The stand-in's scenario file and its flight: refused lines name their line, and a short
// scenario flies through every phase to the landing, burning fuel and obeying the autopilot.
#include <gtest/gtest.h>

#include <string>

#include "tools/simpeer/flight.h"

namespace simpeer {
namespace {

TEST(Scenario, RefusedLinesNameTheirLine) {
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      {"start 47 8 1000 90\n", "line 1: start LAT LON ELEVATION HEADING PARKSECONDS"},
      {"# comment\n\nstart 95 8 1000 90 0\n", "line 3: start LAT LON ELEVATION HEADING PARKSECONDS"},
      {"cruise 9000 0\n", "line 1: cruise ALTITUDE TAS"},
      {"utc 25:00:00\n", "line 1: utc HH:MM:SS"},
      {"tank 80 60\n", "line 1: tank LEVEL CAPACITY (gallons, at most 7 tanks)"},
      {"traffic air ABC 47 8\n", "line 1: traffic air|ground ..."},
      {"fly away\n", "line 1: unknown keyword fly"},
      {"climb nan\n", "line 1: climb VALUE (positive)"},
  };
  for (const auto& r : rows) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(ParseScenario(r.text, s, error)) << r.text;
    EXPECT_EQ(error, r.error);
  }
}

TEST(Scenario, AShortFlightGoesThroughEveryPhase) {
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario("start 47.0 8.0 1000 90 20\nrotate 60\ncruise 4000 180\nclimb 1500\ndescent 1500\n"
                            "waypoint 47.0 8.4\nland 47.0 8.8 1200\ntank 50 60\nburn 60\n",
                            s, error))
      << error;
  SimPeer peer;
  Flight f(peer, s);
  std::vector<Phase> seen{f.CurrentPhase()};
  for (int i = 0; i < 3000 && f.CurrentPhase() != Phase::Arrived; ++i) {
    f.Advance(1);
    if (f.CurrentPhase() != seen.back()) seen.push_back(f.CurrentPhase());
  }
  const std::vector<Phase> expected = {Phase::Parked, Phase::TakeoffRoll, Phase::Climb, Phase::Cruise,
                                       Phase::Descent, Phase::LandingRoll, Phase::Arrived};
  EXPECT_EQ(seen, expected);
  EXPECT_NEAR(f.Lat(), 47.0, 0.05);
  EXPECT_NEAR(f.Lon(), 8.8, 0.05);
  EXPECT_EQ(f.AltitudeFt(), 1200);
  EXPECT_LT(f.FuelGal(), 50);
  EXPECT_EQ(peer.PeekU16(0x0366), 1) << "on the ground";

  // Paused: nothing moves.
  f.SetPaused(true);
  const double lat = f.Lat();
  f.Advance(60);
  EXPECT_EQ(f.Lat(), lat);
  EXPECT_EQ(peer.PeekU16(0x0264), 1);
}

TEST(Scenario, TheAutopilotHeadingTurnsTheFlight) {
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario("start 47.0 8.0 1000 90 0\nrotate 60\ncruise 4000 180\nwaypoint 47.0 12\n"
                            "land 47.0 12.5 1000\nmagvar 0\n",
                            s, error));
  SimPeer peer;
  Flight f(peer, s);
  for (int i = 0; i < 60; ++i) f.Advance(1);
  ASSERT_EQ(f.CurrentPhase(), Phase::Climb);
  peer.PokeU32(0x07BC, 1);
  peer.PokeU32(0x07C8, 1);
  peer.PokeU16(0x07CC, static_cast<uint16_t>(static_cast<int16_t>(-90 * 182.045)));  // 270
  for (int i = 0; i < 120; ++i) f.Advance(1);
  EXPECT_NEAR(f.HeadingDeg(), 270, 0.5);
}

}  // namespace
}  // namespace simpeer
