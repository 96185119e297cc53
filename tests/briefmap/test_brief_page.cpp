// The printed briefing page as paper shows it: printed to PDF, read back with pdftotext and
// rasterised with pdftoppm. The frame edges stay whole and nothing a map draws lies outside its
// frame, with symbols, routes and localizers placed to overflow; and the same page for a plan
// filed over the sample world.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "briefing/frmsid.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "planning/departure.h"
#include "planning/plan_model.h"
#include "planning/plan_view.h"
#include "planning/waypoint_entry.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "tests/support/sample_world_plan.h"

namespace nvx::test {
namespace {

std::string RunText(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

// One page of the PDF at 100 dpi without smoothing, and the page-unit grid of the briefing page
// on it: A4 with the quarter-inch printable-area margin, 7500 x 10620 units.
struct PageImage {
    QImage image;
    static constexpr double kDpi = 100, kMargin = 25;
    explicit PageImage(const QString& pdf) {
        const QString prefix = QFileInfo(pdf).absolutePath() + "/page";
        RunText("pdftoppm", {"-r", "100", "-aa", "no", "-aaVector", "no", "-singlefile", "-png", pdf, prefix});
        image.load(prefix + ".png");
    }
    int X(double pageX) const { return int(std::lround(kMargin + pageX * (image.width() - 2 * kMargin) / 7500)); }
    int Y(double pageY) const { return int(std::lround(kMargin + pageY * (image.height() - 2 * kMargin) / 10620)); }
    bool Dark(int x, int y) const { return qGray(image.pixel(x, y)) < 160; }
    bool White(int x, int y) const { return qGray(image.pixel(x, y)) > 245; }
    // Ink in a box of device pixels, edges included.
    int InkIn(int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = std::max(0, y1); y <= std::min(image.height() - 1, y2); ++y)
            for (int x = std::max(0, x1); x <= std::min(image.width() - 1, x2); ++x) n += !White(x, y);
        return n;
    }
};

// Every point of the eight frame edges has its line, and the page is blank around the frames:
// left of them, right of them (down to the text block), between them and under the lower one.
void ExpectMapsInsideWholeFrames(const PageImage& page, bool mapsDrawn = true) {
    ASSERT_FALSE(page.image.isNull()) << "pdftoppm gave no page";
    const int left = page.X(500), right = page.X(4500);
    const int tops[2] = {page.Y(200), page.Y(4500)}, bottoms[2] = {page.Y(4200), page.Y(8500)};
    auto lineNear = [&](int x, int y, bool horizontal) {
        for (int d = -2; d <= 2; ++d)
            if (horizontal ? page.Dark(x, y + d) : page.Dark(x + d, y)) return true;
        return false;
    };
    for (int f = 0; f < 2; ++f) {
        int gaps = 0;
        for (int x = left + 3; x <= right - 3; ++x) gaps += !lineNear(x, tops[f], true) + !lineNear(x, bottoms[f], true);
        for (int y = tops[f] + 3; y <= bottoms[f] - 3; ++y) gaps += !lineNear(left, y, false) + !lineNear(right, y, false);
        EXPECT_EQ(gaps, 0) << "frame " << f << " has gaps in its edges";
        if (mapsDrawn)
            EXPECT_GT(page.InkIn(left + 3, tops[f] + 3, right - 3, bottoms[f] - 3), 200) << "frame " << f << " holds a map";
    }
    EXPECT_EQ(page.InkIn(0, 0, left - 3, page.image.height() - 1), 0) << "left of the frames";
    EXPECT_EQ(page.InkIn(right + 3, 0, page.image.width() - 1, page.Y(8700) - 3), 0) << "right of the frames";
    EXPECT_EQ(page.InkIn(left - 3, bottoms[0] + 3, right + 3, tops[1] - 3), 0) << "between the frames";
    EXPECT_EQ(page.InkIn(left - 3, bottoms[1] + 3, right + 3, page.Y(8700) - 3), 0) << "under the lower frame";
}

class BriefingPagePrint : public ::testing::Test {
  protected:
    BriefingPagePrint() { paper.SetPdfOutput(Pdf().toStdString()); }
    ~BriefingPagePrint() override {
        gui::SetPrinter(nullptr);
        UnloadBriefingWindow();
    }
    QString Pdf() const { return QDir(dir.path()).filePath("briefing.pdf"); }
    // Opens the window, prints the page and reads it back as text.
    std::string PrintPage() {
        ShowBriefingWindow();
        frmSID* w = BriefingWindowIfLoaded();
        if (!w) return {};
        gui::SetPrinter(&paper);
        dialogs.printerAnswers = {true};
        w->cmdPrint_Click();
        gui::SetPrinter(nullptr);
        return RunText("pdftotext", {"-layout", Pdf(), "-"});
    }

    QTemporaryDir dir;
    gui::PrinterSurface paper;
    gui::FakeDialogs dialogs;
    gui::ServiceOverride<gui::DialogService> dialogsOverride{&gui::SetDialogs, &dialogs};
    TestMapView mapView;
};

// Departure at 0/0 and destination at 0/1. Placed to overflow: a VOR whose circle crosses the
// upper frame's right edge, one whose circle and label cross the lower frame's bottom, routes to
// waypoints far outside both maps, and a localizer of the destination in the gap between them.
TEST_F(BriefingPagePrint, MapsStayInsideTheirFramesAndTheFramesStayWhole) {
    ZoomLevel = 8;
    CurrentAircraft = AircraftType{};
    CurrentAircraft.ApproachSpeed = 120;
    DepartureMagVar = DestinationMagVar = 0;
    AirportTable.redim(1);
    AirportCount = 1;
    for (int i = 0; i < 2; ++i) {
        AirportEntry& a = AirportTable[i];
        a = AirportEntry{};
        a.Ident = i == 0 ? "DEP" : "DST";
        a.Name = i == 0 ? "Departure Field" : "Arrival Field";
        a.Runways.redim(0);
        a.RunwayCount = 1;
        RunwayEntry& r = a.Runways[0];
        r.Lat = 0;
        r.Lon = float(i);
        r.Heading = i == 0 ? 90 : 0;
        r.LengthFt = 9000;
        r.PrimaryEnd = i == 0 ? "09" : "36";
        r.SecondaryEnd = i == 0 ? "27" : "18";
    }
    AirportTable[1].IlsEntries.redim(0);
    AirportTable[1].IlsCount = 1;
    IlsEntry& ils = AirportTable[1].IlsEntries[0];
    ils.Ident = "IGAP";
    ils.Name = "36";
    ils.Lat = 0.33f; // page y about 4300
    ils.Lon = 1;
    ils.MHz = 109.5f;
    ils.LocHeading = 90;
    DepartureAirportIndex = 0;
    DestinationAirportIndex = 1;
    DepartureLat = DepartureLon = DestinationLat = 0;
    DestinationLon = 1;
    VorTable.redim(1);
    VorCount = 1;
    VorTable[0] = VorEntry{};
    VorTable[0].Ident = "EDG";
    VorTable[0].Longitude = 0.2853f; // page x about 4400
    VorTable[0].Frequency = 113.9f;
    VorTable[1] = VorEntry{};
    VorTable[1].Ident = "LOW";
    VorTable[1].Latitude = -0.2853f; // page y about 8400
    VorTable[1].Longitude = 1;
    VorTable[1].Frequency = 115.2f;
    NdbCount = -1;
    IntersectionCount = -1;
    FixCount = -1;
    auto wpt = [](int i, const char* kind, const char* ident, float lat, float lon) {
        PlanWaypoints[i] = PlanWaypoint{};
        PlanWaypoints[i].Kind = kind;
        PlanWaypoints[i].Ident = ident;
        PlanWaypoints[i].Latitude = lat;
        PlanWaypoints[i].Longitude = lon;
    };
    wpt(0, "", "DEP", 0, 0);
    wpt(1, "VOR", "SOU", -0.5f, 0.3f);
    wpt(2, "VOR", "NOR", 0.5f, 0.6f);
    wpt(3, "", "DST", 0, 1);
    PlanLastIndex = 3;

    const std::string text = PrintPage();
    for (const char* line : {"Norvane Departure and Arrival Routes", "Departure for Rwy 09", "Arrival for Rwy 36"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    ExpectMapsInsideWholeFrames(PageImage(Pdf()));
}

// A plan filed over the sample world: the first two airports with runways, and the VOR nearest
// to the departure as the first waypoint. The page carries both headings and both sentences and
// keeps its maps inside the frames.
TEST_F(BriefingPagePrint, BriefingOfAPlanOverTheSampleWorld) {
    if (!testsupport::ToolBuilt("nvx-sampleworld") || !testsupport::ToolBuilt("nvx-import"))
        GTEST_SKIP() << "the sample world tools are not built";
    QTemporaryDir worldDir;
    ASSERT_TRUE(testsupport::LoadSampleWorld("tiny", worldDir.path()));
    TestPlanView planView;
    planView.grid.SetCols(11);
    planView.grid.SetRows(4);
    testsupport::SampleWorldPlan plan;
    ASSERT_TRUE(testsupport::FileSampleWorldPlan(plan));
    const int32_t dep = plan.departure, dest = plan.destination;

    const std::string text = PrintPage();
    rt::SetAppPathForTesting("");
    const auto depEnd = frmSID::RunwayEndOf(dep, 0), arrEnd = frmSID::RunwayEndOf(dest, 0);
    ASSERT_TRUE(depEnd && arrEnd);
    for (const std::string& line : {std::string("Norvane Departure and Arrival Routes"),
                                     "Departure for Rwy " + rt::Trim(depEnd->Designator),
                                     "Arrival for Rwy " + rt::Trim(arrEnd->Designator)})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_TRUE(text.find("On track") != std::string::npos || text.find("Climb straight ahead") != std::string::npos)
        << text;
    EXPECT_TRUE(text.find("Fly straight in Rwy") != std::string::npos || text.find("leave VOR") != std::string::npos)
        << text;
    ExpectMapsInsideWholeFrames(PageImage(Pdf()), /*mapsDrawn=*/false);
}

} // namespace
} // namespace nvx::test
