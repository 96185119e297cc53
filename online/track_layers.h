// The oceanic track layers, the right-click hit tests that take a track into the plan, and the
// handlers of the track menu.
#pragma once

#include <cstdint>

namespace nvx {

// Layer bodies of the repaint (slots 13 and 14).
void DrawNatTracks();
void DrawPacotTracks();

// The index of the track whose label point lies within 100 map units of (x, y), its points then
// inserted into the plan after InsertionPoint; -1 when none. Only the tracks of a shown layer
// answer: a hidden layer's track is not taken into the plan.
int16_t HitTestNatTrack(float x, float y);
int16_t HitTestPacotTrack(float x, float y);
// A right click on the map while the plan panel is shown and the plan has both airports: with no
// plan row selected the points go in before the STAR points; true when a track took the click.
bool TrackRightClick(bool planPanelShown, float x, float y);
// Inserts the track's points after row insertAt, advancing insertAt past them. False when the
// plan cannot take them (a message says so).
bool NatTrackToRoute(int16_t track, int32_t& insertAt);
bool PacotTrackToRoute(int16_t track, int32_t& insertAt);

void menuNatrackRoutes_Click();
void menuPacotRoutes_Click();
void menuDownloadNATrack_Click();
void menuDownloadPacot_Click();
// Keeps both saved pages as .old before the browser is asked for a new one.
void RotateTrackPages();

} // namespace nvx
