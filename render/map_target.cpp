/*
 * Keeps the installed MapWindowView in a file-local pointer, which MapSurface (error 91 when
 * unset) and MenuChecked (false when unset) read through. TestMapView saves the view and picture
 * scale already in place and installs its own. On destruction it restores each one only while it
 * is still installed.
 */
#include "render/map_target.h"

#include "platform/rt/error.h"

namespace nvx {

namespace {
MapWindowView* g_view = nullptr;
}

MapWindowView* MapView() {
    return g_view;
}

void SetMapView(MapWindowView* view) {
    g_view = view;
}

gui::Surface& MapSurface() {
    if (!g_view) rt::Raise(91);
    return g_view->MapPictureSurface();
}

bool MenuChecked(MapMenu item) {
    return g_view && g_view->MenuChecked(item);
}

TestMapView::TestMapView(int mapWidthPx, int mapHeightPx)
    : map(mapWidthPx, mapHeightPx), previous_(MapView()), previousPicture_(&MapPicture()) {
    // The default picture is kept as nullptr, the value the destructor hands back to
    // SetMapPicture.
    if (previousPicture_ == &DefaultMapPicture()) previousPicture_ = nullptr;
    SetMapView(this);
    SetMapPicture(&pictureScale_);
}

TestMapView::~TestMapView() {
    if (MapView() == this) SetMapView(previous_);
    if (&MapPicture() == &pictureScale_) SetMapPicture(previousPicture_);
}

std::string TestMapView::StatusCaption(int index) const {
    auto it = status.find(index);
    return it == status.end() ? std::string() : it->second;
}

void TestMapView::SetMapFocus() {
    // The failure comes before the count, so mapFocusCalls counts only the calls that succeed.
    if (failMapFocus) rt::Raise(rt::kErrInvalidCall);
    ++mapFocusCalls;
}

} // namespace nvx
