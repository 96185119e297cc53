/*
 * Holds the one GpsView the live steps draw through, and sends each GPS text line to the installed
 * writer or, when none is set, to BlitLabelSprite.
 */
#include "simlink/gps_view.h"

#include "render/altitude_arc.h"

namespace simlink {

namespace {
GpsView* g_gps = nullptr;
GpsLineWriter g_lineWriter;
}  // namespace

GpsView* GpsWin() { return g_gps; }
void SetGpsView(GpsView* view) { g_gps = view; }

void GpsLine(std::string_view text, double x, double y, int32_t fontSize, int32_t color, bool bold) {
  if (g_lineWriter) {
    g_lineWriter(text, x, y, fontSize, color, bold);
    return;
  }
  nvx::BlitLabelSprite(text, x, y, fontSize, color, bold);
}

void SetGpsLineWriter(GpsLineWriter writer) { g_lineWriter = std::move(writer); }

}  // namespace simlink
