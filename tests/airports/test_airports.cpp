// The airport finder NvxLL and its search cascade over a small hand-made world.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "airports/airport_cascade.h"
#include "airports/nvxll.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "planning/plan_view.h"
#include "platform/gui/test_doubles.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/user_input.h"

namespace {

using nvx::AirportCascade;

// One hand-made airport. A state of "0" marks an airport in a country without states.
struct AirportRow {
    const char* ident;
    const char* name;
    const char* country;
    const char* state;
    const char* city;
    float lat, lon;
    int32_t elevationFt;
};

// Table order on purpose not alphabetical: list positions count in sorted order.
void BuildWorld() {
    // The trailing blanks of "Europe   " and "France  " are trimmed in the lists, which the tests
    // expect as "Europe" and "France".
    const std::vector<std::string> regions = {"North America", "Europe   ", "Asia"};
    nvx::RegionTable.redim(static_cast<long long>(regions.size()) - 1);
    for (size_t i = 0; i < regions.size(); ++i)
        nvx::RegionTable[i] = regions[i];
    nvx::RegionCount = static_cast<int32_t>(regions.size()) - 1;

    const std::vector<nvx::CountryEntry> countries = {
        {"Germany", "Europe"}, {"France  ", "Europe"}, {"United States", "North America"}, {"Japan", "Asia"}};
    nvx::CountryTable.redim(static_cast<long long>(countries.size()) - 1);
    for (size_t i = 0; i < countries.size(); ++i)
        nvx::CountryTable[i] = countries[i];
    nvx::CountryCount = static_cast<int32_t>(countries.size()) - 1;

    const std::vector<nvx::StateEntry> states = {
        {"Hesse", "Germany"}, {"Bavaria", "Germany"}, {"Texas", "United States"}};
    nvx::StateTable.redim(static_cast<long long>(states.size()) - 1);
    for (size_t i = 0; i < states.size(); ++i)
        nvx::StateTable[i] = states[i];
    nvx::StateCount = static_cast<int32_t>(states.size()) - 1;

    // Springfield sits under the state Hesse but in the country "Elsewhere". It exercises the
    // state level, which compares the state name only.
    const std::vector<nvx::CityEntry> cities = {{"Frankfurt", "Hesse", "Germany"},
                                                {"Munich", "Bavaria", "Germany"},
                                                {"Paris", "", "France"},
                                                {"Nice", "", "France"},
                                                {"Kassel", "Hesse", "Germany"},
                                                {"Springfield", "Hesse", "Elsewhere"},
                                                {"Dallas", "Texas", "United States"}};
    nvx::CityTable.redim(static_cast<long long>(cities.size()) - 1);
    for (size_t i = 0; i < cities.size(); ++i)
        nvx::CityTable[i] = cities[i];
    nvx::CityCount = static_cast<int32_t>(cities.size()) - 1;

    const std::vector<AirportRow> airports = {
        {"EDDF", "Frankfurt/Main", "Germany", "Hesse", "Frankfurt", 50.03f, 8.57f, 364},        // 0
        {"EDFE", "Egelsbach", "Germany", "Hesse", "Frankfurt", 49.96f, 8.64f, 384},             // 1
        {"LFPG", "Charles de Gaulle", "France", "0", "Paris", 49.0f, 2.55f, 392},               // 2
        {"LFPO", "Orly", "France", "0", "Paris", 48.72f, 2.38f, 291},                           // 3
        {"EDDM", "Munich", "Germany", "Bavaria", "Munich", 48.35f, 11.78f, 1487},               // 4
        {"EDDF", "Kassel Twin", "Germany", "Hesse", "Kassel", 51.41f, 9.38f, 909},              // 5
        {"#HEL", "Frankfurt Heliport", "Germany", "Hesse", "Frankfurt", 50.1f, 8.6f, 400},      // 6
        {"KDFW", "Dallas Fort Worth", "United States", "Texas", "Dallas", 32.9f, -97.04f, 607}, // 7
        {"XSPR", "Springfield Field", "Elsewhere", "Hesse", "Springfield", 10.0f, 10.0f, 100},  // 8
    };
    // Five spare entries lie past the last airport. AirportCount stays at 8, so they are never
    // listed.
    nvx::AirportTable.redim(static_cast<long long>(airports.size()) + 5); // spare entries beyond the last
    for (size_t i = 0; i < airports.size(); ++i) {
        nvx::AirportEntry& a = nvx::AirportTable[i];
        a.Ident = airports[i].ident;
        a.Name = airports[i].name;
        a.Country = airports[i].country;
        a.State = airports[i].state;
        a.City = airports[i].city;
        a.Lat = airports[i].lat;
        a.Lon = airports[i].lon;
        a.ElevationFt = airports[i].elevationFt;
    }
    nvx::AirportCount = static_cast<int32_t>(airports.size()) - 1;
}

std::vector<std::string> Items(const gui::ComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->ListCount(); ++i)
        out.push_back(box->List(i));
    return out;
}

std::vector<std::string> Items(const gui::ListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->ListCount(); ++i)
        out.push_back(list->List(i));
    return out;
}

// Collects each list entry's item data, which is the airport's table index.
std::vector<int32_t> Data(const gui::ListBox* list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list->ListCount(); ++i)
        out.push_back(list->ItemData(i));
    return out;
}

using Strings = std::vector<std::string>;

class FinderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildWorld();
        // Sorted positions: region Europe 1, country Germany 1, state Hesse 1, city Frankfurt 0.
        Remember(1, 1, 1, 0);
        AirportListStartup = false;
        AirportListPlanMode = false;
        DirectMapStart = 0;
        nvx::IgnoreNextMapMouseUp = false;
        // These distinct values let the tests see whether a Select moved the aircraft. Go-to mode
        // overwrites them, while plan mode leaves AircraftLat at 1.
        nvx::AircraftLat = 1;
        nvx::AircraftLon = 2;
        nvx::AircraftAltitude = 3;
        // -7 is not a valid index, so any real departure or destination set by the finder shows
        // up.
        nvx::DepartureAirportIndex = -7;
        nvx::DestinationAirportIndex = -7;
        // The start window's stand-in keeps the program alive while the finder unloads.
        WindowLoaded("NvxIntro", [] { WindowUnloaded("NvxIntro"); });
    }
    void TearDown() override {
        UnloadNvxLL();
        ForgetWindow("NvxIntro");
        // Flushes the deferred deletions, so windows unloaded in one test are destroyed before the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Stores sorted list positions for region, country, state and city, which the finder reads
    // when it loads.
    static void Remember(int32_t region, int32_t country, int32_t state, int32_t city) {
        RegionIndex = region;
        CountryIndex = country;
        StateIndex = state;
        CityIndex = city;
    }
    static void ExpectRemembered(int32_t region, int32_t country, int32_t state, int32_t city) {
        EXPECT_EQ(RegionIndex, region);
        EXPECT_EQ(CountryIndex, country);
        EXPECT_EQ(StateIndex, state);
        EXPECT_EQ(CityIndex, city);
    }

    // The overrides install the fake message boxes and fake system for the fixture's lifetime.
    // Shown boxes, the busy pointer and program ends are recorded instead of happening.
    gui::FakeMessageBoxes boxes;
    gui::FakeSystem system;
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
};

// The message is "There is" or "There are", then the number, then the singular or plural word.
// Only n == 1 takes the singular.
TEST(CascadeCountMessage, SingularOnlyForOne) {
    struct Row {
        const char* name;
        int n;
        const char* singular;
        const char* plural;
        const char* expected;
    } rows[] = {
        {"zero takes the plural", 0, " country", " countries", "There are 0 countries"},
        {"one takes the singular", 1, " country", " countries", "There is 1 country"},
        {"twelve regions", 12, " region", " regions", "There are 12 regions"},
        {"two cities", 2, " city", " cities", "There are 2 cities"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(nvx::CascadeCountMessage(r.n, r.singular, r.plural), r.expected) << r.name;
}

TEST_F(FinderTest, LoadRestoresTheRememberedChainDownToTheAirportList) {
    NvxLL& f = AirportFinder();
    EXPECT_EQ(Items(f.cmbRegion), (Strings{"Asia", "Europe", "North America"}));
    EXPECT_EQ(f.cmbRegion->Text(), "Europe");
    EXPECT_EQ(Items(f.cmbCountry), (Strings{"France", "Germany"}));
    EXPECT_EQ(f.cmbCountry->Text(), "Germany");
    EXPECT_EQ(Items(f.cmbState), (Strings{"Bavaria", "Hesse"}));
    EXPECT_EQ(f.cmbState->Text(), "Hesse");
    EXPECT_EQ(Items(f.cmbCity), (Strings{"Frankfurt", "Kassel", "Springfield"}))
        << "the state level compares the state name only, so another country's Hesse city is listed";
    EXPECT_EQ(f.cmbCity->Text(), "Frankfurt");
    EXPECT_EQ(Items(f.lstAirport),
              (Strings{"Egelsbach (EDFE)", "Frankfurt Heliport (#HEL)", "Frankfurt/Main (EDDF)"}));
    // Entries are sorted by name, so the item data reads 1, 6, 0. Kassel Twin (5) is in Kassel and
    // is not listed under Frankfurt.
    EXPECT_EQ(Data(f.lstAirport), (std::vector<int32_t>{1, 6, 0}));
    EXPECT_EQ(f.lstAirport->ListIndex(), 0);
    EXPECT_TRUE(f.cmdSelect->isEnabled());
    EXPECT_TRUE(f.lblAirport->isEnabled());
    EXPECT_FALSE(f.Cascade().UserChangedSelection);
    EXPECT_FALSE(f.optDepart->isVisibleTo(&f)) << "the options belong to plan mode";
    EXPECT_EQ(f.cmdClose->text().toStdString(), "Close");
    ExpectRemembered(1, 1, 1, 0);
}

TEST_F(FinderTest, RememberedPositionsOutsideTheirListsStopTheChainAtThatLevel) {
    struct Row {
        const char* name;
        int32_t region, country, state, city;
        const char* regionText;
        const char* countryText;
        const char* stateText;
    } rows[] = {
        {"region out of range", 99, 1, 1, 0, "There are 3 regions", "", ""},
        {"new settings file defaults", 0, 75, -1, 85, "Asia", "There is 1 country", ""},
        {"state -1 stops a country with states", 1, 1, -1, 0, "Europe", "Germany", "There are 2 states"},
    };
    for (const Row& r : rows) {
        Remember(r.region, r.country, r.state, r.city);
        NvxLL& f = AirportFinder();
        EXPECT_EQ(f.cmbRegion->Text(), r.regionText) << r.name;
        EXPECT_EQ(f.cmbCountry->Text(), r.countryText) << r.name;
        EXPECT_EQ(f.cmbState->Text(), r.stateText) << r.name;
        EXPECT_EQ(f.lstAirport->ListCount(), 0) << r.name;
        EXPECT_FALSE(f.cmdSelect->isEnabled()) << r.name;
        // Loading never rewrites the remembered positions, even when they point outside their
        // lists.
        ExpectRemembered(r.region, r.country, r.state, r.city);
        UnloadNvxLL();
    }
}

TEST_F(FinderTest, UserPicksWalkTheCascadeAndStoreTheNewPositions) {
    NvxLL& f = AirportFinder();
    // Index 2 in sorted order (Asia, Europe, North America) is North America.
    f.cmbRegion->SetListIndex(2); // North America
    EXPECT_TRUE(f.Cascade().UserChangedSelection);
    EXPECT_FALSE(f.cmdSelect->isEnabled());
    EXPECT_EQ(f.cmbCountry->Text(), "There is 1 country");
    EXPECT_EQ(Items(f.cmbCountry), (Strings{"United States"}));
    EXPECT_FALSE(f.cmbState->isEnabled());
    EXPECT_FALSE(f.cmbCity->isEnabled());
    EXPECT_FALSE(f.lstAirport->isEnabled());
    EXPECT_EQ(f.lstAirport->ListCount(), 0);

    f.cmbCountry->SetListIndex(0);
    EXPECT_EQ(f.cmbState->Text(), "There is 1 state") << "once the user changed, lower levels wait";
    EXPECT_TRUE(f.cmbState->isEnabled());
    f.cmbState->SetListIndex(0);
    EXPECT_EQ(Items(f.cmbCity), (Strings{"Dallas"}));
    EXPECT_EQ(f.cmbCity->Text(), "There is 1 city");
    EXPECT_TRUE(f.cmbCity->isEnabled());
    // Positions are stored only once an airport list fills. Until the city pick they keep the
    // fixture's 1, 1, 1, 0, and afterwards they become 2, 0, 0, 0.
    ExpectRemembered(1, 1, 1, 0);

    f.cmbCity->SetListIndex(0);
    EXPECT_EQ(Items(f.lstAirport), (Strings{"Dallas Fort Worth (KDFW)"}));
    EXPECT_TRUE(f.cmdSelect->isEnabled());
    ExpectRemembered(2, 0, 0, 0);
}

TEST_F(FinderTest, CountryWithoutStatesListsItsCitiesAndStateZeroAirports) {
    NvxLL& f = AirportFinder();
    // France is sorted position 0, ahead of Germany.
    f.cmbCountry->SetListIndex(0); // France
    EXPECT_FALSE(f.cmbState->isEnabled());
    EXPECT_FALSE(f.lblState->isEnabled());
    EXPECT_EQ(f.cmbState->ListCount(), 0);
    EXPECT_EQ(Items(f.cmbCity), (Strings{"Nice", "Paris"}));
    EXPECT_EQ(f.cmbCity->Text(), "There are 2 cities");
    EXPECT_TRUE(f.cmbCity->isEnabled());
    EXPECT_FALSE(f.cmdSelect->isEnabled());

    f.cmbCity->SetListIndex(1);
    EXPECT_EQ(Items(f.lstAirport), (Strings{"Charles de Gaulle (LFPG)", "Orly (LFPO)"}));
    // State -1 is stored for a country without states. City 1 is Paris in the sorted list Nice,
    // Paris.
    ExpectRemembered(1, 0, -1, 1);
}

TEST_F(FinderTest, CityOfAnotherCountryUnderTheSameStateListsNoAirport) {
    NvxLL& f = AirportFinder();
    f.cmbState->SetListIndex(0); // Bavaria: the user leaves the remembered state
    f.cmbState->SetListIndex(1); // back to Hesse, but the user's choice now rules
    // Once the user has changed the state, returning to Hesse does not refill the lower levels, so
    // no airports are listed.
    EXPECT_EQ(f.lstAirport->ListCount(), 0);
    // Position 2 in Frankfurt, Kassel, Springfield is Springfield. Its airport's country is
    // "Elsewhere", not Germany.
    f.cmbCity->SetListIndex(2); // Springfield lies in another country
    EXPECT_EQ(f.lstAirport->ListCount(), 0);
    EXPECT_FALSE(f.cmdSelect->isEnabled());
    ExpectRemembered(1, 1, 1, 0);
}

TEST_F(FinderTest, IdentifierSearchJumpsTheCascadeToTheFirstAirportCarryingIt) {
    struct Row {
        const char* name;
        const char* typed;
        Strings airports;
        int32_t region, country, state, city;
        bool stateEnabled;
    } rows[] = {
        {"lower case finds the first of two EDDF",
         "eddf",
         {"Egelsbach (EDFE)", "Frankfurt Heliport (#HEL)", "Frankfurt/Main (EDDF)"},
         1,
         1,
         1,
         0,
         true},
        {"stateless airport", "LFPO", {"Charles de Gaulle (LFPG)", "Orly (LFPO)"}, 1, 0, -1, 1, false},
        {"other region", "kdfw", {"Dallas Fort Worth (KDFW)"}, 2, 0, 0, 0, true},
    };
    for (const Row& r : rows) {
        // Starting from the defaults that stop at Asia forces the search to set every level
        // itself.
        Remember(0, 75, -1, 85);
        NvxLL& f = AirportFinder();
        f.txtICAO->setText(r.typed);
        // The search sets the cascade from the first airport in table order carrying the code. For
        // "eddf" that is airport 0 in Frankfurt, not Kassel Twin (5).
        f.cmdSearch_Click();
        EXPECT_EQ(Items(f.lstAirport), r.airports) << r.name;
        EXPECT_EQ(f.lstAirport->ListIndex(), 0) << r.name << ": the alphabetically first entry is chosen";
        EXPECT_TRUE(f.cmdSelect->isEnabled()) << r.name;
        EXPECT_EQ(f.cmbState->isEnabled(), r.stateEnabled) << r.name;
        ExpectRemembered(r.region, r.country, r.state, r.city);
        EXPECT_FALSE(f.Cascade().CascadeSuppressed) << r.name;
        // The fake system records the busy pointer. It must be off again once the search ends.
        EXPECT_FALSE(system.busy) << r.name << ": the normal pointer returns";
        UnloadNvxLL();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FinderTest, UnknownIdentifierShowsTheMessageAndLeavesTheLists) {
    NvxLL& f = AirportFinder();
    // With a leading space the typed code matches no airport, so the message box appears.
    f.txtICAO->setText(" EDDF");
    testsupport::PressKey(f.txtICAO, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "No airport for this ICAO code found!!");
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation | gui::vbOKOnly);
    // The lists keep the three Frankfurt airports from the remembered chain.
    EXPECT_EQ(f.lstAirport->ListCount(), 3);
    EXPECT_EQ(f.cmbCity->Text(), "Frankfurt");
    ExpectRemembered(1, 1, 1, 0);
    // Enter runs the search whichever control has the focus, and only the search.
    for (QWidget* c : std::initializer_list<QWidget*>{f.lstAirport, f.cmbCity, f.chckICAO, f.cmdClose}) {
        const size_t before = boxes.shown.size();
        testsupport::PressKey(c, Qt::Key_Return);
        EXPECT_EQ(boxes.shown.size(), before + 1) << c->objectName().toStdString();
        // Return never closes the finder, whichever control has the focus.
        EXPECT_EQ(AirportFinderIfLoaded(), &f) << c->objectName().toStdString();
    }
}

TEST_F(FinderTest, IcaoAndAirportsOnlyOptionsRebuildTheList) {
    NvxLL& f = AirportFinder();
    f.chckICAO->SetValue(1);
    EXPECT_EQ(Items(f.lstAirport), (Strings{"EDDF", "EDFE"})) << "#HEL begins below code 48";
    EXPECT_EQ(Data(f.lstAirport), (std::vector<int32_t>{0, 1}));

    f.chckAPOnly->SetValue(1);
    // With airports only, every airport's code is listed sorted, duplicates included. #HEL stays
    // out, giving 8 of the 9 airports.
    EXPECT_EQ(Items(f.lstAirport), (Strings{"EDDF", "EDDF", "EDDM", "EDFE", "KDFW", "LFPG", "LFPO", "XSPR"}));
    for (gui::ComboBox* box : {f.cmbRegion, f.cmbCountry, f.cmbState, f.cmbCity}) {
        EXPECT_EQ(box->ListCount(), 0);
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_FALSE(f.txtICAO->isEnabled());
    EXPECT_FALSE(f.cmdSearch->isEnabled());
    EXPECT_TRUE(f.cmdSelect->isEnabled()) << "Select keeps the state it had";

    f.chckICAO->SetValue(0);
    // With codes off, all 9 airports are listed by name, the heliport included.
    EXPECT_EQ(f.lstAirport->ListCount(), 9) << "all airports in the name form";

    f.chckAPOnly->SetValue(0);
    EXPECT_TRUE(f.txtICAO->isEnabled());
    EXPECT_TRUE(f.cmbRegion->isEnabled());
    EXPECT_EQ(f.cmbRegion->Text(), "Europe");
    EXPECT_EQ(f.lstAirport->ListCount(), 3) << "the remembered chain runs again";
}

TEST_F(FinderTest, PlanModeSelectTakesTheItemDataAndAlternatesTheEnds) {
    AirportListPlanMode = true;
    AirportListStartup = true; // Select clears it in every mode
    NvxLL& f = AirportFinder();
    EXPECT_TRUE(f.optDepart->isVisibleTo(&f));
    EXPECT_TRUE(f.optDepart->isChecked());
    // Position 2 of the sorted Frankfurt list is Frankfurt/Main, whose item data is 0.
    f.lstAirport->SetListIndex(2); // Frankfurt/Main, airport 0
    f.lstAirport_DblClick();
    EXPECT_TRUE(nvx::IgnoreNextMapMouseUp);
    EXPECT_EQ(nvx::DepartureAirportIndex, 0);
    EXPECT_TRUE(f.optDestination->isChecked());
    EXPECT_FALSE(AirportListStartup);
    EXPECT_EQ(f.cmdClose->text().toStdString(), "Close");
    EXPECT_EQ(AirportFinderIfLoaded(), &f) << "plan mode keeps the window open";

    f.lstAirport->SetListIndex(0); // Egelsbach, airport 1
    f.cmdSelect_Click();
    EXPECT_EQ(nvx::DestinationAirportIndex, 1);
    EXPECT_TRUE(f.optDepart->isChecked());
    // AircraftLat still holds the fixture's 1.
    EXPECT_EQ(nvx::AircraftLat, 1.0f) << "plan mode does not move the aircraft";

    f.cmdClose_Click();
    EXPECT_FALSE(AirportListPlanMode);
    EXPECT_EQ(AirportFinderIfLoaded(), nullptr);
    // Closing in plan mode unloads the finder without ending the program.
    EXPECT_EQ(system.ended, 0);
}

TEST_F(FinderTest, ExitInStartUpModeUnloadsTheStartWindowAndEndsTheProgram) {
    AirportListStartup = true;
    NvxLL& f = AirportFinder();
    EXPECT_EQ(f.cmdClose->text().toStdString(), "Exit");
    EXPECT_THROW(f.cmdClose_Click(), gui::ProgramEnded);
    EXPECT_EQ(system.ended, 1);
    EXPECT_FALSE(IsWindowLoaded("NvxIntro"));
    EXPECT_EQ(AirportFinderIfLoaded(), nullptr);
}

TEST_F(FinderTest, StartUpSelectGoesToTheFirstAirportWithTheListTextAndOpensTheCentredMap) {
    ScratchFolder home;
    ASSERT_TRUE(home.Valid());
    qputenv("NVX_HOME", QByteArray::fromStdString(home.Root()));
    AirportListStartup = true;
    NvxLL& f = AirportFinder();
    f.chckICAO->SetValue(1);
    // Kassel is city position 1. Its only airport, Kassel Twin, also carries the code EDDF.
    f.cmbCity->SetListIndex(1); // Kassel: its airport 5 also reads "EDDF"
    ASSERT_EQ(Items(f.lstAirport), (Strings{"EDDF"}));
    ASSERT_EQ(MapIfLoaded(), nullptr);

    f.cmdSelect_Click();
    EXPECT_FALSE(AirportListStartup);
    EXPECT_EQ(AirportFinderIfLoaded(), nullptr) << "go-to and start-up mode close the finder";
    // Go-to matches on the list text, so the first "EDDF" in table order is taken: airport 0 at
    // 50.03, 8.57, with its 364 ft elevation as the altitude.
    EXPECT_EQ(nvx::AircraftLat, 50.03f) << "the first airport in table order with that text";
    EXPECT_EQ(nvx::AircraftLon, 8.57f);
    EXPECT_EQ(nvx::AircraftAltitude, 364);
    EXPECT_EQ(nvx::MapCenterLat, 50.03f);
    EXPECT_EQ(nvx::MapCenterLon, 8.57f);
    // The cell is the floor of the position: 50.03 gives 50 and 8.57 gives 8.
    EXPECT_EQ(nvx::MagVarCellLat, 50);
    EXPECT_EQ(nvx::MagVarCellLon, 8);
    ASSERT_NE(MapIfLoaded(), nullptr) << "the map window opens after a start-up Select";
    EXPECT_TRUE(MapIfLoaded()->isVisible());

    try {
        UnloadNvxMap();
    } catch (const gui::ProgramEnded&) {
    }
    qunsetenv("NVX_HOME");
}

TEST_F(FinderTest, GotoAirportWithoutAMatchKeepsTheAircraftAndTurnsWestLongitudes) {
    nvx::AircraftLat = 32.5f;
    nvx::AircraftLon = -97.5f;
    NvxLL& f = AirportFinder();
    f.chckAPOnly->SetValue(1);
    // -1 leaves nothing selected, so GotoAirport keeps the aircraft where it is.
    f.lstAirport->SetListIndex(-1);
    f.GotoAirport();
    EXPECT_EQ(nvx::AircraftLat, 32.5f);
    EXPECT_EQ(nvx::AircraftAltitude, 3);
    EXPECT_EQ(nvx::MapCenterLon, -97.5f);
    // floor(32.5) gives 32.
    EXPECT_EQ(nvx::MagVarCellLat, 32);
    EXPECT_EQ(nvx::MagVarCellLon, 262) << "floor(-97.5) = -98, then + 360";
    EXPECT_EQ(AirportFinderIfLoaded(), nullptr);
}

// Plan-mode steps reach the planning operations through the map window's hooks.
class FinderPlanTest : public FinderTest {
  protected:
    void SetUp() override {
        FinderTest::SetUp();
        // The real hooks are saved here and restored in TearDown. Each replacement records its
        // call, along with the index current at that moment.
        saved = nvx::Hooks();
        nvx::Hooks().NewPlan = [this] { calls.push_back("NewPlan"); };
        nvx::Hooks().SetDeparture = [this] { calls.push_back("SetDeparture " + std::to_string(nvx::DepartureAirportIndex)); };
        nvx::Hooks().SetDestination = [this] {
            calls.push_back("SetDestination " + std::to_string(nvx::DestinationAirportIndex));
        };
        nvx::FlightPlanFiled = false;
    }
    void TearDown() override {
        nvx::Hooks() = saved;
        nvx::FlightPlanFiled = false;
        // The map's unload takes the other windows with it: the finder goes first.
        try {
            UnloadNvxLL();
            if (MapIfLoaded()) UnloadNvxMap();
        } catch (const gui::ProgramEnded&) {
        }
        qunsetenv("NVX_HOME");
        FinderTest::TearDown();
    }
    // The map window, loaded over a scratch program folder.
    NvxMap& Map() {
        qputenv("NVX_HOME", QByteArray::fromStdString(home.Root()));
        return MapWindow();
    }

    ScratchFolder home;
    nvx::MapHooks saved;
    Strings calls;
};

// Only a finder loaded in plan mode with a filed plan calls NewPlan.
TEST_F(FinderPlanTest, LoadStartsANewPlanOnlyWhenOneIsFiledInPlanMode) {
    struct Row {
        const char* name;
        bool planMode, filed;
        Strings calls;
    } rows[] = {{"plan mode, filed", true, true, {"NewPlan"}},
                {"plan mode, nothing filed", true, false, {}},
                {"go-to mode, filed", false, true, {}}};
    for (const Row& r : rows) {
        calls.clear();
        AirportListPlanMode = r.planMode;
        nvx::FlightPlanFiled = r.filed;
        AirportFinder();
        EXPECT_EQ(calls, r.calls) << r.name;
        UnloadNvxLL();
    }
}

// Each Select calls the operation for the end chosen by the options, then moves the option to the
// other end.
TEST_F(FinderPlanTest, SelectSetsTheEndsThroughThePlanOperations) {
    AirportListPlanMode = true;
    NvxLL& f = AirportFinder();
    f.lstAirport->SetListIndex(2); // airport 0
    f.cmdSelect_Click();
    f.lstAirport->SetListIndex(0); // airport 1
    f.cmdSelect_Click();
    EXPECT_EQ(calls, (Strings{"SetDeparture 0", "SetDestination 1"}));
}

TEST_F(FinderPlanTest, SelectWithNothingChosenDoesNothing) {
    AirportListPlanMode = true;
    AirportListStartup = true;
    NvxLL& f = AirportFinder();
    // -1 selects nothing, so Select neither calls a hook nor flips the end option.
    f.lstAirport->SetListIndex(-1);
    f.cmdSelect_Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(f.optDepart->isChecked()) << "the next Select still sets the departure";
    // Select clears AirportListStartup only when an airport is chosen.
    EXPECT_TRUE(AirportListStartup);

    AirportListPlanMode = false;
    f.cmdSelect_Click();
    EXPECT_EQ(AirportFinderIfLoaded(), &f) << "go-to mode stays open with nothing to go to";
    EXPECT_EQ(nvx::AircraftLat, 1.0f);
}

TEST_F(FinderPlanTest, CloseDisablesTheRouteCommandsUntilBothEndsAreInThePlan) {
    ASSERT_TRUE(home.Valid());
    NvxMap& map = Map();
    struct Row {
        const char* name;
        int rows;
        bool enabledAfter;
    } rows[] = {{"departure only", 2, false}, {"both ends", 3, true}};
    for (const Row& r : rows) {
        // Everything is enabled first, so the checks show what Close did.
        for (QWidget* w : {static_cast<QWidget*>(map.cmdCreateFP), static_cast<QWidget*>(map.cmdLoAlt),
                           static_cast<QWidget*>(map.cmdHiAlt)})
            w->setEnabled(true);
        map.MenuOpenSid->setEnabled(true);
        map.MenuOpenStar->setEnabled(true);
        // Two rows hold only the departure, and three hold both ends. Close re-enables the route
        // commands only in the second case.
        nvx::PlanView().WPTable().SetRows(r.rows);
        AirportListPlanMode = true;
        AirportFinder().cmdClose_Click();
        EXPECT_FALSE(AirportListPlanMode) << r.name;
        EXPECT_EQ(map.cmdCreateFP->isEnabled(), r.enabledAfter) << r.name;
        EXPECT_EQ(map.cmdLoAlt->isEnabled(), r.enabledAfter) << r.name;
        EXPECT_EQ(map.cmdHiAlt->isEnabled(), r.enabledAfter) << r.name;
        EXPECT_EQ(map.MenuOpenSid->isEnabled(), r.enabledAfter) << r.name;
        EXPECT_EQ(map.MenuOpenStar->isEnabled(), r.enabledAfter) << r.name;
    }
}

TEST_F(FinderPlanTest, GoToSelectDisablesAltitudeAndTraceReset) {
    ASSERT_TRUE(home.Valid());
    NvxMap& map = Map();
    map.menuShowAlt->setEnabled(true);
    map.MenuTraceReset->setEnabled(true);
    NvxLL& f = AirportFinder();
    f.lstAirport->SetListIndex(2);
    f.cmdSelect_Click();
    // Go-to mode moves the aircraft to Frankfurt/Main, which is airport 0.
    EXPECT_EQ(nvx::AircraftLat, 50.03f);
    EXPECT_FALSE(map.menuShowAlt->isEnabled());
    EXPECT_FALSE(map.MenuTraceReset->isEnabled());
}

TEST_F(FinderPlanTest, PlanRowsShowTheDestinationOption) {
    ASSERT_TRUE(home.Valid());
    NvxMap& map = Map();
    AirportListPlanMode = true;
    NvxLL& f = AirportFinder();
    // The option is hidden first, so only Select can show it again.
    f.optDestination->hide();
    // With one row, Select finds no departure row in the plan, and the option stays hidden.
    nvx::PlanView().WPTable().SetRows(1);
    f.lstAirport->SetListIndex(2);
    f.cmdSelect_Click();
    EXPECT_FALSE(f.optDestination->isVisibleTo(&f)) << "no plan row yet";
    nvx::PlanView().WPTable().SetRows(2);
    f.cmdSelect_Click();
    EXPECT_TRUE(f.optDestination->isVisibleTo(&f));
}

} // namespace
