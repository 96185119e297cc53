#include "core/aircraft_list.h"

#include <optional>
#include <string>

#include "core/state/plan_table.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"

int32_t MinRunwayForApproach(int32_t approachSpeedKt) {
    if (approachSpeedKt <= 100) return 3500;
    if (approachSpeedKt <= 120) return 5000;
    if (approachSpeedKt <= 140) return 7000;
    if (approachSpeedKt <= 160) return 8500;
    return 10000;
}

// A file that ends inside an aircraft gives no aircraft (the partial one is not a type of the list).
std::optional<nvx::AircraftType> ReadAircraftRecord(rt::File& f) {
    std::string v[16];
    for (std::string& s : v) {
        if (f.Eof()) return std::nullopt;
        s = f.InputValue();
    }
    auto num = [&](int i) { return rt::CLng(rt::Val(v[i])); };
    nvx::AircraftType a;
    a.Id = rt::CInt(rt::Val(v[0]));
    a.Name = v[1];
    a.MaxFuel = num(2);
    a.Ceiling = num(3);
    a.MaxWeight = num(4);
    a.EmptyWeight = num(5);
    a.Load = num(6);
    a.ClimbRate = num(7);
    a.ClimbSpeed = num(8);
    a.DescentRate = num(9);
    a.DescentSpeed = num(10);
    a.CruiseSpeed = num(11);
    a.CruiseFL = num(12);
    a.ApproachSpeed = num(13);
    a.MinRunway = num(14);
    a.MaxRange = num(15);
    return a;
}

namespace {

// The first aircraft of the file with the id, or none. A missing file lists no aircraft. A
// record that cannot be read (a number too large for its field, an unreadable file) ends the
// search; the aircraft before it still count.
struct Search {
    std::optional<nvx::AircraftType> found;
    bool failed = false;
};

Search FindAircraft(const std::string& path, int16_t id) {
    Search s;
    if (!rt::FileExists(path)) return s;
    int fileNo = 0;
    try {
        fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, path, rt::OpenMode::Input);
        while (!f.Eof()) {
            std::optional<nvx::AircraftType> a = ReadAircraftRecord(f);
            if (!a) break;
            if (a->Id == id) {
                s.found = std::move(a);
                break;
            }
        }
    } catch (const std::exception&) {
        s.failed = true;
    }
    if (fileNo != 0 && rt::IsOpen(fileNo)) rt::Close(fileNo);
    return s;
}

} // namespace

void LoadAircraftList() {
    const std::string path = rt::AppFile("\\user\\aircraft.nvx");
    const Search first = FindAircraft(path, nvx::CurrentAircraft.Id);
    if (!first.found) nvx::CurrentAircraft.Id = 0;
    Search second = FindAircraft(path, nvx::CurrentAircraft.Id);
    if (second.found) nvx::CurrentAircraft = std::move(*second.found);
    nvx::CurrentAircraft.MinRunway = MinRunwayForApproach(nvx::CurrentAircraft.ApproachSpeed);
    // A broken aircraft file must not stop the start-up: say so and go on with the fallback.
    if (first.failed || second.failed)
        gui::MsgBox(kAircraftReadErrorText, gui::vbOKOnly | gui::vbExclamation, "Norvane");
}
