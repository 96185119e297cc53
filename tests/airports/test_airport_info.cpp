// The airport information window APPrev (texts, frequency, parking and runway grids) and the
// parking position picker frmSelParking, over hand-made airports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <string>
#include <vector>

#include "airports/apprev.h"
#include "airports/frm_sel_parking.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/text.h"
#include "render/layers_points.h"
#include "tests/airports/airport_windows_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/user_input.h"

namespace {

using Strings = std::vector<std::string>;

// One runway as SetRunways writes it. An ILS field names an entry that AddIls must also put into
// the airport's ILS list, and an empty one means that end has no ILS. The tests write a helipad as
// a primary end such as "00H" with an empty secondary end, and the grid gives it one row.
struct RunwaySpec {
    const char* primary;
    const char* secondary;
    float heading;
    const char* primaryIls = "";
    const char* secondaryIls = "";
    uint8_t surface = 4;
};

// Rebuilds slot index of the shared AirportTable and returns it for further setup. Country, state
// and city are fixed, so LoadRunsTheRememberedCascadeAndShowsTheFirstAirport finds both its
// airports under one city.
nvx::AirportEntry& AddAirport(int32_t index, const char* ident, const char* name, float lat, float lon,
                              int32_t elevationFt, float magVar) {
    // AirportCount is the highest index in use, -1 after ClearWorld: adding 0 and then 1 leaves it
    // at 1, and adding 0 again does not lower it.
    if (index > nvx::AirportCount) nvx::AirportCount = index;
    nvx::AirportEntry& a = nvx::AirportTable[index];
    // Resetting the whole slot drops the runways, parking and frequencies of an airport added
    // earlier at the same index, as happens on each pass of EveryOldRunwayRowIsCleared.
    a = nvx::AirportEntry{};
    a.Ident = ident;
    a.Name = name;
    a.Country = "Testland";
    a.State = "0";
    a.City = "Testville";
    a.Lat = lat;
    a.Lon = lon;
    a.ElevationFt = elevationFt;
    a.MagVar = magVar;
    return a;
}

// Every runway sits on the reference point with length 8202 ft and width 148 ft, which the grid
// prints as "08202ft" and "00148ft". RunwayCount is a plain count, so an empty list gives 0.
void SetRunways(nvx::AirportEntry& a, const std::vector<RunwaySpec>& specs) {
    a.Runways.redim(static_cast<long long>(specs.size()) + 1);
    a.RunwayCount = static_cast<int32_t>(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        nvx::RunwayEntry& r = a.Runways[i];
        r.Lat = a.Lat;
        r.Lon = a.Lon;
        r.Heading = specs[i].heading;
        r.LengthFt = 8202;
        r.WidthFt = 148;
        r.Surface = specs[i].surface;
        r.PrimaryEnd = specs[i].primary;
        r.SecondaryEnd = specs[i].secondary;
        r.PrimaryIls = specs[i].primaryIls;
        r.SecondaryIls = specs[i].secondaryIls;
    }
}

void SetParking(nvx::AirportEntry& a, const std::vector<nvx::ParkingEntry>& spots) {
    a.ParkingSpots.redim(static_cast<long long>(spots.size()) + 1);
    a.ParkingCount = static_cast<int32_t>(spots.size());
    for (size_t i = 0; i < spots.size(); ++i)
        a.ParkingSpots[i] = spots[i];
}

// The codes index the name tables ClearWorld fills. Spot(12, 10, 9) lists in the picker as "Gate A
// 10  Gate Medium", and codes past a table's end give empty names.
nvx::ParkingEntry Spot(int32_t nameCode, int32_t number, int32_t type, float lat = 0, float lon = 0) {
    nvx::ParkingEntry p;
    p.NameCode = nameCode;
    p.Number = number;
    p.Type = type;
    p.Lat = lat;
    p.Lon = lon;
    return p;
}

// The trailing spaces let FrequencyAndParkingGrids see that the grid shows each name trimmed,
// "Name 0" for the first.
void SetFrequencies(nvx::AirportEntry& a, const std::vector<std::pair<uint8_t, float>>& list) {
    a.Frequencies.redim(static_cast<long long>(list.size()) + 1);
    a.FrequencyCount = static_cast<int32_t>(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        a.Frequencies[i].Type = list[i].first;
        a.Frequencies[i].MHz = list[i].second;
        a.Frequencies[i].Name = "Name " + std::to_string(i) + "   ";
    }
}

// Region, country, state, city and NDB counts are highest indexes, so -1 means none. The name
// tables are refilled so that kind, parking and surface codes map to the texts the tests expect.
void ClearWorld() {
    nvx::AirportTable.redim(20);
    nvx::AirportCount = -1;
    nvx::RegionCount = nvx::CountryCount = nvx::StateCount = nvx::CityCount = -1;
    nvx::NdbTable.redim(0);
    nvx::NdbCount = -1;
    nvx::TaxiCount = 0;
    nvx::ApronCount = 0;
    nvx::FillComTypeNames();
    nvx::FillParkingNames();
    nvx::FillParkingTypeNames();
    nvx::FillSurfaceNames();
}

// Rows below row 0 only, so rows[0] is the grid's row 1.
std::vector<Strings> GridRows(const gui::Grid* g) {
    std::vector<Strings> rows;
    for (int r = 1; r < g->Rows(); ++r) {
        Strings row;
        for (int c = 0; c < g->Cols(); ++c)
            row.push_back(g->TextMatrix(r, c));
        rows.push_back(row);
    }
    return rows;
}

bool RowBlank(const gui::Grid* g, int row) {
    for (int c = 0; c < g->Cols(); ++c)
        if (!rt::Trim(g->TextMatrix(row, c)).empty()) return false;
    return true;
}

class AirportInfoTest : public AirportWindowsTest {
  protected:
    // ClearWorld runs first, so every test starts from empty tables before the shared setup
    // registers NvxIntro.
    void SetUp() override {
        ClearWorld();
        AirportWindowsTest::SetUp();
    }
    // Shows one airport as a click in the list would.
    static APPrev& Show(int32_t airportIndex) {
        APPrev& w = AirportInformation();
        w.lstAirport->Clear();
        w.lstAirport->AddItem("x");
        w.lstAirport->SetItemData(0, airportIndex);
        // Going through -1 makes the move to 0 a change of selection even when item 0 was already
        // chosen, so each call shows the airport again.
        w.lstAirport->SetListIndex(-1);
        w.lstAirport->SetListIndex(0);
        return w;
    }
};

// The reference line shows longitude 4.75 as E004, elevation -12 and a variation of 2.4 as E 02;
// after showing, the diagram zoom is 56000.
TEST_F(AirportInfoTest, NameAndReferenceLines) {
    nvx::AirportEntry& a = AddAirport(0, "EHAM", "Schiphol", 52.25f, 4.75f, -12, 2.4f);
    SetRunways(a, {{"09", "27", 90}});
    APPrev& w = Show(0);
    EXPECT_EQ(rt::FromUnicode(w.lblAPName->text()), "EHAM   Schiphol");
    const std::string arp = rt::FromUnicode(w.lblARP->text());
    EXPECT_NE(arp.find(" - E004"), std::string::npos) << arp;
    EXPECT_NE(arp.find("    Elevation:-12       Var:E 02\xB0"), std::string::npos) << arp;
    EXPECT_EQ(w.ShownAirportIndex, 0);
    EXPECT_EQ(w.DiagramZoom, 56000);
}

// Five rows come from three runways: two for each runway with a secondary end, one for the
// helipad. Headings lose the variation of 2, so 274 shows as 272, its other end 274 + 180 - 360 =
// 94 as 092, and 176 as 174. Surface 254 reads "Unknown", and 200 has no name.
TEST_F(AirportInfoTest, RunwayGridTexts) {
    nvx::AirportEntry& a = AddAirport(0, "AAAA", "Alpha", 10, 10, 100, 2);
    SetRunways(a, {{"27", "09", 274, "ID", "", 254}, {"00H", "", 45, "", "", 200}, {"18", "36", 176, "", "GS25"}});
    AddIls(a, "ID", 109.9f, 3);
    AddIls(a, "GS25", 111.1f, 25);
    APPrev& w = Show(0);
    const std::vector<Strings> rows = GridRows(w.grdRunways);
    ASSERT_EQ(w.grdRunways->Rows(), 8) << "three runways keep the minimum of 8 rows";
    EXPECT_EQ(rows[0], (Strings{"Rwy 27   ", "272\xB0", "08202ft", "00148ft", "Unknown", "109.90  ID   ", "03.00", ""}));
    EXPECT_EQ(rows[1][0], "Rwy 09   ");
    EXPECT_EQ(rows[1][1], "092\xB0");
    EXPECT_EQ(rt::Trim(rows[1][5]), "") << "an end without ILS leaves ILS and GSlope blank";
    EXPECT_EQ(rt::Trim(rows[1][6]), "");
    EXPECT_EQ(rows[2][0], "Heli  00H  ") << "a helipad takes one row";
    EXPECT_EQ(rows[2][4], "") << "a surface code the table does not name";
    EXPECT_EQ(rows[3][0], "Rwy 18   ");
    EXPECT_EQ(rows[3][1], "174\xB0");
    EXPECT_EQ(rows[4][5], "111.10  GS25 ");
    EXPECT_EQ(rows[4][6], "none") << "a glide slope of 20 or more";
    EXPECT_TRUE(RowBlank(w.grdRunways, 6));
    EXPECT_TRUE(RowBlank(w.grdRunways, 7));
}

TEST_F(AirportInfoTest, RunwayHeadingsFoldToThreeSixty) {
    nvx::AirportEntry& a = AddAirport(0, "BBBB", "Bravo", 10, 10, 0, 0);
    SetRunways(a, {{"18", "36", 180}, {"27", "09", 274.6f}, {"09", "27", 90.5f}});
    APPrev& w = Show(0);
    EXPECT_EQ(w.grdRunways->TextMatrix(1, 1), "180\xB0");
    // 180 + 180 is shown as 360, not 000.
    EXPECT_EQ(w.grdRunways->TextMatrix(2, 1), "360\xB0");
    // Taken to the nearest degree, halves to the even one.
    EXPECT_EQ(w.grdRunways->TextMatrix(3, 1), "275\xB0");
    EXPECT_EQ(w.grdRunways->TextMatrix(4, 1), "095\xB0");
    EXPECT_EQ(w.grdRunways->TextMatrix(5, 1), "090\xB0");
    EXPECT_EQ(w.grdRunways->TextMatrix(6, 1), "270\xB0");
}

TEST_F(AirportInfoTest, ApproachNdbAndNumericIdents) {
    nvx::AirportEntry& a = AddAirport(0, "CCCC", "Charlie", 10, 10, 0, 0);
    SetRunways(a, {{"36", "18", 360}});
    // redim(0) with NdbCount 0 gives one NDB at index 0. Column 7 holds an end's approach NDB as
    // frequency and ident.
    nvx::NdbTable.redim(0);
    nvx::NdbCount = 0;
    nvx::NdbTable[0].Ident = "0042";
    nvx::NdbTable[0].Frequency = 339;
    nvx::NdbTable[0].Latitude = 9.95f; // 3 NM south: on the approach to runway 36
    nvx::NdbTable[0].Longitude = 10;
    APPrev& w = Show(0);
    EXPECT_EQ(w.grdRunways->TextMatrix(1, 7), "339.00  42") << "digits-only idents read as numbers";
    EXPECT_EQ(rt::Trim(w.grdRunways->TextMatrix(2, 7)), "") << "the NDB lies behind runway 18";
}

// The grid keeps two rows per runway plus the header, at least 8: twelve runways give 25. Two
// runways then fill rows 1 to 4 of 8. Ten helipads fill rows 1 to 10 yet keep 2 × 10 + 1 = 21
// rows, so rows 11 to 20 must be blank.
TEST_F(AirportInfoTest, EveryOldRunwayRowIsCleared) {
    struct Row {
        const char* name;
        std::vector<RunwaySpec> second;
        int rows;
    };
    std::vector<RunwaySpec> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back({"01", "19", 10});
    std::vector<RunwaySpec> tenHelipads(10, RunwaySpec{"00H", "", 0});
    const Row rows[] = {{"two runways", {{"09", "27", 90}, {"18", "36", 180}}, 8},
                        {"ten helipads", tenHelipads, 21}};
    for (const Row& r : rows) {
        SetRunways(AddAirport(0, "BIG", "Big", 10, 10, 0, 0), twelve);
        SetRunways(AddAirport(1, "SMAL", "Small", 20, 20, 0, 0), r.second);
        APPrev& w = Show(0);
        ASSERT_EQ(w.grdRunways->Rows(), 25) << r.name;
        Show(1);
        ASSERT_EQ(w.grdRunways->Rows(), r.rows) << r.name;
        // A first spec without a secondary end marks the helipad case.
        const int filled = r.second[0].secondary[0] ? 4 : 10;
        for (int row = filled + 1; row < r.rows; ++row)
            EXPECT_TRUE(RowBlank(w.grdRunways, row)) << r.name << " row " << row;
    }
}

// Ten frequencies give 11 rows with the header, and ten positions give 12. The small airport falls
// back to the minimum of 8 rows, and the rows left from the big one must be blank. Kind codes 0
// and 40 leave the kind column empty while the frequency still shows.
TEST_F(AirportInfoTest, FrequencyAndParkingGrids) {
    nvx::AirportEntry& big = AddAirport(0, "BIG", "Big", 10, 10, 0, 0);
    std::vector<std::pair<uint8_t, float>> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({6, 118.5f + i});
    SetFrequencies(big, ten);
    SetParking(big, std::vector<nvx::ParkingEntry>(10, Spot(10, 1, 8)));
    nvx::AirportEntry& small = AddAirport(1, "SML", "Small", 10, 10, 0, 0);
    SetFrequencies(small, {{1, 118.5f}, {0, 121.0f}, {40, 122.8f}});
    SetParking(small, {Spot(23, 12, 9), Spot(50, 7, 30)});

    APPrev& w = Show(0);
    EXPECT_EQ(w.grdFrequency->Rows(), 11);
    EXPECT_EQ(w.grdParking->Rows(), 12) << "one empty row after the last position";
    EXPECT_TRUE(RowBlank(w.grdParking, 11));

    Show(1);
    EXPECT_EQ(GridRows(w.grdFrequency)[0], (Strings{"ATIS", "118.500", "Name 0"}));
    EXPECT_EQ(w.grdFrequency->TextMatrix(2, 0), "") << "kind code 0";
    EXPECT_EQ(w.grdFrequency->TextMatrix(3, 0), "") << "a kind code beyond the table";
    EXPECT_EQ(w.grdFrequency->TextMatrix(3, 1), "122.800");
    ASSERT_EQ(w.grdFrequency->Rows(), 8);
    for (int row = 4; row < 8; ++row)
        EXPECT_TRUE(RowBlank(w.grdFrequency, row)) << row;
    EXPECT_EQ(GridRows(w.grdParking)[0], (Strings{"Gate L 12", "Gate Medium"}));
    EXPECT_EQ(GridRows(w.grdParking)[1], (Strings{" 7", ""})) << "codes beyond the tables";
    ASSERT_EQ(w.grdParking->Rows(), 8);
    for (int row = 3; row < 8; ++row)
        EXPECT_TRUE(RowBlank(w.grdParking, row)) << row;
}

// Key code 34 adds 14000 a press and stops at 238000 after 13 steps; key code 109 takes it down by
// the same step to the floor of 14000.
TEST_F(AirportInfoTest, ZoomKeysStepWithinLimits) {
    SetRunways(AddAirport(0, "AAAA", "Alpha", 10, 10, 0, 0), {{"09", "27", 90}});
    APPrev& w = Show(0);
    for (int i = 0; i < 20; ++i)
        w.Form_KeyDown(34);
    EXPECT_EQ(w.DiagramZoom, 56000 + 13 * 14000);
    for (int i = 0; i < 30; ++i)
        w.Form_KeyDown(109);
    EXPECT_EQ(w.DiagramZoom, 14000);
}

// The cases run in order on one window, so the zoom carries over: 56000 rises to 70000 and 84000,
// falls through 70000 to 56000, rises to 70000 and falls to 56000 again.
TEST_F(AirportInfoTest, ZoomKeysReachTheWindowWhicheverControlHasTheFocus) {
    SetRunways(AddAirport(0, "AAAA", "Alpha", 10, 10, 0, 0), {{"09", "27", 90}});
    APPrev& w = Show(0);
    testsupport::ExpectKeyCases(
        {
            {"the diagram picture", w.picLayout, Qt::Key_PageDown, Qt::NoModifier, 70000},
            {"the airport list", w.lstAirport, Qt::Key_PageDown, Qt::NoModifier, 84000},
            {"the runway grid", w.grdRunways, Qt::Key_PageUp, Qt::NoModifier, 70000},
            {"the identifier box", w.txtICAO, Qt::Key_PageUp, Qt::NoModifier, 56000},
            {"the print button", w.cmdPrint, Qt::Key_Equal, Qt::NoModifier, 70000},
            {"a region box", w.cmbRegion, Qt::Key_PageUp, Qt::NoModifier, 56000},
        },
        [&] { return w.DiagramZoom; });
    EXPECT_NE(testsupport::FocusAfterTab(w.grdRunways), w.grdRunways) << "Tab leaves the grid";
}

// Without runways the runway grid still has its 8 rows.
TEST_F(AirportInfoTest, AirportWithoutRunwaysIsCentredOnItsReferencePoint) {
    AddAirport(0, "NONE", "No Runways", 45.5f, 7.25f, 0, 0);
    APPrev& w = Show(0);
    EXPECT_FLOAT_EQ(w.DiagramCenterLat, 45.5f);
    EXPECT_FLOAT_EQ(w.DiagramCenterLon, 7.25f);
    EXPECT_EQ(w.grdRunways->Rows(), 8);
}

// --- parking picker -----------------------------------------------------------------------

class ParkingPickerTest : public AirportInfoTest {
  protected:
    // The aircraft stands at latitude 0, longitude 0, where the airports below are placed, and
    // nothing is chosen yet.
    void SetUp() override {
        AirportInfoTest::SetUp();
        nvx::AircraftLat = 0;
        nvx::AircraftLon = 0;
        nvx::ParkingAirportIndex = -1;
        nvx::ParkingIndex = -1;
    }
};

TEST_F(ParkingPickerTest, StartsWithNothingChosen) {
    // A fresh program: the map must not highlight airport 0's first position.
    EXPECT_EQ(nvx::ParkingAirportIndex, -1);
    EXPECT_EQ(nvx::ParkingIndex, -1);
}

// NEAR lies 2.9 minutes of latitude north and ANEX one minute of longitude east; only these two
// are listed. NEAR's positions list in text order, so item 0 is table entry 1 and item 1 is entry
// 0, and item data maps each back to ParkingIndex.
TEST_F(ParkingPickerTest, ListsAirportsCloserThanThreeMiles) {
    // The first latitude that lies 3 NM or more north of the aircraft.
    float far = 0.049f;
    // Stepping one float at a time puts FAR at the first latitude not below 3 NM, which must be
    // left out.
    while (nvx::RhumbDistance(0, 0, far, 0) < 3)
        far = std::nextafter(far, 1.0f);
    AddAirport(0, "FAR", "Far Field", far, 0, 0, 0);
    nvx::AirportEntry& nearField = AddAirport(1, "NEAR", "Near Field", 2.9f / 60, 0, 0, 0);
    SetParking(nearField, {Spot(12, 2, 8), Spot(12, 10, 9), Spot(1, 5, 1)});
    AddAirport(2, "ANEX", "Annex", 0, 1.0f / 60, 0, 0);

    ShowFrmSelParking();
    frmSelParking* p = ParkingPickerIfLoaded();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->lstAirport->ListCount(), 2);
    EXPECT_EQ(p->lstAirport->List(0), "ANEX Annex" + std::string(145, ' ')) << "the whole name field";
    EXPECT_EQ(p->lstAirport->List(1).substr(0, 15), "NEAR Near Field");
    EXPECT_EQ(nvx::ParkingAirportIndex, 2) << "the first listed airport is chosen at once";
    EXPECT_EQ(p->lstParking->ListCount(), 0);
    EXPECT_EQ(nvx::ParkingIndex, -1) << "an airport without parking keeps the index";

    p->lstAirport->SetListIndex(1);
    EXPECT_EQ(nvx::ParkingAirportIndex, 1);
    EXPECT_EQ(p->lstParking->List(0), "Gate A 10  Gate Medium") << "numbers sort as text";
    EXPECT_EQ(p->lstParking->List(1), "Gate A 2  Gate Small");
    EXPECT_EQ(p->lstParking->List(2), "Parking 5  Ramp GA");
    EXPECT_EQ(nvx::ParkingIndex, 1) << "item data keeps the table index";

    p->lstParking->SetListIndex(1);
    EXPECT_EQ(nvx::ParkingIndex, 0);
    p->cmdCancel_Click();
    EXPECT_EQ(ParkingPickerIfLoaded(), nullptr);
    EXPECT_EQ(nvx::ParkingIndex, 0) << "Cancel keeps the last pick";
}

// The only airport is a degree away on each axis, so the picker shows a critical box and never
// loads.
TEST_F(ParkingPickerTest, NoAirportNearShowsTheMessageAndDoesNotOpen) {
    AddAirport(0, "FAR", "Far Field", 1, 1, 0, 0);
    ShowFrmSelParking();
    EXPECT_EQ(ParkingPickerIfLoaded(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "No airport found at current location");
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_EQ(ShownBox(boxes).style, gui::vbCritical);
    EXPECT_EQ(nvx::ParkingAirportIndex, -1);
}

// ParkingItemText takes an airport and a table index; codes outside the tables, negative ones
// included, leave just the number and its spacing.
TEST_F(ParkingPickerTest, UnknownCodesListEmptyNames) {
    nvx::AirportEntry& a = AddAirport(0, "NEAR", "Near", 0, 0, 0, 0);
    SetParking(a, {Spot(38, 4, 14), Spot(-1, 5, -2)});
    EXPECT_EQ(ParkingItemText(0, 0), " 4  ");
    EXPECT_EQ(ParkingItemText(0, 1), " 5  ");
}

} // namespace

namespace {

// The remembered indexes pick Europe, Testland and Testville with no state. The first entry is
// Alfa Field, table index 1, so list order differs from table order and item data carries the
// index. Key code 13 with "zulu" shows no box and leaves Alfa shown; item 1 then shows Zulu.
TEST_F(AirportInfoTest, LoadRunsTheRememberedCascadeAndShowsTheFirstAirport) {
    nvx::RegionTable.redim(0);
    nvx::RegionTable[0] = "Europe";
    nvx::RegionCount = 0;
    nvx::CountryTable.redim(0);
    nvx::CountryTable[0] = {"Testland", "Europe"};
    nvx::CountryCount = 0;
    nvx::StateTable.redim(0);
    nvx::StateCount = -1;
    nvx::CityTable.redim(0);
    nvx::CityTable[0] = {"Testville", "", "Testland"};
    nvx::CityCount = 0;
    SetRunways(AddAirport(0, "ZULU", "Zulu Field", 10, 10, 5, 0), {{"09", "27", 90}});
    SetRunways(AddAirport(1, "ALFA", "Alfa Field", 10.1f, 10, 7, 0), {{"18", "36", 180}});
    RegionIndex = 0;
    CountryIndex = 0;
    StateIndex = -1;
    CityIndex = 0;

    APPrev& w = AirportInformation();
    ASSERT_EQ(w.lstAirport->ListCount(), 2);
    EXPECT_EQ(w.lstAirport->List(0), "Alfa Field (ALFA)");
    EXPECT_EQ(w.ShownAirportIndex, 1) << "the list's first entry is shown at once";
    EXPECT_EQ(rt::FromUnicode(w.lblAPName->text()), "ALFA   Alfa Field");
    EXPECT_EQ(w.grdRunways->TextMatrix(1, 0), "Rwy 18   ");

    // Enter runs the identifier search, which lists the city again and shows its first airport.
    w.txtICAO->setText("zulu");
    w.Form_KeyDown(13);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(w.ShownAirportIndex, 1);
    w.lstAirport->SetListIndex(1);
    EXPECT_EQ(w.ShownAirportIndex, 0);
    EXPECT_EQ(w.grdRunways->TextMatrix(2, 0), "Rwy 27   ");
}

} // namespace
