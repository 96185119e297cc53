// The networks' status files as the server list reader and the check for a whole one take them,
// and the station list.
#include <cstdint>
#include <string>

#include "online/metar.h"
#include "online/online_download.h"
#include "online/text_lines.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/fuzz_program_folder.h"
#include "tests/support/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = testsupport::MakeFuzzProgramFolder("status", {});
    (void)folder;
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic(rt::AppFile("\\VatSim_Status.txt"), text);
    rt::WriteFileAtomic(rt::AppFile("\\Ivao_Status.txt"), text);
    // A whole status file stays whole with more lines after it.
    for (const bool ivao : {false, true})
        if (nvx::IsWholeStatusFile(ivao, text) && !nvx::IsWholeStatusFile(ivao, text + "\n\nurl0=http://x"))
            __builtin_trap();
    nvx::ReadVatsimServerList();
    nvx::ReadIvaoServerList();
    nvx::LoadVatsimUrlList();
    if (nvx::VatsimUrlCount < 1) __builtin_trap();
    nvx::ParseWeatherStationLines(nvx::SplitTextLines(text));
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    return {"; status\nurl0=http://a.example/data.txt\n\nurl0=http://b.example/data.txt\n; END\n",
            "moveto0=http://new.example/status.txt\r\nurl0=http://a.example/x\r\n",
            "EDDF,50.03,8.57\nLSZH,47.46,8.55\n"};
}
