// The plan file window on the sample world as it is prepared for the user, with its shipped
// settings: the program started, a plan filed, then Open and Save as from the map window's menu
// with the three online exports ticked, and a damaged file opened after a good one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/nvx/program_hooks.h"
#include "apps/nvx/startup.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "mapwindow/nvxmap.h"
#include "planning/departure.h"
#include "planning/fuel_window.h"
#include "planning/plan_state.h"
#include "planning/save_route.h"
#include "platform/gui/controls.h"
#include "platform/gui/file_lists.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/redraw_map.h"
#include "tests/support/message_boxes.h"
#include "tests/support/sample_world_plan.h"
#include "tests/support/settle.h"

namespace {

int32_t AirportIndex(const std::string& ident) {
    for (int32_t i = 0; i <= nvx::AirportCount; ++i)
        if (rt::Trim(nvx::AirportTable[i].Ident.str()) == ident) return i;
    return -1;
}

class SaveRouteWorld : public ::testing::Test, protected testsupport::FakeGuiServices {
  protected:
    void SetUp() override {
        if (!testsupport::ToolBuilt("nvx-sampleworld") || !testsupport::ToolBuilt("nvx-import"))
            GTEST_SKIP() << "the sample world tools are not built";
        std::error_code ec;
        cwd_ = std::filesystem::current_path(ec);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::GenerateSampleWorld("region", dir.path()));
        ASSERT_TRUE(testsupport::ImportSampleWorld(dir.path()));
        program = dir.path().toStdString() + "/program";
        // No simulator to connect to: the start-up opens the airport finder instead of the map.
        QFile ini(QString::fromStdString(program + "/nvx.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
        const QByteArray settings = ini.readAll().replace("DIRCON=1", "DIRCON=0");
        ini.resize(0);
        ini.write(settings);
        ini.close();
        rt::SetAppPathForTesting(program);
        InstallProgramHooks();
        Intro();
        ASSERT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
        map = &MapWindow();
        map->show();
        ASSERT_TRUE(testsupport::FileSampleWorldPlan(plan));
    }
    void TearDown() override {
        nvx::UnloadSaveRoute(); // the next test opens it afresh, in the mode it asks for
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QApplication::processEvents();
        rt::CloseAll();
        rt::SetAppPathForTesting("");
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }

    std::string Read(const std::string& relative) const {
        QFile f(QString::fromStdString(program + "/" + relative));
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }
    // The plan file window as the map window's menu item opens it.
    nvx::SaveRoute* FromMenu(QAction* item) {
        item->trigger();
        nvx::SaveRoute* w = nvx::SaveRouteIfLoaded();
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Opens or saves under the typed name with the window's button, as the user does.
    void TypeAndPress(QAction* item, const char* name) {
        nvx::SaveRoute* w = FromMenu(item);
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w->txtFplan, name);
        QTest::mouseClick(w->RouteOKButton, Qt::LeftButton);
        EXPECT_EQ(nvx::SaveRouteIfLoaded(), nullptr) << "the window closes";
    }
    QImage MapPicture() const { return map->Map->Surface().Image()->convertToFormat(QImage::Format_RGB32); }
    static int DifferentPixels(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
    // The texts of the plan table's rows below its header, once they are (or are not) empty.
    std::string TableText(bool empty) const {
        const auto text = [this] {
            std::string all;
            for (int r = 1; r < map->WPTable->Rows(); ++r)
                for (int c = 0; c < map->WPTable->Cols(); ++c)
                    all += rt::Trim(map->WPTable->TextMatrix(r, c));
            return all;
        };
        // The caller's check of the text tells when the table did not catch up in time.
        static_cast<void>(QTest::qWaitFor([&] { return text().empty() == empty; }, 10000));
        return text();
    }
    static std::vector<std::string> Files(const gui::FileListBox* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->ListCount(); ++i)
            out.push_back(l->List(i));
        return out;
    }

    QTemporaryDir dir;
    std::string program;
    NvxMap* map = nullptr;
    testsupport::SampleWorldPlan plan;

  private:
    std::filesystem::path cwd_;
};

TEST_F(SaveRouteWorld, OnlineExportsLandInTheShippedFoldersAndOpenStartsInThePlanFolder) {
    nvx::SaveRoute* w = FromMenu(map->MenuOpenFP);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dirFplan->Path(), program + "/dadadu") << "Open starts in the plan folder";
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);

    w = FromMenu(map->MenuSaveFPAs);
    ASSERT_NE(w, nullptr);
    for (size_t box : {2, 3, 6}) { // SquawkboxOld, SquawkboxNew, IVAO: a click on the square
        QTest::mouseClick(w->chckFormat[box], Qt::LeftButton, {},
                          QPoint(6, w->chckFormat[box]->height() / 2));
        ASSERT_EQ(w->chckFormat[box]->Value(), 1) << box;
    }
    QTest::keyClicks(w->txtFplan, "trip");
    QTest::mouseClick(w->RouteOKButton, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    const std::string dep = rt::Trim(nvx::AirportTable[plan.departure].Ident.str());
    EXPECT_NE(Read("dadadu/trip.pln"), "<missing>");
    EXPECT_EQ(Read("dadadu/SquawkBox/trip.sbp").rfind(dep + ":", 0), 0u);
    EXPECT_EQ(Read("dadadu/SquawkBox/trip.sfp").rfind("[SBFlightPlan]\r\nDeparture: " + dep + "\r\n", 0), 0u);
    EXPECT_EQ(Read("dadadu/Ivao/trip.fpl").rfind("[FLIGHTPLAN]\r\nDEPICAO=" + dep + "\r\n", 0), 0u);

    // The settings go back to nvx.ini naming the folders written into, in one separator style.
    WriteIni();
    const std::string ini = Read("nvx.ini");
    EXPECT_NE(ini.find("\r\nSQUAWKBOXPATH=" + program + "/dadadu/SquawkBox\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nIVAOPATH=" + program + "/dadadu/Ivao\r\n"), std::string::npos) << ini;

    w = FromMenu(map->MenuOpenFP);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Files(w->flFplan), std::vector<std::string>{"trip.pln"});
}

// A damaged plan file opened after a good one: the map and the plan table show the empty plan,
// not the route of the plan opened before.
TEST_F(SaveRouteWorld, ADamagedPlanOpenedAfterAGoodOneLeavesTheMapAndTheTableEmpty) {
    nvx::MapCenterLat = nvx::DepartureLat;
    nvx::MapCenterLon = nvx::DepartureLon;
    map->SetZoom(10, /*manual=*/true);
    TypeAndPress(map->MenuSaveFPAs, "good");
    const std::string good = Read("dadadu/good.pln");
    const size_t lastRecord = good.rfind("WP=");
    ASSERT_NE(lastRecord, std::string::npos) << good;
    QFile bad(QString::fromStdString(program + "/dadadu/bad.pln"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray::fromStdString(good.substr(0, lastRecord + 12))); // the last waypoint cut short
    bad.close();

    TypeAndPress(map->MenuOpenFP, "good");
    EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    EXPECT_NE(TableText(/*empty=*/false), "");
    const QImage route = MapPicture();

    TypeAndPress(map->MenuOpenFP, "bad");
    EXPECT_EQ(ShownBox(boxes, -1).text, "Error in reading bad.pln");
    EXPECT_EQ(TableText(/*empty=*/true), "") << "the plan table shows no waypoint";
    const QImage afterFailure = MapPicture();

    nvx::NewPlan();
    nvx::RedrawMap();
    const QImage emptyPlan = MapPicture();
    EXPECT_GT(DifferentPixels(route, emptyPlan), 0) << "the good plan's route is on the map";
    EXPECT_EQ(DifferentPixels(afterFailure, emptyPlan), 0) << "the map shows the empty plan";
}

// Save as under a name whose part before its first dot names another plan's file asks before it
// replaces that file: No keeps the file byte for byte and the window open, Yes replaces it. Saving
// onto the plan's own file, the one it was saved to or opened from, asks nothing.
TEST_F(SaveRouteWorld, SaveAsAsksBeforeItReplacesAnotherPlan) {
    TypeAndPress(map->MenuSaveFPAs, "alpha");
    ASSERT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    const std::string alpha = Read("dadadu/alpha.pln");

    // Another plan: the same airports the other way round.
    map->MenuNewFP->trigger();
    nvx::DepartureAirportIndex = plan.destination;
    nvx::SetDeparture();
    nvx::DestinationAirportIndex = plan.departure;
    nvx::SetDestination();
    const std::string title = "title=" + rt::Trim(nvx::AirportTable[plan.destination].Ident.str()) + " to " +
                              rt::Trim(nvx::AirportTable[plan.departure].Ident.str()) + "\r\n";
    ASSERT_EQ(alpha.find(title), std::string::npos);
    nvx::SaveRoute* w = FromMenu(map->MenuSaveFPAs);
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->txtFplan, "alpha.v2");
    boxes.Script({gui::vbNo});
    QTest::mouseClick(w->RouteOKButton, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "alpha.pln already exists. Replace it?");
    EXPECT_EQ(ShownBox(boxes).style & 0x0F, gui::vbYesNo);
    EXPECT_EQ(ShownBox(boxes).style & 0x300, gui::vbDefaultButton2) << "Enter keeps the file";
    EXPECT_EQ(Read("dadadu/alpha.pln"), alpha) << "No keeps the file";
    EXPECT_EQ(nvx::SaveRouteIfLoaded(), w) << "No keeps the window";
    EXPECT_TRUE(w->isVisible());

    boxes.Script({gui::vbYes});
    QTest::mouseClick(w->RouteOKButton, Qt::LeftButton);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(nvx::SaveRouteIfLoaded(), nullptr);
    EXPECT_NE(Read("dadadu/alpha.pln").find(title), std::string::npos) << "Yes replaces it";

    // The plan's own file: saved to, and after a new plan, opened from (in any letter case).
    boxes.shown.clear();
    TypeAndPress(map->MenuSaveFPAs, "alpha");
    map->MenuNewFP->trigger();
    TypeAndPress(map->MenuOpenFP, "alpha");
    ASSERT_EQ(nvx::PlanLastIndex, 1);
    TypeAndPress(map->MenuSaveFPAs, "ALPHA.v3");
    EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    EXPECT_NE(Read("dadadu/alpha.pln").find(title), std::string::npos);
    EXPECT_EQ(Read("dadadu/ALPHA.pln"), "<missing>") << "the file keeps its name";

    // Save after New: the plan still carries alpha's name but is another plan, so Save asks too.
    const std::string reversed = Read("dadadu/alpha.pln");
    map->MenuNewFP->trigger();
    nvx::DepartureAirportIndex = plan.departure;
    nvx::SetDeparture();
    nvx::DestinationAirportIndex = plan.destination;
    nvx::SetDestination();
    ASSERT_TRUE(nvx::FlightPlanFiled);
    boxes.shown.clear();
    boxes.Script({gui::vbNo});
    map->MenuSaveFP->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "alpha.pln already exists. Replace it?");
    EXPECT_EQ(Read("dadadu/alpha.pln"), reversed) << "No keeps the file";
    boxes.Script({gui::vbYes});
    map->MenuSaveFP->trigger();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(Read("dadadu/alpha.pln").find(title), std::string::npos) << "Yes replaces it";
    boxes.shown.clear();
    map->MenuSaveFP->trigger();
    EXPECT_TRUE(boxes.shown.empty()) << "its own file now: saved without a question";
}

// What the user reads of a plan: every cell of the plan table (text, colours, symbol), the totals,
// flight level and cruise speed under it, the Fuel window's figures, and the map over the departure.
struct PlanShown {
    std::string table;
    std::string totals;
    std::string fuel;
    QImage map;
};

// High Alt Plan, Low Alt Plan and Navaid Plan, from the menu and from the command bar, show the
// plan they made as it shows once saved and opened again: the ETA column the time elapsed from
// the departure, the destination's row its course, distance and ETA, the same totals, fuel and map.
TEST_F(SaveRouteWorld, ARouteCommandShowsThePlanAsItShowsOnceSavedAndOpened) {
    const auto shown = [this] {
        PlanShown s;
        EXPECT_TRUE(testsupport::Settle()) << "the plan table catches up";
        const gui::Grid* t = map->WPTable;
        for (int r = 0; r < t->Rows(); ++r)
            for (int c = 0; c < t->Cols(); ++c) {
                const QImage symbol = t->CellPicture(r, c);
                const size_t symbolKey = symbol.isNull() ? 0 : qHashBits(symbol.constBits(), symbol.sizeInBytes());
                s.table += "row " + std::to_string(r) + " col " + std::to_string(c) + ": \"" + t->TextMatrix(r, c) +
                           "\" back " + std::to_string(t->CellBackColor(r, c)) + " fore " +
                           std::to_string(t->CellForeColor(r, c)) + " symbol " + std::to_string(symbolKey) + "\n";
            }
        for (const QLabel* l : {map->TotDistanceBox, map->TotTimeBox, map->FLBox, map->CrSpeedBox, map->lblRoute})
            s.totals += l->objectName().toStdString() + ": " + l->text().toStdString() + "\n";
        QTest::mouseClick(map->cmdFuel, Qt::LeftButton);
        const Fuel* fuel = FuelWindowIfLoaded();
        EXPECT_NE(fuel, nullptr) << "the Fuel window opens";
        if (fuel) {
            s.fuel = fuel->FuelCalcFrame->title().toStdString() + "\n";
            for (const QLabel* l : fuel->findChildren<QLabel*>())
                if (l->isVisibleTo(fuel)) s.fuel += l->text().toStdString() + "\n";
            UnloadFuelWindow();
        }
        nvx::MapCenterLat = nvx::DepartureLat;
        nvx::MapCenterLon = nvx::DepartureLon;
        map->SetZoom(8, /*manual=*/true);
        nvx::RedrawMap();
        s.map = MapPicture();
        return s;
    };
    const auto file = [this](const char* from, const char* to) {
        map->MenuNewFP->trigger();
        nvx::DepartureAirportIndex = AirportIndex(from);
        nvx::DestinationAirportIndex = AirportIndex(to);
        ASSERT_GE(nvx::DepartureAirportIndex, 0) << from;
        ASSERT_GE(nvx::DestinationAirportIndex, 0) << to;
        nvx::SetDeparture();
        nvx::SetDestination();
        ASSERT_EQ(nvx::PlanLastIndex, 1);
    };
    const struct {
        const char* name;
        QAction* item;
        QPushButton* button;
    } commands[] = {{"high", map->MenuCreateHiAlt, map->cmdHiAlt},
                    {"low", map->MenuCreateLoAlt, map->cmdLoAlt},
                    {"navaid", map->MenuCreateNavaid, map->cmdCreateFP}};
    const struct {
        const char* from;
        const char* to;
    } pairs[] = {{"EDDF", "LOWW"}, {"EDDM", "LOWS"}, {"EDDF", "LSZH"}};
    for (const auto& p : pairs)
        for (const auto& c : commands) {
            const std::string name = std::string(p.from) + p.to + c.name;
            SCOPED_TRACE(name);
            boxes.shown.clear();
            ASSERT_NO_FATAL_FAILURE(file(p.from, p.to));
            c.item->trigger();
            ASSERT_GT(nvx::PlanLastIndex, 1) << "no route made";
            const PlanShown fromMenu = shown();
            ASSERT_NO_FATAL_FAILURE(file(p.from, p.to));
            QTest::mouseClick(c.button, Qt::LeftButton);
            const PlanShown fromButton = shown();

            TypeAndPress(map->MenuSaveFPAs, name.c_str());
            map->MenuNewFP->trigger();
            TypeAndPress(map->MenuOpenFP, name.c_str());
            const PlanShown opened = shown();
            for (const auto& b : boxes.shown) // the cruise level warning at most
                EXPECT_EQ(b.text.rfind("\rILLEGAL FLIGHT PLAN FOR CURRENT AIRCRAFT!", 0), 0u) << b.text;
            for (const PlanShown* made : {&fromMenu, &fromButton}) {
                const char* via = made == &fromMenu ? "menu" : "command bar";
                EXPECT_EQ(made->table, opened.table) << via;
                EXPECT_EQ(made->totals, opened.totals) << via;
                EXPECT_EQ(made->fuel, opened.fuel) << via;
                EXPECT_EQ(DifferentPixels(made->map, opened.map), 0) << via;
            }
        }
}

} // namespace
