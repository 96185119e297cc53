/*
 * Draws the North Atlantic and Pacific track layers and hit-tests track labels to insert a track
 * into the flight plan. It also handles the track menu items. The two layers exclude each other:
 * switching one on turns the other off and clears that layer's update text, then reads the page
 * and puts the update into the item's caption. The download items ask the user first, keep .old
 * copies of the saved pages, open the address in the browser, and enable both track items.
 */
#include "online/track_layers.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/ui_utils.h"
#include "online/kept_copies.h"
#include "online/oceanic_tracks.h"
#include "online/online_menus.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"

namespace nvx {

namespace {

constexpr char kTitle[] = "Norvane";
constexpr float kSymbolHalfSize = 40;
// A click counts as a hit within this many map units of a track's label point, on both axes at
// once.
constexpr float kHitTolerance = 100;

// The leg from the pen at point a to point b (at x, y), the short way round: a leg over the
// meridian where the map folds its longitudes is cut there.
void DrawLeg(gui::Surface& map, const TrackPoint& a, const TrackPoint& b, float x, float y) {
    // The pen runs to the cut on a's side, and a new line starts at the cut on b's side.
    if (const std::optional<FoldCut> cut = FoldCutOf(a.Lat, a.Lon, b.Lat, b.Lon)) {
        map.LineTo(cut->xA, cut->y);
        map.Line(cut->xB, cut->y, x, y);
        return;
    }
    map.LineTo(x, y);
}

// For each point, the waypoint symbol is drawn and then the pen is put back on the point, so the
// next leg starts there. The first point only moves the pen.
void DrawTracks(const rt::FixedTable<OceanicTrack, 0, kTrackTableLast>& tracks, int16_t last, bool pacific) {
    gui::Surface& map = MapSurface();
    const gui::Color before = map.ForeColor();
    map.SetForeColor(static_cast<gui::Color>(ColorRoute));
    // Bounded by the last index and the table size; a last index of -1 draws no tracks.
    for (int16_t i = 0; i <= last && i <= kTrackTableLast; ++i) {
        const OceanicTrack& t = tracks[i];
        for (int16_t j = 0; j <= t.LastPoint && j < static_cast<int16_t>(t.Points.size()); ++j) {
            const TrackPoint& p = t.Points[static_cast<size_t>(j)];
            const float x = static_cast<float>(std::nearbyint(LonToMapX(p.Lon, p.Lat)));
            const float y = static_cast<float>(std::nearbyint(LatToMapY(p.Lat)));
            if (j == 0) {
                map.SetCurrentX(x);
                map.SetCurrentY(y);
            } else {
                DrawLeg(map, t.Points[static_cast<size_t>(j - 1)], p, x, y);
            }
            Nav.intFillStyle = gui::kFillTransparent;
            Nav.lngColor = ColorRoute;
            Nav.sngLength = kSymbolHalfSize;
            Nav.sngCenterX = x;
            Nav.sngCenterY = y;
            Nav.DrawAsNatrackWP();
            map.SetCurrentX(x);
            map.SetCurrentY(y);
        }
        // A track counts as westbound when its east text contains "Nil"; the arrows in the label
        // point that way. Pacific labels are offset by -200 in X and +150 in Y.
        const bool westbound = t.EastText.find("Nil") != std::string::npos;
        std::string label;
        if (pacific) {
            map.SetCurrentX(static_cast<float>(LonToMapX(t.Lon, t.Lat) - 200));
            map.SetCurrentY(static_cast<float>(LatToMapY(t.Lat) + 150));
            label = westbound ? "<< Track " + t.Name : "Track " + t.Name + " >>";
        } else {
            map.SetCurrentX(static_cast<float>(LonToMapX(t.Lon, t.Lat)));
            map.SetCurrentY(static_cast<float>(LatToMapY(t.Lat)));
            label = westbound ? "<< " + t.Name : t.Name + " >>";
        }
        map.Print(label);
    }
    map.SetForeColor(before);
}

// Tests only each track's label point; the first track within tolerance wins, and -1 means no hit.
int16_t HitTrack(const rt::FixedTable<OceanicTrack, 0, kTrackTableLast>& tracks, int16_t last, float x, float y) {
    for (int16_t i = 0; i <= last && i <= kTrackTableLast; ++i) {
        const OceanicTrack& t = tracks[i];
        if (std::fabs(x - LonToMapX(t.Lon, t.Lat)) < kHitTolerance && std::fabs(y - LatToMapY(t.Lat)) < kHitTolerance)
            return i;
    }
    return -1;
}

void Redraw() {
    rt::SkipOnError([] { RedrawMap(); });
}

struct LayerSwitch {
    bool& shown;
    OnlineMenuItem item;
    std::string& updated;
    void (*read)();
};

// The LayerSwitch fields are references to the layer globals, so changes write through. The menu
// item is updated after every flip.
void SwitchTrackLayer(LayerSwitch self, LayerSwitch other) {
    gui::WaitCursor wait;
    self.shown = !self.shown;
    SetMenuChecked(self.item, self.shown);
    if (self.shown) {
        if (other.shown) {
            other.shown = false;
            SetMenuChecked(other.item, false);
            SetMenuCaption(other.item, "&Show Routes");
            other.updated.clear();
        }
        self.read();
        // Relies on read having filled updated, which goes into the caption, for example "&Show
        // Routes - " followed by that text.
        SetMenuCaption(self.item, "&Show Routes - " + self.updated);
    } else {
        SetMenuCaption(self.item, "&Show Routes");
        self.updated.clear();
    }
    Redraw();
}

LayerSwitch NatSwitch() {
    return {NatTracksShown, OnlineMenuItem::menuNatrackRoutes, NatTracksUpdated, ReadNatTracks};
}

LayerSwitch PacotSwitch() {
    return {PacotTracksShown, OnlineMenuItem::menuPacotRoutes, PacotTracksUpdated, ReadPacotTracks};
}

// The browser could not be asked for the page: say so, with what the user can do by hand.
void TellPageNotOpened(const char* pageName, const std::string& url, const char* savedAs) {
    const std::string why = gui::IsWebAddress(url) ? "no program on this computer opens web pages"
                                                   : "only http and https addresses are opened";
    gui::MsgBox(std::string("The ") + pageName + " page " + url + " could not be opened: " + why +
                    ".\rOpen it in a web browser and save it as " + rt::ResolvePath(rt::AppFile(savedAs)) +
                    ".",
                gui::vbExclamation, kTitle);
}

// savedAs: the program folder's file the track reader takes the page from.
void RequestPage(const char* pageName, const std::string& url, const char* savedAs) {
    // Answering No only refocuses the map. After Yes, the old pages are copied aside and both
    // track items are enabled, even if the browser could not be opened.
    const int answer = gui::MsgBox(std::string("Make sure that you are connected with the Internet!\r  Are you sure "
                                               "you want to call the ") +
                                       pageName + " page?",
                                   gui::vbYesNo, kTitle);
    if (answer != gui::vbYes) {
        FocusMapOrSkip();
        return;
    }
    RotateTrackPages();
    // The browser service never serves a cached copy, so nothing needs removing first.
    // As the shell call it stands for, ShellOpen answers 32 or less when nothing took the address.
    if (ShellOpen(url) <= 32) TellPageNotOpened(pageName, url, savedAs);
    SetMenuEnabled(OnlineMenuItem::menuNatrackRoutes, true);
    SetMenuEnabled(OnlineMenuItem::menuPacotRoutes, true);
    Redraw();
}

} // namespace

void DrawNatTracks() {
    DrawTracks(NatTracks, NatTrackLast, false);
}

void DrawPacotTracks() {
    DrawTracks(PacotTracks, PacotTrackLast, true);
}

// Returns -1 while the layer is hidden. On a hit, the track is inserted into the route at
// InsertionPoint.
int16_t HitTestNatTrack(float x, float y) {
    if (!NatTracksShown) return -1;
    const int16_t hit = HitTrack(NatTracks, NatTrackLast, x, y);
    if (hit >= 0) NatTrackToRoute(hit, InsertionPoint);
    return hit;
}

int16_t HitTestPacotTrack(float x, float y) {
    if (!PacotTracksShown) return -1;
    const int16_t hit = HitTrack(PacotTracks, PacotTrackLast, x, y);
    if (hit >= 0) PacotTrackToRoute(hit, InsertionPoint);
    return hit;
}

bool TrackRightClick(bool planPanelShown, float x, float y) {
    if (!planPanelShown || !PlanRoutable) return false;
    // With no row selected, the insertion point goes before the STAR points; for example, a last
    // index of 10 with 3 STAR points gives 10 - 3 - 1 = 6.
    if (PlanView().WPTable().RowSel() <= 0) InsertionPoint = PlanLastIndex - StarPointsInPlan - 1;
    // North Atlantic tracks are tested first; the Pacific ones are tried only after a miss.
    if (HitTestNatTrack(x, y) >= 0) return true;
    return HitTestPacotTrack(x, y) >= 0;
}

void menuNatrackRoutes_Click() {
    SwitchTrackLayer(NatSwitch(), PacotSwitch());
}

void menuPacotRoutes_Click() {
    SwitchTrackLayer(PacotSwitch(), NatSwitch());
}

void menuDownloadNATrack_Click() {
    RequestPage("NATrack", NatTrackUrl, "\\database\\North Atlantic Tracks.htm");
}

void menuDownloadPacot_Click() {
    RequestPage("Pacot", PacotUrl, "\\database\\United States NOTAM Office.htm");
}

// Copies each saved page to its .old name, ignoring errors such as a page not yet saved.
void RotateTrackPages() {
    CopyWholeIgnoringErrors(rt::AppFile("\\Database\\North Atlantic Tracks.htm"),
                            rt::AppFile("\\Database\\North Atlantic Tracks.old"));
    CopyWholeIgnoringErrors(rt::AppFile("\\Database\\United States NOTAM Office.htm"),
                            rt::AppFile("\\Database\\United States NOTAM Office.old"));
}

} // namespace nvx
