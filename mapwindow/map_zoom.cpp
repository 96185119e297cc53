// Zoom model of the map window: every zoom request (menus, buttons, keys, range panel, resize)
// ends in SetZoom, which keeps the level within the table and the polar limit, sets MapScale
// from the level's scale and the window height, and repaints.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "core/settings.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_focus.h"
#include "render/redraw_map.h"

namespace {

// Outer window height of the design, in twips, at which the table's scales apply unchanged.
constexpr float kReferenceHeightTwips = 8535;

} // namespace

// The table is constant data (map_view.cpp); nothing is left to fill at load.
void NvxMap::BuildZoomTable() {}

void NvxMap::ApplyZoomScale(bool withFactor) {
    const nvx::ZoomEntry& entry = nvx::ZoomEntryAt(ZoomLevel);
    // A Single times a Long is taken in double precision before the rounding to a Long.
    nvx::MapScale = withFactor ? rt::CLng(static_cast<double>(MapWidthFactor) * entry.Scale) : entry.Scale;
    MapStatus[1]->setText(rt::ToUnicode(rt::Format(entry.RangeNM, "####") + "NM"));
}

// The window's handlers skip a failing statement: no view yet, or a hidden map, costs the focus only.
void NvxMap::RefuseZoom(const char* text) {
    if (resizeDepth_ > 0) {
        ShowAfterResize(text);
        return;
    }
    gui::MsgBox(text, gui::vbExclamation, "Norvane");
    nvx::FocusMapOrSkip();
}

void NvxMap::SetZoom(int level, bool manual) {
    if ((nvx::ViewNorth > 80 || nvx::ViewNorth < 0) && level >= 20) {
        ZoomLevel = 19;
        // A refused zoom request keeps the picture's scale until the next zoom; a resize draws the
        // picture anew for the new window, so there scale and range panel follow the level.
        if (resizeDepth_ > 0) {
            ApplyZoomScale(/*withFactor=*/true);
            if (rbnMeasure && rbnMeasure->Value()) RepositionMeasureLine();
        }
        RefuseZoom("Minimum zoom!");
        nvx::RedrawMap();
        return;
    }
    if (level < 0) {
        RefuseZoom("Maximum zoom!");
        return;
    }
    if (level >= nvx::kZoomLevels - 1) {
        RefuseZoom("Minimum zoom!");
        return;
    }
    nvx::FocusMapOrSkip();
    ZoomLevel = static_cast<int16_t>(level);
    ApplyZoomScale(/*withFactor=*/true);
    if (rbnMeasure && rbnMeasure->Value()) RepositionMeasureLine();
    if (manual) menuAutozoom->setChecked(false);
    if (nvx::MapReady) nvx::RedrawMap();
    setWindowTitle("Norvane");
}

void NvxMap::ApplyWidthFactor() {
    MapWidthFactor = WindowHeight() / kReferenceHeightTwips;
}

void NvxMap::cmdZoom_Click() {
    SetZoom(ZoomLevel - 1, /*manual=*/true);
}

void NvxMap::cmdUnzoom_Click() {
    SetZoom(ZoomLevel + 1, /*manual=*/true);
}

void NvxMap::CreateZoomControls() {
    struct MenuLevel {
        QAction* item;
        const char* name;
        int level;
    };
    const MenuLevel menus[] = {
        {Menu3NM, "Menu3NM", 2},      {Menu10NM, "Menu10NM", 4},    {Menu30NM, "Menu30NM", 6},
        {Menu50NM, "Menu50NM", 7},    {Menu100NM, "Menu100NM", 9},  {Menu200NM, "Menu200NM", 11},
        {Menu400NM, "Menu400NM", 13}, {Menu800NM, "Menu800NM", 17}, {Menu2000NM, "Menu2000NM", 19},
    };
    for (const MenuLevel& m : menus) {
        m.item->setObjectName(m.name);
        const int level = m.level;
        connect(m.item, &QAction::triggered, this, [this, level] { SetZoom(level, /*manual=*/true); });
    }
}
