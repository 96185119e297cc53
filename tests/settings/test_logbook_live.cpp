// A flight with the stand-in simulator, from parking to the landing roll, ends in the logbook:
// the test plays the live flight's part (take-off and landing seen on the position ticks) and
// hands the flight to WriteLogbookEntry with the identity and fuel read from the simulator.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/paths.h"
#include "render/map_target.h"
#include "settings/logbook.h"
#include "simlink/live_link.h"
#include "tests/simlink/live_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace nvx;

// Turns an "hh:mm:ss" clock into minutes since midnight, with the seconds as a fraction:
// "12:34:30" gives 12*60 + 34 + 30/60 = 754.5. The fields must be two digits at offsets 0, 3 and
// 6.
float UtcMinutes(const std::string& hhmmss) {
    return static_cast<float>(std::stoi(hhmmss.substr(0, 2)) * 60 + std::stoi(hhmmss.substr(3, 2)) +
                              std::stoi(hhmmss.substr(6, 2)) / 60.0);
}

TEST(LogbookLive, AFlightWithTheStandInIsLogged) {
    ScratchFolder dir;
    rt::SetAppPathForTesting(dir.Root());
    nvx::TestMapView view;
    simlink::FakeLiveWindow win;
    gui::FakeMessageBoxes boxes;
    gui::ServiceOverride<gui::MessageBoxService> boxOverride{&gui::SetMessageBoxes, &boxes};
    simlink::SetLiveWindow(&win);
    ZoomLevel = 9;
    MapScale = ZoomTable[ZoomLevel].Scale;
    SimConnected = SimLinkOpen = ReplayMode = false;
    AirportTable.redim(1);
    AirportTable[0].Ident = "LSZH";
    AirportTable[1].Ident = "LSGG";
    AirportCount = 1;
    DepartureAirportIndex = 0;
    DestinationAirportIndex = 1;
    CurrentFlight = LogbookEntry{};
    // Counts the calls to DisarmAutoLog; the test expects exactly one over the whole flight.
    int disarmed = 0;
    DisarmAutoLog = [&] { ++disarmed; };

    simlink::PeerHarness h;
    simpeer::Scenario s;
    std::string error;
    // The scenario takes off, climbs to 4000, flies by one waypoint, lands and sets the tanks. If
    // parsing fails, error holds the reason shown with the failure.
    ASSERT_TRUE(simpeer::ParseScenario("start 47.0 8.0 1000 90 0\ncruise 4000 180\nwaypoint 47.0 8.4\n"
                                       "land 47.0 8.8 1200\ntank 100 200\n",
                                       s, error))
        << error;
    simpeer::Flight flight(h.peer, s);
    // The first click opens the local link. If it does not connect, the failure shows the last
    // message box.
    simlink::MenuLocal_Click();
    ASSERT_TRUE(SimConnected) << (boxes.shown.empty() ? "" : boxes.shown.back().text);

    bool wasAirborne = false, logged = false;
    FlightEndState end;
    // Runs at most 2000 ticks of 10 each and stops at the first landing. Take-off is the tick
    // where Airborne turns true, landing the tick where it turns false.
    for (int tick = 0; tick < 2000 && !logged; ++tick) {
        flight.Advance(10);
        simlink::tmGPS_Timer();
        if (!wasAirborne && simlink::Airborne) {
            end.TakeoffTime = UtcMinutes(SimUtcTime);
            end.FuelAtTakeoffGal = FuelTotal;
        }
        // Only airborne ticks count toward the highest altitude, so the height on the ground
        // before take-off never counts.
        if (simlink::Airborne) end.MaxAltitudeFt = std::max(end.MaxAltitudeFt, AircraftAltitude);
        if (wasAirborne && !simlink::Airborne) {
            const simlink::AtcIdentity id = simlink::GetAtcIdentity();
            end.Identity = {id.FlightNumber, id.TailNumber, id.Airline, id.Aircraft};
            end.SimUtcMinutes = UtcMinutes(SimUtcTime);
            end.FuelTotalGal = FuelTotal;
            // A fixed distance, checked as exactly 24 once the logbook file is read back.
            end.DistanceFlownNm = 24;
            WriteLogbookEntry(end);
            logged = true;
        }
        // Kept for the next tick's edge tests, so it must be set after both of them.
        wasAirborne = simlink::Airborne;
    }
    // The second click on the same menu closes the link again before the live window is cleared.
    simlink::MenuLocal_Click();
    simlink::SetLiveWindow(nullptr);
    DisarmAutoLog = nullptr;

    ASSERT_TRUE(logged) << flight.Describe();
    EXPECT_EQ(disarmed, 1);
    const auto entries = ReadLogbook(dir.Get("user/Logbook.nvx"));
    ASSERT_EQ(entries.size(), 1u);
    const LogbookEntry& e = entries[0];
    EXPECT_EQ(e.Departure.str(), "LSZH");
    EXPECT_EQ(e.Destination.str(), "LSGG");
    // Landing after take-off and less fuel at landing both follow from the two edges the loop
    // recorded.
    EXPECT_GT(e.LandingMinute, e.TakeoffMinute);
    EXPECT_GT(e.FuelAtTakeoffGal, e.FuelAtLandingGal);
    EXPECT_NEAR(e.MaxAltitudeFt, 4000, 300);
    EXPECT_EQ(e.DistanceNm, 24);
    rt::SetAppPathForTesting("");
}

} // namespace
