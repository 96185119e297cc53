/*
 * Assigns the draw routines of the oceanic tracks, the weather and the IVAO and VATSIM ATC to
 * their layers in the layer table.
 */
#include "online/online_install.h"

#include "online/online_layers.h"
#include "online/track_layers.h"
#include "online/weather_layer.h"
#include "render/layer_table.h"

namespace nvx {

void InstallOnlineLayers() {
    SetLayerBody(kLayerNatTracks, DrawNatTracks);
    SetLayerBody(kLayerPacotTracks, DrawPacotTracks);
    SetLayerBody(kLayerWeather, DrawWeather);
    SetLayerBody(kLayerIvaoAtc, DrawIvaoAtc);
    SetLayerBody(kLayerVatsimAtc, DrawVatsimAtc);
}

} // namespace nvx
