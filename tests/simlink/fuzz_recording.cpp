// The recording file reader on arbitrary bytes: it never reads past the end and either refuses
// the file or returns count + 1 records.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "simlink/recording_file.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/rcd_writer.h"

std::vector<std::string> NvxFuzzSeeds() {
  using testsupport::RcdSample;
  const std::vector<RcdSample> two = {{47, 8, 3000, 1500, 90, 2, -5, 180, "12:00:00"},
                                      {47.1f, 8.1f, 3500, 2000, 95, 3, 0, 185, "12:00:05"}};
  return {testsupport::WriteRcd("two samples", two), testsupport::WriteRcd("older", two, false),
          testsupport::WriteRcd("", {}), testsupport::WriteRcd("big count", two, true, 300)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  simlink::Recording r;
  std::string error;
  if (simlink::ParseRecording(bytes, r, error)) {
    if (r.count < 0 || r.samples.size() != static_cast<size_t>(r.count) + 1 || r.times.size() != r.samples.size())
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  (void)simlink::RecordingDescriptionOf(bytes);
  return 0;
}
