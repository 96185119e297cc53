// The simulator value table: every conversion against the stand-in peer's offsets, as one table,
// and the traffic tables with their odd shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/rt/text.h"
#include "render/map_target.h"
#include "simlink/sim_values.h"
#include "tests/simlink/peer_transport.h"

namespace simlink {
namespace {

struct SimValuesTest : ::testing::Test {
  PeerTransport t;
  void SetUp() override {
    SetLinkTransport(&t);
    IpcResult r;
    Link().FSUIPC_ResetHandles();
    ASSERT_TRUE(Link().FSUIPC_Open(0, r));
  }
  void TearDown() override { SetLinkTransport(nullptr); }
  // Writes the low byte first and keeps only 16 bits of v. For example, -16384 goes in as the
  // bytes 0x00, 0xC0.
  void Poke16(uint32_t at, int v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    t.peer.Poke(at, b);
  }
  // Only 32 bits of v are kept, so a negative value such as lround(-0.5 * 11930464.71) is poked in
  // two's complement.
  void Poke32(uint32_t at, int64_t v) { t.peer.PokeU32(at, static_cast<uint32_t>(v)); }
};

TEST_F(SimValuesTest, ReadersConvertTheSimulatorsEncodings) {
  struct Case {
    const char* name;
    std::function<void(SimValuesTest&)> poke;
    std::function<double()> read;
    double expected;
  };
  // The expected values show the readers' rules. A 16-bit angle is a turn of 65536, so -16384 is
  // -90. Negative headings and wind directions wrap by 360 (-0.5 to 359.5, -90 to 270), but
  // magnetic variation keeps its sign. Metres become feet: 1000 m reads 3281 as an altitude but
  // 3280 as a cloud base, which is floored. A temperature of -640 is -2.5 in 1/256 degrees and
  // reads -2.
  const Case cases[] = {
      {"altitude in feet when units < 2", [](auto& f) { f.Poke16(0x0C18, 1); f.Poke32(0x3324, 1000); },
       [] { return GetSimPosition().Altitude; }, 1000},
      {"units 2: altimeter metres -> feet", [](auto& f) { f.Poke16(0x0C18, 2); f.Poke32(0x3324, 1000); },
       [] { return GetSimPosition().Altitude; }, 3281},
      {"heading -0.5 -> 359.5", [](auto& f) { f.Poke32(0x0580, std::lround(-0.5 * 11930464.71)); },
       [] { return GetSimPosition().Heading; }, 359.5},
      {"latitude", [](auto& f) { f.Poke32(0x0564, std::lround(47.5 * 111130.556)); },
       [] { return GetSimPosition().Lat; }, 47.5},
      {"longitude west", [](auto& f) { f.Poke32(0x056C, std::lround(-122.25 * 11930464.71)); },
       [] { return GetSimPosition().Lon; }, -122.25},
      {"on ground word 1: not airborne", [](auto& f) { f.Poke16(0x0366, 1); },
       [] { GetSimPosition(); return Airborne ? 1 : 0; }, 0},
      {"COM1 0x1810 -> 118.10", [](auto& f) { f.Poke16(0x034E, 0x1810); }, [] { return GetCom1Frequency(); },
       118.1f},
      {"COM1 0x2345 -> 123.45", [](auto& f) { f.Poke16(0x034E, 0x2345); }, [] { return GetCom1Frequency(); },
       123.45f},
      {"fuel: half of 100 + full 50 gallons",
       [](auto& f) {
         // 8388608 is a full tank, so this first pair holds half of 100 gallons, which is 50.
         f.Poke32(0x0B74, 8388608 / 2); f.Poke32(0x0B78, 100);
         // This is the pair 8 bytes further on; the pair at 0x0B7C/0x0B80 stays zero after Clear.
         // Its full 50 gallons plus the 50 above give the expected 100.
         f.Poke32(0x0B7C + 8, 8388608); f.Poke32(0x0B80 + 8, 50);
       },
       [] { return GetFuelTotal(); }, 100},
      {"wind 15 kt from 270", [](auto& f) { f.Poke16(0x0E90, 15); f.Poke16(0x0E92, -16384); },
       [] { auto w = GetAmbientWind(); return w.Speed * 1000 + w.Direction; }, 15 * 1000 + 270},
      {"wind direction 0 stays 0", [](auto& f) { f.Poke16(0x0E92, 0); }, [] { return GetAmbientWind().Direction; }, 0},
      {"vertical speed 500 fpm", [](auto& f) { f.Poke32(0x02C8, std::lround(500 * 256 / 196.8504)); },
       [] { return GetVerticalSpeed(); }, 500},
      {"ground speed 100 kt", [](auto& f) { f.Poke32(0x02B4, std::lround(100 * 1.852 / 3.6 * 65536)); },
       [] { return GetSimSpeeds().GroundSpeed; }, 100},
      {"TAS 250 kt", [](auto& f) { f.Poke32(0x02B8, 250 * 128); }, [] { return GetSimSpeeds().Tas; }, 250},
      {"magnetic variation -90", [](auto& f) { f.Poke16(0x02A0, -16384); }, [] { return GetSimMagVar(); }, -90},
      {"ground elevation 100 m", [](auto& f) { f.Poke32(0x0020, 100 * 256); }, [] { return GetGroundAltitude(); },
       328},
      {"autopilot altitude 3048 m", [](auto& f) { f.Poke32(0x07D4, 3048 * 65536); },
       [] { return GetApAltitude(); }, 10000},
      {"QNH 1013 hPa", [](auto& f) { f.Poke16(0x0EC6, 1013 * 16); }, [] { return GetQnh(); }, 1013},
      {"temperature -2.5 C rounds half up", [](auto& f) { f.Poke16(0x0E8C, -640); },
       [] { return GetAmbientTemperature(); }, -2},
      {"surface wind direction -90 -> 270", [](auto& f) { f.Poke16(0x04DA, -16384); },
       [] { return GetSurfaceWindDirection(); }, 270},
      {"cloud base 1000 m floored", [](auto& f) { f.Poke16(0x0EA4, 1000); }, [] { return GetCloudLayer1Base(); },
       3280},
      {"visibility", [](auto& f) { f.Poke16(0x0E8A, 1234); }, [] { return GetVisibility(); }, 12.34f},
      {"simulator version", [](auto&) {}, [] { return GetSimVersion(); }, 7},
      {"paused", [](auto& f) { f.Poke16(0x0264, 1); }, [] { return GetSimPaused(); }, 1},
      {"in menu", [](auto& f) { uint8_t one = 1; f.t.peer.Poke(0x3365, std::span(&one, 1)); },
       [] { return GetSimInMenu(); }, 1},
  };
  // Each case starts from a cleared peer, so one case's pokes never reach the next. A case that
  // pokes nothing, such as the version case, reads whatever Clear leaves.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.peer.Clear();
    c.poke(*this);
    EXPECT_NEAR(c.read(), c.expected, 1e-4) << c.name;
  }
}

TEST_F(SimValuesTest, FailedExchangesGiveTheFailureValues) {
  // SimUnits is set to a non-default value so the test can show that a failed read leaves it
  // alone.
  SimUnits = 2;
  t.failSends = true;
  EXPECT_EQ(GetSimVersion(), kLostLinkVersion);
  EXPECT_EQ(GetFuelTotal(), 0);
  EXPECT_EQ(GetSimSpeeds().Tas, 0);
  const auto p = GetSimPosition();
  EXPECT_EQ(p.Lat, 0);
  EXPECT_EQ(p.Altitude, 0);
  EXPECT_TRUE(Airborne) << "an unreadable on-ground word counts as airborne";
  EXPECT_EQ(SimUnits, 2) << "the switch keeps its value";
  EXPECT_EQ(GetAtcIdentity().Airline, std::string(24, '\0'));
  // Once the link is closed, sends that work again still give the lost-link version.
  Link().FSUIPC_Close();
  t.failSends = false;
  EXPECT_EQ(GetSimVersion(), kLostLinkVersion) << "closed link";
  // SimUnits is shared state, so it is put back to 0 for the tests that follow.
  SimUnits = 0;
}

TEST_F(SimValuesTest, WritersEncodeRadiosAutopilotAndPosition) {
  // Frequencies are written as BCD without the leading 1, so 118.10 becomes 0x1810.
  SetCom1Frequency(118.10f);
  EXPECT_EQ(t.peer.PeekU16(0x034E), 0x1810);
  SetNav1Frequency(113.90f);
  EXPECT_EQ(t.peer.PeekU16(0x0350), 0x1390);
  SetAdfFrequency(344);
  EXPECT_EQ(t.peer.PeekU16(0x034C), 0x0344);
  EXPECT_EQ(t.peer.PeekU16(0x0356), 0x0000);
  // 1234.5 splits across two words: 234 goes into 0x034C, and the thousands digit and the tenths
  // go into 0x0356 as 0x0105. For 344, 0x0356 stays 0.
  SetAdfFrequency(1234.5f);
  EXPECT_EQ(t.peer.PeekU16(0x034C), 0x0234);
  EXPECT_EQ(t.peer.PeekU16(0x0356), 0x0105);
  // 270 is taken as -90 degrees, so -90 × 65536 / 360 gives -16384.
  SetApHeading(270);
  EXPECT_EQ(static_cast<int16_t>(t.peer.PeekU16(0x07CC)), -16384);
  SetApHeading(0);
  EXPECT_EQ(t.peer.PeekU16(0x07CC), 0);
  SetApHeading(180);  // 180 or more has 360 subtracted: -180 x 182.045
  EXPECT_EQ(static_cast<int16_t>(t.peer.PeekU16(0x07CC)), -32768);
  // 179 × 182.044 is 32585.96, and the expected 32586 shows the value is rounded, not truncated.
  SetApHeading(179);
  EXPECT_EQ(static_cast<int16_t>(t.peer.PeekU16(0x07CC)), 32586);
  SetApMaster(1);
  SetApHeadingLock(1);
  EXPECT_EQ(t.peer.PeekU32(0x07BC), 1u);
  EXPECT_EQ(t.peer.PeekU32(0x07C8), 1u);

  // The test expects the words at 0x0560 and 0x0568 to be written as zero. Reading the position
  // back checks that the writer and the reader use the same scale.
  ASSERT_TRUE(SetSimPosition(47.5f, -122.25f));
  EXPECT_EQ(t.peer.PeekU32(0x0560), 0u);
  EXPECT_EQ(t.peer.PeekU32(0x0568), 0u);
  const auto p = GetSimPosition();
  EXPECT_NEAR(p.Lat, 47.5, 1e-4);
  EXPECT_NEAR(p.Lon, -122.25, 1e-4);
}

TEST_F(SimValuesTest, AtcIdentityTextsEndAtTheirZeroByte) {
  // The flight number sits at byte 0, the tail number at byte 12 and the airline at byte 24. Each
  // text ends at its first zero byte and is padded with spaces to its field's width, so "BAW123"
  // reads as "BAW123" plus six spaces.
  const char block[72] = "BAW123\0\0\0\0\0\0G-ABCD";
  std::vector<uint8_t> b(block, block + 72);
  std::memcpy(&b[24], "Speedbird", 9);
  t.peer.Poke(0x3130, b);
  const AtcIdentity id = GetAtcIdentity();
  EXPECT_EQ(id.FlightNumber, "BAW123      ");
  EXPECT_EQ(id.TailNumber, "G-ABCD      ");
  EXPECT_EQ(rt::Trim(id.Airline), "Speedbird");
}

// Writes a traffic table into the peer: header, routes and entries of the given entry size.
void PokeTraffic(simpeer::SimPeer& peer, uint32_t header, uint32_t routes, uint32_t entries, int entrySize,
                 const std::vector<std::pair<std::string, std::string>>& slots) {
  // Header byte 0 is the entry size and byte 4 is the slot count; the other header bytes stay
  // zero.
  std::vector<uint8_t> h(9);
  h[0] = static_cast<uint8_t>(entrySize);
  h[4] = static_cast<uint8_t>(slots.size());
  peer.Poke(header, h);
  for (size_t i = 0; i < slots.size(); ++i) {
    std::vector<uint8_t> e(entrySize, 0xEE);  // filler beyond byte 40 must never be taken
    std::memset(e.data(), 0, std::min(entrySize, 40));
    e[0] = static_cast<uint8_t>(i + 1);
    // An altitude of 34999 is expected to label as FL350, so flight levels round to the nearest
    // hundred.
    const float lat = 47, lon = 8, alt = 34999;
    std::memcpy(&e[4], &lat, 4);
    std::memcpy(&e[8], &lon, 4);
    std::memcpy(&e[12], &alt, 4);
    // The call sign goes at byte 22, up to 16 bytes. An empty one leaves the slot's first label
    // empty.
    std::memcpy(&e[22], slots[i].first.data(), std::min<size_t>(slots[i].first.size(), 16));
    peer.Poke(entries + static_cast<uint32_t>(i * entrySize), e);
    // Route entries are 20 bytes each, with the departure code at byte 8 and the destination at
    // byte 12.
    std::vector<uint8_t> r(20, 0);
    std::memcpy(&r[8], slots[i].second.data(), std::min<size_t>(slots[i].second.size(), 8));
    peer.Poke(routes + static_cast<uint32_t>(i * 20), r);
  }
}

TEST_F(SimValuesTest, TrafficTablesStopAtAnEmptyCallSignAndKeepTo40BytesPerSlot) {
  nvx::TestMapView view;
  struct Case {
    const char* name;
    int entrySize;
    std::vector<std::pair<std::string, std::string>> slots;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"two slots", 40, {{"DLH1", std::string("EDDF", 4) + "KJFK"}, {"BAW2", std::string("\0\0\0\0", 4) + "EGLL"}},
       {"DLH1", "BAW2"}},
      {"empty call sign in slot 0 stops the table", 40, {{"", "EDDFKJFK"}, {"AFR3", "LFPGKJFK"}}, {"", ""}},
      {"entry size 48", 48, {{"SWR4", "LSZHEGLL"}, {"EZY5", "EGKKLSGG"}}, {"SWR4", "EZY5"}},
      {"entry size 24", 24, {{"", ""}}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.peer.Clear();
    PokeTraffic(t.peer, 0xF000, 0xD840, 0xF080, c.entrySize, c.slots);
    UpdateAirborneTraffic();
    // The slot count comes from the header even when an empty call sign in slot 0 stops the
    // labels.
    ASSERT_EQ(AirborneTrafficSlots, static_cast<int32_t>(c.slots.size()));
    for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(AirborneTrafficLabels[i], c.labels[i]);
    if (c.entrySize >= 40 && !c.labels[0].empty()) {
      // With 48-byte entries, a reader stepping 40 bytes would read slot 1 from slot 0's 0xEE
      // filler.
      EXPECT_EQ(AirborneTraffic[1].Com1, 0) << "bytes past 40 are not part of the slot";
      EXPECT_EQ(TrafficAltitudeLabel(AirborneTraffic[0].Altitude), "FL350");
    }
  }
  // This reads what the last case, the 24-byte one with an empty route, left behind.
  EXPECT_EQ(AirborneTrafficRoutes[0].DepartureCode(), "");
  // Route labels: departure-destination, a lone destination without the dash.
  TrafficRouteEntry r;
  // The departure code ends at its zero byte, which gives "EGL".
  std::memcpy(&r.Bytes[8], "EGL\0KJFK", 8);
  EXPECT_EQ(r.DepartureCode(), "EGL");
  EXPECT_EQ(r.DestinationLabel(), "KJFK");
  // Flight levels start at 10000 feet. Below that the feet are shown truncated, so 9999.5 gives
  // "9999".
  EXPECT_EQ(TrafficAltitudeLabel(10000), "FL100");
  EXPECT_EQ(TrafficAltitudeLabel(9999.5f), "9999");
}

}  // namespace
}  // namespace simlink
