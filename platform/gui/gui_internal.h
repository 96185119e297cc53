// Internal helpers shared by the platform/gui sources; not for other folders.
#pragma once

#include "platform/gui/surface.h"

class QFont;

namespace gui {

// The Qt font for a drawing state on a device: mapped face, whole-pixel em height; antialiased
// only on the printer.
QFont MakeFont(const DrawState& st, QPaintDevice* device, bool printer);

} // namespace gui
