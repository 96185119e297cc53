// Fuzz target of the small files read at start-up. The first byte picks the file: nvx.ini,
// nvxdbmanager.ini (read by NVX and by the database manager), user\aircraft.nvx or URLIVAO.INI; the
// rest is its text. Any text is read without a crash or an exception, and the settings NVX writes
// back read in again as the same file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/aircraft_list.h"
#include "core/globals.h"
#include "core/server_list.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "dbmanager/dbm_settings.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/fuzz_program_folder.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/text_writers.h"

namespace {

enum Kind : uint8_t { kNvxIni, kDbManagerIni, kAircraft, kIvaoServers, kKindCount };

const std::string& ProgramFolder() {
    static const std::string folder = testsupport::MakeFuzzProgramFolder("start", {"user", "database"});
    return folder;
}

void PutFile(const std::string& relative, std::string_view bytes) {
    testsupport::PutFuzzFile(ProgramFolder(), relative, bytes);
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ProgramFolder();
    static gui::FakeMessageBoxes boxes;
    gui::SetMessageBoxes(&boxes);
    boxes.shown.clear();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(ProgramFolder()) / "nvx.ini.bak", ec);
    switch (data[0] % kKindCount) {
    case kNvxIni: {
        PutFile("nvx.ini", text);
        ReadIni();
        // What NVX writes must read back as the same settings.
        SetMapMenuStateProvider(nullptr);
        auto menus = [] {
            MapMenuState m;
            m.showAltSpeed = OnlineShowAltSpeed;
            m.showDepDest = OnlineShowDepDest;
            return m;
        };
        const std::string written = BuildIniText(menus());
        PutFile("nvx.ini", written);
        ReadIni();
        if (BuildIniText(menus()) != written) std::abort();
        break;
    }
    case kDbManagerIni: {
        PutFile("nvxdbmanager.ini", text);
        PutFile("nvx.ini", "FSX=0\r\n");
        ReadIni();
        dbm::SimSettings s;
        (void)dbm::ReadSettingsFile(s);
        break;
    }
    case kAircraft:
        PutFile("user/aircraft.nvx", text);
        nvx::CurrentAircraft.Id = 12;
        LoadAircraftList();
        break;
    case kIvaoServers:
        PutFile("URLIVAO.INI", text);
        LoadIvaoUrlList();
        if (IvaoUrlCount < 1) std::abort();
        break;
    default: break;
    }
    rt::CloseAll();
    gui::SetMessageBoxes(nullptr);
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    using namespace testsupport;
    auto seed = [](Kind k, const std::string& bytes) { return std::string(1, static_cast<char>(k)) + bytes; };
    testsupport::AircraftEntry a;
    a.id = 12;
    a.name = "B737-800";
    a.maxFuel = 6875;
    a.cruiseSpeed = 450;
    a.cruiseFL = 350;
    a.approachSpeed = 140;
    a.maxRange = 2900;
    return {
        seed(kNvxIni, LinesText({"MAPWIN=2", "SCALE=9", "MAP=255", "TRACEALT=12", "FPPATH09=C:\\Plans\\",
                                 "\"ONLUSRCALLSIGN=A,B\"", "FSX=0"})),
        seed(kDbManagerIni, DbManagerIniText("C:\\FS9\\", "D:\\FSX\\", 0)),
        seed(kAircraft, AircraftFileText({a, a})),
        seed(kIvaoServers, LinesText({"http://a.example/whazzup.txt", "  ", "http://b.example/w.txt"})),
    };
}
