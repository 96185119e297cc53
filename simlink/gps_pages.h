// The texts of the GPS window's weather and ILS pages and the radio a waypoint frequency tunes,
// kept apart from the window so that they can be checked without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simlink {

// What the weather page reads from the simulator.
struct SurfaceWeather {
  int32_t WindDirection = 0;  // degrees
  int32_t WindSpeed = 0;      // knots
  float Visibility = 0;       // the simulator's value; x 1600 = metres
  int32_t PrecipitationType = 0, PrecipitationRate = 0, Storm = 0;
  int32_t CloudBase[3] = {0, 0, 0};   // feet
  int32_t CloudCover[3] = {0, 0, 0};  // 0..65535
  int32_t Temperature = 0, DewPoint = 0, Qnh = 0, AmbientTemperature = 0;
  int32_t AmbientWindDirection = 0, AmbientWindSpeed = 0;
};

std::string CloudCoverText(int32_t cover);
// The lines at y 20, 35, 50 and 95 (y 5 and 80 are fixed captions).
struct WeatherLines {
  std::string Wind, Cloud, TempPressure, Ambient;
};
WeatherLines BuildWeatherLines(const SurfaceWeather& w);

// Pages of six ILS: a sixth ILS opens an empty second page.
int16_t IlsPageCount(int32_t ilsCount);

enum class Radio { None, Nav1, Com1, Adf };
// The radio the active waypoint's frequency goes to (MHz up to 136.97, else an NDB in kHz).
Radio RadioForFrequency(float frequency);

}  // namespace simlink
