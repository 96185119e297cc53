// The plan panel of the real map window over the tiny sample world, driven by mouse and key events:
// the symbol pictures in the plan table, its header row while the rows scroll, the colours of a
// chosen row, a right press on a row, the new-plan command ending a replay, a map pick whose choice
// list keeps the chosen insertion point, and the length of the waypoint box; over the region
// sample, the table after an airway route, the live columns of a followed flight, and the leg
// readout beside a leg of four-digit length.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/aircraft_list.h"
#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "mapwindow/nvxmap.h"
#include "planning/departure.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_state.h"
#include "planning/routing_install.h"
#include "planning/waypoint_entry.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "settings/nvxprefnew.h"
#include "simlink/recording_dialogs.h"
#include "tests/support/sample_world_plan.h"
#include "tests/support/settle.h"
#include "tests/support/text_fit.h"

namespace {

constexpr QRgb kNavy = 0xFF000080; // the enroute symbols' colour
constexpr QRgb kBlue = 0xFF0000FF; // a chosen row

class PlanPanelWindow : public ::testing::Test {
  protected:
    virtual const char* Size() const { return "tiny"; }
    void SetUp() override {
        if (!testsupport::ToolBuilt("nvx-sampleworld") || !testsupport::ToolBuilt("nvx-import"))
            GTEST_SKIP() << "the sample world tools are not built";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::LoadSampleWorld(Size(), dir.path()));
        nvx::InstallPlanningHooks();
        nvx::SimConnected = false;
        nvx::ReplayMode = false;
        nvx::IntersectionPickOnly = false;
        map = &MapWindow();
        openingSize = map->size();
        map->resize(1000, 700);
        map->show();
        Settle();
        map->cmdShowFP_Click();
        ASSERT_TRUE(testsupport::FileSampleWorldPlan(plan)); // departure, VOR, destination
        Settle();
    }
    void TearDown() override {
        try {
            UnloadNvxMap();
        } catch (const gui::ProgramEnded&) {
        }
        rt::SetAppPathForTesting("");
    }

    // The table widget catches up with the plan after each command.
    static void Settle() { ASSERT_TRUE(testsupport::Settle()); }
    gui::Grid& Table() const { return *map->WPTable; }
    QRect CellRect(int row, int col) const { return Table().visualRect(Table().model()->index(row, col)); }
    void ClickRow(int row, Qt::MouseButton button) {
        QTest::mouseClick(Table().viewport(), button, {}, CellRect(row, 1).center());
        Settle();
    }
    QImage Shot() const { return Table().viewport()->grab().toImage(); }
    static int Count(const QImage& img, const QRect& r, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixel(x, y) == colour;
        return n;
    }

    gui::FakeMessageBoxes boxes;
    gui::FakeSystem system;
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
    QTemporaryDir dir;
    NvxMap* map = nullptr;
    QSize openingSize; // the map window's size when it opens
    testsupport::SampleWorldPlan plan;
};

TEST_F(PlanPanelWindow, SymbolColumnShowsEachWaypointsPicture) {
    const struct {
        int row;
        int picture;
    } rows[] = {{1, 8}, {2, 0}, {3, 9}}; // departure, enroute VOR, destination
    for (const auto& r : rows) {
        const QImage cell = Table().CellPicture(r.row, 0);
        ASSERT_FALSE(cell.isNull()) << "row " << r.row;
        EXPECT_EQ(cell, map->Nicon[static_cast<size_t>(r.picture)]->pixmap().toImage()) << "row " << r.row;
    }
    EXPECT_GT(Count(Shot(), CellRect(2, 0), kNavy), 10) << "the VOR's picture is drawn in its cell";
    std::set<std::pair<int, std::string>> distinct;
    for (QLabel* icon : map->Nicon) {
        const QImage img = icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        distinct.insert(
            {img.width(), std::string(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())});
    }
    EXPECT_EQ(distinct.size(), 12u) << "twelve different pictures";
}

TEST_F(PlanPanelWindow, HeaderRowStaysWhileTheRowsScroll) {
    int32_t after = 1;
    for (int32_t i = 0; i <= nvx::IntersectionCount; ++i) {
        nvx::PlanWaypoint w;
        ASSERT_TRUE(nvx::BuildTableWaypoint("Int", i, w));
        nvx::InsertWaypoint(after, w, /*update=*/false);
        ++after;
    }
    nvx::RefreshPlanRows(0);
    Settle();
    ASSERT_GT(Table().Rows(), 15);
    Table().verticalScrollBar()->setValue(Table().verticalScrollBar()->maximum());
    Settle();
    EXPECT_GT(Table().rowAt(0), 5) << "the rows have scrolled";
    const char* const heads[] = {"Sym",      "Code", "Name", "Freq", "Course",
                                 "Distance", "ETA",  "ATA",  "GS",   "Altitude"};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(Table().model()->headerData(c, Qt::Horizontal).toString().toStdString(), heads[c])
            << "column " << c;
    EXPECT_TRUE(Table().horizontalHeader()->isVisible());
    EXPECT_LE(Table().horizontalHeader()->geometry().bottom(), Table().viewport()->geometry().top())
        << "the header sits above the scrolled rows";
    EXPECT_FALSE(Table().verticalHeader()->isVisible()) << "no numbered rows";
    EXPECT_TRUE(Table().isRowHidden(0)) << "the header is not also a row that scrolls away";
}

TEST_F(PlanPanelWindow, ChosenRowShowsBlueWithRedText) {
    ClickRow(2, Qt::LeftButton);
    EXPECT_EQ(nvx::InsertionPoint, 1);
    EXPECT_EQ(Table().CellBackColor(2, 1), 0xFF0000);
    EXPECT_EQ(Table().CellForeColor(2, 1), 0x0000FF);
    const QImage shot = Shot();
    const QRect chosen = CellRect(2, 2);
    EXPECT_GT(Count(shot, chosen, kBlue), chosen.width() * chosen.height() / 2)
        << "the chosen row is blue on screen, not in the toolkit's highlight";
    EXPECT_EQ(Count(shot, CellRect(1, 2), kBlue), 0);
}

TEST_F(PlanPanelWindow, RightPressOnARowCentresTheMapThere) {
    ClickRow(2, Qt::LeftButton);
    ASSERT_EQ(nvx::InsertionPoint, 1);
    QTest::mousePress(Table().viewport(), Qt::RightButton, {}, CellRect(3, 1).center());
    Settle();
    EXPECT_EQ(nvx::SelectedPlanRow, 3);
    EXPECT_EQ(nvx::MapCenterLat, nvx::PlanWaypoints[2].Latitude);
    EXPECT_EQ(nvx::MapCenterLon, nvx::PlanWaypoints[2].Longitude);
    EXPECT_EQ(nvx::InsertionPoint, 1) << "only the left button chooses the insertion point";
    EXPECT_EQ(Table().CellBackColor(2, 1), 0xFFFFFF) << "the earlier choice is no longer painted";
    QTest::mouseRelease(Table().viewport(), Qt::RightButton, {}, CellRect(3, 1).center());
}

TEST_F(PlanPanelWindow, NewPlanAfterAReplayGivesBackTheTraceMenus) {
    map->MenuReplay->trigger();
    ASSERT_TRUE(nvx::ReplayMode);
    ASSERT_FALSE(map->MenuTraceActive->isEnabled());
    ASSERT_TRUE(map->menuShowAlt->isEnabled());
    map->menuShowAlt->setChecked(true);
    simlink::UnloadLoadRecordingDialog();
    map->MenuNewFP->trigger();
    EXPECT_FALSE(nvx::ReplayMode);
    EXPECT_FALSE(map->MenuReplay->isChecked());
    EXPECT_TRUE(map->MenuTraceActive->isEnabled());
    EXPECT_FALSE(map->MenuTraceActive->isChecked());
    EXPECT_FALSE(map->menuShowAlt->isEnabled());
    EXPECT_FALSE(map->menuShowAlt->isChecked());
}

TEST_F(PlanPanelWindow, MapPickChoiceGoesAfterTheChosenRow) {
    for (QAction* layer : {map->MenuVOR, map->MenuNDB, map->MenuIntersection, map->MenuGPSFix})
        layer->setChecked(true);
    map->MenuUserWP->setChecked(false); // a user waypoint would be taken at once
    ClickRow(1, Qt::LeftButton);        // new waypoints go after the departure (and the map centres there)
    ASSERT_EQ(nvx::InsertionPoint, 0);
    // The two navaids closest to each other, and a scale at which one press reaches both.
    std::vector<std::pair<float, float>> points;
    for (int32_t i = 0; i <= nvx::VorCount; ++i)
        points.emplace_back(nvx::VorTable[i].Latitude, nvx::VorTable[i].Longitude);
    for (int32_t i = 0; i <= nvx::NdbCount; ++i)
        points.emplace_back(nvx::NdbTable[i].Latitude, nvx::NdbTable[i].Longitude);
    for (int32_t i = 0; i <= nvx::IntersectionCount; ++i)
        points.emplace_back(nvx::IntersectionTable[i].Latitude, nvx::IntersectionTable[i].Longitude);
    for (int32_t i = 0; i <= nvx::FixCount; ++i)
        points.emplace_back(nvx::FixTable[i].Latitude, nvx::FixTable[i].Longitude);
    ASSERT_GE(points.size(), 2u);
    std::pair<size_t, size_t> pair{0, 1};
    double best = 1e9;
    for (size_t a = 0; a < points.size(); ++a)
        for (size_t b = a + 1; b < points.size(); ++b) {
            const double d =
                std::hypot(points[a].first - points[b].first, points[a].second - points[b].second);
            if (d > 0 && d < best) best = d, pair = {a, b};
        }
    const float lat = (points[pair.first].first + points[pair.second].first) / 2;
    const float lon = (points[pair.first].second + points[pair.second].second) / 2;
    nvx::MapCenterLat = lat;
    nvx::MapCenterLon = lon;
    auto reach = [](std::pair<float, float> p, float x, float y) {
        return std::max(std::fabs(nvx::LonToMapX(p.second, p.first) - x),
                        std::fabs(nvx::LatToMapY(p.first) - y));
    };
    float x = 0, y = 0;
    for (int level = 0; level < 22; ++level) {
        map->SetZoom(level, /*manual=*/true);
        x = static_cast<float>(nvx::LonToMapX(lon, lat));
        y = static_cast<float>(nvx::LatToMapY(lat));
        if (reach(points[pair.first], x, y) < 60 && reach(points[pair.second], x, y) < 60) break;
    }
    ASSERT_LT(reach(points[pair.second], x, y), 60) << "no scale reaches both navaids";

    gui::Surface& s = map->Map->Surface();
    const QPoint pixel(static_cast<int>(s.ScaleX(x - s.ScaleLeft())),
                       static_cast<int>(s.ScaleY(y - s.ScaleTop())));
    QTest::mouseClick(map->Map, Qt::RightButton, {}, pixel);
    Settle();
    ASSERT_GE(map->lstWP->ListCount(), 2) << "a choice is offered";
    EXPECT_EQ(map->txtManWP->text().toStdString(), "... select ...");
    EXPECT_EQ(nvx::PlanLastIndex, 2) << "nothing inserted before the choice";

    const std::string item = map->lstWP->List(1);
    QTest::mouseClick(map->lstWP->viewport(), Qt::LeftButton, {},
                      map->lstWP->visualItemRect(map->lstWP->item(1)).center());
    Settle();
    ASSERT_EQ(nvx::PlanLastIndex, 3);
    const std::string ident = rt::Trim(nvx::PlanWaypoints[1].Ident.str());
    EXPECT_EQ(item.substr(4, ident.size() + 2), ident + " (") << "the chosen candidate follows the departure";
    EXPECT_EQ(nvx::PlanWaypoints[2].TableIndex, plan.vor);
    EXPECT_EQ(map->lstWP->ListCount(), 0);
}

TEST_F(PlanPanelWindow, WaypointBoxTakesFifteenCharacters) {
    map->txtManWP->setFocus();
    QTest::keyClicks(map->txtManWP, "abcdefghij0123456789");
    EXPECT_EQ(map->txtManWP->text().toStdString(), "ABCDEFGHIJ01234");
}

// The fuel unit chosen in the options window: the plan table's last header names it at once, as
// the fuel figures are written in it from then on.
TEST_F(PlanPanelWindow, FuelHeaderFollowsTheUnitChosenInTheOptions) {
    struct Restore {
        uint8_t unit = nvx::FuelUnit;
        ~Restore() {
            nvx::CloseNvxPrefnew();
            nvx::FuelUnit = unit;
        }
    } restore;
    const auto header = [this] {
        return Table().model()->headerData(10, Qt::Horizontal).toString().toStdString();
    };
    nvx::ShowNvxPrefnew();
    nvx::NvxPrefnew& options = nvx::OptionsWindow();
    QTabBar* tabs = options.SSTab1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); // "Flight"
    ASSERT_TRUE(options.optFuelType[0]->isVisible());
    const struct {
        int option;
        const char* header;
    } rows[] = {{1, "Fuel (lbs)"}, {3, "Fuel (lit)"}, {0, "Fuel (gal)"}, {2, "Fuel (kg)"}};
    // A click on the option's round box.
    const auto choose = [&options](int option) {
        QRadioButton* o = options.optFuelType[static_cast<size_t>(option)];
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    };
    for (const auto& r : rows) {
        choose(r.option);
        ASSERT_EQ(nvx::FuelUnit, r.option);
        EXPECT_TRUE(QTest::qWaitFor([&] { return header() == r.header; }, 10000))
            << header() << ", not " << r.header;
    }
    choose(1);
    QTest::mouseClick(options.ButtonExit, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return header() == "Fuel (lbs)"; }, 10000)) << header();
    int32_t fuel = 100; // gallons
    nvx::UpdateLivePlanRow(2, 5000, 200, 600.0f, fuel);
    Settle();
    EXPECT_EQ(Table().TextMatrix(2, 10), "00666") << "the figure in the header's unit";
    EXPECT_EQ(header(), "Fuel (lbs)");
}

// The region sample with its shipped settings and aircraft, where the route commands find
// airways between real airports.
class PlanPanelOnTheRegion : public PlanPanelWindow {
  protected:
    const char* Size() const override { return "region"; }
    void SetUp() override {
        PlanPanelWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ReadIni();
        LoadAircraftList();
        nvx::InstallRoutingHooks();
    }
    static int32_t Airport(const char* ident) {
        for (int32_t i = 0; i <= nvx::AirportCount; ++i)
            if (rt::Trim(nvx::AirportTable[i].Ident.str()) == ident) return i;
        return -1;
    }
};

// A high altitude route along the airways fills the code column with five-letter idents: the
// table is as wide as its columns and never scrolls sideways.
TEST_F(PlanPanelOnTheRegion, AnAirwayRouteFitsTheTableWithoutScrollingSideways) {
    map->MenuNewFP->trigger();
    nvx::DepartureAirportIndex = Airport("EDDF");
    nvx::SetDeparture();
    nvx::DestinationAirportIndex = Airport("LOWW");
    nvx::SetDestination();
    ASSERT_EQ(nvx::PlanLastIndex, 1);
    QTest::mouseClick(map->cmdHiAlt, Qt::LeftButton);
    ASSERT_GT(nvx::PlanLastIndex, 4) << "no airway route";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Table().Rows() == nvx::PlanLastIndex + 2; }, 10000));
    bool fiveLetters = false;
    for (int r = 1; r < Table().Rows(); ++r)
        fiveLetters |= rt::Trim(Table().TextMatrix(r, 1)).size() == 5;
    EXPECT_TRUE(fiveLetters) << "an intersection of five letters on the route";
    int columns = 0;
    for (int c = 0; c < Table().Cols(); ++c)
        columns += Table().columnWidth(c);
    EXPECT_LE(columns, Table().viewport()->width());
    EXPECT_EQ(Table().horizontalScrollBar()->maximum(), 0);
}

// A flight followed live, written into the table as the live progress writes it: the extended
// layout, then the time, ground speed, altitude and fuel (in the unit of the settings) of each
// passed waypoint. The README's flight from Frankfurt to Zurich at the window's opening size, and
// long flights whose fuel takes six digits. Every text of the live columns shows whole on the
// panel; back in the editing layout the editing column is there again.
TEST_F(PlanPanelOnTheRegion, LiveColumnsShowEveryPassedWaypointWhole) {
    const QSize fixtureSize = map->size();
    const struct {
        const char* name;
        QSize window;
        uint8_t fuelUnit;
        int32_t takeoffGal, burnGalPerLeg, altitudeFt, groundSpeedKn;
        float firstMinute, lastMinute; // UTC minutes of the first and last passage
    } flights[] = {
        {"the sample flight in gallons", openingSize, 0, 1500, 40, 12000, 250, 14 * 60 + 38, 15 * 60 + 14},
        {"a long flight in pounds", fixtureSize, 1, 57000, 3000, 41000, 520, 22 * 60 + 50, 23 * 60 + 59},
        {"a long flight in kilograms", fixtureSize, 2, 57000, 3000, 39000, 488, 8 * 60, 9 * 60 + 41},
        {"a long flight in litres", fixtureSize, 3, 57000, 3000, 37000, 505, 20 * 60 + 5, 21 * 60 + 48},
    };
    struct Restore {
        uint8_t unit = nvx::FuelUnit;
        ~Restore() {
            nvx::FuelUnit = unit;
            nvx::LiveLinks().FuelAtTakeoff = nullptr;
        }
    } restore;
    for (const auto& f : flights) {
        SCOPED_TRACE(f.name);
        map->resize(f.window);
        nvx::FuelUnit = f.fuelUnit;
        nvx::SetupWaypointTable(); // the fuel header takes its unit when the table is set up
        map->MenuNewFP->trigger();
        nvx::DepartureAirportIndex = Airport("EDDF");
        nvx::SetDeparture();
        nvx::DestinationAirportIndex = Airport("LSZH");
        nvx::SetDestination();
        QTest::mouseClick(map->cmdHiAlt, Qt::LeftButton);
        ASSERT_GT(nvx::PlanLastIndex, 2) << "no airway route";
        const int32_t last = nvx::PlanLastIndex + 1; // the destination's row
        nvx::LiveLinks().FuelAtTakeoff = [&f] { return f.takeoffGal; };
        for (int32_t row = 2; row <= last; ++row) {
            nvx::ShowExtendedTable();
            const float minute =
                f.firstMinute + (f.lastMinute - f.firstMinute) * float(row - 2) / float(last - 2);
            int32_t fuel = f.takeoffGal - f.burnGalPerLeg * (row - 1);
            nvx::UpdateLivePlanRow(row, f.altitudeFt - 10 * row, f.groundSpeedKn - row, minute, fuel);
        }
        Settle();
        ASSERT_EQ(Table().TextMatrix(last, 7), nvx::FormatClockTime(f.lastMinute));
        for (const std::string& cut : testsupport::ClippedTexts(*map))
            ADD_FAILURE() << cut;
    }
    map->menuExtTable->trigger();
    ASSERT_FALSE(map->menuExtTable->isChecked());
    Settle();
    EXPECT_TRUE(map->lblManWP->isVisible() && map->lblSid->isVisible()) << "the editing column is back";
    EXPECT_LT(map->lstWP->geometry().right(), Table().x());
    for (const std::string& cut : testsupport::ClippedTexts(*map))
        ADD_FAILURE() << cut;
}

// A plan from Glasgow to Tuzla, one direct leg of more than a thousand miles. With its first
// row chosen the mouse over the map shows the leg readout: in either layout, at the window's
// opening size and maximised, it lies on the panel clear of the table and the lists, and every
// text of the window shows whole, the distance of four digits and the total distance among them.
// A click on the readout switches the layout and hides the readout until the mouse moves over the
// map again.
TEST_F(PlanPanelOnTheRegion, LegReadoutCoversNoRowNorListAndLongLegsShowWhole) {
    map->MenuNewFP->trigger();
    nvx::DepartureAirportIndex = Airport("EGPF");
    nvx::SetDeparture();
    nvx::DestinationAirportIndex = Airport("LQTZ");
    nvx::SetDestination();
    ASSERT_EQ(nvx::PlanLastIndex, 1);
    Settle();
    ASSERT_GE(nvx::PlanWaypoints[1].LegDistance, 1000.0f);
    ASSERT_EQ(Table().TextMatrix(2, 5),
              rt::Format(rt::CLng(nvx::PlanWaypoints[1].LegDistance), "000") + " NM");
    QLabel& readout = *map->lblCourseRadial;
    auto onWindow = [&](const QWidget& w) { return QRect(w.mapTo(map, QPoint(0, 0)), w.size()); };
    auto extended = [&] { return map->menuExtTable->isChecked(); };
    const struct {
        const char* name;
        bool maximised;
    } sizes[] = {{"at the opening size", false}, {"maximised", true}};
    // The mouse over the lower map, away from the panel, through the map window itself (the airport
    // finder that the new plan opened may stand over that point), each time to a point of its own:
    // a move to where the mouse already is reports nothing.
    int step = 0;
    auto moveOverTheMap = [&] {
        const QPoint point(map->Map->width() / 2 + ++step, map->Map->height() * 3 / 4);
        QTest::mouseMove(map->windowHandle(), map->Map->mapTo(map, point));
        Settle();
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        if (size.maximised) {
            map->showMaximized();
        } else {
            map->showNormal();
            map->resize(openingSize);
        }
        Settle();
        ASSERT_EQ(map->isMaximized(), size.maximised);
        for (const bool wasExtended : {false, true}) {
            SCOPED_TRACE(wasExtended ? "extended layout" : "editing layout");
            ASSERT_EQ(extended(), wasExtended);
            ClickRow(1, Qt::LeftButton);
            ASSERT_EQ(nvx::SelectedPlanRow, 1);
            const int panelHeight = map->pnlFlightplan->height();
            moveOverTheMap();
            ASSERT_TRUE(readout.isVisible());
            ASSERT_TRUE(readout.text().startsWith("Heading: ")) << readout.text().toStdString();
            const QRect at = onWindow(readout);
            EXPECT_FALSE(at.intersects(onWindow(Table()))) << "the readout lies over the table's rows";
            for (const QWidget* list :
                 {static_cast<QWidget*>(map->lstWP), static_cast<QWidget*>(map->lstDep)}) {
                if (list->isVisible()) {
                    EXPECT_FALSE(at.intersects(onWindow(*list)))
                        << "the readout lies over " << list->objectName().toStdString();
                }
            }
            for (const std::string& cut : testsupport::ClippedTexts(*map))
                ADD_FAILURE() << cut;
            QTest::mouseClick(&readout, Qt::LeftButton, {}, QPoint(2, readout.height() / 2));
            Settle();
            EXPECT_NE(extended(), wasExtended) << "a click on the readout switches the layout";
            EXPECT_FALSE(readout.isVisible()) << "the readout is hidden with the layout it was shown in";
            EXPECT_EQ(map->pnlFlightplan->height(), panelHeight) << "the panel gives the readout's line back";
        }
    }
    // The route line shown under the table while the readout shows: the readout steps below it.
    ClickRow(1, Qt::LeftButton);
    moveOverTheMap();
    ASSERT_TRUE(readout.isVisible());
    ASSERT_TRUE(map->MenuShowRoute->isEnabled());
    map->MenuShowRoute->trigger();
    Settle();
    ASSERT_TRUE(map->lblRoute->isVisible());
    EXPECT_GE(readout.y(), map->lblRoute->geometry().bottom()) << "the readout lies below the route line";
    for (const std::string& cut : testsupport::ClippedTexts(*map))
        ADD_FAILURE() << cut;
}

} // namespace
