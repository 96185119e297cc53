// The whole printed flight plan of a plan filed over the sample world: printed to PDF through the
// printing window's OK, read back with pdftotext, and every block checked against the plan's own
// airports, aircraft, frequencies, waypoints, runway ends and crossed control zones.

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "briefing/print_fp.h"
#include "core/aircraft_list.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/globals.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/text_utils.h"
#include "planning/plan_view.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/control_zones.h"
#include "tests/support/message_boxes.h"
#include "tests/support/save_blockers.h"
#include "tests/support/sample_world_plan.h"

namespace {

// Runs of blanks as one, so that columns laid out by pdftotext compare as printed.
std::string Squeezed(const QString& s) {
    return s.simplified().toStdString();
}

// Printed text is Windows-1252; pdftotext gives UTF-8.
std::string Squeezed(const std::string& cp1252) {
    return Squeezed(QString::fromLatin1(cp1252));
}

// The pages of the PDF as text, blanks squeezed.
std::vector<std::string> PdfPages(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(10000);
    std::vector<std::string> pages;
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts))
        if (!page.trimmed().isEmpty()) pages.push_back(Squeezed(page));
    return pages;
}

std::string Mhz(float mhz) {
    return rt::Format(mhz, "000.000");
}

std::string Trimmed(std::string_view s) {
    return rt::Trim(s);
}

// The number after `label` in text, or -1.
double NumberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return -1;
    const char* p = text.data() + at + label.size();
    const char* end = text.data() + text.size();
    while (p < end && *p == ' ') ++p;
    double v = 0;
    std::from_chars(p, end, v);
    return v;
}

class PrintedPlanOverTheSampleWorld : public ::testing::Test, protected testsupport::FakeGuiServices {
  protected:
    void SetUp() override {
        WindowLoaded("NvxMap", [] {});
        nvx::FillFuelUnitNames();
        nvx::FuelUnit = 0;
    }
    void TearDown() override {
        planView.reset();
        gui::SetPrinter(nullptr);
        UnloadPrintFP();
        ForgetWindow("NvxMap");
        rt::SetAppPathForTesting("");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool ToolsBuilt() {
        return testsupport::ToolBuilt("nvx-sampleworld") && testsupport::ToolBuilt("nvx-import");
    }
    // The tiny sample world loaded, with a plan filed over it in the plan table.
    void LoadWorldWithAPlan() {
        ASSERT_TRUE(testsupport::LoadSampleWorld("tiny", worldDir.path()));
        LoadAircraftList();
        planView.emplace();
        planView->grid.SetCols(11);
        planView->grid.SetRows(4);
        ASSERT_TRUE(testsupport::FileSampleWorldPlan(plan));
    }

    QTemporaryDir worldDir;
    std::optional<nvx::TestPlanView> planView;
    testsupport::SampleWorldPlan plan;
};

TEST_F(PrintedPlanOverTheSampleWorld, EveryBlockCarriesThePlansValues) {
    if (!ToolsBuilt()) GTEST_SKIP() << "the sample world tools are not built";
    ASSERT_NO_FATAL_FAILURE(LoadWorldWithAPlan());
    // The map's "Check Control Zone", as a user ticks it before printing.
    nvx::CheckRouteControlZones();

    const QString pdf = QDir(worldDir.path()).filePath("plan.pdf");
    gui::PrinterSurface printer;
    printer.SetPdfOutput(pdf.toStdString());
    gui::SetPrinter(&printer);
    ShowPrintFP();
    PrintFP& w = *PrintFPIfLoaded();
    ASSERT_TRUE(w.chckCtrz->isEnabled()) << "the route leaves the departure's control zone";
    w.chckCtrz->SetValue(1);
    dialogs.printerAnswers = {true};
    w.cmdOK_Click();
    gui::SetPrinter(nullptr);
    EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
    const std::vector<std::string> pages = PdfPages(pdf);
    std::string text;
    for (const std::string& page : pages) text += page + " ";
    const auto has = [&](const std::string& s) { return text.find(Squeezed(s)) != std::string::npos; };
    const auto pageOf = [&](const std::string& s) {
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].find(Squeezed(s)) != std::string::npos) return int(i);
        return -1;
    };
    const nvx::AirportEntry& dep = nvx::AirportTable[plan.departure];
    const nvx::AirportEntry& dest = nvx::AirportTable[plan.destination];
    const nvx::AircraftType& ac = nvx::CurrentAircraft;
    SCOPED_TRACE(text);

    // Heading, airports and the general figures, on the first sheet.
    const std::string routeLine = Trimmed(dep.Name.view()) + "(" + Trimmed(dep.Ident.view()) + ") to " +
                                  Trimmed(dest.Name.view()) + "(" + Trimmed(dest.Ident.view()) + ")";
    for (const std::string& line :
         {"1 Norvane Flight Plan " + routeLine, "Aircraft: " + ac.Name,
          "Distance: " + std::to_string(nvx::RouteTotalDistance) +
              " Flight time: " + nvx::FormatClockTime(nvx::RouteTotalTime),
          "Flight level: " + std::to_string(nvx::CruiseFlightLevel) + " Cruising speed: " +
              std::to_string(ac.CruiseSpeed),
          "Departure: Rwy " + Trimmed(nvx::DepartureID) + " " + Trimmed(dep.Name.view()) + " (" + dep.City + "/" +
              dep.Country + ")",
          "Elevation: " + std::to_string(dep.ElevationFt), "ATIS: " + Mhz(dep.AtisMHz),
          "Destination: " + Trimmed(dest.Name.view()) + " (" + dest.City + "/" + dest.Country + ")",
          "Elevation: " + std::to_string(dest.ElevationFt), "ATIS: " + Mhz(dest.AtisMHz)})
        EXPECT_EQ(pageOf(line), 0) << line;
    EXPECT_FALSE(ac.Name.empty()) << "the program's aircraft list was read";

    // Climb, cruise and descent with the aircraft's rates; their distances make up the route.
    const std::string climb = "Climb: " + std::to_string(ac.ClimbRate) + " ft/min at " +
                              std::to_string(ac.ClimbSpeed) + "kts - requires ";
    const std::string cruise = "Cruise: " + std::to_string(ac.CruiseSpeed) + " kts for ";
    const std::string descent = "Descent to Final Fix: " + std::to_string(ac.DescentRate) + " ft/min at " +
                                std::to_string(ac.DescentSpeed) + "kts; beginning at ";
    for (const std::string& line : {climb, cruise, descent}) EXPECT_EQ(pageOf(line), 0) << line;
    const auto nmOf = [&](const std::string& block, const char* after) {
        const size_t at = text.find(block);
        if (at == std::string::npos) return -1.0;
        return NumberAfter(text.substr(at + block.size()), after);
    };
    const double climbNm = nmOf(climb, " min and "), descentNm = NumberAfter(text, descent);
    const double cruiseNm = nmOf(cruise, " h/m and ");
    EXPECT_GT(climbNm, 0);
    EXPECT_GT(cruiseNm, 0);
    EXPECT_GT(descentNm, 0);
    EXPECT_EQ(climbNm + cruiseNm + descentNm, nvx::RouteTotalDistance);

    // Fuel in gallons: the parts add up to the total.
    ASSERT_TRUE(has("Fuel (in gal): Total: "));
    const double total = NumberAfter(text, "Fuel (in gal): Total: ");
    double parts = 0;
    for (const char* part : {"Climb: ", "Cruise: ", "Descent: ", "Approach: "})
        parts += NumberAfter(text.substr(text.find("Fuel (in gal): Total: ")), part);
    EXPECT_GT(total, 0);
    EXPECT_EQ(parts, total);

    // The alternate: the nearest field more than 20 and less than 150 NM from the destination
    // with a runway the aircraft can use.
    int32_t alternate = -1;
    double best = 150;
    for (int32_t i = 0; i <= nvx::AirportCount; ++i) {
        const nvx::AirportEntry& a = nvx::AirportTable[i];
        const double d = nvx::RhumbDistance(nvx::DestinationLat, nvx::DestinationLon, a.Lat, a.Lon);
        bool usable = false;
        for (int32_t r = 0; r < a.RunwayCount; ++r) usable |= a.Runways[r].LengthFt >= ac.MinRunway;
        if (usable && d > 20 && d < best) best = d, alternate = i;
    }
    ASSERT_GE(alternate, 0) << "the sample world has a field in range";
    const nvx::AirportEntry& alt = nvx::AirportTable[alternate];
    EXPECT_EQ(pageOf("Alternate Airport: " + Trimmed(alt.Ident.view()) + " " + Trimmed(alt.Name.view()) + " ("), 0);
    EXPECT_TRUE(has("Distance: " + rt::Format(best, "###") + "NM - Course: "));
    EXPECT_TRUE(has("ATIS: " + Mhz(alt.AtisMHz)));

    // Both frequency lists with every frequency of a known type.
    EXPECT_EQ(pageOf("Departure Frequencies: Arrival Frequencies:"), 0);
    for (const nvx::AirportEntry* a : {&dep, &dest}) {
        ASSERT_GT(a->FrequencyCount, 1);
        for (int32_t f = 0; f < a->FrequencyCount; ++f) {
            const nvx::ComEntry& c = a->Frequencies[f];
            if (c.Type > 0 && c.Type <= 12 && c.MHz > 0) {
                EXPECT_EQ(pageOf(" " + Mhz(c.MHz)), 0) << Trimmed(a->Ident.view()) << " " << f;
            }
        }
    }

    // The route pages: every runway end of both airports in list order, worded from the route's VOR.
    const int routeFirst = pageOf("Departure and Arrival Routes");
    ASSERT_GT(routeFirst, 0) << "after the first sheet";
    size_t at = text.find("Departure and Arrival Routes");
    const std::string vorIdent = Trimmed(nvx::VorTable[plan.vor].Ident.view());
    for (const auto& [a, heading] : {std::pair{&dep, "Departure for Rwy "}, std::pair{&dest, "Arrival for Rwy "}}) {
        ASSERT_GT(a->RunwayCount, 0);
        for (int32_t r = 0; r < a->RunwayCount; ++r) {
            for (const auto* end : {&a->Runways[r].PrimaryEnd, &a->Runways[r].SecondaryEnd}) {
                const std::string block = heading + Trimmed(end->view()) + " ";
                at = text.find(block, at);
                ASSERT_NE(at, std::string::npos) << block;
                const size_t next = text.find(" for Rwy ", at + block.size());
                EXPECT_NE(text.substr(at, next - at).find(" " + vorIdent + " "), std::string::npos)
                    << block << " names the route's VOR";
            }
        }
    }

    // The waypoint list: the plan's three rows as the plan table shows them, after the routes.
    const int list = pageOf("Waypoints 1-3: Code Name Freq Course Distance Time");
    EXPECT_GT(list, routeFirst);
    EXPECT_EQ(Squeezed(planView->grid.TextMatrix(2, 1)), vorIdent);
    for (int row = 1; row <= 3; ++row) {
        std::string line;
        for (int c = 1; c <= 6; ++c) line += planView->grid.TextMatrix(row, c) + " ";
        EXPECT_EQ(pageOf(line), list) << Squeezed(line);
    }

    // The control zones the route crosses, the departure's own among them, on the last sheet.
    ASSERT_GT(nvx::RouteZoneHitCount, 0);
    const int zones = pageOf("Control Zone Information - Page: 1");
    EXPECT_EQ(zones, int(pages.size()) - 1);
    EXPECT_EQ(pageOf(dep.City + " CTR ("), zones);
    for (int h = 1; h <= nvx::RouteZoneHitCount; ++h) {
        const nvx::ControlZoneRef& hit = nvx::RouteZoneHits[h];
        const nvx::AirspaceRecord& z = nvx::AirspaceTable[hit.ZoneIndex];
        EXPECT_EQ(pageOf("Leg: " + nvx::ProperCase(Trimmed(nvx::PlanWaypoints[hit.WaypointIndex].Name.view())) +
                         " to " +
                         nvx::ProperCase(Trimmed(nvx::PlanWaypoints[hit.WaypointIndex + 1].Name.view())) +
                         " crossing:"),
                  zones);
        EXPECT_EQ(pageOf(Trimmed(z.Text3) + " (" + Trimmed(z.Text12) + " to " + Trimmed(z.Text11) + ")"), zones);
    }
}

// The printing window's OK over a PDF that cannot be written: one message naming the PDF and the
// system's reason (not "Printer not ready!!"), the earlier printout whole, nothing else left in
// the folder; printed again once the fault is gone, the plan is there in full.
TEST_F(PrintedPlanOverTheSampleWorld, APrintoutThatCannotBeWrittenSaysWhichFileAndWhy) {
    if (!ToolsBuilt()) GTEST_SKIP() << "the sample world tools are not built";
    ASSERT_NO_FATAL_FAILURE(LoadWorldWithAPlan());
    const std::string routeLine = Trimmed(nvx::AirportTable[plan.departure].Name.view()) + "(" +
                                  Trimmed(nvx::AirportTable[plan.departure].Ident.view()) + ") to ";

    using testsupport::SaveBlock;
    struct Row {
        const char* name;
        SaveBlock block;
        bool earlier;
    };
    for (const Row& r :
         {Row{"a folder at the PDF's name", SaveBlock::kFolderAtName, false},
          Row{"over an earlier printout on a full file system", SaveBlock::kFullDisk, true},
          Row{"over an earlier printout in a read-only folder", SaveBlock::kReadOnlyFolder, true}}) {
        SCOPED_TRACE(r.name);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        QFile::setPermissions(scratch.path(), QFile::permissions(scratch.path()) | QFile::ReadOther |
                                                  QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const std::string folder = scratch.filePath("out").toStdString();
        ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
        const QString pdf = QString::fromStdString(folder) + "/Norvane.pdf";
        gui::PrinterSurface printer;
        printer.SetPdfOutput(pdf.toStdString());
        gui::SetPrinter(&printer);
        const auto printPlan = [&] {
            ShowPrintFP();
            PrintFP* w = PrintFPIfLoaded();
            ASSERT_NE(w, nullptr);
            dialogs.printerAnswers = {true};
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        };
        // The first printout, whole, where the row wants an earlier one.
        if (r.earlier) printPlan();
        const std::string earlier = [&] {
            QFile f(pdf);
            return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
        }();
        ASSERT_EQ(!earlier.empty(), r.earlier);
        boxes.shown.clear();

        testsupport::SaveBlocker block(r.block, pdf.toStdString(), {.fileSizeLimit = 1024, .emptyFolder = true});
        block.During(printPlan);
        ASSERT_EQ(boxes.shown.size(), 1u) << ShownBox(boxes, -1).text;
        EXPECT_EQ(ShownBox(boxes).text, "The printout could not be written!\r" + pdf.toStdString() + ": " +
                                            rt::SystemReason(testsupport::SaveBlockErrno(r.block)));
        EXPECT_EQ(PrintFPIfLoaded(), nullptr) << "the run ended as a printed one does";
        if (r.earlier) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().toStdString() == earlier) << "the earlier printout stays whole";
        } else {
            EXPECT_TRUE(QFileInfo(pdf).isDir() && QDir(pdf).isEmpty());
        }
        EXPECT_EQ(testsupport::FolderEntries(folder), QStringList{"Norvane.pdf"}) << "no temporary file left";

        block.Lift();
        boxes.shown.clear();
        printPlan();
        gui::SetPrinter(nullptr);
        EXPECT_TRUE(boxes.shown.empty()) << ShownBox(boxes).text;
        const std::vector<std::string> pages = PdfPages(pdf);
        ASSERT_FALSE(pages.empty());
        EXPECT_NE(pages[0].find(Squeezed("1 Norvane Flight Plan " + routeLine)), std::string::npos)
            << pages[0];
    }
}

} // namespace
