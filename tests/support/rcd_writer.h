// Recording files (.rcd) for tests, written field by field apart from the product's writer: the
// "TOVRA" form (47-byte head, records of a 28-byte sample and an 8-character time) and the older
// form (42-byte head, bare samples). Both end with one all-zero record after the last sample.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

struct RcdSample {
  float lat = 0, lon = 0;
  int32_t altitude = 0, agl = 0;
  float heading = 0;
  int16_t pitch = 0, bank = 0;
  int32_t tas = 0;
  std::string time = "00:00:00";
};

inline void RcdPut(std::string& out, const void* p, size_t n) {
  // Little-endian host assumed, as everywhere the tests run.
  out.append(static_cast<const char*>(p), n);
}

inline std::string WriteRcd(const std::string& description, const std::vector<RcdSample>& samples,
                            bool newFormat = true, int countOverride = -1) {
  std::string out;
  if (newFormat) out += "TOVRA";
  std::string d = description.substr(0, 40);
  d.resize(40, ' ');
  out += d;
  const int16_t count = static_cast<int16_t>(countOverride >= 0 ? countOverride : static_cast<int>(samples.size()));
  RcdPut(out, &count, 2);
  for (size_t i = 0; i <= samples.size(); ++i) {
    RcdSample s = i < samples.size() ? samples[i] : RcdSample{};
    if (i == samples.size()) s.time = std::string(8, '\0');
    RcdPut(out, &s.lat, 4);
    RcdPut(out, &s.lon, 4);
    RcdPut(out, &s.altitude, 4);
    RcdPut(out, &s.agl, 4);
    RcdPut(out, &s.heading, 4);
    RcdPut(out, &s.pitch, 2);
    RcdPut(out, &s.bank, 2);
    RcdPut(out, &s.tas, 4);
    if (newFormat) {
      std::string t = s.time;
      t.resize(8, ' ');
      out += t;
    }
  }
  return out;
}

}  // namespace testsupport
