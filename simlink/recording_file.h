// Recording files (user\*.rcd): the samples of a flight with their UTC times, in the "TOVRA"
// format (magic, 40-character description, 16-bit count, count + 1 records of 36 bytes) or the
// older one without magic and times. The reader checks the count against the file's length and
// every sample against what the simulator can send before it takes anything, so a damaged file
// never leaves a half-loaded recording nor a value the replay cannot show.
// Used by the save and load dialogs and the replay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/sim_state.h"

namespace simlink {

inline constexpr char kRecordingMagic[] = "TOVRA";
inline constexpr size_t kRecordingHeadSize = 47;     // magic, description, count
inline constexpr size_t kOldRecordingHeadSize = 42;  // description, count
inline constexpr size_t kRecordingSampleSize = 28;
inline constexpr size_t kRecordingRecordSize = 36;  // sample and time
inline constexpr size_t kRecordingDescriptionSize = 40;

struct Recording {
  bool newFormat = true;
  std::string description;  // 40 characters as stored
  int16_t count = 0;
  // Records 0..count: the last one is the free slot after the last sample.
  std::vector<nvx::RecordingSample> samples;
  std::vector<std::string> times;  // 8 characters; blanks for the older format
};

// The file's bytes: samples 0..count of the tables (missing elements, and the time of a sample
// never taken, are written as zeros).
std::string SerializeRecording(std::string_view description, int16_t count,
                               const rt::Table<nvx::RecordingSample>& samples,
                               const rt::Table<std::string>& times);

// Parses a whole file. False with a message for the user when the file is too short for its head,
// its count is negative, it is shorter than its count announces, or a field of a sample is not a
// number or lies outside what the simulator sends (the message names the sample and the field):
// latitude -90..90, longitude -180..180, heading 0..360, pitch and bank -180..180 degrees,
// altitude and height above ground -100000..1000000 feet, true airspeed -100000..100000 knots, and
// a UTC time "hh:mm:ss" (or no time: blanks, or the zeros of a time never taken). The free record
// after the last sample is never shown and not looked at.
bool ParseRecording(std::string_view bytes, Recording& out, std::string& error);

// The 40-character description a file's head holds ("" when the file is too short).
std::string RecordingDescriptionOf(std::string_view bytes);

// A name typed in the save dialog that stays inside the user folder and names one file as the
// original platform took file names: no "..", no control character and none of \ / : * ? " < > |.
bool IsSafeRecordingName(std::string_view name);

// The user folder of the program folder and a recording's host path in it.
std::string RecordingFolder();
std::string RecordingPath(std::string_view fileName);

}  // namespace simlink
