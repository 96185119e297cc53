// The aircraft file as the Aircraft window reads and writes it, the selection of a type, the
// window's Delete renumbering, and the fuel figures with their units and alternate bounds.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/aircraft_list.h"
#include "planning/aircraft_file.h"
#include "planning/aircraft_window.h"
#include "planning/fuel_calc.h"
#include "planning/fuel_window.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "tests/planning/plan_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/save_blockers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_writers.h"
#include "tests/support/user_input.h"

namespace nvx::test {
namespace {

// Points the app path at a scratch folder for each test's lifetime, so ReadAircraftFile and
// WriteAircraftFile work on that folder's user/aircraft.nvx. The destructor clears the app path
// again.
class AircraftFile : public PlanFixture {
  protected:
    AircraftFile() { rt::SetAppPathForTesting(folder.Root()); }
    ~AircraftFile() override { rt::SetAppPathForTesting(""); }

    // Every field but the id, the name and the cruise speed is fixed, so tests tell entries apart
    // only by these.
    static testsupport::AircraftEntry Entry(int id, const char* name, int cruise = 200) {
        testsupport::AircraftEntry e;
        e.id = id;
        e.name = name;
        e.maxFuel = 300, e.ceiling = 140, e.maxWeight = 1150, e.emptyWeight = 750;
        e.climbRate = 1000, e.climbSpeed = 150, e.descentRate = 1000, e.descentSpeed = 150;
        e.cruiseSpeed = cruise, e.cruiseFL = 60, e.approachSpeed = 150, e.maxRange = 1000;
        return e;
    }
    ScratchFolder folder;
};

TEST_F(AircraftFile, LineFormatAsWritten) {
    AircraftType a;
    a.Name = "  Test ";
    a.MaxFuel = 300, a.Ceiling = 140, a.MaxWeight = 1150, a.EmptyWeight = 750, a.Load = 0;
    a.ClimbRate = 1000, a.ClimbSpeed = 150, a.DescentRate = 1000, a.DescentSpeed = 150;
    a.CruiseSpeed = 200, a.CruiseFL = 60, a.ApproachSpeed = 150, a.MinRunway = 0, a.MaxRange = 1000;
    // The name is written trimmed, "  Test " becoming Test, after the id and before the fourteen
    // numbers in a fixed order. The last number carries a space on each side and the line ends in
    // CR LF.
    EXPECT_EQ(AircraftFileLine(5, a), "5,Test,300,140,1150,750,0,1000,150,1000,150,200,60,150,0, 1000 \r\n");
}

// The file's ids 0, 2 and 7 read back as 0, 1 and 2. A comma inside a name must survive the write
// so that Jet's fields do not shift.
TEST_F(AircraftFile, RoundTripKeepsACommaInTheNameAndRenumbers) {
    folder.Put("user/aircraft.nvx", testsupport::AircraftFileText({Entry(0, "Cub"), Entry(2, "Twin"), Entry(7, "Jet")}));
    ASSERT_TRUE(ReadAircraftFile());
    ASSERT_EQ(AircraftLastIndex, 2);
    AircraftTable[1].Name = "Jet, heavy";
    ASSERT_TRUE(WriteAircraftFile());
    ASSERT_TRUE(ReadAircraftFile());
    ASSERT_EQ(AircraftLastIndex, 2);
    EXPECT_EQ(AircraftTable[1].Name, "Jet, heavy");
    EXPECT_EQ(AircraftTable[2].Name, "Jet") << "the fields after the name keep their places";
    EXPECT_EQ(AircraftTable[2].MaxRange, 1000);
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(AircraftTable[i].Id, i) << "the line position is the id";
}

TEST_F(AircraftFile, FailedWriteKeepsTheOldFileAndSaysSo) {
    const std::string old = testsupport::AircraftFileText({Entry(0, "Cub")});
    folder.Put("user/aircraft.nvx", old);
    ASSERT_TRUE(ReadAircraftFile());
    // Twenty copies of the one entry give entries 0 to 20, enough to pass the 100-byte limit
    // below.
    for (int i = 0; i < 20; ++i) AircraftTable.push_back(AircraftTable[0]);
    AircraftLastIndex = 20;
    // The file size limit makes the write fail part way, as a full disk would.
    const bool written = [] {
        // The limit lives only inside the lambda, so it is lifted before the file is read back for
        // the check.
        const testsupport::FileSizeLimit full(100);
        return WriteAircraftFile();
    }();
    EXPECT_FALSE(written);
    EXPECT_EQ(folder.Get("user/aircraft.nvx"), old);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(ShownBox(msg).style & gui::vbCritical, gui::vbCritical);
}

// SelectAircraft(1) takes Fast's 400 kt cruise and 150 kt approach. D to A is timed at cruise. The
// 90 NM arrival leg A to T expects 60 NM at 400 kt (9 min) plus the last 30 NM at 150 kt (12 min),
// 21 minutes in all.
TEST_F(AircraftFile, SelectingATypeRetimesAFiledPlan) {
    folder.Put("user/aircraft.nvx", testsupport::AircraftFileText({Entry(0, "Slow", 100), Entry(1, "Fast", 400)}));
    ASSERT_TRUE(ReadAircraftFile());
    SetPlan({Wpt("", "D", 50, 10), Wpt("VOR", "A", 50, 11), Wpt("", "T", 51.5f, 11)});
    RefreshPlanRows(0);
    SelectAircraft(1);
    EXPECT_EQ(CurrentAircraft.Name, "Fast");
    EXPECT_EQ(CurrentAircraft.MinRunway, 8500);
    EXPECT_FLOAT_EQ(PlanWaypoints[1].LegTime, static_cast<float>(PlanWaypoints[1].LegDistance / 400 * 60));
    EXPECT_NEAR(PlanWaypoints[2].LegTime, 60.0 / 400 * 60 + 30.0 / 150 * 60, 1e-3) << "the arrival leg keeps the approach rule";
    EXPECT_EQ(panel.aircraftStatus, "Fast");
    EXPECT_EQ(panel.caption[static_cast<int>(PlanControl::CrSpeedBox)], "400");
}

// The list is sorted by name, so its index 2 is Zulu, which is table entry 0. Deleting it moves
// Alpha and Mike down to 0 and 1, and the current type's Id follows from 2 to 1. Each list item's
// ItemData must still point at the entry of the same name.
TEST_F(AircraftFile, DeleteRenumbersTheTypesAfterIt) {
    folder.Put("user/aircraft.nvx", testsupport::AircraftFileText({Entry(0, "Zulu"), Entry(1, "Alpha"), Entry(2, "Mike")}));
    CurrentAircraft.Id = 2;
    CurrentAircraft.Name = "Mike";
    Aircraft window;
    window.Form_Load();
    EXPECT_EQ(window.ACNameBox->text(), "Alpha") << "the alphabetically first type is shown";
    EXPECT_EQ(window.CurrentACLabel->text(), "Mike");
    window.AircraftList->SetListIndex(2); // Zulu, table entry 0
    // OK answers the delete confirmation.
    msg.Script({gui::vbOK});
    window.MenuDelete_Click();
    EXPECT_EQ(AircraftLastIndex, 1);
    EXPECT_EQ(CurrentAircraft.Id, 1) << "still names Mike";
    EXPECT_EQ(AircraftTable[1].Name, "Mike");
    EXPECT_EQ(AircraftTable[1].Id, 1);
    for (int i = 0; i < window.AircraftList->ListCount(); ++i)
        EXPECT_EQ(AircraftTable[window.AircraftList->ItemData(i)].Name, window.AircraftList->List(i));

    // Mike is now both list item 1 and the current type, so the delete is refused with a message
    // and the count stays at 1.
    window.AircraftList->SetListIndex(1); // Mike
    msg.Script({gui::vbOK});
    window.MenuDelete_Click();
    EXPECT_EQ(ShownBox(msg, -1).text, "You cannot delete the Aircraft currently selected!! ");
    EXPECT_EQ(AircraftLastIndex, 1);
    UnloadAircraftWindow();
}

// Cancel drops the window's table, so the current type keeps its place in the unchanged file (the
// place "AIRCRAFT=" stores); OK writes the table and the lowered place with it.
TEST_F(AircraftFile, DeleteThenCancelKeepsTheCurrentTypesPlaceInTheFile) {
    // Three runs of the same delete. Cancel leaves the file and Id 2 unchanged. Select then Cancel
    // keeps the chosen type with its place in the unchanged file. OK writes Alpha and Mike
    // renumbered 0 and 1.
    const std::string file =
        testsupport::AircraftFileText({Entry(0, "Zulu"), Entry(1, "Alpha"), Entry(2, "Mike")});
    folder.Put("user/aircraft.nvx", file);
    CurrentAircraft.Id = 2;
    CurrentAircraft.Name = "Mike";
    // Opens the window through its loader, deletes Zulu with a scripted OK and returns the window.
    // The Id already reads 1 in the window's own table.
    auto deleteZulu = [&] {
        ShowAircraftWindow();
        Aircraft* w = AircraftWindowIfLoaded();
        w->AircraftList->SetListIndex(2); // Zulu, file entry 0
        msg.Script({gui::vbOK});
        w->MenuDelete->trigger();
        EXPECT_EQ(CurrentAircraft.Id, 1) << "names Mike in the window's table";
        return w;
    };
    QTest::mouseClick(deleteZulu()->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(AircraftWindowIfLoaded(), nullptr);
    EXPECT_EQ(folder.Get("user/aircraft.nvx"), file);
    EXPECT_EQ(CurrentAircraft.Id, 2) << "Mike's place in the file";

    Aircraft* w = deleteZulu();
    // After the delete the window's list holds Alpha at index 0. Alpha is entry 0 in the window's
    // table but entry 1 in the file, so the Id it keeps after Cancel is 1.
    w->AircraftList->SetListIndex(0); // Alpha, file entry 1
    QTest::mouseClick(w->ButtonSelectAC, Qt::LeftButton);
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(CurrentAircraft.Name, "Alpha") << "the choice stays";
    EXPECT_EQ(CurrentAircraft.Id, 1) << "Alpha's place in the file";

    CurrentAircraft.Id = 2; // Mike again
    CurrentAircraft.Name = "Mike";
    QTest::mouseClick(deleteZulu()->cmdOK, Qt::LeftButton);
    EXPECT_EQ(CurrentAircraft.Id, 1);
    EXPECT_EQ(folder.Get("user/aircraft.nvx"),
              testsupport::AircraftFileText({Entry(0, "Alpha"), Entry(1, "Mike")}));
}

// Typing only sets the table through the two limits. A cruise level of 400 over the 350 ceiling
// stores 350 while the box keeps its text. A load of 5000 stores 800, which is MaxWeight 2000 less
// EmptyWeight 1200, and an empty box stores 0.
TEST_F(AircraftFile, BoxesApplyTheTwoLimits) {
    folder.Put("user/aircraft.nvx", testsupport::AircraftFileText({Entry(0, "Alpha")}));
    Aircraft window;
    window.Form_Load();
    window.MenuEdit_Click();
    AircraftTable[0].Ceiling = 350;
    window.CruiseFLBox->setText("400");
    EXPECT_EQ(AircraftTable[0].CruiseFL, 350);
    EXPECT_EQ(window.CruiseFLBox->text(), "400");
    AircraftTable[0].MaxWeight = 2000, AircraftTable[0].EmptyWeight = 1200;
    window.LoadBox->setText("5000");
    EXPECT_EQ(AircraftTable[0].Load, 800);
    window.LoadBox->setText("");
    EXPECT_EQ(AircraftTable[0].Load, 0);
}

// Tab goes from the list through the fourteen boxes in their order and leaves each of them; a
// number box takes digits, Backspace and Delete and drops the rest.
TEST_F(AircraftFile, TabLeavesEveryBoxAndNumberBoxesTakeDigitsOnly) {
    folder.Put("user/aircraft.nvx", testsupport::AircraftFileText({Entry(0, "Alpha")}));
    Aircraft window;
    window.Form_Load();
    window.MenuEdit_Click();
    QWidget* const order[] = {window.AircraftList,   window.ACNameBox,       window.ACMaxFLBox,
                              window.CruiseFLBox,    window.MaxFuelBox,      window.MaxRangeBox,
                              window.EmptyBox,       window.LoadBox,         window.MaxWeightBox,
                              window.ClimbSpeedBox,  window.ClimbRateBox,    window.CruiseSpeedBox,
                              window.DescentSpeedBox, window.DescentRateBox, window.ApproachSpeedBox};
    // Every box must pass focus to the next in the list's order. For the last box it is enough
    // that focus moves away.
    for (size_t i = 0; i < std::size(order); ++i) {
        QWidget* next = testsupport::FocusAfterTab(order[i]);
        if (i + 1 < std::size(order))
            EXPECT_EQ(next, order[i + 1]) << "after box " << i;
        else
            EXPECT_NE(next, order[i]) << "Tab leaves the last box";
    }
    window.MaxFuelBox->clear();
    // The letter, the minus and the space are dropped, leaving 123. Backspace at the end gives 12,
    // then Home and Delete take the 1, leaving 2. The table follows the box.
    for (Qt::Key k : {Qt::Key_1, Qt::Key_A, Qt::Key_Minus, Qt::Key_Space, Qt::Key_2, Qt::Key_3})
        testsupport::PressKey(window.MaxFuelBox, k);
    EXPECT_EQ(window.MaxFuelBox->text(), "123");
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Delete}) testsupport::PressKey(window.MaxFuelBox, k);
    EXPECT_EQ(window.MaxFuelBox->text(), "2");
    EXPECT_EQ(AircraftTable[0].MaxFuel, 2);
    UnloadAircraftWindow();
}

class FuelFigures : public PlanFixture {
  protected:
    // A 90 NM plan of 27 minutes and an aircraft with every value the figures divide by.
    void PlanAndAircraft(int32_t maxRangeNm) {
        // 50N to 51.5N due north is 1.5 degrees of latitude, 90 NM. With the fixture's 300 kt
        // cruise and 120 kt approach, 60 NM at 300 (12 min) plus 30 NM at 120 (15 min) gives the
        // 27 minutes.
        FileTwoPointPlan(50, 10, 51.5f, 10);
        CurrentAircraft.MaxRange = maxRangeNm, CurrentAircraft.MaxFuel = 300, CurrentAircraft.MaxWeight = 1150;
        CurrentAircraft.ClimbRate = 1000, CurrentAircraft.ClimbSpeed = 150;
        CurrentAircraft.DescentRate = 1000, CurrentAircraft.DescentSpeed = 150;
        CurrentAircraft.EmptyWeight = 750, CurrentAircraft.Load = 100;
    }
};

TEST_F(FuelFigures, UnitsConvertWholeGallons) {
    struct Row {
        int unit;
        const char* text;
    } rows[] = {{0, "10.00 Gal"}, {1, "66.60 lbs"}, {2, "30.28 kg"}, {3, "37.85 lit"}};
    // Ten gallons show as 66.60 lbs, 30.28 kg or 37.85 litres. The figure always starts from
    // gallons, so a fraction such as 0.1 prints as .10 with no leading zero.
    for (const Row& r : rows) EXPECT_EQ(FuelFigureText(10, r.unit), r.text);
    // 4.5 kg converts to gallons and rounds to 1 whole gallon, which then shows as 3.03 kg, not
    // 4.50.
    EXPECT_EQ(rt::CLng(4.5 / kKgPerGallon), 1);
    EXPECT_EQ(FuelFigureText(rt::CLng(4.5 / kKgPerGallon), 2), "3.03 kg");
    EXPECT_EQ(FuelFigureText(0.1, 0), ".10 Gal");
}

// An alternate needs more than 20 NM and less than 150 NM from the destination, and a runway of at
// least MinRunway. Each NM north is added as 1/60 degree of latitude, so 20 and 150.01 NM fall
// out, as does a 4999 ft runway against 5000.
TEST_F(FuelFigures, AlternateLiesBeyondTwentyAndWithinOneHundredFiftyMiles) {
    CurrentAircraft.MinRunway = 5000;
    DestinationLat = 50, DestinationLon = 10;
    struct Row {
        const char* name;
        double distanceNm; // due north of the destination
        int16_t runwayFt;
        bool chosen;
    } rows[] = {{"20 NM", 20, 9000, false}, {"20.5 NM", 20.5, 9000, true}, {"150 NM", 150.01, 9000, false},
                {"149 NM", 149, 9000, true}, {"runway too short", 40, 4999, false}};
    for (const Row& r : rows) {
        // redim(1) with AirportCount 1 gives entries 0 and 1, indexes counted inclusively. The
        // table is rebuilt for each row so every case sees only its own candidate. " ALT " is
        // trimmed in the expected text.
        AirportTable.redim(1);
        AirportCount = 1;
        AirportTable[0].Ident = "DEST";
        AirportTable[0].Lat = 50, AirportTable[0].Lon = 10;
        AirportTable[1].Ident = " ALT ";
        AirportTable[1].Name = "ALTERNATE";
        AirportTable[1].Lat = static_cast<float>(50 + r.distanceNm / 60);
        AirportTable[1].Lon = 10;
        AirportTable[1].Runways.redim(0);
        AirportTable[1].RunwayCount = 1;
        AirportTable[1].Runways[0].LengthFt = r.runwayFt;
        FuelReport report;
        FindAlternateAirport(report);
        EXPECT_EQ(report.AlternateText, r.chosen ? "ALT ALTERNATE" : "none") << r.name << ": " << report.AlternateDistance;
    }

    // Several qualify: the nearest wins, of two at the same distance the first in the table; a
    // nearer one too close or with too short a runway does not count.
    struct Candidate {
        const char* ident;
        double northNm;
        int16_t runwayFt;
    } candidates[] = {{"DEST", 0, 9000},  {"FAR", 100, 9000}, {"NEAR", -61, 9000}, {"SHORT", 40, 4000},
                      {"TWIN", -61, 9000}, {"CLOSE", 15, 9000}, {"MID", 80, 9000}};
    // Seven candidates at 0 to 6. DEST at 0 NM and CLOSE at 15 NM are too close and SHORT's runway
    // is too short. NEAR and TWIN tie at 61 NM south, ahead of MID and FAR, and NEAR wins by
    // coming first. Lying south, its course is 180.
    AirportTable.redim(6);
    AirportCount = 6;
    for (int i = 0; i <= 6; ++i) {
        AirportEntry& a = AirportTable[i];
        a.Ident = candidates[i].ident;
        a.Name = "FIELD";
        a.Lat = static_cast<float>(50 + candidates[i].northNm / 60);
        a.Lon = 10;
        a.Runways.redim(0);
        a.RunwayCount = 1;
        a.Runways[0].LengthFt = candidates[i].runwayFt;
    }
    FuelReport report;
    FindAlternateAirport(report);
    EXPECT_EQ(report.AlternateText, "NEAR FIELD");
    EXPECT_NEAR(report.AlternateDistance, 61, 0.1);
    EXPECT_NEAR(report.AlternateCourse, 180, 0.1);
}

TEST_F(FuelFigures, RefusedWithoutTheValuesItDividesBy) {
    PlanAndAircraft(1000);
    // An empty refusal means the figures may be computed. Trip fuel must be the sum of the four
    // phases, and the IFR total must add reserves on top.
    EXPECT_EQ(FuelRefusal(), "");
    const FuelReport r = ComputeFuel();
    EXPECT_FLOAT_EQ(r.TripFuel, static_cast<float>(r.ClimbFuel + r.CruiseFuel + r.DescentFuel + r.ApproachFuel));
    EXPECT_GT(r.IfrFuel, r.TripFuel);

    struct Row {
        const char* name;
        std::function<void()> spoil;
    } rows[] = {
        {"cruise speed 0", [] { CurrentAircraft.CruiseSpeed = 0; }},
        {"no fuel", [] { CurrentAircraft.MaxFuel = 0; }},
        {"departure alone", [] { PlanLastIndex = 0; }},
        {"no plan", [] { FlightPlanFiled = false; }},
    };
    // The plan is filed again before each spoil. FuelRefusal must name some reason for every row.
    for (const Row& row : rows) {
        FileTwoPointPlan(50, 10, 51.5f, 10);
        row.spoil();
        EXPECT_NE(FuelRefusal(), "") << row.name;
    }
}

// Reserves from the trip fuel, and fuel stops as whole tanks rounded down: trip 266 gal over 27
// minutes on a 300 kg tank gives 2.68 and 5.94 tanks.
TEST_F(FuelFigures, WindowShowsTheReservesAndWholeFuelStops) {
    PlanAndAircraft(70);
    ASSERT_EQ(RouteTotalTime, 27);
    // Unit 0 is gallons, as in the unit rows above.
    FuelUnit = 0;
    ShowFuelWindow(false);
    Fuel* w = FuelWindowIfLoaded();
    // If the window did not load, the message of the first box shown explains why.
    ASSERT_TRUE(w) << (msg.shown.empty() ? "" : ShownBox(msg).text);
    EXPECT_EQ(w->TripFuelLabel->text(), "Trip: 266.00 Gal");
    EXPECT_EQ(w->ContFuelBox->text(), "26.60 Gal");   // 10 %
    EXPECT_EQ(w->HoldFuelBox->text(), "295.56 Gal");  // 30 minutes at 266 gal per 27 minutes
    // The IFR figure is trip 266.00 plus 10 % contingency 26.60 plus the half-hour hold 295.56
    // (266 × 30 / 27), which makes 588.16.
    EXPECT_EQ(w->TotIFRLabel->text(), "IFR: 588.16 Gal");
    EXPECT_EQ(w->VFRStop->text(), "2 fuel stop(s)");
    EXPECT_EQ(w->IFRStop->text(), "5 fuel stop(s)");
    UnloadFuelWindow();
}

} // namespace
} // namespace nvx::test
