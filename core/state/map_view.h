// The view state of the map window NvxMap that the shared projection reads on every call:
// the centre, the scale, the round-world menu state and the size of the picture Map.
// Owner: the map window (mapwindow/) writes these, except where a declaration names another
// writer; until the window exists (and in tests) they are plain values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nvx {

// Degrees north and east of the position shown at the centre of Map.
extern float MapCenterLat;
extern float MapCenterLon;
// Picture units per degree of latitude at the current zoom.
extern int32_t MapScale;
// Checked state of the menu item menuRoundWorld: longitudes scale by each point's own latitude.
extern bool menuRoundWorldChecked;

// Last mouse position over Map, whole map units (Int of the event's X and Y); the hover timer
// and the live tick read it.
extern int32_t MapMouseX;
extern int32_t MapMouseY;
// True from the end of the map window's load until its unload; before that the switch and zoom
// handlers neither move the focus nor repaint.
extern bool MapReady;

// Right clicks on the map may pick departure and destination (a new plan arms it, an automatic
// route disarms it).
extern bool AirportPickArmed;
// Set by the airport list window when its double click closes it over the map: the next button
// release on Map is swallowed.
extern bool IgnoreNextMapMouseUp;
// Where the map's magnetic variation was last looked up, and the whole-degree cell used.
extern float MagVarRefLat;
extern float MagVarRefLon;
extern int16_t MagVarCellLat;
extern int16_t MagVarCellLon;
// The next navaid insertion from the map skips VORs and NDBs (key I).
extern bool IntersectionPickOnly;
// Direct-to mode of the GPS window: a right click on the map sets DirectToPoint, flown from
// DirectToOrigin (degrees).
extern bool DirectToMode;
extern float DirectToOriginLat;
extern float DirectToOriginLon;

// Label switches of the map window (16-bit Booleans, True = -1).
extern int16_t ShowNameLabels;
extern int16_t ShowIdentLabels;
extern int16_t ShowFreqLabels;

// One entry of the zoom table: map units per degree of latitude and the range the level shows.
struct ZoomEntry {
    int32_t Scale = 0;
    int16_t RangeNM = 0;
};
constexpr int kZoomLevels = 22;
// Levels 0..21: 1 NM to 6000 NM; the scale is 420000 / RangeNM up to 2000 NM (900 NM: 465),
// then 105 and 80.
extern const ZoomEntry ZoomTable[kZoomLevels];
// The entry of a level; rt::Error 9 outside 0..21.
const ZoomEntry& ZoomEntryAt(int level);

// The object picked in the object search: kinds 1 airport, 2 VOR, 3 NDB, 4 ILS, 5 intersection,
// 6 GPS fix, 7 victor airway, 8 jet airway; 0 none.
extern int16_t HighlightKind;
extern std::string HighlightIdent;

// 0: the position panel in degrees and minutes; otherwise decimal degrees.
extern int16_t CoordinateFormatToggle;

// Layer switches of the online, oceanic track and weather menus of the map window.
extern bool NatTracksShown;
extern bool PacotTracksShown;
extern bool WeatherShown;
// Equal to the checks of menuIvaoAirspace / menuVatsimAirspace; at most one is true.
extern bool ShowIvaoAirspace;
extern bool ShowVatsimAirspace;

// Approach selection (button cmdApproach): the chosen runway end of the destination, which the
// route line draws its last legs into. ApproachRunwaySet False: none chosen.
extern bool ApproachRunwaySet;
extern std::string ApproachRunwayId; // designator of the chosen end
extern float ApproachRunwayLat;      // runway centre, degrees (the same for both ends)
extern float ApproachRunwayLon;
extern float ApproachRunwayHeading; // landing direction, degrees true
// The runway end last chosen, counted over the destination's runways (2k primary end of runway k,
// 2k + 1 its opposite end); -1 none.
extern int16_t ApproachEndIndex;
// The route is drawn into the chosen runway end.
inline bool& ApproachShown = ApproachRunwaySet;

// The 3-D panel ShowBar of the map window used as a progress bar.
struct ProgressPanel {
    bool Visible = false;
    float FloodPercent = 0; // 0 to 100
};
extern ProgressPanel ShowBar;
// Called after ShowBar changed; the map window installs it to show and repaint its panel.
extern std::function<void()> ShowBarChanged;
// A new fill percentage for ShowBar, shown at once.
void SetShowBarPercent(float percent);

// The picture Map as the projection sees it: its inner size in its own user units (y grows down).
class MapPictureScale {
  public:
    virtual ~MapPictureScale() = default;
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
};

// A picture of fixed size: stands in before the map window has created its picture.
class FixedMapPictureScale : public MapPictureScale {
  public:
    float width = 0;
    float height = 0;
    float ScaleWidth() const override { return width; }
    float ScaleHeight() const override { return height; }
};

// The current picture Map; never null.
const MapPictureScale& MapPicture();
// The map window installs its picture here; nullptr returns to the stand-in below.
void SetMapPicture(const MapPictureScale* picture);
FixedMapPictureScale& DefaultMapPicture();

} // namespace nvx
