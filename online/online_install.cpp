#include "online/online_install.h"

#include "online/track_layers.h"
#include "online/weather_layer.h"
#include "render/layer_table.h"

namespace nvx {

void InstallOnlineLayers() {
    SetLayerBody(kLayerNatTracks, DrawNatTracks);
    SetLayerBody(kLayerPacotTracks, DrawPacotTracks);
    SetLayerBody(kLayerWeather, DrawWeather);
}

} // namespace nvx
