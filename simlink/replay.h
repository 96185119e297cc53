// The trace and replay commands of the Blackbox menu (show trace, altitude ribbons, replay, reset)
// and the replay itself: the vertical profile with its marker, the replay labels and ReplayStep.
// Also the save and load of recordings that the reset and replay commands lead to.
#pragma once

#include <cstdint>
#include <string>

#include "core/state/sim_state.h"

namespace simlink {

struct Recording;

// The description written or last read (40 characters) and the name to save under.
extern std::string RecordingDescription;
extern std::string RecordingFileName;

void MenuTraceActive_Click();
void cmdTracing_Click();
void menuShowAlt_Click();
void MenuTraceReset_Click();
void MenuReplay_Click();

// Profile ceiling for the highest altitude: 10000 up to 10000 ft, else whole thousands + 5000.
int32_t ReplayCeiling(int32_t highestFt);
// After a load: profile, ceiling and marker.
void ReplayStart();
// Up (38) or Down (40) while replaying.
void ReplayStep(int keyCode);
// The ceiling spinner was released: the profile and the marker again.
void updnMaxVert_MouseUp();
// The key handler's last step during a replay: the aircraft of the sample shown.
void RedrawReplayedAircraft();
// A release on the map during a replay: the aircraft back on the sample shown, redrawn.
void ReplayMouseUp();

// Samples 0..count of a recording and their times, the free record after the last one included:
// what the save dialog keeps of the flight it was opened for.
struct RecordedFlight {
  int16_t count = 0;
  rt::Table<nvx::RecordingSample> samples;
  rt::Table<std::string> times;
};
// The recording in memory as it stands.
RecordedFlight CopyOfRecording();
// What the save dialog opened for `opened` writes: the recording in memory when it goes on from
// that flight, else the flight as it was opened.
RecordedFlight FlightToSave(const RecordedFlight& opened);

// Writes the flight to user\RecordingFileName.rcd through a temporary file; false with a message
// shown when it could not be written, and false when a file of that name is there and the user
// chose to keep it. Without a flight: the recording in memory.
bool SaveRecord(const RecordedFlight& flight);
bool SaveRecord();
// Reads user\fileName into the recording and prepares the replay; on any fault a message is shown
// and the recording stays as it was.
bool LoadRecord(const std::string& fileName);
// What a load does with the file's recording: taken into memory (arrays 0..count), the aircraft
// and the map centre on sample 0, the replay set at sample 0.
void UseRecording(const Recording& r);
// Empties the recording (both tables, the count).
void EraseRecording();

}  // namespace simlink
