// Every airport of the sample world (region size, real geography) through the airport windows:
// the information window and its sheet, the runway window and its page, the parking picker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include <string>

#include "airports/apprev.h"
#include "airports/frm_sel_parking.h"
#include "airports/nvxlay.h"
#include "airports/nvxll.h"
#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "mapwindow/nvxmap.h"
#include "planning/plan_state.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "tests/airports/airport_windows_fixture.h"
#include "tests/support/sample_world_plan.h"

namespace {

class SampleWorldAirports : public AirportWindowsTest {
  protected:
    void SetUp() override {
        if (!testsupport::ToolBuilt("nvx-sampleworld") || !testsupport::ToolBuilt("nvx-import"))
            GTEST_SKIP() << "the sample world tools are not built";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::LoadSampleWorld("region", dir.path()));
        AirportWindowsTest::SetUp();
    }
    void TearDown() override {
        AirportWindowsTest::TearDown();
        rt::SetAppPathForTesting("");
    }

    QTemporaryDir dir;
};

// Each airport is fed through the information window, the runway window and the parking picker in
// turn. Per-airport failures are told apart by the trace, and totals of airports with runways and
// with parking are checked after the loop.
TEST_F(SampleWorldAirports, EveryAirportShowsInEveryWindow) {
    // AirportCount holds the last table index, not the number of entries, so more than 10 means at
    // least twelve airports.
    ASSERT_GT(nvx::AirportCount, 10) << "the region world has airports";
    APPrev& info = AirportInformation();
    // The parking-position box is ticked once before the loop, so every airport below is shown
    // with it on.
    info.chckParkPos->SetValue(1);
    int withParking = 0, withRunways = 0;
    // The bound is inclusive because AirportCount is the last index.
    for (int32_t i = 0; i <= nvx::AirportCount; ++i) {
        const nvx::AirportEntry& a = nvx::AirportTable[i];
        SCOPED_TRACE(rt::Trim(a.Ident.view()));
        // A single list item whose item data is the table index is enough to make the window show
        // that airport. The listed name does not choose it.
        info.lstAirport->Clear();
        info.lstAirport->AddItem(rt::Trim(a.Name.view()));
        info.lstAirport->SetItemData(0, i);
        info.lstAirport->SetListIndex(0);
        ASSERT_EQ(info.ShownAirportIndex, i);
        EXPECT_FALSE(info.lblAPName->text().isEmpty());
        // The grid keeps at least eight rows whatever the airport, so this holds even for airports
        // without runways.
        const int ends = info.grdRunways->Rows();
        EXPECT_GE(ends, 8);
        if (a.RunwayCount > 0) {
            ++withRunways;
            // The first data row names a runway end ("Rwy…") or a helipad ("Heli…"). The bool
            // comparison keeps both spellings in one expectation.
            EXPECT_EQ(rt::Left(info.grdRunways->TextMatrix(1, 0), 3) == "Rwy" ||
                          rt::Left(info.grdRunways->TextMatrix(1, 0), 4) == "Heli",
                      true);
        }
        // The bool adds 0 or 1.
        withParking += a.ParkingCount > 0;

        // Departure and destination both point at this airport, so the runway window loads it for
        // both ends.
        nvx::DepartureAirportIndex = nvx::DestinationAirportIndex = i;
        nvx::DepartureSet = nvx::DestinationSet = true;
        NvxLay& lay = RunwayWindow();
        // Each runway has two ends, so 3 runways give 6 entries.
        EXPECT_EQ(lay.ComboRwy->ListCount(), 2 * a.RunwayCount);
        // Each end of the destination draws its approach.
        for (int e = 0; e < lay.ComboRwy->ListCount(); ++e)
            lay.ComboRwy->SetListIndex(e);
        // Unloading here makes the next RunwayWindow() call load afresh for the next airport.
        UnloadNvxLay();

        // The aircraft is placed on the airport itself, so the picker has at least one airport
        // near it to list.
        nvx::AircraftLat = a.Lat;
        nvx::AircraftLon = a.Lon;
        ShowFrmSelParking();
        frmSelParking* picker = ParkingPickerIfLoaded();
        ASSERT_NE(picker, nullptr);
        EXPECT_GE(picker->lstAirport->ListCount(), 1);
        UnloadFrmSelParking();
    }
    EXPECT_GT(withRunways, 0);
    EXPECT_GT(withParking, 0);
    // No airport in the whole run may raise a message box.
    EXPECT_TRUE(boxes.shown.empty());

    // Both printed pages for the last airport with parking positions and runways.
    for (int32_t i = nvx::AirportCount; i >= 0; --i) {
        // Scanning down from the last index finds the last airport that has both parking and
        // runways. The break at the end stops after it.
        const nvx::AirportEntry& a = nvx::AirportTable[i];
        if (a.ParkingCount == 0 || a.RunwayCount == 0) continue;
        info.lstAirport->Clear();
        // Only the item data selects the airport here, so the text is arbitrary.
        info.lstAirport->AddItem("x");
        info.lstAirport->SetItemData(0, i);
        info.lstAirport->SetListIndex(0);
        gui::RecordingSurface paper;
        // A recording surface stands in for the printer, so its calls can be counted. It is reset
        // to null before leaving.
        gui::SetPrinter(&paper);
        // Two printer-dialog answers are queued before either print runs.
        dialogs.printerAnswers = {true, true};
        info.cmdPrint_Click();
        EXPECT_EQ(paper.CallsOf("NewPage").size(), 1u);
        nvx::DepartureAirportIndex = nvx::DestinationAirportIndex = i;
        RunwayWindow().ButtonPrint_Click();
        // Both prints go to the same surface, so two EndDoc calls mean each window finished one
        // document.
        EXPECT_EQ(paper.CallsOf("EndDoc").size(), 2u);
        EXPECT_TRUE(boxes.shown.empty());
        gui::SetPrinter(nullptr);
        break;
    }
}

// The finder in plan mode with the planning operations behind it: the departure, then the
// destination, which files the plan that the runway window then shows.
TEST_F(SampleWorldAirports, FinderPlanModeFilesThePlanTheRunwayWindowShows) {
    // The first airport with runways becomes the departure and the second becomes the destination.
    // The loop stops as soon as dest is set.
    int32_t dep = -1, dest = -1;
    for (int32_t i = 0; i <= nvx::AirportCount && dest < 0; ++i) {
        if (nvx::AirportTable[i].RunwayCount == 0) continue;
        (dep < 0 ? dep : dest) = i;
    }
    ASSERT_GE(dest, 0);
    // All three flags start cleared, so the checks below can only pass through the finder's
    // Select.
    nvx::DepartureSet = nvx::DestinationSet = nvx::FlightPlanFiled = false;
    nvx::InstallPlanningHooks();
    // The map window loads over the sample world's program folder.
    qputenv("NVX_HOME", dir.path().toUtf8() + "/program");
    MapWindow();
    AirportListPlanMode = true;
    NvxLL& f = AirportFinder();
    f.chckAPOnly->SetValue(1);
    auto choose = [&](int32_t airport) {
        for (int e = 0; e < f.lstAirport->ListCount(); ++e)
            if (f.lstAirport->ItemData(e) == airport) f.lstAirport->SetListIndex(e);
        f.cmdSelect_Click();
    };
    choose(dep);
    EXPECT_TRUE(nvx::DepartureSet);
    EXPECT_EQ(nvx::DepartureAirportIndex, dep);
    EXPECT_TRUE(f.optDestination->isChecked());
    // The destination option shows only once the departure is a row in the plan.
    EXPECT_TRUE(f.optDestination->isVisibleTo(&f)) << "the departure row is in the plan";
    choose(dest);
    EXPECT_TRUE(nvx::DestinationSet);
    EXPECT_TRUE(nvx::FlightPlanFiled);
    f.cmdClose_Click();
    EXPECT_FALSE(AirportListPlanMode);

    NvxLay& lay = RunwayWindow();
    // The departure frame is titled with the trimmed airport name.
    EXPECT_EQ(rt::FromUnicode(lay.DepFrame->title()), rt::Trim(nvx::AirportTable[dep].Name.view()));
    EXPECT_EQ(lay.ComboRwy->ListCount(), 2 * nvx::AirportTable[dest].RunwayCount);
    UnloadNvxLay();
    try {
        // Unloading the map may end the program, which the fake system reports by throwing
        // ProgramEnded. That is expected here.
        UnloadNvxMap();
    } catch (const gui::ProgramEnded&) {
    }
    qunsetenv("NVX_HOME");
}

} // namespace
