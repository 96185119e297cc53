// The stand-in's scenario reader on arbitrary text: it either refuses with one line (a line-numbered
// message, or the start line it lacks) or gives a scenario that a flight can fly for a while, its
// positions and its traffic's staying on the globe.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fuzz_seeds.h"
#include "tools/simpeer/flight.h"

std::vector<std::string> NvxFuzzSeeds() {
  return {"start 47.0 8.0 1000 90 5\ncruise 6000 240\nwaypoint 47.0 9.5\nland 47.0 10.0 1200\ntank 100 200\n",
          "start 47.0 8.0 1000 90 5\nutc 23:59:50\ntimescale 4\ngate 0.1\nwind 240 18\nmagvar -2\ncom1 119.90\n"
          "weather 25 14 6 1016\n",
          "start 50.0 8.5 364 249 0\ntraffic air DLH4AB 50.3 8.9 9000 200 280 EDDF LSZH\n"
          "traffic ground CFG1 50.04 8.57 160 LEPA\ntraffic air POLE1 88.9 179.9 30000 0 900 NZAA EGLL\n",
          "start -17.7553 177.4431 59 63 0\ncruise 12000 250\nwaypoint -17.0 179.0\nwaypoint -15.5 -178.5\n"
          "land -13.8300 -172.0080 58\n",
          "\xEF\xBB\xBFstart -27.5 153.0 13 0 0\nutc 23:59:50\nlocaloffset +5.75\n",
          "# only a comment\n\n", "cruise 9000 250\n", "start 95 8 0 0 0\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  simpeer::Scenario s;
  std::string error;
  if (!simpeer::ParseScenario(text, s, error)) {
    const bool known = error.rfind("line ", 0) == 0 || error.rfind("no start line: ", 0) == 0 ||
                       error.rfind("empty: ", 0) == 0;
    if (!known || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  simpeer::SimPeer peer;
  simpeer::Flight flight(peer, s);
  auto onTheGlobe = [](double lat, double lon) { return std::abs(lat) <= 90 && std::abs(lon) <= 180; };
  for (int i = 0; i < 20; ++i) {
    flight.Advance(30);
    if (!onTheGlobe(flight.Lat(), flight.Lon())) std::abort();
    // The airborne traffic as served: a count in the table's header, then 40-byte entries.
    const uint8_t count = peer.Peek(0xF004, 1)[0];
    for (uint32_t t = 0; t < count; ++t) {
      const std::vector<uint8_t> entry = peer.Peek(0xF080 + 40 * t, 12);
      float lat, lon;
      std::memcpy(&lat, entry.data() + 4, 4);
      std::memcpy(&lon, entry.data() + 8, 4);
      if (!onTheGlobe(lat, lon)) std::abort();
    }
  }
  return 0;
}
