/*
 * Converts recordings between memory and the bytes of a .rcd file, and places those files in the
 * user folder. SerializeRecording writes the magic, a blank-padded description, the count and
 * count + 1 little-endian records of sample and time. ParseRecording reads either format back: it
 * checks the length first, then checks each sample against kSampleFields and IsRecordedTime, and
 * fills its output only when everything passed. RecordingDescriptionOf reads only the head,
 * IsSafeRecordingName screens a typed name, and RecordingPath joins a file name to the user
 * folder.
 */
#include "simlink/recording_file.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/rt/binary.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"

namespace simlink {

namespace {

// Little-endian, least significant byte first: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}
void PutU16(std::string& out, uint16_t v) {
  out += static_cast<char>(v);
  out += static_cast<char>(v >> 8);
}
uint32_t GetU32(const char* p) { return rt::LoadU32LE(reinterpret_cast<const uint8_t*>(p)); }
// Each char is cast to uint8_t before shifting, so a byte above 127 does not sign-extend into the
// high byte.
uint16_t GetU16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

// Writes 28 bytes in the order GetSample reads them: offsets 0, 4, 8, 12 and 16, then 20 and 22
// for the 16-bit fields, then 24. Floats keep their bit patterns, so a NaN or infinity survives
// the round trip and SampleFault catches it on reading.
void PutSample(std::string& out, const nvx::RecordingSample& s) {
  PutU32(out, std::bit_cast<uint32_t>(s.Lat));
  PutU32(out, std::bit_cast<uint32_t>(s.Lon));
  PutU32(out, static_cast<uint32_t>(s.Altitude));
  PutU32(out, static_cast<uint32_t>(s.HeightAgl));
  PutU32(out, std::bit_cast<uint32_t>(s.Heading));
  PutU16(out, static_cast<uint16_t>(s.Pitch));
  PutU16(out, static_cast<uint16_t>(s.Bank));
  PutU32(out, static_cast<uint32_t>(s.Tas));
}

nvx::RecordingSample GetSample(const char* p) {
  nvx::RecordingSample s;
  s.Lat = std::bit_cast<float>(GetU32(p));
  s.Lon = std::bit_cast<float>(GetU32(p + 4));
  s.Altitude = static_cast<int32_t>(GetU32(p + 8));
  s.HeightAgl = static_cast<int32_t>(GetU32(p + 12));
  s.Heading = std::bit_cast<float>(GetU32(p + 16));
  // Casting back to int16_t restores negative angles: 0xFFFF reads as -1.
  s.Pitch = static_cast<int16_t>(GetU16(p + 20));
  s.Bank = static_cast<int16_t>(GetU16(p + 22));
  s.Tas = static_cast<int32_t>(GetU32(p + 24));
  return s;
}

// A view shorter than five bytes gives a shorter substring, which never equals the magic, so it is
// read as the older format.
bool HasMagic(std::string_view bytes) { return bytes.substr(0, 5) == kRecordingMagic; }

// What the simulator sends for each field of a sample, with room to spare: every value inside
// these is shown by the replay and placed on the map.
struct SampleField {
  const char* name;
  double (*value)(const nvx::RecordingSample&);
  double min, max;
  bool whole;  // stored as a whole number
};

// SampleFault checks the fields in this order, so the first bad field in the list is the one
// reported; both bounds are inclusive.
constexpr SampleField kSampleFields[] = {
    {"latitude", [](const nvx::RecordingSample& s) -> double { return s.Lat; }, -90, 90, false},
    {"longitude", [](const nvx::RecordingSample& s) -> double { return s.Lon; }, -180, 180, false},
    {"altitude", [](const nvx::RecordingSample& s) -> double { return s.Altitude; }, -100000, 1000000, true},
    {"height above ground", [](const nvx::RecordingSample& s) -> double { return s.HeightAgl; }, -100000, 1000000,
     true},
    {"heading", [](const nvx::RecordingSample& s) -> double { return s.Heading; }, 0, 360, false},
    {"pitch", [](const nvx::RecordingSample& s) -> double { return s.Pitch; }, -180, 180, true},
    {"bank", [](const nvx::RecordingSample& s) -> double { return s.Bank; }, -180, 180, true},
    {"true airspeed", [](const nvx::RecordingSample& s) -> double { return s.Tas; }, -100000, 100000, true},
};

std::string NumberText(double v, bool whole) {
  return whole ? std::to_string(static_cast<int64_t>(v)) : rt::CStrSingle(static_cast<float>(v));
}

// "hh:mm:ss" of a day, or no time at all (blanks; zeros where a time was never taken).
bool IsRecordedTime(std::string_view t) {
  // All blanks or all zero bytes count as no time; an empty view passes both tests.
  if (t.find_first_not_of(' ') == std::string_view::npos || t.find_first_not_of('\0') == std::string_view::npos)
    return true;
  auto two = [&](size_t at, int max) {
    const char a = t[at], b = t[at + 1];
    return a >= '0' && a <= '9' && b >= '0' && b <= '9' && (a - '0') * 10 + (b - '0') <= max;
  };
  // The size test comes first, so two() only indexes within the eight characters: "23:59:59"
  // passes, while "24:00:00" and "7:05:00" fail.
  return t.size() == 8 && t[2] == ':' && t[5] == ':' && two(0, 23) && two(3, 59) && two(6, 59);
}

// Empty when the sample holds what the simulator can send, else what is wrong with it.
std::string SampleFault(const nvx::RecordingSample& s, std::string_view time) {
  for (const SampleField& f : kSampleFields) {
    const double v = f.value(s);
    const std::string name = f.name;
    // Only "altitude" starts with 'a' and takes "an"; every other name takes "a".
    const std::string article = name[0] == 'a' ? "an " : "a ";
    if (std::isnan(v)) return article + name + " that is not a number";
    if (std::isinf(v)) return "an infinite " + name;
    // For example, an altitude of 2000000 gives "an altitude of 2000000, outside -100000 to
    // 1000000".
    if (v < f.min || v > f.max)
      return article + name + " of " + NumberText(v, f.whole) + ", outside " + NumberText(f.min, f.whole) + " to " +
             NumberText(f.max, f.whole);
  }
  if (!IsRecordedTime(time)) return "a UTC time that is not hh:mm:ss";
  return {};
}

}  // namespace

std::string SerializeRecording(std::string_view description, int16_t count,
                               const rt::Table<nvx::RecordingSample>& samples,
                               const rt::Table<std::string>& times) {
  std::string out(kRecordingMagic);
  // Cut at 40 characters and padded with blanks, so the head always has the fixed size the reader
  // expects.
  std::string d(description.substr(0, kRecordingDescriptionSize));
  d.resize(kRecordingDescriptionSize, ' ');
  out += d;
  // The count keeps its bit pattern as uint16_t; ParseRecording casts it back to int16_t.
  PutU16(out, static_cast<uint16_t>(count));
  // Writes count + 1 records, the last being the free slot; a count of 0 still writes one record.
  // A sample missing from the table is written as a value-initialized sample.
  for (int32_t i = 0; i <= count; ++i) {
    PutSample(out, i < static_cast<int32_t>(samples.size()) ? samples[i] : nvx::RecordingSample{});
    // A time never taken (the free slot after the last sample) is eight zero bytes; a shorter
    // one that was taken is padded with blanks.
    std::string t = i < static_cast<int32_t>(times.size()) ? times[i] : std::string();
    t.resize(8, t.empty() ? '\0' : ' ');
    out += t;
  }
  return out;
}

bool ParseRecording(std::string_view bytes, Recording& out, std::string& error) {
  const bool newFormat = HasMagic(bytes);
  // The new format uses a 47-byte head and 36-byte records; the older one uses 42 and 28.
  const size_t head = newFormat ? kRecordingHeadSize : kOldRecordingHeadSize;
  const size_t record = newFormat ? kRecordingRecordSize : kRecordingSampleSize;
  if (bytes.size() < head) {
    error = "This file is too short to be a recording.";
    return false;
  }
  const size_t at = newFormat ? 5 : 0;
  // The count follows the description: at offset 45 in the new format and 40 in the older one.
  const int16_t count = static_cast<int16_t>(GetU16(bytes.data() + at + kRecordingDescriptionSize));
  if (count < 0) {
    error = "This file is not a recording: its sample count is negative.";
    return false;
  }
  // For example, a new-format file with count 10 needs 47 + 36 * 11 = 443 bytes. The count is at
  // most 32767, so the product cannot overflow.
  const size_t needed = head + record * (static_cast<size_t>(count) + 1);
  if (bytes.size() < needed) {
    error = "This recording is damaged: it announces " + std::to_string(count) + " samples but holds only " +
            std::to_string(bytes.size() < head + record ? 0 : (bytes.size() - head) / record - 1) + ".";
    return false;
  }
  // Built in a local so that out stays untouched whenever parsing fails.
  Recording r;
  r.newFormat = newFormat;
  r.description = std::string(bytes.substr(at, kRecordingDescriptionSize));
  r.count = count;
  r.samples.reserve(static_cast<size_t>(count) + 1);
  r.times.reserve(static_cast<size_t>(count) + 1);
  for (size_t i = 0; i <= static_cast<size_t>(count); ++i) {
    const char* p = bytes.data() + head + i * record;
    r.samples.push_back(GetSample(p));
    // The older format stores no time, so each of its records gets eight blanks.
    r.times.push_back(newFormat ? std::string(p + kRecordingSampleSize, 8) : std::string(8, ' '));
    // The free slot is stored but never validated.
    if (i == static_cast<size_t>(count)) break;
    // Samples are numbered from 1 in the message: a fault at index 0 is reported as "sample 1 of
    // count".
    if (const std::string fault = SampleFault(r.samples.back(), r.times.back()); !fault.empty()) {
      error = "This recording is damaged: sample " + std::to_string(i + 1) + " of " + std::to_string(count) +
              " has " + fault + ".";
      return false;
    }
  }
  out = std::move(r);
  return true;
}

std::string RecordingDescriptionOf(std::string_view bytes) {
  const size_t at = HasMagic(bytes) ? 5 : 0;
  // A file too short to hold a description gives an empty string rather than a partial one.
  if (bytes.size() < at + kRecordingDescriptionSize) return "";
  return std::string(bytes.substr(at, kRecordingDescriptionSize));
}

bool IsSafeRecordingName(std::string_view name) {
  // Rejects ".." anywhere in the name, including inside it, such as "a..b".
  if (name.find("..") != std::string_view::npos) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  return true;
}

// Both functions build backslash paths under the program folder through rt::AppFile.
std::string RecordingFolder() { return rt::AppFile("\\user"); }

std::string RecordingPath(std::string_view fileName) {
  return rt::AppFile("\\user\\" + std::string(fileName));
}

}  // namespace simlink
