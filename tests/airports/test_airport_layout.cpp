// Airport diagrams (projection, taxiway and apron filters, runway sizes), the runway window NvxLay
// with its approach view, and the printed layout page and information sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "airports/airport_diagram.h"
#include "airports/apprev.h"
#include "airports/approach_profile.h"
#include "airports/nvxlay.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/loaded_windows.h"
#include "core/name_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/units.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/error.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/navaid.h"
#include "tests/airports/airport_windows_fixture.h"
#include "tests/support/message_boxes.h"
#include "tests/support/user_input.h"

namespace {

using Strings = std::vector<std::string>;

// --- a small world --------------------------------------------------------------------------

nvx::AirportEntry& AddAirport(int32_t index, const char* name, float lat, float lon) {
    // Every airport gets the ident "TEST", so only the name tells them apart; elevation and
    // variation are left as AirportEntry{} sets them.
    if (index > nvx::AirportCount) nvx::AirportCount = index;
    nvx::AirportEntry& a = nvx::AirportTable[index];
    a = nvx::AirportEntry{};
    a.Ident = "TEST";
    a.Name = name;
    a.City = "Testville";
    a.Country = "Testland";
    a.State = "0";
    a.Lat = lat;
    a.Lon = lon;
    return a;
}

nvx::RunwayEntry& AddRunway(nvx::AirportEntry& a, const char* primary, const char* secondary, float heading,
                            int16_t lengthFt = 10000, int32_t elevationFt = 13) {
    // The array grows to RunwayCount, the runway is written at that index and the count is then
    // raised. LengthFt is int16_t, so lengths above 32767 ft do not fit.
    a.Runways.redimPreserve(a.RunwayCount);
    nvx::RunwayEntry& r = a.Runways[a.RunwayCount++];
    r.Lat = a.Lat;
    r.Lon = a.Lon;
    r.Heading = heading;
    r.LengthFt = lengthFt;
    r.ElevationFt = elevationFt;
    r.PrimaryEnd = primary;
    r.SecondaryEnd = secondary;
    return r;
}

// Also fixes the settings the drawing uses: a final approach fix at 5 NM, and runway, taxiway and
// background colours that the pixel checks compare against. NDB, VOR and marker counts are highest
// indexes, -1 for none; taxi and apron counts of 0 still cover index 0 of their tables, as
// TaxiwaysAreKeptByTheirStartPoint shows.
void ClearWorld() {
    nvx::AirportTable.redim(10);
    nvx::AirportCount = -1;
    nvx::TaxiTable.redim(0);
    nvx::TaxiCount = 0;
    nvx::ApronTable.redim(0);
    nvx::ApronCount = 0;
    nvx::NdbTable.redim(0);
    nvx::NdbCount = -1;
    nvx::VorTable.redim(0);
    nvx::VorCount = -1;
    nvx::MarkerTable.redim(0);
    nvx::MarkerCount = -1;
    nvx::FillComTypeNames();
    nvx::FillParkingNames();
    nvx::FillParkingTypeNames();
    nvx::FillSurfaceNames();
    FafDistance = 5;
    ColorRunway = 0x808080;
    ColorTaxiway = 0x00C0C0;
    ColorMapBackground = 0x400000;
    nvx::DestinationMagVar = 0;
    nvx::DepartureSet = false;
    nvx::DestinationSet = false;
}

// A point dist NM from (lat, lon) along the course, as a navaid table holds it.
nvx::GeoPoint Out(float lat, float lon, float course, double nm) {
    return nvx::ProjectPosition(lat, lon, course, nm);
}

// NdbCount is the highest index, so it is raised first (from -1 to 0 for the first NDB) and the
// table grown to it before writing; AddVor and AddMarker do the same with their own tables.
void AddNdb(const char* ident, float mhz, nvx::GeoPoint at) {
    nvx::NdbTable.redimPreserve(++nvx::NdbCount);
    nvx::NdbEntry& n = nvx::NdbTable[nvx::NdbCount];
    n.Ident = ident;
    n.Frequency = mhz;
    n.Latitude = at.Lat;
    n.Longitude = at.Lon;
}

void AddVor(const char* ident, nvx::GeoPoint at) {
    nvx::VorTable.redimPreserve(++nvx::VorCount);
    nvx::VorEntry& v = nvx::VorTable[nvx::VorCount];
    v.Ident = ident;
    v.Latitude = at.Lat;
    v.Longitude = at.Lon;
}

void AddMarker(const char* type, nvx::GeoPoint at) {
    nvx::MarkerTable.redimPreserve(++nvx::MarkerCount);
    nvx::MarkerRecord& m = nvx::MarkerTable[nvx::MarkerCount];
    m.Type = type;
    m.Lat = at.Lat;
    m.Lon = at.Lon;
}

// The texts of all Print calls, in call order.
Strings Texts(const gui::RecordingSurface& s) {
    Strings out;
    for (const auto& c : s.CallsOf("Print"))
        out.push_back(c.text);
    return out;
}

// The first Print call with exactly this text, together with the drawing state at that call, or
// null when there is none.
const gui::RecordingSurface::Call* PrintOf(const gui::RecordingSurface& s, const std::string& text) {
    for (const auto& c : s.Calls())
        if (c.op == "Print" && c.text == text) return &c;
    return nullptr;
}

bool Contains(const Strings& all, const std::string& text) {
    for (const auto& t : all)
        if (t == text) return true;
    return false;
}

// The screen diagram's 3500 by 3500 scale, whose centre is 1750, 1750.
gui::RecordingSurface& DiagramPicture(gui::RecordingSurface& s) {
    s.SetScaleWidth(3500);
    s.SetScaleHeight(3500);
    return s;
}

class LayoutTest : public AirportWindowsTest {
  protected:
    void SetUp() override {
        ClearWorld();
        AirportWindowsTest::SetUp();
    }
};

// --- projection and diagram layers ------------------------------------------------------------

TEST(DiagramProjection, WorkedExamples) {
    // At zoom 56000 a degree of latitude is 56000 units and y grows southward: 0.01 degree north
    // is 560 units up, 1750 - 560 = 1190. Longitude is shortened by the cosine of latitude 50, so
    // 0.01 degree east gives 1750 + 359 = 2109. The layout page only moves the offsets, and the
    // same 359 and 560 apply around 2150 and 2450.
    struct Row {
        const char* name;
        float xOffset, yOffset;
        float x, y;
    } rows[] = {
        {"screen", 1750, 1750, 2109, 1190},
        {"layout page, departure, top 800", 2150, 800 + 1650, 2509, 1890},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(nvx::DiagramX(8.01f, 50.0f, 8.0f, 56000, r.xOffset), r.x) << r.name;
        EXPECT_EQ(nvx::DiagramY(50.01f, 50.0f, 56000, r.yOffset), r.y) << r.name;
        EXPECT_EQ(nvx::DiagramX(8.0f, 50.0f, 8.0f, 56000, r.xOffset), r.xOffset) << r.name << ": the centre";
        EXPECT_EQ(nvx::DiagramY(50.0f, 50.0f, 56000, r.yOffset), r.yOffset) << r.name << ": the centre";
    }
    // The default y offset is 1750: 0.0625 degree north is 3500 units up, 1750 - 3500 = -1750, and
    // nothing clamps it.
    EXPECT_EQ(nvx::DiagramY(50.0625f, 50.0f, 56000), -1750) << "outside the picture, still returned";
}

// Feet scale linearly with the zoom: 10000 ft is about 1535.4 units at 56000 and a quarter of
// that, 383.9, at 14000; 250 ft rounds to 38 and 10.
TEST(DiagramProjection, RunwaySizesFollowTheZoom) {
    EXPECT_NEAR(nvx::FeetToDiagramUnits(10000, 56000), 1535.4, 0.05);
    EXPECT_EQ(rt::CInt(nvx::FeetToDiagramUnits(250, 56000)), 38);
    EXPECT_NEAR(nvx::FeetToDiagramUnits(10000, 14000), 383.9, 0.05);
    EXPECT_EQ(rt::CInt(nvx::FeetToDiagramUnits(250, 14000)), 10);
}

// The width of 38 units is 250 ft at zoom 56000, and the length is the same 10000 ft conversion
// written out; the runway is centred on the picture's 1750.
TEST_F(LayoutTest, ScreenRunwaysAreDrawnTwoHundredFiftyFeetWide) {
    nvx::AirportEntry& a = AddAirport(0, "Alpha", 50, 8);
    AddRunway(a, "09", "27", 90, 10000);
    gui::RecordingSurface pic;
    DiagramPicture(pic);
    nvx::ScreenDiagram d{&pic, &pic, 50, 8, 56000};
    nvx::DrawDiagramRunways(d, 0, ColorTaxiway, false);
    EXPECT_FLOAT_EQ(nvx::Nav.sngLength, static_cast<float>(3047 * 56000 / 111130.556));
    EXPECT_EQ(nvx::Nav.intWidth, 38);
    EXPECT_EQ(nvx::Nav.sngCenterX, 1750);
    EXPECT_EQ(pic.CallsOf("Polygon").size(), 1u);
}

TEST_F(LayoutTest, TaxiwaysAreKeptByTheirStartPoint) {
    // TaxiCount is the highest index here, so 2 covers the three segments written below and 0
    // later covers segment 0 alone. A segment is kept when its start lies less than 0.5 degree
    // from the centre; where it ends does not matter.
    nvx::TaxiTable.redim(2);
    nvx::TaxiCount = 2;
    auto seg = [](float lat1, float lon1, float lat2, float lon2) {
        nvx::TaxiSegmentRecord t;
        t.StartLat = lat1;
        t.StartLon = lon1;
        t.EndLat = lat2;
        t.EndLon = lon2;
        return t;
    };
    nvx::TaxiTable[0] = seg(50.49f, 8.0f, 60.0f, 8.0f); // start inside, end far away: drawn
    nvx::TaxiTable[1] = seg(50.5f, 8.0f, 50.0f, 8.0f);  // start on the limit, end at the centre: not
    nvx::TaxiTable[2] = seg(50.0f, 7.51f, 50.0f, 8.0f); // west, inside: drawn
    gui::RecordingSurface pic;
    DiagramPicture(pic);
    nvx::DrawDiagramTaxiways({&pic, &pic, 50, 8, 56000});
    const auto lines = pic.CallsOf("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args[1], nvx::DiagramY(50.49f, 50, 56000));
    EXPECT_EQ(lines[1].args[0], nvx::DiagramX(7.51f, 50, 8, 56000));

    // On paper the information sheet keeps 0.045 degree, the layout page does not.
    nvx::TaxiTable[0] = seg(50.045f, 8.0f, 50.0f, 8.0f);
    nvx::TaxiCount = 0;
    struct Row {
        const char* name;
        float filter;
        size_t lines;
    } rows[] = {{"information sheet", 0.05f, 1}, {"layout page", 0.04f, 0}};
    // The printed diagram takes its limit from TaxiFilterDeg: a start 0.045 degree north passes
    // 0.05 and fails 0.04.
    for (const Row& r : rows) {
        gui::RecordingSurface page;
        nvx::PrintedDiagram d;
        d.Page = &page;
        d.CentreLat = 50;
        d.CentreLon = 8;
        d.TaxiFilterDeg = r.filter;
        nvx::PrintDiagramTaxiways(d);
        EXPECT_EQ(page.CallsOf("Line").size(), r.lines) << r.name;
    }
}

TEST_F(LayoutTest, ApronsAreKeptOrDroppedByTheirFirstVertex) {
    auto pt = [](const char* kind, float lat, float lon) {
        nvx::ApronPoint p;
        p.Kind = kind;
        p.Lat = lat;
        p.Lon = lon;
        return p;
    };
    std::vector<nvx::ApronPoint> points = {
        pt("M", 50.079f, 8.0f), pt("L", 51.0f, 8.0f), pt("L", 52.0f, 9.0f), // kept, 3 vertices
        pt("M", 50.08f, 8.0f),  pt("L", 50.0f, 8.0f),                       // dropped
        pt("X", 50.0f, 8.0f),   pt("L", 50.0f, 8.0f),                       // no polygon open
        pt("M", 50.0f, 8.0f),                                               // the last one
    };
    for (int i = 0; i < 600; ++i)
        points.push_back(pt("L", 50.0f, 8.0f + i * 0.0001f));
    nvx::ApronTable.redim(static_cast<long long>(points.size()) - 1);
    for (size_t i = 0; i < points.size(); ++i)
        nvx::ApronTable[i] = points[i];
    nvx::ApronCount = static_cast<int32_t>(points.size()) - 1;

    gui::RecordingSurface pic;
    DiagramPicture(pic);
    nvx::DrawDiagramAprons({&pic, &pic, 50, 8, 56000});
    const auto polygons = pic.CallsOf("Polygon");
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].args[0], 3);
    EXPECT_EQ(polygons[1].args[0], 501) << "the buffer holds 501 vertices";
    EXPECT_EQ(polygons[0].state.fillColor, ColorTaxiway);
    EXPECT_EQ(polygons[0].state.foreColor, ColorRunway);
}

// --- approach profile -------------------------------------------------------------------------

struct ProfileRun {
    // A 480 by 167 view scaled to 7000 by 2400 units. NDB and marker symbols are collected as
    // positions instead of drawn, so tests can check where they would stand.
    gui::RecordingSurface view{480, 167};
    std::vector<std::pair<float, float>> ndbs, markers;
    nvx::ApproachProfile Screen(float course) {
        view.SetScaleMode(gui::kScalePixels);
        view.SetScaleHeight(2400);
        view.SetScaleWidth(7000);
        nvx::ApproachProfile g = nvx::ScreenApproachProfile(view, course);
        g.DrawNdb = [this](float x, float y) { ndbs.push_back({x, y}); };
        g.DrawMarker = [this](float x, float y) { markers.push_back({x, y}); };
        return g;
    }
};

// A 10000 ft runway at latitude and longitude 10, elevation 13 ft. A positive glide slope also
// gives the ILS a frequency; 0 leaves the runway without ILS.
nvx::ApproachInputs Inputs(float course, float glideSlope) {
    nvx::ApproachInputs in;
    in.FinalCourse = course;
    in.RunwayLat = 10;
    in.RunwayLon = 10;
    in.RunwayElevation = 13;
    in.RunwayLength = 10000;
    in.Ils.IlsFrequency = glideSlope > 0 ? 110.3f : 0;
    in.Ils.GlideSlope = glideSlope;
    return in;
}

// Course 87 is at most 180, so touchdown is at the right, x 6400, and the fix 5 NM out at x 800:
// 1120 units per NM. The fix altitude is 5 NM (30380 ft) × tan 3° ≈ 1592 ft plus the 13 ft
// elevation, 1605, drawn at y 600 against touchdown's 2238. The course shows as 87 - 2 = 085, and
// DME 6.26 rounds to D6.3.
TEST_F(LayoutTest, ScreenProfileOfTheWorkedExample) {
    ProfileRun run;
    nvx::ApproachInputs in = Inputs(87, 3);
    in.MagVar = 2;
    in.VorFound = true;
    in.VorIdent = "ABC";
    in.VorDme = 6.26f;
    nvx::DrawApproachProfile(run.Screen(87), in);
    const Strings texts = Texts(run.view);
    const auto* dme = PrintOf(run.view, "D6.3 ABC VOR");
    ASSERT_NE(dme, nullptr) << run.view.Dump();
    EXPECT_EQ(dme->state.currentY, 100);
    EXPECT_TRUE(Contains(texts, "1605'")) << run.view.Dump();
    EXPECT_TRUE(Contains(texts, "5.0"));
    EXPECT_TRUE(Contains(texts, "085\xB0"));
    const auto lines = run.view.CallsOf("Line");
    ASSERT_EQ(lines.size(), 7u) << "four wedge lines, glide path, level segment, dashed fix line";
    EXPECT_EQ(lines[4].args, (std::vector<double>{800, 600, 6400, 2238, -1, 0})) << "glide path";
    EXPECT_EQ(lines[5].args, (std::vector<double>{800, 600, 0, 600, -1, 0})) << "level segment";
    EXPECT_EQ(lines[6].state.drawStyle, gui::kDrawDash);
    EXPECT_EQ(lines[0].state.foreColor, ColorRunway);
    const auto* altitude = PrintOf(run.view, "1605'");
    EXPECT_EQ(altitude->state.currentX, 100);
    EXPECT_EQ(altitude->state.currentY, 650);

    // Course 267 mirrors the view: touchdown at x 600 and the fix at 600 + 5600 = 6200. With no
    // glide slope there is no wedge, leaving the glide path, level segment and dashed fix line.
    ProfileRun mirrored;
    nvx::DrawApproachProfile(mirrored.Screen(267), Inputs(267, 0));
    const auto dots = mirrored.view.CallsOf("PSet");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].args[0], 6200) << "fix at the right";
    const auto mlines = mirrored.view.CallsOf("Line");
    ASSERT_EQ(mlines.size(), 3u) << "no ILS: no wedge";
    EXPECT_EQ(mlines[0].args[2], 600);
    EXPECT_EQ(mlines[1].args[2], 7000);
}

// CrossingAltitude gives the height at a distance: 0.5 NM is 3038 ft, times tan 3° ≈ 159.2 ft,
// plus the 13 ft elevation makes 172.2.
TEST(ApproachProfile, GlideSlopeClamp) {
    struct Row {
        const char* name;
        float ils;
        double used;
    } rows[] = {{"none", 0, 3.0}, {"25 is implausible", 25, 3.0}, {"20 is kept", 20, 20.0}, {"2.5", 2.5f, 2.5}};
    for (const Row& r : rows) {
        nvx::RunwayIlsInfo ils;
        ils.GlideSlope = r.ils;
        EXPECT_DOUBLE_EQ(nvx::ProfileGlideSlope(ils), r.used) << r.name;
    }
    EXPECT_NEAR(nvx::CrossingAltitude(3, 0.5, 13), 172.2, 0.1);
}

// The middle marker stands 0.55 NM before the threshold. With an NDB of its own it is labelled LMM
// and the NDB shows its trimmed ident and frequency; with the NDB frequency at 0 the label is MM
// and no NDB is drawn, though NdbDistance still holds 0.6. The marker then sits at 6400 - 0.55 ×
// 1120 ≈ 5784.
TEST_F(LayoutTest, MarkerBesideTheNdbIsALocatorOnlyWhenThereIsAnNdb) {
    nvx::ApproachInputs in = Inputs(90, 3);
    const nvx::GeoPoint threshold = nvx::ThresholdOf(in);
    const nvx::GeoPoint mm = Out(threshold.Lat, threshold.Lon, 270, 0.55);
    in.Markers.MiddleLat = mm.Lat;
    in.Markers.MiddleLon = mm.Lon;
    in.Markers.MiddleAltitude = 0;

    ProfileRun withNdb;
    in.Ndb.NdbFrequency = 339;
    in.Ndb.NdbIdent = "AB   ";
    in.NdbDistance = 0.6f;
    nvx::DrawApproachProfile(withNdb.Screen(90), in);
    EXPECT_TRUE(Contains(Texts(withNdb.view), "LMM"));
    EXPECT_FALSE(Contains(Texts(withNdb.view), "MM"));
    EXPECT_TRUE(Contains(Texts(withNdb.view), "AB 339"));
    EXPECT_EQ(withNdb.ndbs.size(), 1u);

    ProfileRun withoutNdb;
    in.Ndb.NdbFrequency = 0;
    in.NdbDistance = 0.6f; // left over from another runway end
    nvx::DrawApproachProfile(withoutNdb.Screen(90), in);
    const Strings texts = Texts(withoutNdb.view);
    EXPECT_FALSE(Contains(texts, "LMM"));
    EXPECT_TRUE(Contains(texts, "MM"));
    EXPECT_EQ(texts.size(), 6u) << "fix labels, then the marker's name, altitude and distance";
    EXPECT_TRUE(withoutNdb.ndbs.empty());
    ASSERT_EQ(withoutNdb.markers.size(), 1u);
    EXPECT_NEAR(withoutNdb.markers[0].first, 6400 - 0.55 * 1120, 12);
}

// A FafDistance of 0 is taken as 1 NM, so the profile keeps a fix, labelled 1.0.
TEST_F(LayoutTest, FinalFixDistanceZeroStillDraws) {
    FafDistance = 0;
    EXPECT_EQ(nvx::FinalFixDistanceNm(), 1);
    ProfileRun run;
    nvx::DrawApproachProfile(run.Screen(90), Inputs(90, 3));
    EXPECT_TRUE(Contains(Texts(run.view), "1.0"));
}

// --- the runway window ------------------------------------------------------------------------

class RunwayWindowTest : public LayoutTest {
  protected:
    // Departure at latitude 50 with one runway; destination at latitude 10 with runway 09/27,
    // whose end 27 has ILS IDST on 110.3 at glide slope 3, and runway 18/36. Both airports are
    // chosen.
    void SetUp() override {
        LayoutTest::SetUp();
        nvx::AirportEntry& dep = AddAirport(0, "Departure Field", 50, 8);
        AddRunway(dep, "07", "25", 70);
        nvx::AirportEntry& dest = AddAirport(1, "Destination Field", 10, 10);
        nvx::RunwayEntry& r = AddRunway(dest, "09", "27", 90, 10000, 13);
        r.SecondaryIls = "IDST";
        AddIls(dest, "IDST", 110.3f, 3);
        AddRunway(dest, "18", "36", 180);
        nvx::DepartureAirportIndex = 0;
        nvx::DestinationAirportIndex = 1;
        nvx::DepartureSet = true;
        nvx::DestinationSet = true;
    }
};

// The list holds both ends of each destination runway and starts on item 1, Rwy 27: the final
// course is 90 + 180 = 270 and the ILS comes from the secondary end. Item 3 is the other end of
// runway index 1.
TEST_F(RunwayWindowTest, LoadChoosesTheSecondEntryAndDrawsBothDiagrams) {
    NvxLay& w = RunwayWindow();
    ASSERT_EQ(w.ComboRwy->ListCount(), 4);
    EXPECT_EQ(w.ComboRwy->List(0), "Rwy 09");
    EXPECT_EQ(w.ComboRwy->List(1), "Rwy 27");
    EXPECT_EQ(w.ComboRwy->ListIndex(), 1);
    EXPECT_FLOAT_EQ(w.FinalCourse, 270);
    EXPECT_EQ(w.ApproachRunwayDesignator, "27   ");
    EXPECT_FLOAT_EQ(w.ApproachIls.IlsFrequency, 110.3f) << "the secondary end's ILS";
    EXPECT_EQ(rt::FromUnicode(w.AppFrame->title()), "Destination Field Rwy 27   ");
    EXPECT_EQ(rt::FromUnicode(w.DepFrame->title()), "Departure Field");
    EXPECT_FLOAT_EQ(w.DestCenterLat, 10);
    // Something in the runway colour lies at the centre of each diagram.
    for (gui::PictureBox* p : {w.DepLayout, w.DestLay}) {
        const gui::ImageSurface& s = p->Surface();
        int hits = 0;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                hits += s.Pixel(s.PixelWidth() / 2 + dx, s.PixelHeight() / 2 + dy) == ColorRunway;
        EXPECT_GT(hits, 0) << p->objectName().toStdString();
    }

    w.ComboRwy->SetListIndex(3);
    EXPECT_EQ(w.ApproachRunwayIndex, 1);
    EXPECT_FLOAT_EQ(w.FinalCourse, 360) << "180 + 180 stays 360";
}

// The keys act on the departure diagram until the destination option is checked: four presses of
// 34 take 56000 to 112000. The destination then falls to its floor of 14000 and rises to its
// ceiling of 238000.
TEST_F(RunwayWindowTest, ZoomKeysActOnTheChosenDiagram) {
    NvxLay& w = RunwayWindow();
    for (int i = 0; i < 4; ++i)
        w.Form_KeyDown(34);
    EXPECT_EQ(w.DepZoom, 112000);
    EXPECT_EQ(w.DestZoom, 56000);
    w.OptionZoomDestination->setChecked(true);
    for (int i = 0; i < 10; ++i)
        w.Form_KeyDown(189);
    EXPECT_EQ(w.DestZoom, 14000);
    for (int i = 0; i < 20; ++i)
        w.Form_KeyDown(107);
    EXPECT_EQ(w.DestZoom, 238000);
}

// DepZoom carries over from case to case (56000 to 70000, 84000, 70000, 56000), and DestZoom must
// stay 56000 after each case.
TEST_F(RunwayWindowTest, ZoomKeysReachTheWindowWhicheverControlHasTheFocus) {
    NvxLay& w = RunwayWindow();
    testsupport::ExpectKeyCases(
        {
            {"the departure diagram", w.DepLayout, Qt::Key_PageDown, Qt::NoModifier, 70000},
            {"the zoom option", w.OptionZoomDep, Qt::Key_Plus, Qt::KeypadModifier, 84000},
            {"the close button", w.ButtonExit, Qt::Key_Underscore, Qt::ShiftModifier, 70000},
            {"the runway list", w.ComboRwy, Qt::Key_Minus, Qt::NoModifier, 56000},
        },
        [&] { return w.DepZoom; },
        [&](const testsupport::KeyCase& c) { EXPECT_EQ(w.DestZoom, 56000) << c.name; });
    const QPoint off = w.frameGeometry().center() - w.screen()->geometry().center();
    EXPECT_LE(std::abs(off.x()) + std::abs(off.y()), 4) << "opened in the middle of the screen";
}

// Runway 27's threshold is half the 10000 ft length east of the centre, with the NDB 4 NM farther
// east on its approach side. Of the VORs at 2.8, 1.2 and 3.0 NM, NEAR at 1.2 NM is taken.
TEST_F(RunwayWindowTest, NdbDistanceBelongsToTheChosenEnd) {
    nvx::AirportEntry& dest = nvx::AirportTable[1];
    const nvx::GeoPoint threshold27 = nvx::ProjectPositionBack(10, 10, 270, nvx::FeetToNm(5000));
    AddNdb("NB", 415.5f, Out(threshold27.Lat, threshold27.Lon, 90, 4));
    AddVor("FAR", Out(10, 10, 0, 2.8));
    AddVor("NEAR", Out(10, 10, 180, 1.2));
    AddVor("EDGE", Out(10, 10, 45, 3.0));
    (void)dest;
    NvxLay& w = RunwayWindow();
    EXPECT_NEAR(w.NdbDistance, 4, 0.05);
    EXPECT_TRUE(w.VorFound);
    EXPECT_EQ(w.VorIdent, "NEAR");
    w.ComboRwy->SetListIndex(0);
    EXPECT_EQ(w.NdbDistance, 0) << "runway 09 has no NDB of its own";
}

// The runway symbol of the approach view read from the picture: its near edge within 2 pixels of
// the glide path's touchdown point, all of it inside the picture, on either side.
TEST_F(RunwayWindowTest, RunwaySymbolStartsAtTouchdownInsideTheView) {
    // ColorRoute gets its own value so that its pixels differ from the runway colour. Items 0 and
    // 1 are Rwy 09 and Rwy 27, courses 90 and 270, one for each side.
    ColorRoute = 0x2060C0;
    NvxLay& w = RunwayWindow();
    for (int item : {0, 1}) {
        w.ComboRwy->SetListIndex(item);
        const bool right = w.FinalCourse <= 180;
        SCOPED_TRACE(right ? "runway on the right" : "runway on the left");
        const gui::ImageSurface& s = w.AppBox->Surface();
        // Touchdown is x 6400 on the right or 600 on the left, at y 2238, in view units that the
        // window turns into pixels.
        const int touchX = w.ConvX2Pixel(right ? 6400 : 600), touchY = w.ConvY2Pixel(2238);
        // Below the touchdown point, on the runway's side of it (the distance labels stand farther out).
        const int fromX = right ? touchX - 20 : 0, toX = right ? s.PixelWidth() : touchX + 21;
        int left = s.PixelWidth(), rightEdge = -1, bottom = -1, top = s.PixelHeight();
        for (int y = touchY + 1; y < s.PixelHeight(); ++y)
            for (int x = fromX; x < toX; ++x) {
                const gui::Color c = s.Pixel(x, y);
                if (c != ColorRoute && c != ColorRunway) continue;
                left = std::min(left, x);
                rightEdge = std::max(rightEdge, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        ASSERT_GE(rightEdge, 0) << "no symbol below the touchdown point";
        EXPECT_LE(std::abs((right ? left : rightEdge) - touchX), 2) << "near edge at touchdown";
        EXPECT_GE(rightEdge - left, 30) << "the symbol keeps its length";
        EXPECT_GE(left, 1);
        EXPECT_LE(rightEdge, s.PixelWidth() - 2) << "not cut at the picture's edge";
        EXPECT_LE(bottom, s.PixelHeight() - 2);
        EXPECT_LE(top - touchY, 3) << "just below the touchdown height";
    }
}

// The page has the diagrams and captions but no runway text and no fix dot, and one job is ended.
TEST_F(RunwayWindowTest, DestinationWithoutRunwaysOpensEmpty) {
    AddAirport(1, "Bare Field", 10, 10);
    NvxLay& w = RunwayWindow();
    EXPECT_EQ(w.ComboRwy->ListCount(), 0);
    EXPECT_FLOAT_EQ(w.DestCenterLat, 10) << "centred on the reference point";
    dialogs.printerAnswers = {true};
    gui::RecordingSurface paper;
    gui::SetPrinter(&paper);
    w.ButtonPrint_Click();
    EXPECT_TRUE(boxes.shown.empty());
    // As on screen: the diagrams and captions, no approach.
    const Strings texts = Texts(paper);
    EXPECT_TRUE(Contains(texts, "Bare Field (Testville/Testland)")) << paper.Dump();
    for (const std::string& t : texts) EXPECT_EQ(t.find("Rwy"), std::string::npos) << t;
    EXPECT_TRUE(paper.CallsOf("PSet").empty()) << "no final approach fix";
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
}

// With DestinationSet false the list still fills, but choosing its entry sets no course, so
// FinalCourse stays 0.
TEST_F(RunwayWindowTest, WithoutDestinationTheChoiceDoesNothing) {
    nvx::DestinationSet = false;
    NvxLay& w = RunwayWindow();
    EXPECT_EQ(w.ComboRwy->ListCount(), 4) << "still filled from the destination index";
    EXPECT_FLOAT_EQ(w.FinalCourse, 0);
}

// The approach caption prints at y 6900 and the approach part starts 4000 below PrintTop. For
// course 270 the fix dot is at x 6300 on paper, against 6200 on screen. The middle marker 0.5 NM
// out prints 172 ft, CrossingAltitude's 172.2 rounded.
TEST_F(RunwayWindowTest, PrintedPageMatchesTheScreen) {
    nvx::AirportEntry& dest = nvx::AirportTable[1];
    const nvx::GeoPoint threshold27 = nvx::ProjectPositionBack(10, 10, 270, nvx::FeetToNm(5000));
    nvx::MarkerTable.redim(0);
    AddMarker("MM", Out(threshold27.Lat, threshold27.Lon, 90, 0.5));
    (void)dest;
    NvxLay& w = RunwayWindow();
    dialogs.printerAnswers = {true};
    gui::RecordingSurface paper;
    gui::SetPrinter(&paper);
    w.ButtonPrint_Click();
    const Strings texts = Texts(paper);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Norvane Airport and Approach Information");
    EXPECT_TRUE(Contains(texts, "Departure Field (Testville/Testland)"));
    EXPECT_TRUE(Contains(texts, "Destination Field Rwy 27"));
    EXPECT_TRUE(Contains(texts, "172'")) << "middle marker altitude as on screen";
    EXPECT_TRUE(Contains(texts, "1605'"));
    const auto* caption = PrintOf(paper, "Destination Field Rwy 27");
    EXPECT_EQ(caption->state.currentY, 6900);
    const auto dots = paper.CallsOf("PSet");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].args[0], 6300) << "course 270: fix at the right";
    EXPECT_EQ(w.PrintApproachTop, w.PrintTop + 4000);
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
}

// --- printed sheets on a real PDF -------------------------------------------------------------

QString PdfText(const QString& pdf) {
    // pdftotext with -bbox writes the page size and every word's box as markup; the wait is up to
    // 10 seconds.
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// xMin of the first word in the bounding-box output, in points.
double WordX(const QString& bbox, const QString& word) {
    // -1 when the word is not found, so any later comparison against it fails.
    QRegularExpression re("<word xMin=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(word) + "</word>");
    const auto m = re.match(bbox);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// Frequencies of one kind share a line: the second ATIS, 121.250, prints at the first one's y. The
// first job also asks for the parking page, which begins on a new page; the second job goes to a
// real PDF without it.
TEST_F(LayoutTest, InformationSheetOnPaper) {
    nvx::AirportEntry& a = AddAirport(0, "Sheet Field", 50, 8);
    a.Ident = "SHT";
    AddRunway(a, "09", "27", 90);
    a.Frequencies.redim(5);
    a.FrequencyCount = 3;
    a.Frequencies[0].Type = 1;
    a.Frequencies[0].MHz = 118.5f;
    a.Frequencies[1].Type = 6;
    a.Frequencies[1].MHz = 119.1f;
    a.Frequencies[2].Type = 1;
    a.Frequencies[2].MHz = 121.25f;
    a.ParkingSpots.redim(1);
    a.ParkingCount = 1;
    a.ParkingSpots[0].NameCode = 12;
    a.ParkingSpots[0].Number = 3;
    a.ParkingSpots[0].Type = 8;

    APPrev& w = AirportInformation();
    w.lstAirport->AddItem("Sheet Field (SHT)");
    w.lstAirport->SetItemData(0, 0);
    w.lstAirport->SetListIndex(0);
    w.chckParkPos->SetValue(1);

    // Frequencies by kind, each kind 200 units below the last.
    {
        gui::RecordingSurface paper;
        gui::SetPrinter(&paper);
        dialogs.printerAnswers = {true};
        w.cmdPrint_Click();
        const auto* atis = PrintOf(paper, "ATIS:");
        const auto* tower = PrintOf(paper, "Tower:");
        ASSERT_TRUE(atis && tower) << paper.Dump();
        EXPECT_EQ(tower->state.currentY, atis->state.currentY + 200);
        EXPECT_TRUE(PrintOf(paper, "121.250 "));
        EXPECT_EQ(PrintOf(paper, "121.250 ")->state.currentY, atis->state.currentY);
        EXPECT_EQ(paper.CallsOf("NewPage").size(), 1u) << "the parking page starts a sheet of its own";
        EXPECT_TRUE(PrintOf(paper, "Gate A 3"));
        gui::SetPrinter(nullptr);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = QDir(dir.path()).filePath("sheet.pdf");
    gui::PrinterSurface paper;
    paper.SetPdfOutput(pdf.toStdString());
    gui::SetPrinter(&paper);
    dialogs.printerAnswers = {true};
    w.chckParkPos->SetValue(0);
    w.cmdPrint_Click();
    gui::SetPrinter(nullptr);
    ASSERT_TRUE(QFile::exists(pdf));

    const QString bbox = PdfText(pdf);
    EXPECT_TRUE(bbox.contains(">Runways:<")) << bbox.toStdString();
    EXPECT_TRUE(bbox.contains(">SHT<"));
    // The heading block starts at 3700 of 7500 units, right of the diagram square.
    const QRegularExpression pageWidth("<page width=\"([0-9.]+)\"");
    const double width = pageWidth.match(bbox).captured(1).toDouble();
    const double heading = WordX(bbox, "Norvane");
    ASSERT_GT(width, 0);
    // The diagram square is 3500 of 7500 units wide, so the heading must start right of that share
    // of the page width.
    EXPECT_GT(heading, width * 3500 / 7500);

    // The diagram frame: a dark line along the top of the 3500-unit square.
    QProcess raster;
    const QString png = QDir(dir.path()).filePath("sheet");
    raster.start("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, png});
    ASSERT_TRUE(raster.waitForFinished(20000));
    QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    // Somewhere near the top one row is dark across the square's middle part.
    bool frameTop = false;
    // Only the top eighth of the page and the columns from 15% to 35% of its width are scanned; a
    // row counts when more than 90% of those pixels are dark.
    for (int y = 0; y < page.height() / 8 && !frameTop; ++y) {
        int dark = 0, total = 0;
        for (int x = page.width() * 15 / 100; x < page.width() * 35 / 100; ++x, ++total)
            dark += qGray(page.pixel(x, y)) < 128;
        frameTop = dark > total * 9 / 10;
    }
    EXPECT_TRUE(frameTop) << "the frame's top line runs across the diagram square";
}

} // namespace

namespace {

// A cancelled dialog leaves the surface untouched and the window visible. The parking page alone,
// for an airport with no positions, opens and ends a job that prints nothing and shows no message.
TEST_F(LayoutTest, SheetPrintsNothingWhenCancelledOrEmpty) {
    nvx::AirportEntry& a = AddAirport(0, "No Parking Field", 50, 8);
    AddRunway(a, "09", "27", 90);
    APPrev& w = AirportInformation();
    w.lstAirport->AddItem("No Parking Field (TEST)");
    w.lstAirport->SetItemData(0, 0);
    w.lstAirport->SetListIndex(0);
    gui::RecordingSurface paper;
    gui::SetPrinter(&paper);

    dialogs.printerAnswers = {false};
    w.cmdPrint_Click();
    EXPECT_TRUE(paper.Calls().empty()) << "a cancelled dialog prints nothing";
    EXPECT_FALSE(w.isHidden()) << "the window comes back";

    // Only the parking page asked for an airport without parking positions: an empty job.
    w.chckAPInfo->SetValue(0);
    w.chckParkPos->SetValue(1);
    dialogs.printerAnswers = {true};
    w.cmdPrint_Click();
    EXPECT_TRUE(paper.CallsOf("Print").empty());
    EXPECT_TRUE(paper.CallsOf("NewPage").empty());
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace

namespace {

// yMin of the first word in the bounding-box output, in points.
double WordY(const QString& bbox, const QString& word) {
    // The pattern needs yMin to follow xMin directly in each word tag; -1 when the word is absent.
    QRegularExpression re("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(word) +
                          "</word>");
    const auto m = re.match(bbox);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// Dark pixels inside the lowest frame of the page that runs across the whole printable width (the
// approach frame), from the PDF rasterised by pdftoppm; -1 when no such frame is found.
int ApproachFrameInk(const QString& pdf) {
    // The page is rendered at 60 dpi in grey into a temporary directory, and any failure to render
    // returns -1.
    QTemporaryDir dir;
    const QString png = QDir(dir.path()).filePath("page");
    QProcess raster;
    raster.start("pdftoppm", {"-r", "60", "-gray", "-png", "-singlefile", pdf, png});
    if (!raster.waitForFinished(20000)) return -1;
    const QImage page(png + ".png");
    if (page.isNull()) return -1;
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 160; };
    // Rows dark over most of the page's width: the frames' top and bottom lines.
    std::vector<int> rules;
    for (int y = 0; y < page.height(); ++y) {
        int n = 0;
        for (int x = 0; x < page.width(); ++x) n += dark(x, y);
        // A row counts as a frame line when more than 70% of it is dark; the row right after the
        // last one recorded is not added again.
        if (n > page.width() * 7 / 10 && (rules.empty() || y > rules.back() + 1)) rules.push_back(y);
    }
    if (rules.size() < 2) return -1;
    // The last two lines found are the top and bottom of the lowest frame.
    const int top = rules[rules.size() - 2], bottom = rules.back();
    // The frame's side lines: the first and last dark columns on the middle row.
    const int mid = (top + bottom) / 2;
    int left = -1, right = -1;
    for (int x = 0; x < page.width(); ++x)
        if (dark(x, mid)) {
            if (left < 0) left = x;
            right = x;
        }
    // A frame narrower than half the page is not taken as the approach frame.
    if (left < 0 || right - left < page.width() / 2) return -1;
    int ink = 0;
    // Three pixels are left off each side so that the frame's own lines are not counted as ink.
    for (int y = top + 3; y <= bottom - 3; ++y)
        for (int x = left + 3; x <= right - 3; ++x) ink += dark(x, y);
    return ink;
}

// The runway window's page printed by its Print button into the PDF dir/name.
QString PrintLayoutPdf(NvxLay& w, gui::FakeDialogs& dialogs, const QTemporaryDir& dir, const char* name) {
    // The printer is reset to null before the local PrinterSurface goes out of scope, so nothing
    // later reaches it.
    const QString pdf = QDir(dir.path()).filePath(name);
    gui::PrinterSurface paper;
    paper.SetPdfOutput(pdf.toStdString());
    gui::SetPrinter(&paper);
    dialogs.printerAnswers = {true};
    w.ButtonPrint_Click();
    gui::SetPrinter(nullptr);
    return pdf;
}

TEST_F(RunwayWindowTest, LayoutPageOnPaper) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = PrintLayoutPdf(RunwayWindow(), dialogs, dir, "layout.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(boxes.shown.empty());

    const QString bbox = PdfText(pdf);
    EXPECT_TRUE(bbox.contains(">Approach<")) << bbox.toStdString();
    EXPECT_TRUE(bbox.contains(">(Testville/Testland)<"));
    // The approach caption stands at 6900 of the 10620 units down the printable area.
    const double height = QRegularExpression("<page width=\"[0-9.]+\" height=\"([0-9.]+)\"")
                              .match(bbox)
                              .captured(1)
                              .toDouble();
    const double caption = WordY(bbox, "27");
    ASSERT_GT(height, 0);
    // The caption's 6900 of 10620 is about 0.65 of the height; the check allows 0.55 to 0.75.
    EXPECT_GT(caption, height * 0.55);
    EXPECT_LT(caption, height * 0.75);
    EXPECT_GT(ApproachFrameInk(pdf), 50) << "the profile stands in the approach frame";

    // A destination without runways prints what the window shows: the diagrams with their
    // captions and an empty approach frame.
    UnloadNvxLay();
    AddAirport(1, "Bare Field", 10, 10);
    const QString bare = PrintLayoutPdf(RunwayWindow(), dialogs, dir, "bare.pdf");
    ASSERT_TRUE(QFile::exists(bare));
    EXPECT_TRUE(boxes.shown.empty());
    QProcess p;
    p.start("pdftotext", {bare, "-"});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Norvane Airport and Approach Information")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bare Field (Testville/Testland)")) << text.toStdString();
    // None of the approach's runway, fix distance or altitude texts may appear.
    for (const char* absent : {"Rwy", "5.0", "1592'", "0'", "000"})
        EXPECT_FALSE(text.contains(absent)) << absent << " printed:\n" << text.toStdString();
    EXPECT_EQ(ApproachFrameInk(bare), 0) << "nothing inside the approach frame";
}

// One word of the bbox output with its box in points.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// &apos; and &amp; are turned back into characters so that altitudes ending in an apostrophe can
// be matched.
std::vector<Word> Words(const QString& bbox) {
    static const QRegularExpression re(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<Word> out;
    for (auto it = re.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace("&apos;", "'").replace("&amp;", "&");
        out.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()});
    }
    return out;
}

// Each marker's name stands above its altitude, the line boxes of the two apart, the outer
// marker's as the middle marker's.
TEST_F(RunwayWindowTest, MarkerNamesStandClearOfTheirAltitudesOnPaper) {
    // MM stands 0.5 NM and OM 3.5 NM east of runway 27's threshold, on its approach side.
    const nvx::GeoPoint threshold27 = nvx::ProjectPositionBack(10, 10, 270, nvx::FeetToNm(5000));
    nvx::MarkerTable.redim(0);
    AddMarker("MM", Out(threshold27.Lat, threshold27.Lon, 90, 0.5));
    AddMarker("OM", Out(threshold27.Lat, threshold27.Lon, 90, 3.5));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bbox = PdfText(PrintLayoutPdf(RunwayWindow(), dialogs, dir, "markers.pdf"));
    const std::vector<Word> words = Words(bbox);
    for (const char* name : {"MM", "OM"}) {
        SCOPED_TRACE(name);
        const auto label = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == name; });
        ASSERT_NE(label, words.end());
        // The altitude: the nearest word below the name that shares its column.
        const Word* altitude = nullptr;
        // An altitude ends in an apostrophe, overlaps the name horizontally and starts no higher
        // than it; the one starting highest wins.
        for (const Word& w : words)
            if (w.text.endsWith('\'') && w.xMin < label->xMax && w.xMax > label->xMin && w.yMin >= label->yMin &&
                (!altitude || w.yMin < altitude->yMin))
                altitude = &w;
        ASSERT_NE(altitude, nullptr) << bbox.toStdString();
        // A gap of 0 or more points means the two boxes do not overlap.
        EXPECT_GE(altitude->yMin - label->yMax, 0)
            << name << " ends at " << label->yMax << " pt, its altitude " << altitude->text.toStdString()
            << " starts at " << altitude->yMin << " pt";
    }
}

} // namespace

namespace {

// A printer that refuses the text, as a failing driver would.
class RefusingPrinter : public gui::RecordingSurface {
  protected:
    // The call is recorded before the error is raised, so the test can still count EndDoc and the
    // Print calls.
    void OnCall(const char* op, std::initializer_list<double> args, std::string_view text) override {
        RecordingSurface::OnCall(op, args, text);
        if (std::string_view(op) == "Print") rt::Raise(rt::kErrPrinter, "refused");
    }
};

// The raised error still lets the job end once, brings up an exclamation box and leaves the window
// loaded.
TEST_F(RunwayWindowTest, PrinterFailureEndsTheJobAndSaysSo) {
    NvxLay& w = RunwayWindow();
    RefusingPrinter paper;
    gui::SetPrinter(&paper);
    dialogs.printerAnswers = {true};
    w.ButtonPrint_Click();
    EXPECT_EQ(paper.CallsOf("EndDoc").size(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ShownBox(boxes).text, "Printer failure");
    EXPECT_EQ(ShownBox(boxes).style, gui::vbExclamation);
    EXPECT_EQ(ShownBox(boxes).title, "Norvane");
    EXPECT_EQ(RunwayWindowIfLoaded(), &w) << "the window stays open";
}

} // namespace
