/*
 * Holds the shared map view state: the centre, scale, label settings and progress panel.
 * MapPicture returns the built-in fixed scale until SetMapPicture names another; passing null
 * returns to it.
 */
#include "mapwindow/map_view.h"

namespace nvx {

float MapCenterLat = 0;
float MapCenterLon = 0;
int32_t MapScale = 0;
bool menuRoundWorldChecked = false;

int16_t ShowNameLabels = 0;
int16_t ShowIdentLabels = 0;
int16_t ShowFreqLabels = 0;

ProgressPanel ShowBar;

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
