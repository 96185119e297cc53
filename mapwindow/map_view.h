// The view state of the map window NvxMap that the shared projection reads on every call:
// the centre, the scale, the round-world menu state and the size of the picture Map.
// The map window writes these; until it exists (and in tests) they are plain values.
#pragma once

#include <cstdint>

namespace nvx {

// Degrees north and east of the position shown at the centre of Map.
extern float MapCenterLat;
extern float MapCenterLon;
// Picture units per degree of latitude at the current zoom.
extern int32_t MapScale;
// Checked state of the menu item menuRoundWorld: longitudes scale by each point's own latitude.
extern bool menuRoundWorldChecked;

// Label switches of the map window (16-bit Booleans, True = -1).
extern int16_t ShowNameLabels;
extern int16_t ShowIdentLabels;
extern int16_t ShowFreqLabels;

// The 3-D panel ShowBar of the map window used as a progress bar.
struct ProgressPanel {
    bool Visible = false;
    float FloodPercent = 0; // 0 to 100
};
extern ProgressPanel ShowBar;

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
