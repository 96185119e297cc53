/*
 * Holds the recording in memory (the nvx tables RecordingSamples and RecordingTimes, plus
 * RecordingCount) and drives the Live window's trace, replay and altitude-profile controls around
 * it. Every window call is guarded, because LiveWin may return nothing. MenuReplay_Click enters
 * replay by closing the simulator link and opening the load dialog. LoadRecord parses a file and
 * UseRecording copies it into the tables; ReplayStart draws the profile, and ReplayStep moves
 * ReplayIndex and shows that sample on the map and in the labels. SaveRecord writes records
 * 0..count through SerializeRecording.
 */
#include "simlink/replay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/coord_text.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "platform/gui/services.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "render/map_focus.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "simlink/live_link.h"
#include "simlink/recording_dialogs.h"
#include "simlink/recording_end.h"
#include "simlink/recording_file.h"
#include "simlink/sim_values.h"

namespace simlink {

using namespace nvx;

// Written into the head of each file SaveRecord writes, and set from a loaded file by
// UseRecording.
std::string RecordingDescription;
// The name without extension that SaveRecord uses; when empty, the file is saved as "untitled".
std::string RecordingFileName;

namespace {

// These helpers do nothing, or return false, when there is no Live window.
void Check(LiveItem item, bool on) {
  if (LiveWin()) LiveWin()->SetChecked(item, on);
}
void Enable(LiveItem item, bool on) {
  if (LiveWin()) LiveWin()->SetEnabled(item, on);
}
bool IsChecked(LiveItem item) { return LiveWin() && LiveWin()->Checked(item); }
void Label(ReplayLabel l, const std::string& text) {
  if (LiveWin()) LiveWin()->SetReplayLabel(l, text);
}

// Errors raised while redrawing are skipped, so a failed redraw never stops a menu handler.
void Redraw() { rt::SkipOnError([] { RedrawMap(); }); }
void Focus() { FocusMapOrSkip(); }

// Marker top for a sample's altitude in a profile of height h and ceiling c.
float MarkerTop(float h, int32_t altitude, int32_t ceiling) {
  const float markerH = LiveWin() ? LiveWin()->ProfileMarkerHeight() : 0;
  // The profile's y grows downward. For example, h 100, marker height 8, altitude 5000 and ceiling
  // 10000 give 100 - 2 - 50 = 48.
  return static_cast<float>(h - markerH / 4 - h * static_cast<double>(altitude) / ceiling);
}

// Plots sample i's altitude at x = i * w / (n - 1) and y = h - h * altitude / ceiling, so the
// ceiling lies on the top edge and 0 on the bottom. The picture is cleared before the n < 2
// return, so fewer than two samples leave it blank.
void DrawProfile(int32_t ceiling) {
  gui::Surface* pic = LiveWin() ? LiveWin()->ProfilePicture() : nullptr;
  if (!pic || ceiling <= 0) return;
  pic->SetForeColor(ColorOwnAircraft);
  pic->SetDrawWidth(1);
  pic->Cls();
  const int32_t n = RecordingCount;
  if (n < 2) return;
  const double w = pic->ScaleWidth(), h = pic->ScaleHeight();
  for (int32_t i = 1; i <= n - 1; ++i) {
    const double a0 = RecordingSamples[i - 1].Altitude, a1 = RecordingSamples[i].Altitude;
    pic->Line(static_cast<float>((i - 1) * w / (n - 1)), static_cast<float>(h - h * a0 / ceiling),
              static_cast<float>(i * w / (n - 1)), static_cast<float>(h - h * a1 / ceiling));
  }
}

// An Up key as the window's key handler takes it during a replay.
void PressUp() {
  // When the window takes the key itself (PostUpKey true), nothing more is done here; otherwise a
  // replay steps one sample forward and redraws the aircraft.
  if (LiveWin() && LiveWin()->PostUpKey()) return;
  if (!ReplayMode) return;
  ReplayStep(38);
  RedrawReplayedAircraft();
}

}  // namespace

// Afterwards the tables are empty, and code that indexes them must go by RecordingCount, which is
// now 0.
void EraseRecording() {
  RecordingSamples.clear();
  RecordingTimes.clear();
  RecordingCount = 0;
}

RecordedFlight FlightToSave(const RecordedFlight& opened) {
  // Samples the live link took since the dialog opened still belong to that flight, as they always
  // were saved; a recording emptied or replaced meanwhile (a new plan during a replay) is another
  // flight.
  if (RecordingCount < opened.count) return opened;
  // Times are compared only as far as the opened copy holds them; a missing time counts as the
  // same.
  for (int32_t i = 0; i < opened.count; ++i) {
    const bool sameTime = i >= static_cast<int32_t>(opened.times.size()) || RecordingTimes[i] == opened.times[i];
    if (!(RecordingSamples[i] == opened.samples[i]) || !sameTime) return opened;
  }
  // Every opened sample still matches, so a fresh copy is taken, which includes the samples
  // recorded since.
  return CopyOfRecording();
}

RecordedFlight CopyOfRecording() {
  // Records 0..count only: the tables of a live recording run thousands of records ahead.
  const size_t records = static_cast<size_t>(std::max<int16_t>(RecordingCount, 0)) + 1;
  const auto head = [records](const auto& table) {
    // The min keeps the copy from reading past the end of a shorter table.
    return std::vector(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(std::min(records, table.size())));
  };
  RecordedFlight f;
  f.count = RecordingCount;
  f.samples.vec() = head(RecordingSamples);
  f.times.vec() = head(RecordingTimes);
  return f;
}

void MenuTraceActive_Click() {
  const bool shown = !IsChecked(LiveItem::MenuTraceActive);
  Check(LiveItem::MenuTraceActive, shown);
  Focus();
  if (LiveWin()) LiveWin()->SetTracingColor(shown ? 255 : 0);
  // Replay is disabled while the trace is shown; turning the trace off re-enables Replay and
  // leaves replay mode.
  if (shown) {
    Enable(LiveItem::menuShowAlt, true);
    Enable(LiveItem::MenuReplay, false);
  } else {
    Check(LiveItem::menuShowAlt, false);
    Enable(LiveItem::menuShowAlt, false);
    Enable(LiveItem::MenuReplay, true);
    ReplayMode = false;
  }
  Redraw();
}

void cmdTracing_Click() { MenuTraceActive_Click(); }

void menuShowAlt_Click() {
  Check(LiveItem::menuShowAlt, !IsChecked(LiveItem::menuShowAlt));
  Focus();
  Redraw();
  // Behaves like an Up key, so during a replay the index moves on by one sample.
  PressUp();
}

void MenuTraceReset_Click() {
  // Starts as No, so an empty recording is erased without asking.
  int answer = gui::vbNo;
  if (RecordingCount > 0) answer = gui::MsgBox("Do you want to save the recording data?", gui::vbYesNo, "Norvane");
  if (answer == gui::vbNo) {
    Enable(LiveItem::MenuTraceActive, true);
    ReplayMode = false;
    if (LiveWin()) LiveWin()->SetProfileVisible(false);
    EraseRecording();
    Focus();
    Redraw();
  } else {
    // Yes leaves the recording in memory for the dialog to save.
    ShowSaveRecordingDialog();
  }
  Enable(LiveItem::MenuTraceReset, false);
  Enable(LiveItem::MenuReplay, true);
  // Both branches end by toggling the trace through the same handler as the menu item.
  MenuTraceActive_Click();
}

void MenuReplay_Click() {
  // Closing the open save dialog empties the recording in memory: a replay loaded meanwhile would
  // lose its samples.
  if (SaveRecordingDialog()) {
    gui::MsgBox("The recording in the Save Recording dialog has not been saved yet, and Flight Analysis would "
                "discard it. Save it or cancel that dialog first.",
                gui::vbExclamation, "Norvane");
    ShowSaveRecordingDialog();
    return;
  }
  // A replay takes the place of the live recording: a flight not saved is asked about first, and
  // Cancel (or a save that failed) leaves everything as it was. Leaving a replay asks nothing: the
  // replayed recording was saved before.
  if (!MayDropRecording()) return;
  // The Replay check toggles: starting when it was unchecked, leaving when it was checked.
  const bool start = !IsChecked(LiveItem::MenuReplay);
  Check(LiveItem::MenuReplay, start);
  // The recording is erased both when a replay starts and when it ends.
  EraseRecording();
  if (start) {
    // Closes FSUIPC, clears both link flags and repaints the map picture from the back buffer over
    // its full scaled size.
    if (SimConnected) {
      Link().FSUIPC_Close();
      SimConnected = false;
      SimLinkOpen = false;
      rt::SkipOnError([] {
        if (MapWindowView* v = MapView()) {
          gui::Surface& map = v->MapPictureSurface();
          map.BitBlt(0, 0, static_cast<int>(map.ScaleX(map.ScaleWidth())), static_cast<int>(map.ScaleY(map.ScaleHeight())),
                     v->BackBuffer(), 0, 0, gui::kSrcCopy);
        }
      });
      if (LiveWin()) LiveWin()->SetCaption("Disconnected from Flight Simulator");
    }
    if (IsChecked(LiveItem::MenuLocal)) Check(LiveItem::MenuLocal, false);
    StopSteering();
    if (LiveWin()) {
      LiveWin()->SetGpsTimer(false);
      rt::SkipOnError([] { LiveWin()->UnloadGpsWindow(); });
    }
    Check(LiveItem::MenuTraceActive, false);
    Enable(LiveItem::MenuTraceActive, false);
    Enable(LiveItem::cmdTracing, false);
    if (LiveWin()) LiveWin()->SetTracingColor(0);
    Enable(LiveItem::menuShowAlt, true);
    // Replay mode is set before the load dialog opens.
    ReplayMode = true;
    ShowLoadRecordingDialog();
  } else {
    // Restores the trace controls to their state when not tracing.
    Enable(LiveItem::MenuTraceActive, true);
    Check(LiveItem::MenuTraceActive, false);
    if (LiveWin()) LiveWin()->SetTracingColor(0);
    Enable(LiveItem::cmdTracing, true);
    Check(LiveItem::menuShowAlt, false);
    Enable(LiveItem::menuShowAlt, false);
    ReplayMode = false;
    if (LiveWin()) LiveWin()->SetProfileVisible(false);
    Redraw();
  }
}

// For example, 12345 ft gives 12000 + 5000 = 17000; any value of 10000 or less gives 10000.
int32_t ReplayCeiling(int32_t highestFt) {
  if (highestFt <= 10000) return 10000;
  return highestFt / 1000 * 1000 + 5000;
}

void ReplayStart() {
  LiveWindow* w = LiveWin();
  if (!w) return;
  w->PlaceProfile();
  int32_t highest = 0;
  // Sample 0 and the free slot are left out of the highest altitude.
  for (int32_t i = 1; i <= RecordingCount - 1; ++i) highest = std::max(highest, RecordingSamples[i].Altitude);
  // The value SetMaxVert returns, not the requested one, is used for the profile and the marker.
  const int32_t ceiling = w->SetMaxVert(ReplayCeiling(highest));
  DrawProfile(ceiling);
  w->SetProfileVisible(true);
  // The marker starts at the left edge, at sample 0's altitude.
  if (gui::Surface* pic = w->ProfilePicture(); pic && ceiling > 0 && RecordingCount > 0)
    w->SetProfileMarker(0, MarkerTop(pic->ScaleHeight(), RecordingSamples[0].Altitude, ceiling));
}

void ReplayStep(int keyCode) {
  const int32_t n = RecordingCount;
  if (keyCode == 38) ++ReplayIndex;
  if (keyCode == 40) --ReplayIndex;
  // Clamped to 0..n-1; with n 0 the index ends at 0 and nothing is shown.
  if (ReplayIndex > n - 1) ReplayIndex = n - 1;
  if (ReplayIndex < 0) ReplayIndex = 0;
  if (n <= 0) return;
  const int32_t r = ReplayIndex;
  const RecordingSample s = RecordingSamples[r];
  AircraftLat = s.Lat;
  Label(ReplayLabel::lblRecLat, FormatLatitude(AircraftLat));
  AircraftLon = s.Lon;
  Label(ReplayLabel::lblRecLon, FormatLongitude(AircraftLon));
  const float w = MapPicture().ScaleWidth(), h = MapPicture().ScaleHeight();
  // Recenters the map on the aircraft when its last map position lies outside the picture (zero or
  // less, or beyond the width or height).
  if (AircraftMapX <= 0 || AircraftMapX > w || AircraftMapY <= 0 || AircraftMapY > h) {
    MapCenterLat = AircraftLat;
    MapCenterLon = AircraftLon;
    Redraw();
  }
  rt::SkipOnError([&] { SetPlane(s.Heading); });
  // The heading is truncated for the label: 359.7 shows as 359.
  Label(ReplayLabel::lblRecCourse, "Course: " + std::to_string(static_cast<int64_t>(s.Heading)) + "\xB0");
  Label(ReplayLabel::lblRecPitch, "Pitch: " + std::to_string(s.Pitch));
  Label(ReplayLabel::lblRecBank, "Bank: " + std::to_string(s.Bank));
  Label(ReplayLabel::lblRecAlt, "Alt: " + std::to_string(s.Altitude));
  Label(ReplayLabel::lblRecAGL, "AGL: " + std::to_string(s.HeightAgl));
  const std::string time = r < static_cast<int32_t>(RecordingTimes.size()) ? RecordingTimes[r] : std::string(8, ' ');
  Label(ReplayLabel::lblRecTime, "UTC: " + time);
  AircraftAltitude = s.Altitude;
  Label(ReplayLabel::lblRecSpeed, "TAS: " + std::to_string(s.Tas));
  // The marker shows sample r - 1: with n 11 and r 6 it sits at x = pw * 5 / 10, halfway across.
  if (r < 1 || n < 2) return;
  LiveWindow* win = LiveWin();
  gui::Surface* pic = win ? win->ProfilePicture() : nullptr;
  const int32_t ceiling = win ? win->MaxVert() : 0;
  if (!pic || ceiling <= 0) return;
  const double pw = pic->ScaleWidth();
  win->SetProfileMarker(static_cast<float>(pw * (r - 1) / (n - 1)),
                        MarkerTop(pic->ScaleHeight(), RecordingSamples[r - 1].Altitude, ceiling));
}

void updnMaxVert_MouseUp() {
  // An index of 0 is raised to 1, so the marker reads sample 0 rather than index -1.
  if (ReplayIndex == 0) ReplayIndex = 1;
  LiveWindow* w = LiveWin();
  if (!w) return;
  const int32_t ceiling = w->MaxVert();
  DrawProfile(ceiling);
  gui::Surface* pic = w->ProfilePicture();
  const int32_t i = ReplayIndex - 1;
  if (pic && ceiling > 0 && i >= 0 && i < RecordingCount)
    w->SetProfileMarkerTop(MarkerTop(pic->ScaleHeight(), RecordingSamples[i].Altitude, ceiling));
  Focus();
}

void RedrawReplayedAircraft() {
  // Acts only during a replay and with the index within 0..count-1.
  if (!ReplayMode || ReplayIndex < 0 || ReplayIndex >= RecordingCount) return;
  rt::SkipOnError([] { SetPlane(RecordingSamples[ReplayIndex].Heading); });
}

void ReplayMouseUp() {
  if (!ReplayMode || ReplayIndex < 0 || ReplayIndex >= RecordingCount) return;
  // Puts the aircraft back on the current sample's position.
  AircraftLat = RecordingSamples[ReplayIndex].Lat;
  AircraftLon = RecordingSamples[ReplayIndex].Lon;
  RedrawReplayedAircraft();
}

// Saves records 0..count of the tables as they are now.
bool SaveRecord() { return SaveRecord(CopyOfRecording()); }

bool SaveRecord(const RecordedFlight& flight) {
  std::string name = RecordingFileName.empty() ? "untitled" : RecordingFileName;
  // The name is checked before any file access.
  if (!IsSafeRecordingName(name)) {
    gui::MsgBox("A recording name may not contain \"..\", a control character or any of \\ / : * ? \" < > |",
                gui::vbExclamation, "Norvane");
    return false;
  }
  try {
    // Only a file is replaced, and only when asked: another recording under that name is the
    // user's earlier flight; anything else there is no recording at all.
    rt::RequireFileOrNothing(RecordingPath(name + ".rcd"));
    // When the user declines to replace the file, this returns false without any further message.
    if (!gui::MayReplaceFile(RecordingPath(name + ".rcd"))) return false;
    if (!rt::FolderExists(RecordingFolder())) rt::MkDir(RecordingFolder());
    // Always writes RecordingDescription, whichever flight is given.
    rt::WriteFileAtomic(RecordingPath(name + ".rcd"),
                        SerializeRecording(RecordingDescription, flight.count, flight.samples, flight.times));
  } catch (const std::exception& e) {
    gui::MsgBox("The recording could not be saved as " + name + ".rcd!\r" + e.what(), gui::vbExclamation, "Norvane");
    return false;
  }
  return true;
}

bool LoadRecord(const std::string& fileName) {
  Recording r;
  std::string error;
  try {
    const std::string bytes = rt::ReadWholeFile(RecordingPath(fileName));
    if (!ParseRecording(bytes, r, error)) {
      gui::MsgBox(fileName + ": " + error, gui::vbExclamation, "Norvane");
      return false;
    }
    // Nothing was flown: no profile, no panel of values.
    if (r.count == 0) {
      gui::MsgBox(fileName + ": This recording is empty: it holds no samples.", gui::vbExclamation, "Norvane");
      return false;
    }
  } catch (const std::exception& e) {
    gui::MsgBox(fileName + ": the recording could not be read.\r" + e.what(), gui::vbExclamation, "Norvane");
    return false;
  }
  // The tables are replaced only after the file passed every check.
  UseRecording(r);
  return true;
}

void UseRecording(const Recording& r) {
  RecordingDescription = r.description;
  RecordingSamples.redim(r.count);
  RecordingTimes.redim(r.count);
  // Copies records 0..count, the free slot included.
  for (int32_t i = 0; i <= r.count; ++i) {
    RecordingSamples[i] = r.samples[static_cast<size_t>(i)];
    RecordingTimes[i] = r.times[static_cast<size_t>(i)];
  }
  RecordingCount = r.count;
  // The aircraft and the map center start on the first sample.
  AircraftLat = RecordingSamples[0].Lat;
  AircraftLon = RecordingSamples[0].Lon;
  MapCenterLat = AircraftLat;
  MapCenterLon = AircraftLon;
  ReplayMode = true;
  ReplayIndex = 0;
}

}  // namespace simlink
