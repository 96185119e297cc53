// A GPS window double for the flight progress and autopilot tests: it keeps the button colours,
// the deviation track's texts and needle, and counts the page draws and clears.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "simlink/gps_view.h"

namespace simlink {

struct FakeGps : GpsView {
  std::vector<std::string> track;
  int needle = -1;
  bool trackVisible = false;
  std::array<int32_t, static_cast<int>(GpsButton::Count)> colors{};
  int pageDraws = 0, clears = 0;
  FakeGps() { colors.fill(kGpsRed); }
  void ClearTrack() override { track.clear(); }
  void PrintTrack(const std::string& t, int, int) override { track.push_back(t); }
  void SetNeedleX(int x) override { needle = x; }
  void SetTrackVisible(bool v) override { trackVisible = v; }
  int32_t ButtonColor(GpsButton b) const override { return colors[static_cast<int>(b)]; }
  void SetButtonColor(GpsButton b, int32_t c) override { colors[static_cast<int>(b)] = c; }
  void ClearWindow() override { ++clears; }
  void DrawGpsPage() override { ++pageDraws; }
  int32_t Color(GpsButton b) const { return ButtonColor(b); }
};

}  // namespace simlink
