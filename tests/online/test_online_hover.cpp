// Hover lines of the online stations, sectors and pilots.
#include "online/online_hover.h"
#include "online/online_tables.h"
#include "tests/hover/hover_fixture.h"
#include "tests/online/online_fixture.h"

namespace nvx::test {
namespace {

using Lines = std::vector<std::string>;

// Appends a blank record to the station table of the given network and kind and fills its ident,
// frequency and sector text. The last index is raised first and the table resized to last + 1, so
// the new record is always back(): with last at 2 it becomes 3 and the table holds four records.
// The returned reference lasts only until that table is resized again.
OnlineAtcRecord& AddStation(Network net, StationKind kind, const std::string& ident, float mhz,
                            const std::string& sector = {}) {
    int32_t& last = StationLast(net, kind);
    std::vector<OnlineAtcRecord>& t = StationTable(net, kind);
    t.resize(static_cast<size_t>(++last) + 1);
    OnlineAtcRecord& r = t.back();
    r.Ident = ident;
    r.Frequency = mhz;
    r.SectorText = sector;
    return r;
}

// The online tables are emptied after the base set-up and again before its tear-down, so stations
// added by one test never reach another test's hover lines.
class OnlineHover : public HoverFixture {
  protected:
    void SetUp() override {
        HoverFixture::SetUp();
        EmptyOnlineTables();
    }
    void TearDown() override {
        EmptyOnlineTables();
        HoverFixture::TearDown();
    }
};

// Ground and tower each get landing, take-off and information lines; approach gets none although
// the same texts were set. The delivery, added without sector text, has none in its line, and a "
// " line separates the stations.
TEST_F(OnlineHover, IvaoStationsShowRunwaysAndInformationOncePerAirportExceptTower) {
    AddStation(Network::Ivao, StationKind::Delivery, "EDDF", 121.9f);
    for (StationKind k : {StationKind::Ground, StationKind::Approach, StationKind::Tower}) {
        OnlineAtcRecord& s = AddStation(Network::Ivao, k, "EDDF", 121.9f, "(North)");
        s.LandingText = "Landing 25R";
        s.TakeoffText = "Take-off 25L";
        s.InformationText = "Information  B ";
    }
    // Lat 5 keeps this tower away from the hovered point, so it gives no line.
    AddStation(Network::Ivao, StationKind::Tower, "FAR", 118.0f).Lat = 5; // not under the mouse
    DescribeIvaoStations(run);
    EXPECT_EQ(Stored(), (Lines{"IVAO Del: EDDF 121.900", " ", "IVAO Grnd: EDDF (North) 121.900", "Landing 25R",
                              "Take-off 25L", "Information  B ", " ", "IVAO Twr: EDDF (North) 121.900",
                              "Landing 25R", "Take-off 25L", "Information  B ", " ",
                              "IVAO App: EDDF (North) 121.900"}));
    // The description is the last line stored, here the approach.
    EXPECT_EQ(run.Description, "IVAO App: EDDF (North) 121.900");
}

TEST_F(OnlineHover, IvaoSectorsWithTheirCentresAndFss) {
    AddSector(true, "EDGG", "N", "Langen Radar", "", "", 0, 0);
    AddSector(true, "EDMM", "", "Munich Radar", "", "", 0, 0); // nobody online
    AddStation(Network::Ivao, StationKind::Centre, "EDGG", 136.95f, "(North)").SectorCode = "N";
    // Code S matches no added sector, so the south centre gives no line.
    AddStation(Network::Ivao, StationKind::Centre, "EDGG", 128.05f, "(South)").SectorCode = "S";
    AddStation(Network::Ivao, StationKind::Fss, "EDGG", 122.8f, "(North)").SectorCode = "N";
    DescribeIvaoCentreSectors(run);
    EXPECT_EQ(Stored(), (Lines{"IVAO CTR: EDGG Langen Radar (North) 136.950", " ", "IVAO CTR: EDMM Munich Radar",
                              " ", "IVAO FSS: EDGG Langen Radar (North) 122.800"}));
    EXPECT_EQ(HoveredIvaoSectorLast, 2);
    // The first members follow the lines: sector 0 for the CTR line, 1 for Munich, then 0 again
    // for the FSS line.
    EXPECT_EQ(sectorsDrawn, (std::vector<std::pair<int32_t, int16_t>>{{0, 1}, {1, 1}, {0, 1}}));
}

// The ground line comes before the FSS line although the FSS was added first.
TEST_F(OnlineHover, VatsimStationsSectorsAndCentresWithoutSector) {
    AddStation(Network::Vatsim, StationKind::Fss, "EGGX", 127.65f);
    AddStation(Network::Vatsim, StationKind::Ground, "EGLL", 121.7f, "(North)");
    AddStation(Network::Vatsim, StationKind::Centre, "LON_S", 129.42f, "(South)");
    // ZZZZ claims no sector, and its "##" sector text is left out of its line.
    AddStation(Network::Vatsim, StationKind::Centre, "ZZZZ", 133.1f, "##");
    // This sector claims LON_S: the line shows the station ident in brackets and the sector's own
    // text 129.42, not the station's 129.420.
    AirspaceRecord& claimed = AddSector(false, "EGTT", "", "London", "", "LON", 0, 0);
    claimed.Text8 = "129.42";
    claimed.Text10 = "0";
    AddSector(false, "LFFF", "", "Paris", "", "", 0, 0);
    DescribeVatsimStations(run);
    DescribeVatsimCentres(run);
    EXPECT_EQ(Stored(), (Lines{"VATSIM Grnd: EGLL 121.700", " ", "VATSIM FSS: EGGX 127.650", " ",
                              "VATSIM CTR: EGTT London (LON_S) 129.42", " ", "VATSIM CTR: LFFF Paris", " ",
                              "VATSIM CTR: ZZZZ 133.100"}));
    // Index 1 for the two sectors, EGTT and LFFF.
    EXPECT_EQ(HoveredVatsimSectorLast, 1);
}

// TAXI at 50 kt is left out. 34999 ft shows as FL350 and 9999 ft in feet; EDDF gets its name and
// country, KXYZ its ident alone, and GA1's empty destination no line.
TEST_F(OnlineHover, PilotsAboveFiftyKnotsWithTheirAirports) {
    AddTestAirport("EDDF", 40, 40, "Frankfurt", "Germany");
    OnlinePilots = {{"DLH1", "A", 0, 0, 34999, 450, "EDDF", "KXYZ"},
                    {"TAXI", "B", 0, 0, 300, 50, "EDDF", "EGLL"},
                    {"GA1", "C", 0, 0, 9999, 120, "EDDF", ""}};
    OnlinePilotLast = 2;
    run.Found = true; // something described before: an empty slot first
    DescribeOnlinePilots(run);
    // Pilots are separated by an empty line, not by " " as stations are.
    EXPECT_EQ(Stored(), (Lines{"", "DLH1", "FL350 - 450kt", "EDDF   Frankfurt - Germany", "KXYZ", "", "GA1",
                              "9999ft - 120kt"}));
    EXPECT_TRUE(HoverTrafficShown);
    EXPECT_EQ(run.Description, "9999ft - 120kt");
}

} // namespace
} // namespace nvx::test
