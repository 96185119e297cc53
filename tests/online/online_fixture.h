// Shared set-up of the online tests: a scratch program folder with a database folder, empty
// tables, a recorded message box service, and helpers for airports and sector records.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/db_tables.h"
#include "core/settings.h"
#include "online/online_menus.h"
#include "online/online_tables.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "tests/support/scratch_folder.h"

namespace nvx::test {

inline void EmptyOnlineTables() {
    ClearNetworkTables(Network::Ivao);
    ClearNetworkTables(Network::Vatsim);
    AirportTable.redim(-1);
    AirportCount = -1;
    IvaoFirLast = -1;
    VatsimFirLast = -1;
    IvaoSummary.clear();
    VatsimSummary.clear();
    ResetOnlineMenus();
}

// The status file addresses put back as they were when it goes, for a test that sets its own.
struct StatusUrlsKept {
    std::string ivao = IvaoStatusUrl, vatsim = VatsimStatusUrl;
    ~StatusUrlsKept() {
        IvaoStatusUrl = ivao;
        VatsimStatusUrl = vatsim;
    }
};

inline void AddTestAirport(const std::string& ident, float lat, float lon, const std::string& city = "City",
                           const std::string& country = "Country") {
    AirportTable.redimPreserve(++AirportCount);
    AirportEntry& a = AirportTable[AirportCount];
    a.Ident = ident;
    a.Name = ident + " Airport";
    a.City = city;
    a.Country = country;
    a.Lat = lat;
    a.Lon = lon;
}

// A sector record as the boundary loader leaves it.
inline AirspaceRecord& AddSector(bool ivao, const std::string& ident, const std::string& code,
                                 const std::string& name, const std::string& label = {},
                                 const std::string& alias = {}, float refLat = -500, float refLon = -500) {
    int32_t& last = ivao ? IvaoFirLast : VatsimFirLast;
    AirspaceRecord& r = (ivao ? IvaoFirTable : VatsimFirTable)[++last];
    r = AirspaceRecord{};
    r.Kind = 20;
    r.Text1 = ident;
    r.Text3 = name;
    r.Text4 = alias;
    r.Text5 = label.empty() ? ident : label;
    r.Text6 = code;
    r.Text7 = "-500";
    r.Text8 = "-500";
    r.RefLat = refLat;
    r.RefLon = refLon;
    return r;
}

class OnlineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Valid());
        folder.MakeFolder("database");
        rt::SetAppPathForTesting(folder.Root());
        EmptyOnlineTables();
    }
    void TearDown() override {
        EmptyOnlineTables();
        rt::SetAppPathForTesting("");
    }
    std::string Message(size_t i = 0) const { return i < boxes.shown.size() ? boxes.shown[i].text : "<none>"; }

    ScratchFolder folder;
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
};

} // namespace nvx::test
