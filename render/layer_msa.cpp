// Minimum safe altitude numbers: each MSA cell whose first corner is in view shows its altitude
// in hundreds of feet at the cell centre, the last digit smaller and lower, as on a chart.
#include <string>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "render/layers_areas.h"

namespace nvx {

namespace {

constexpr float kLargeFontPt = 24;
constexpr float kSmallFontPt = 16;
constexpr float kTextShiftX = 300;
constexpr float kSmallDigitDrop = 60;

// A numeric text as the number it holds: blanks around it allowed, anything else that is not a
// whole number text is a type mismatch (error 13), as the arithmetic on the text was.
double MsaAltitudeValue(std::string_view text) {
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    if (b == std::string_view::npos) rt::Raise(rt::kErrTypeMismatch);
    const std::string_view t = text.substr(b, e - b + 1);
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false, point = false, exponent = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'E' || c == 'e') && digits && !exponent) {
            exponent = true;
            digits = false;
            if (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-')) ++i;
        } else {
            rt::Raise(rt::kErrTypeMismatch);
        }
    }
    if (!digits) rt::Raise(rt::kErrTypeMismatch);
    return rt::Val(t);
}

} // namespace

// No error handling of its own: a cell whose altitude is not a number ends the layer there and
// the picture keeps the font the layer had set.
void DrawMsaGrid() {
    gui::Surface& map = MapSurface();
    map.SetForeColor(ColorMsa);
    const float savedFontSize = rt::CInt(map.FontSize());
    const std::string savedFontName = map.FontName();
    map.SetFontName("Tahoma");

    for (int32_t i = 0; i <= MsaCount; ++i) {
        const MsaRecord& cell = MsaTable[i];
        const ShapePoint& c1 = cell.Corners[0];
        const ShapePoint& c2 = cell.Corners[1];
        const ShapePoint& c3 = cell.Corners[2];
        if (!(ViewSouth < c1.Lat && c1.Lat < ViewNorth)) continue;
        const bool lonIn = ViewCrossesDateLine ? (c1.Lon > ViewWest || c1.Lon < ViewEast)
                                               : (ViewWest < c1.Lon && c1.Lon < ViewEast);
        if (!lonIn) continue;

        const double x1 = LonToMapX(c1.Lon, c1.Lat);
        const double y1 = LatToMapY(c1.Lat);
        const double x2 = LonToMapX(c2.Lon, c2.Lat);
        const double y3 = LatToMapY(c3.Lat);
        const int32_t cx = rt::CLng(x1 + (x2 - x1) / 2);
        const int32_t cy = rt::CLng(y1 + (y3 - y1) / 2);

        const std::string text = rt::CStr(MsaAltitudeValue(cell.Altitude.str()) / 100);
        const std::string large = rt::Trim(text.substr(0, text.size() - 1));
        const std::string small = text.substr(text.size() - 1);

        map.SetCurrentX(static_cast<float>(cx - kTextShiftX));
        map.SetCurrentY(static_cast<float>(cy));
        map.SetFontSize(kLargeFontPt);
        map.Print(large, /*lineEnd=*/false);
        map.SetCurrentY(static_cast<float>(cy + kSmallDigitDrop));
        map.SetFontSize(kSmallFontPt);
        map.Print(small);
    }

    map.SetFontName(savedFontName);
    map.SetFontSize(savedFontSize);
}

} // namespace nvx
