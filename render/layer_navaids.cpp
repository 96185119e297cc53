// The VOR and NDB layers: every navaid in the view window widened by 1.5 degrees, drawn through
// Nav with a symbol chosen by range and a two-line label (ident and frequency, then the name)
// placed by the declutter grid. The VOR name line hangs below its first line, the NDB's above.
#include <string>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "render/declutter.h"
#include "render/layers_points.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/point_window.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

using points::kPointMarginDeg;
using points::MatchesHighlightIdent;
using points::Trimmed;

constexpr int kSquareFromR = 200;     // R >= 200: square (VOR) or small symbol (NDB), no label
constexpr int kFullLabelBelowR = 150; // R < 150: rose, name line

constexpr int16_t kVorRadius = 500;
constexpr float kVorLength = 50;
constexpr int16_t kNdbRadius = 180;

struct NavaidLabel {
    std::string first;  // ident and frequency
    std::string second; // name
};

// Prints the first line at the place PlaceLabel gives for the anchor and, when asked, the second
// line centred on the same vertical, one text line below (below = true) or above the first.
void PrintNavaidLabel(gui::Surface& map, float anchorX, float anchorY, const NavaidLabel& label, int16_t kind,
                      bool withSecond, bool secondBelow) {
    const float w1 = map.TextWidth(label.first);
    const LabelPoint at = PlaceLabel(anchorX, anchorY, label.first, kind);
    map.SetCurrentX(at.x);
    map.SetCurrentY(at.y);
    map.Print(label.first);
    if (!withSecond) return;
    const float w2 = map.TextWidth(label.second);
    const float h1 = map.TextHeight(label.first);
    map.SetCurrentX(at.x + w1 / 2 - w2 / 2);
    map.SetCurrentY(secondBelow ? at.y + h1 : at.y - h1);
    map.Print(label.second);
}

void DrawOneVor(gui::Surface& map, const VorEntry& v, int16_t rangeNm) {
    if (!points::InViewWindow(v.Latitude, v.Longitude, kPointMarginDeg)) return;
    NavaidLabel label;
    rt::SkipOnError([&] {
        points::AssignTrimmed(Nav.strName, v.Name);
        points::AssignTrimmed(Nav.strCode, v.Ident);
        Nav.sngFrequency = v.Frequency;
        Nav.sngCenterX = static_cast<float>(LonToMapX(v.Longitude, v.Latitude));
        Nav.sngCenterY = static_cast<float>(LatToMapY(v.Latitude));
        Nav.sngMagVar = v.MagVar;
        Nav.lngColor = ColorVor;
        if (HighlightKind == 2 && MatchesHighlightIdent(v.Ident.raw()) && v.Latitude == MapCenterLat)
            Nav.lngColor = ColorHighlight;
    });
    if (rangeNm >= kSquareFromR) {
        Nav.DrawAsVorSquare();
        return;
    }
    if (ShowIdentLabels) label.first = Trimmed(v.Ident) + " ";
    if (ShowFreqLabels) label.first += rt::Format(v.Frequency, "000.00");
    if (ShowNameLabels && rangeNm < kFullLabelBelowR) label.second = Trimmed(v.Name);
    const bool full = rangeNm < kFullLabelBelowR;
    rt::SkipOnError([&] {
        if (full)
            Nav.DrawAsVOR(v.TypeCode);
        else
            Nav.DrawAsVorSymbol(v.TypeCode);
    });
    rt::SkipOnError([&] {
        const float w1 = map.TextWidth(label.first);
        const float x = Nav.sngCenterX - w1 / 2;
        const float y = full ? static_cast<float>(Nav.sngCenterY + 1.1 * Nav.intRadius)
                             : static_cast<float>(Nav.sngCenterY + Nav.intRadius / 2.0);
        PrintNavaidLabel(map, x, y, label, kLabelVor, full, /*secondBelow=*/true);
    });
}

void DrawOneNdb(gui::Surface& map, const NdbEntry& n, int16_t rangeNm) {
    if (!points::InViewWindow(n.Latitude, n.Longitude, kPointMarginDeg)) return;
    NavaidLabel label;
    rt::SkipOnError([&] {
        points::AssignTrimmed(Nav.strName, n.Name);
        points::AssignTrimmed(Nav.strCode, n.Ident);
        Nav.sngFrequency = n.Frequency;
        Nav.sngCenterX = static_cast<float>(LonToMapX(n.Longitude, n.Latitude));
        Nav.sngCenterY = static_cast<float>(LatToMapY(n.Latitude));
        Nav.lngColor = ColorNdb;
        if (HighlightKind == 3 && MatchesHighlightIdent(n.Ident.raw()) && n.Latitude == MapCenterLat)
            Nav.lngColor = ColorHighlight;
    });
    if (rangeNm >= kSquareFromR) {
        Nav.DrawAsNDBSymbol();
        return;
    }
    if (ShowIdentLabels) label.first = Trimmed(n.Ident) + " ";
    if (ShowFreqLabels) label.first += rt::Format(n.Frequency, " 000.00");
    if (ShowNameLabels && rangeNm < kFullLabelBelowR) label.second = Trimmed(n.Name);
    const bool full = rangeNm < kFullLabelBelowR;
    rt::SkipOnError([&] { Nav.DrawAsNDB(); });
    rt::SkipOnError([&] {
        const float w1 = map.TextWidth(label.first);
        const float x = Nav.sngCenterX - w1 / 2;
        const float y = static_cast<float>(Nav.sngCenterY - 1.5 * Nav.intRadius);
        PrintNavaidLabel(map, x, y, label, kLabelNdb, full, /*secondBelow=*/false);
    });
}

} // namespace

void DrawVors() {
    if (!MenuChecked(MapMenu::MenuVOR)) return;
    gui::Surface& map = MapSurface();
    Nav.intRadius = kVorRadius;
    Nav.sngLength = kVorLength;
    const int16_t rangeNm = RangeNM();
    for (int32_t i : points::CandidatesInWindow(IndexedTable::kVors, kPointMarginDeg))
        rt::SkipOnError([&] { DrawOneVor(map, VorTable[i], rangeNm); });
}

void DrawNdbs() {
    if (!MenuChecked(MapMenu::MenuNDB)) return;
    gui::Surface& map = MapSurface();
    Nav.intRadius = kNdbRadius;
    const int16_t rangeNm = RangeNM();
    for (int32_t i : points::CandidatesInWindow(IndexedTable::kNdbs, kPointMarginDeg))
        rt::SkipOnError([&] { DrawOneNdb(map, NdbTable[i], rangeNm); });
}

} // namespace nvx
