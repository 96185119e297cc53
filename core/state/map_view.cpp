#include "core/state/map_view.h"

#include "platform/rt/table.h"

namespace nvx {

float MapCenterLat = 0;
float MapCenterLon = 0;
int32_t MapScale = 0;
bool menuRoundWorldChecked = false;

int32_t MapMouseX = 0;
int32_t MapMouseY = 0;
bool MapReady = false;
bool AirportPickArmed = false;
bool IgnoreNextMapMouseUp = false;
float MagVarRefLat = 0;
float MagVarRefLon = 0;
int16_t MagVarCellLat = 0;
int16_t MagVarCellLon = 0;
bool IntersectionPickOnly = false;
bool DirectToMode = false;
float DirectToOriginLat = 0;
float DirectToOriginLon = 0;

int16_t ShowNameLabels = 0;
int16_t ShowIdentLabels = 0;
int16_t ShowFreqLabels = 0;

ProgressPanel ShowBar;
std::function<void()> ShowBarChanged;

// The percentage is stored before the callback runs, so the callback sees the new value; with no
// callback installed, only the stored value changes.
void SetShowBarPercent(float percent) {
    ShowBar.FloodPercent = percent;
    if (ShowBarChanged) ShowBarChanged();
}

// Example: the 100 NM level gives 420000 / 100 = 4200 units per degree. Scales fall and ranges
// rise from level 0 to 21, so a higher level always shows more.
const ZoomEntry ZoomTable[kZoomLevels] = {
    {420000, 1}, {210000, 2}, {140000, 3}, {84000, 5},  {42000, 10}, {21000, 20}, {14000, 30}, {8400, 50},
    {5600, 75},  {4200, 100}, {2800, 150}, {2100, 200}, {1400, 300}, {1050, 400}, {840, 500},  {700, 600},
    {600, 700},  {525, 800},  {465, 900},  {210, 2000}, {105, 4000}, {80, 6000},
};

const ZoomEntry& ZoomEntryAt(int level) {
    // The range is checked here because the plain array has no bounds check; level 22 raises with
    // the bounds 0 and 21.
    if (level < 0 || level >= kZoomLevels) rt::RaiseSubscript(level, 0, kZoomLevels - 1);
    return ZoomTable[level];
}

int16_t HighlightKind = 0;
std::string HighlightIdent;
int16_t CoordinateFormatToggle = 0;

bool NatTracksShown = false;
bool PacotTracksShown = false;
bool WeatherShown = false;
int16_t ApproachEndIndex = -1;
bool ShowIvaoAirspace = false;
bool ShowVatsimAirspace = false;

bool ApproachRunwaySet = false;
std::string ApproachRunwayId;
float ApproachRunwayLat = 0;
float ApproachRunwayLon = 0;
float ApproachRunwayHeading = 0;

namespace {
FixedMapPictureScale g_defaultPicture;
const MapPictureScale* g_picture = nullptr;
} // namespace

const MapPictureScale& MapPicture() {
    return g_picture ? *g_picture : g_defaultPicture;
}
void SetMapPicture(const MapPictureScale* picture) {
    g_picture = picture;
}
FixedMapPictureScale& DefaultMapPicture() {
    return g_defaultPicture;
}

} // namespace nvx
