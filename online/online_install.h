// Binds the online, track and weather layers into the repaint's layer table.
#pragma once

namespace nvx {

void InstallOnlineLayers();

} // namespace nvx
