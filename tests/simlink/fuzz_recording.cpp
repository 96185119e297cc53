// The recording file reader on arbitrary bytes, and the replay of what it accepts: it never reads
// past the end and either refuses the file or returns count + 1 records, each sample of which the
// replay then shows (several steps up and down, the panel's texts, the aircraft on the map) without
// ending the program.
#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/sim_state.h"
#include "render/map_target.h"
#include "simlink/live_link.h"
#include "simlink/recording_file.h"
#include "simlink/replay.h"
#include "tests/simlink/live_fixture.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/rcd_writer.h"

std::vector<std::string> NvxFuzzSeeds() {
  using testsupport::RcdSample;
  const std::vector<RcdSample> two = {{47, 8, 3000, 1500, 90, 2, -5, 180, "12:00:00"},
                                      {47.1f, 8.1f, 3500, 2000, 95, 3, 0, 185, "12:00:05"}};
  // The edges of what a sample may hold, and a flight across the date line and a pole.
  const std::vector<RcdSample> edges = {{90, 180, 1000000, 1000000, 360, 180, 180, 100000, "23:59:59"},
                                        {-90, -180, -100000, -100000, 0, -180, -180, -100000, "00:00:00"},
                                        {89.9f, 179.9f, 0, 0, 359.9f, 0, 0, 0, "        "},
                                        {-0.0f, -179.9f, 35000, 34000, 0.1f, -90, 90, 450, "12:30:00"}};
  return {testsupport::WriteRcd("two samples", two), testsupport::WriteRcd("older", two, false),
          testsupport::WriteRcd("", {}), testsupport::WriteRcd("big count", two, true, 300),
          testsupport::WriteRcd("edges", edges)};
}

namespace {

struct Replay {
  Replay() {
    ::ZoomLevel = 9;
    nvx::MapScale = nvx::ZoomTable[::ZoomLevel].Scale;
    simlink::SetLiveWindow(&win);
  }
  nvx::TestMapView view;
  simlink::FakeLiveWindow win;
};

void Require(bool ok) {
  if (!ok) std::abort();
}

const std::string& LabelOf(const simlink::FakeLiveWindow& win, simlink::ReplayLabel l) {
  return win.labels[static_cast<int>(l)];
}

// The replay of an accepted recording: each step shows its sample whole.
void ReplayWhole(const simlink::Recording& r) {
  static QGuiApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_recording";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  static Replay replay;
  simlink::FakeLiveWindow& win = replay.win;
  win.labels = {};
  simlink::AircraftMapX = simlink::AircraftMapY = 0;
  simlink::UseRecording(r);
  simlink::ReplayStart();
  const int32_t n = r.count;
  const int steps[] = {38, 38, 38, 40, 38, 38, 38, 40, 40, 38};
  for (const int key : steps) {
    simlink::ReplayStep(key);
    simlink::RedrawReplayedAircraft();
    const int32_t i = nvx::ReplayIndex;
    Require(i >= 0 && i <= n - 1);
    const nvx::RecordingSample& s = r.samples[static_cast<size_t>(i)];
    Require(nvx::AircraftLat == s.Lat && nvx::AircraftLon == s.Lon && nvx::AircraftAltitude == s.Altitude);
    Require(std::isfinite(simlink::AircraftMapX) && std::isfinite(simlink::AircraftMapY));
    Require(std::isfinite(nvx::MapCenterLat) && std::isfinite(nvx::MapCenterLon));
    using L = simlink::ReplayLabel;
    Require(!LabelOf(win, L::lblRecLat).empty() && !LabelOf(win, L::lblRecLon).empty());
    Require(LabelOf(win, L::lblRecCourse).size() > std::string("Course: \xB0").size());
    Require(LabelOf(win, L::lblRecAlt) == "Alt: " + std::to_string(s.Altitude));
    Require(LabelOf(win, L::lblRecSpeed) == "TAS: " + std::to_string(s.Tas));
    Require(LabelOf(win, L::lblRecTime) == "UTC: " + r.times[static_cast<size_t>(i)]);
  }
  simlink::ReplayMouseUp();
  simlink::updnMaxVert_MouseUp();
  simlink::EraseRecording();
  nvx::ReplayMode = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  simlink::Recording r;
  std::string error;
  if (simlink::ParseRecording(bytes, r, error)) {
    if (r.count < 0 || r.samples.size() != static_cast<size_t>(r.count) + 1 || r.times.size() != r.samples.size())
      std::abort();
    if (r.count > 0) ReplayWhole(r);
  } else if (error.empty()) {
    std::abort();
  }
  (void)simlink::RecordingDescriptionOf(bytes);
  return 0;
}
