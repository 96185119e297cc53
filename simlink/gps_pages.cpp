/*
 * Turns surface weather into METAR-style text lines for the GPS weather page, and supplies the ILS
 * page count and the radio a frequency belongs to.
 */
#include "simlink/gps_pages.h"

#include "core/units.h"
#include "platform/rt/numbers.h"

namespace simlink {

using nvx::RoundToLong;

// For example, 20000 is above 16384 and at most 32768, so it gives SCT.
std::string CloudCoverText(int32_t cover) {
  if (cover <= 16384) return "FEW";
  if (cover <= 32768) return "SCT";
  if (cover <= 57344) return "BKN";
  return "OVC";
}

namespace {
// Temperatures below zero get an "m" prefix.
std::string Temperature(int32_t t) { return t >= 0 ? rt::Format(t, "00") : "m" + rt::Format(t, "00"); }
}  // namespace

WeatherLines BuildWeatherLines(const SurfaceWeather& w) {
  // The direction is rounded to the nearest ten (247 gives 250); below 3 kt the calm group is
  // used.
  const int32_t direction = RoundToLong(w.WindDirection / 10.0f) * 10;
  const std::string wind =
      w.WindSpeed >= 3 ? rt::Format(direction, "000") + rt::Format(w.WindSpeed, "00") + "KT" : "00000KT";
  // Visibility is scaled by 1600 and capped: 5 gives 8000, while 7 gives 11200, which prints as
  // 9999.
  const double v = static_cast<double>(w.Visibility) * 1600;
  const std::string visibility = v < 10000 ? rt::Format(v, "0000") : "9999";

  std::string weather;
  if (w.PrecipitationType == 1) weather = "RA";
  if (w.PrecipitationType == 2) weather = "SN";
  if (w.PrecipitationRate == 1) weather = "SH" + weather;
  if (w.PrecipitationRate >= 2) weather += "+";
  if (w.Storm == 10) weather = "T " + weather;

  int32_t ceiling = -1;
  // The ceiling is the base of the first layer whose cover exceeds 32768, and every layer with
  // that base is marked M.
  for (int i = 0; i < 3 && ceiling < 0; ++i)
    if (w.CloudCover[i] > 32768) ceiling = w.CloudBase[i];
  std::string groups[3];
  bool anyCloud = false;
  for (int i = 0; i < 3; ++i) {
    if (w.CloudCover[i] == 0) continue;
    anyCloud = true;
    groups[i] = CloudCoverText(w.CloudCover[i]) + rt::Format(RoundToLong(w.CloudBase[i] / 100.0f), "000");
    if (w.CloudBase[i] == ceiling) groups[i] += "M";
  }
  // Empty layers still keep their separators.
  const std::string clouds = anyCloud ? groups[0] + "  " + groups[1] + "  " + groups[2] : "SKC";
  // CAVOK replaces visibility, weather and clouds when visibility is 9999, the first layer's base
  // is under 5000 and there is no weather.
  const bool cavok = visibility == "9999" && w.CloudBase[0] < 5000 && weather.empty();

  WeatherLines l;
  l.Wind = cavok ? wind : wind + "  " + visibility + "  " + weather;
  l.Cloud = cavok ? "CAVOK" : clouds;
  l.TempPressure = Temperature(w.Temperature) + "/" + Temperature(w.DewPoint) + "  " + "Q" + rt::Format(w.Qnh, "0000");
  l.Ambient = rt::Format(RoundToLong(w.AmbientWindDirection / 10.0f) * 10, "000") + rt::Format(w.AmbientWindSpeed, "00") +
              "KT" + "  " + rt::Format(w.AmbientTemperature, "00");
  return l;
}

// Six ILS per page plus one: 5 gives 1 page, 12 gives 3.
int16_t IlsPageCount(int32_t ilsCount) { return static_cast<int16_t>(ilsCount / 6 + 1); }

Radio RadioForFrequency(float f) {
  // NaN and non-positive frequencies select no radio; e.g. 110.5 selects NAV1, 121.5 COM1 and 350
  // the ADF.
  if (!(f > 0)) return Radio::None;
  if (f <= 117.975f) return Radio::Nav1;
  if (f <= 136.97f) return Radio::Com1;
  return Radio::Adf;
}

}  // namespace simlink
