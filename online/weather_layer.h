// The weather layer (slot 15): an icon and a wind arrow per station in view, and the weather
// download of the weather menu.
#pragma once

#include "platform/gui/image_surface.h"

namespace nvx {

void DrawWeather();

// Check marks of menuShowWa and MenuShowSym as the layer reads them.
bool WindArrowsShown();
bool WeatherSymbolsShown();

// The icon pictures, mask (AND) and image (OR) of 24 x 24 pixels each.
enum class WeatherIcon { snow, thunder, fog, mist, rain, cloud, sun };
const gui::ImageSurface& WeatherIconMask(WeatherIcon icon);
const gui::ImageSurface& WeatherIconImage(WeatherIcon icon);

struct MetarReport;
// The icon a report shows: snow, thunderstorm, fog, mist, rain or drizzle, clouds, else sun.
WeatherIcon IconFor(const MetarReport& r);

// The switch of menuShowWx: toggles WeatherShown, reads the reports when switched on, repaints.
void menuShowWx_Click();
// Asks, fetches WeatherUrl into \database\nvx_metar.txt (the previous file kept whole as .old
// when it is whole and holds a report), then switches the layer on again. An answer without a
// METAR report, or one cut short, is a failed download; a failed download leaves the file and its
// .old as they were and says what failed.
void menuDownloadWx_Click();
void DownloadWeather();

} // namespace nvx
