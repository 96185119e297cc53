// The briefing area maps and route lines over a small world on the equator: departure airport
// at 0/0 and destination at 0/1, each with one runway of heading 090. The screen map draws on a
// recording picture that Nav points at; the printed maps on a recording printer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "briefing/brief_map.h"
#include "briefing/briefing_page.h"
#include "briefing/frmsid.h"
#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/printer_surface.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"

namespace nvx::test {
namespace {

using Call = gui::RecordingSurface::Call;

// Unlike the shared helper, this one also fills Name.
PlanWaypoint Wpt(const char* kind, const char* ident, float lat, float lon) {
    PlanWaypoint w;
    w.Kind = kind;
    w.Ident = ident;
    w.Name = "Name";
    w.Latitude = lat;
    w.Longitude = lon;
    return w;
}

// Every runway built here has ends 09/27 and sits at the given position.
RunwayEntry Runway(float lat, float lon, float heading, int16_t lengthFt) {
    RunwayEntry r;
    r.Lat = lat;
    r.Lon = lon;
    r.Heading = heading;
    r.LengthFt = lengthFt;
    r.PrimaryEnd = "09";
    r.SecondaryEnd = "27";
    return r;
}

// The count is the last index. It is raised first and the table resized to it, so from count −1
// the first VOR lands at index 0.
void AddVor(const char* ident, float lat, float lon, float mhz) {
    VorTable.redimPreserve(++VorCount);
    VorEntry& v = VorTable[VorCount];
    v = VorEntry{};
    v.Ident = ident;
    v.Latitude = lat;
    v.Longitude = lon;
    v.Frequency = mhz;
    v.TypeCode = 1;
}

// Same last-index growth as the VOR table.
void AddNdb(const char* ident, float lat, float lon, float mhz) {
    NdbTable.redimPreserve(++NdbCount);
    NdbEntry& n = NdbTable[NdbCount];
    n = NdbEntry{};
    n.Ident = ident;
    n.Latitude = lat;
    n.Longitude = lon;
    n.Frequency = mhz;
}

// Indexes IntersectionTable directly at the raised count without resizing it. From count −1 the
// first entry is at 0.
void AddIntersection(const char* ident, float lat, float lon) {
    IntersectionEntry& e = IntersectionTable[++IntersectionCount];
    e = IntersectionEntry{};
    e.Ident = ident;
    e.Latitude = lat;
    e.Longitude = lon;
}

void AddFix(const char* ident, float lat, float lon) {
    FixTable.redimPreserve(++FixCount);
    FixRecord& f = FixTable[FixCount];
    f = FixRecord{};
    f.Ident = ident;
    f.Latitude = lat;
    f.Longitude = lon;
}

// IlsCount is a count, not a last index: resizing to the old count makes room at that index before
// the count rises. Every entry gets name 09 and 110.3 MHz, which prints as " 110.30".
void AddIls(AirportEntry& a, const char* ident, float lat, float lon, float course) {
    a.IlsEntries.redimPreserve(a.IlsCount);
    IlsEntry& i = a.IlsEntries[a.IlsCount++];
    i = IlsEntry{};
    i.Ident = ident;
    i.Name = "09";
    i.Lat = lat;
    i.Lon = lon;
    i.MHz = 110.3f;
    i.LocHeading = course;
    i.IlsType = -1;
}

// The print calls whose text is `text`.
std::vector<Call> Prints(const gui::RecordingSurface& s, const std::string& text) {
    std::vector<Call> out;
    for (const Call& c : s.CallsOf("Print"))
        if (c.text == text) out.push_back(c);
    return out;
}

// Two airports on the equator, each with one 9000 ft runway of heading 090 at its own reference
// point. All navaid tables are empty (count −1), and the plan runs DEP, ABC, LST, DST.
class BriefMap : public ::testing::Test {
  protected:
    BriefMap() {
        ZoomLevel = 8;
        CurrentAircraft = AircraftType{};
        CurrentAircraft.ApproachSpeed = 120;
        // With zero variations, magnetic and true headings are the same in every expectation.
        DepartureMagVar = DestinationMagVar = 0;
        AirportTable.redim(1);
        AirportCount = 1;
        for (int i = 0; i < 2; ++i) {
            AirportTable[i].Ident = i == 0 ? "DEP" : "DST";
            AirportTable[i].Runways.redim(0);
            AirportTable[i].RunwayCount = 1;
            AirportTable[i].Runways[0] = Runway(0, float(i), 90, 9000);
        }
        DepartureAirportIndex = 0;
        DestinationAirportIndex = 1;
        // These reference points are the departure and arrival map centres: 0/0 and 0/1.
        DepartureLat = DepartureLon = DestinationLat = 0;
        DestinationLon = 1;
        VorTable.redim(-1);
        VorCount = -1;
        NdbTable.redim(-1);
        NdbCount = -1;
        IntersectionCount = -1;
        FixTable.redim(-1);
        FixCount = -1;
        PlanWaypoints[0] = Wpt("", "DEP", 0, 0);
        PlanWaypoints[1] = Wpt("VOR", "ABC", 0, 0.15f);
        PlanWaypoints[2] = Wpt("VOR", "LST", 0, 0.7f);
        PlanWaypoints[3] = Wpt("", "DST", 0, 1);
        PlanLastIndex = 3;
        Nav.objTarget = &pic;
        // The page is set to 7500 × 10620 units over 750 × 1062 pixels, 10 units a pixel. The old
        // printer is kept for the destructor.
        oldPrinter = gui::SetPrinter(&paper);
        paper.SetScaleMode(gui::kScalePixels);
        paper.SetScaleHeight(10620);
        paper.SetScaleWidth(7500);
    }
    ~BriefMap() override {
        gui::SetPrinter(oldPrinter);
        Nav.objTarget = nullptr;
    }
    // Briefs the first runway end of a view and draws its route on the picture, as the view does.
    void ShowRoute(bool departure) {
        pic.ClearCalls();
        // Item 0 is the first end, 09. Its position and heading go into the window's fields before
        // briefing, because the route drawing reads them.
        const auto end = frmSID::RunwayEndOf(departure ? 0 : 1, 0);
        w.BriefingRunwayLat = end->Lat;
        w.BriefingRunwayLon = end->Lon;
        w.BriefingRunwayHeading = end->Heading;
        if (departure) {
            // Briefing with the flag on stores the turn and the straight decision, which the draw
            // call then uses.
            w.BriefDeparture(end->Designator, end->Lat, end->Lon, end->Heading, true);
            w.DrawDepartureRoute(w.DepartureTurn, w.DepartureStraight);
        } else {
            w.BriefArrival(end->IlsIdent, end->Designator, end->Lat, end->Lon, end->Heading, true);
            w.DrawArrivalRoute(w.ArrivalTurn, w.ArrivalStraight);
        }
    }

    TestMapView mapView;
    gui::RecordingSurface pic{400, 400}; // SIDMap: 6000 x 6000 twips
    gui::RecordingSurface paper{750, 1062};
    gui::Surface* oldPrinter = nullptr;
    frmSID w;
};

// At scale 10000 a degree is 10000 units, about the picture centre 3000/3000, and longitude
// shrinks by cos(lat). Scale 16000 gives 0.05 × 10000 × 1.6 = 800 units: 3000 − 800 = 2200 and
// 3000 + 800 = 3800.
TEST(BriefMapGeometry, ProjectionSearchBoxAndFrames) {
    struct Projection {
        const char* name;
        float lat, lon, centreLat, centreLon;
        int16_t scale;
        float x, y;
    } projections[] = {
        {"centre", 47, 8, 47, 8, 10000, 3000, 3000},
        {"0.1 north is 1000 up", 0.1f, 0, 0, 0, 10000, 3000, 2000},
        {"0.1 east on the equator is 1000 right", 0, 0.1f, 0, 0, 10000, 4000, 3000},
        {"at 60 north a degree of longitude is half as long", 60, 0.1f, 60, 0, 10000, 3500, 3000},
        {"the scale stretches both", -0.05f, -0.05f, 0, 0, 16000, 2200, 3800},
    };
    for (const Projection& p : projections) {
        EXPECT_NEAR(BriefMapX(p.lon, p.lat, p.centreLon, p.scale), p.x, 0.01) << p.name;
        EXPECT_NEAR(BriefMapY(p.lat, p.centreLat, p.scale), p.y, 0.01) << p.name;
    }

    // Both differences must be strictly under one degree. The box does not wrap across the 180°
    // meridian.
    struct Box {
        const char* name;
        float lat, lon, refLat, refLon;
        bool in;
    } boxes[] = {
        {"exactly one degree north", 48, 8, 47, 8, false},
        {"0.99 north", 47.99f, 8, 47, 8, true},
        {"0.99 west", 47, 7.01f, 47, 8, true},
        {"exactly one degree east", 47, 9, 47, 8, false},
        {"across the 180 meridian", 10, -179.9f, 10, 179.5f, false},
    };
    for (const Box& b : boxes) EXPECT_EQ(InBriefSearchBox(b.lat, b.lon, b.refLat, b.refLon), b.in) << b.name;

    // Frame edges: x is held from just above 500 up to 4500. Departure y runs over (200, 4200] and
    // arrival y over (4500, 8500]. Left and top edges are out, right and bottom edges are in.
    struct Frame {
        const char* name;
        const BriefFrame& frame;
        float x, y;
        bool holds;
    } frames[] = {
        {"left edge", kDepartureFrame, 500, 2000, false},
        {"right edge", kDepartureFrame, 4500, 2000, true},
        {"departure top", kDepartureFrame, 2000, 200, false},
        {"departure bottom", kDepartureFrame, 2000, 4200, true},
        {"arrival top", kArrivalFrame, 2000, 4500, false},
        {"arrival bottom", kArrivalFrame, 2000, 8500, true},
        {"arrival point in the departure frame", kArrivalFrame, 2000, 2000, false},
    };
    for (const Frame& f : frames) EXPECT_EQ(f.frame.Holds(f.x, f.y), f.holds) << f.name;
}

// The ident is trimmed and the frequency printed with three integer digits and two decimals: 75
// becomes 075.00.
TEST(BriefMapGeometry, NavaidLabels) {
    EXPECT_EQ(BriefNavaidLabel("ABC                 ", 113.9f), "ABC 113.90");
    EXPECT_EQ(BriefNavaidLabel("XY", 352), "XY 352.00");
    EXPECT_EQ(BriefNavaidLabel(" Q ", 75), "Q 075.00");
}

// Each group's label: its text, its top below the symbol centre and its font size on the
// departure and the arrival map; centred on the symbol.
TEST_F(BriefMap, ScreenLabelsSitUnderTheirSymbolsInTheirMapsSizes) {
    // Half way between the two reference points: inside both search boxes.
    AddVor("ABC", 0.02f, 0.5f, 113.9f);
    AddNdb("XY", -0.02f, 0.5f, 352);
    AddIntersection("INTA", 0.04f, 0.5f);
    AddFix("FIXA", -0.04f, 0.5f);
    // Turns on the GPS fix layer so FIXA is drawn as well.
    mapView.checked[static_cast<int>(MapMenu::MenuGPSFix)] = true;
    ASSERT_LE(RangeNM(), 900);
    // below is the label's top offset from the symbol centre in y. The size columns are the font
    // sizes on the departure and arrival maps.
    struct Row {
        const char* text;
        float lat, lon;
        float below;
        float departureSize, arrivalSize;
    } rows[] = {
        {"ABC 113.90", 0.02f, 0.5f, 350, 4, 6.75f},
        {"XY 352.00", -0.02f, 0.5f, 0, 5, 6.75f},
        {"INTA", 0.04f, 0.5f, 45, 5, 5},
        {"FIXA", -0.04f, 0.5f, 55, 5, 5},
    };
    for (bool departure : {true, false}) {
        pic.ClearCalls();
        departure ? w.DrawDepartureMap() : w.DrawArrivalMap();
        const float refLon = departure ? 0 : 1;
        for (const Row& r : rows) {
            const auto labels = Prints(pic, r.text);
            ASSERT_EQ(labels.size(), 1u) << r.text << (departure ? " departure" : " arrival") << "\n" << pic.Dump();
            const Call& c = labels[0];
            // Each map projects about its own centre longitude, 0 or 1.
            const float x = BriefMapX(r.lon, r.lat, refLon, w.BriefMapScale);
            const float y = BriefMapY(r.lat, 0, w.BriefMapScale);
            EXPECT_FLOAT_EQ(c.state.fontSize, departure ? r.departureSize : r.arrivalSize) << r.text;
            EXPECT_FLOAT_EQ(c.state.currentY, y + r.below) << r.text;
            // The font size is set to the label's own before measuring, so the centring check uses
            // the width the label was printed with.
            pic.SetFontSize(c.state.fontSize);
            EXPECT_NEAR(c.state.currentX + pic.TextWidth(r.text) / 2, x, 1) << r.text << " is centred";
        }
    }
}

// NEAR at 0.99° is inside the box and FAR at exactly 1° is outside. FIXA appears only with GPS
// fixes on. The plan's own fix PLNFX is drawn either way.
TEST_F(BriefMap, ScreenMapDrawsOnlyWithinOneDegreeAndGpsFixesOnlyWhenSwitchedOn) {
    AddVor("NEAR", 0.99f, 0, 113);
    AddVor("FAR", 1, 0, 114);
    AddIntersection("INTA", 0, 0.1f);
    AddFix("FIXA", 0, -0.1f);
    PlanWaypoints[1] = Wpt("Fix", "PLNFX", 0, 0.15f);
    struct Row {
        const char* name;
        bool gpsFixes;
        std::vector<std::string> shown, hidden;
    } rows[] = {
        {"GPS fixes off", false, {"NEAR 113.00", "INTA", "PLNFX"}, {"FAR 114.00", "FIXA"}},
        {"GPS fixes on", true, {"NEAR 113.00", "INTA", "PLNFX", "FIXA"}, {"FAR 114.00"}},
    };
    for (const Row& r : rows) {
        mapView.checked[static_cast<int>(MapMenu::MenuGPSFix)] = r.gpsFixes;
        pic.ClearCalls();
        w.DrawDepartureMap();
        ASSERT_EQ(pic.CallsOf("Cls").size(), 1u) << "the map starts on a clear picture";
        for (const std::string& t : r.shown) EXPECT_EQ(Prints(pic, t).size(), 1u) << r.name << ": " << t;
        for (const std::string& t : r.hidden) EXPECT_TRUE(Prints(pic, t).empty()) << r.name << ": " << t;
    }
    // The plan fix of the arrival map is the last enroute waypoint, of kind VOR here.
    pic.ClearCalls();
    w.DrawArrivalMap();
    // On arrival the plan fix comes from the last enroute waypoint, so neither the departure fix
    // nor the VOR LST gets a fix label.
    EXPECT_TRUE(Prints(pic, "PLNFX").empty());
    EXPECT_TRUE(Prints(pic, "LST").empty());
}

// 9000 ft at scale 10000 reaches 247 units each side of the centre. Headings 90 and 270 give the
// same line, and length 0 gives a zero-length line. Each runway also draws one centre point
// (PSet).
TEST_F(BriefMap, RunwaysAreLinesTwiceTheirLengthAndLocalizersOnlyOnTheArrivalMap) {
    struct Row {
        const char* name;
        float heading;
        int16_t lengthFt;
        float dx, dy; // end point offset from the runway centre
    } rows[] = {
        {"9000 ft east-west: 494 units", 90, 9000, 247, 0},
        {"heading 270 draws the same line", 270, 9000, 247, 0},
        {"north-south", 0, 9000, 0, -247},
        {"length 0: only the point", 90, 0, 0, 0},
    };
    for (const Row& r : rows) {
        AirportTable[0].Runways[0] = Runway(0.01f, 0.01f, r.heading, r.lengthFt);
        pic.ClearCalls();
        w.DrawDepartureMap();
        // The runway at 0.01/0.01 is projected about the departure centre 0/0.
        const float x = BriefMapX(0.01f, 0, 0, 10000), y = BriefMapY(0.01f, 0, 10000);
        const auto lines = pic.CallsOf("Line");
        ASSERT_EQ(lines.size(), 1u) << r.name;
        const Call& l = lines[0];
        EXPECT_EQ(l.state.drawWidth, 3) << r.name;
        EXPECT_EQ(l.state.foreColor, ColorRunway) << r.name;
        EXPECT_NEAR(l.args[2] - l.args[0], 2 * r.dx, 1) << r.name;
        EXPECT_NEAR(l.args[3] - l.args[1], 2 * r.dy, 1) << r.name;
        EXPECT_NEAR((l.args[0] + l.args[2]) / 2, x, 1) << r.name;
        EXPECT_NEAR((l.args[1] + l.args[3]) / 2, y, 1) << r.name;
        EXPECT_EQ(pic.CallsOf("PSet").size(), 1u) << r.name;
    }

    AddIls(AirportTable[1], "IDST", 0, 0.97f, 90);
    // Localizer feathers are drawn even far outside the picture. Each is labelled with the runway
    // name, the ident and the course in three digits, then its frequency.
    AddIls(AirportTable[1], "IFAR", 0.5f, 1.9f, 270); // far outside the picture, still drawn
    pic.ClearCalls();
    w.DrawArrivalMap();
    for (const char* label : {"Rwy 09 IDST 090\xB0", "Rwy 09 IFAR 270\xB0"})
        EXPECT_EQ(Prints(pic, label).size(), 1u) << label << "\n" << pic.Dump();
    EXPECT_EQ(Prints(pic, " 110.30").size(), 2u) << "each feather's frequency follows its label";
    pic.ClearCalls();
    w.DrawDepartureMap();
    EXPECT_TRUE(Prints(pic, " 110.30").empty());
}

// The straight/turn decision at its limits, on screen (from the wording) and on paper
// (recomputed): within the limit one line, beyond it the runway line and the leg from the
// waypoint, meeting at P or Q when no arc is needed.
TEST_F(BriefMap, RouteLinesAreStraightUpToFiveAndTenMiles) {
    // P is 5 NM along 090 from the departure runway. The loops find the last float longitude whose
    // rhumb distance from P is at most 5, so the next float is just beyond.
    const GeoPoint p = ProjectPosition(0, 0, 90, 5);
    float depLon = p.Lon + 5.0f / 60; // the last float longitude within 5.0 NM east of P
    while (RhumbDistance(p.Lat, p.Lon, 0, depLon) > 5) depLon = std::nextafter(depLon, 0.0f);
    while (RhumbDistance(p.Lat, p.Lon, 0, std::nextafter(depLon, 1.0f)) <= 5) depLon = std::nextafter(depLon, 1.0f);
    // Q is 10 NM back from the destination at lon 1, so the search runs west, toward 0.
    const GeoPoint q = ProjectPositionBack(0, 1, 90, 10);
    float arrLon = q.Lon - 10.0f / 60; // the last float longitude within 10.0 NM west of Q
    while (RhumbDistance(q.Lat, q.Lon, 0, arrLon) > 10) arrLon = std::nextafter(arrLon, 1.0f);
    while (RhumbDistance(q.Lat, q.Lon, 0, std::nextafter(arrLon, 0.0f)) <= 10) arrLon = std::nextafter(arrLon, 0.0f);
    // A VOR near the field gives the turn case its climb text.
    AddVor("DEF", 0.05f, 0.1f, 113); // for the climb text of the turn case

    struct Row {
        const char* name;
        bool departure;
        float lon;
        size_t lines;
    } rows[] = {
        {"W1 at 5.0 NM from P", true, depLon, 1},
        {"W1 just beyond 5 NM", true, std::nextafter(depLon, 1.0f), 2},
        {"L at 10.0 NM from Q", false, arrLon, 1},
        {"L just beyond 10 NM", false, std::nextafter(arrLon, 0.0f), 2},
    };
    for (const Row& r : rows) {
        // The waypoint at latitude 0 lies on the extended centreline. Straight gives one line;
        // beyond the limit, the runway line and the leg meet at P or Q with no arc.
        PlanWaypoints[r.departure ? 1 : 2] = Wpt("VOR", "WPT", 0, r.lon);
        ShowRoute(r.departure);
        const auto screen = pic.CallsOf("Line");
        ASSERT_EQ(screen.size(), r.lines) << "screen: " << r.name << "\n" << pic.Dump();
        for (const Call& c : screen) {
            EXPECT_EQ(c.state.foreColor, ColorRoute) << r.name;
            EXPECT_EQ(c.state.drawWidth, 1) << r.name;
        }
        EXPECT_TRUE(pic.CallsOf("Circle").empty()) << r.name << ": the waypoint lies on the centreline";

        paper.ClearCalls();
        // The printed route recomputes the decision itself and must draw the same number of lines.
        r.departure ? w.PrintDepartureRoute() : w.PrintArrivalRoute();
        EXPECT_EQ(paper.CallsOf("Line").size(), r.lines) << "page: " << r.name << "\n" << paper.Dump();
        // Both waypoints are restored so the next row starts from the fixture's plan.
        PlanWaypoints[1] = Wpt("VOR", "ABC", 0, 0.15f);
        PlanWaypoints[2] = Wpt("VOR", "LST", 0, 0.7f);
    }
}

// A real turn: W1 far north of a runway heading east turns left; the arc runs through the drawn
// P, centred north of it, and ends on the ray towards the roll-out point.
TEST_F(BriefMap, TurnArcPassesThroughTheDrawnClimbOutPoint) {
    AddVor("DEF", 0.05f, 0.1f, 113);
    // NTH lies 0.4° north of a runway heading east.
    PlanWaypoints[1] = Wpt("VOR", "NTH", 0.4f, 0.1f);
    ShowRoute(true);
    const auto arcs = pic.CallsOf("Circle");
    ASSERT_EQ(arcs.size(), 1u) << pic.Dump();
    ASSERT_EQ(pic.CallsOf("Line").size(), 2u);
    const GeoPoint p = ProjectPosition(0, 0, 90, 5);
    const float px = BriefMapX(p.Lon, p.Lat, 0, 10000), py = BriefMapY(p.Lat, 0, 10000);
    const Call& arc = arcs[0];
    // Circle arguments are centre x, centre y and radius, with args[4] and args[5] the start and
    // end angles.
    EXPECT_NEAR(std::hypot(arc.args[0] - px, arc.args[1] - py), arc.args[2], 0.5) << "P lies on the drawn circle";
    EXPECT_LT(arc.args[1], py) << "a left turn from east: the centre lies north of P";
    const double start = arc.args[4];
    // Angles count counter-clockwise with screen y pointing down: cos gives dx/r and −sin gives
    // dy/r.
    EXPECT_NEAR(std::cos(start), (px - arc.args[0]) / arc.args[2], 1e-3) << "a left turn starts at P";
    EXPECT_NEAR(-std::sin(start), (py - arc.args[1]) / arc.args[2], 1e-3);
}

// Arcs run counter-clockwise: a left departure and a right arrival start at P or Q, a right
// departure and a left arrival end there; the other end points along the ray to the roll-out point.
TEST_F(BriefMap, TurnArcsRunCounterClockwiseForBothTurnDirections) {
    AddVor("DEF", 0.05f, 0.1f, 113);
    struct Row {
        const char* name;
        bool departure;
        float lat, lon; // W1 or L
        bool right;
    } rows[] = {
        {"departure, W1 north: left", true, 0.4f, 0.1f, false},
        {"departure, W1 south: right", true, -0.4f, 0.1f, true},
        {"arrival from the south: right, centre to Q bearing 360", false, -0.5f, 0.6f, true},
        {"arrival from the north: left", false, 0.5f, 0.6f, false},
    };
    for (const Row& r : rows) {
        PlanWaypoints[1] = Wpt("VOR", "ABC", 0, 0.15f);
        PlanWaypoints[2] = Wpt("VOR", "LST", 0, 0.7f);
        PlanWaypoints[r.departure ? 1 : 2] = Wpt("VOR", "WPT", r.lat, r.lon);
        ShowRoute(r.departure);
        ASSERT_EQ(TurnRight, r.right) << r.name;
        const auto arcs = pic.CallsOf("Circle");
        ASSERT_EQ(arcs.size(), 1u) << r.name << "\n" << pic.Dump();
        const Call& arc = arcs[0];
        const GeoPoint pq = r.departure ? ProjectPosition(0, 0, 90, 5) : ProjectPositionBack(0, 1, 90, 10);
        const float centreLon = r.departure ? 0 : 1;
        const double x = BriefMapX(pq.Lon, pq.Lat, centreLon, 10000) - arc.args[0];
        const double y = BriefMapY(pq.Lat, 0, 10000) - arc.args[1];
        EXPECT_NEAR(std::hypot(x, y), arc.args[2], 0.5) << r.name << ": P or Q on the circle";
        // Left departures and right arrivals start at P or Q; the others end there.
        const bool startsThere = r.departure != r.right;
        const double a = arc.args[startsThere ? 4 : 5];
        EXPECT_NEAR(std::cos(a), x / arc.args[2], 1e-3) << r.name;
        EXPECT_NEAR(-std::sin(a), y / arc.args[2], 1e-3) << r.name;
        const TurnGeometry& t = r.departure ? w.DepartureTurn : w.ArrivalTurn;
        const double rx = BriefMapX(t.TangentLon, t.TangentLat, centreLon, 10000) - arc.args[0];
        const double ry = BriefMapY(t.TangentLat, 0, 10000) - arc.args[1];
        const double b = arc.args[startsThere ? 5 : 4];
        // remainder folds the end angle into (−π, π] so it compares with atan2.
        EXPECT_NEAR(std::atan2(-ry, rx), std::remainder(b, 2 * M_PI), 0.01) << r.name << ": the roll-out end";
    }
}

// The printed maps: symbols only when the page position read back lies in the frame, with the
// right edges included and the left ones not, and labels in the window's own font.
TEST_F(BriefMap, PrintedSymbolsNeedTheirCentreInsideTheFrame) {
    // The float longitude (latitude) whose page x (y) is exactly `target`.
    auto lonFor = [&](double target) {
        // Starts from the estimate, then steps one float at a time until the page x equals the
        // target. It then moves to the lowest float that still maps there.
        float lon = float((target - 2500) / 6660);
        while (BriefPageX(lon, 0, 0, 2500, 10000) < target) lon = std::nextafter(lon, 10.0f);
        while (BriefPageX(lon, 0, 0, 2500, 10000) > target) lon = std::nextafter(lon, -10.0f);
        while (BriefPageX(std::nextafter(lon, -10.0f), 0, 0, 2500, 10000) == target) lon = std::nextafter(lon, -10.0f);
        return lon;
    };
    auto latFor = [&](double target, double yOffset, float centreLat) {
        // Latitude grows upward while page y grows downward, so the steps go the opposite way to
        // the longitude search.
        float lat = float(centreLat - (target - yOffset) / 6660);
        while (BriefPageY(lat, centreLat, yOffset, 10000) < target) lat = std::nextafter(lat, -10.0f);
        while (BriefPageY(lat, centreLat, yOffset, 10000) > target) lat = std::nextafter(lat, 10.0f);
        return lat;
    };
    struct Row {
        const char* name;
        bool departure;
        float lat, lon;
        bool drawn;
    } rows[] = {
        {"x exactly 500", true, 0, lonFor(500), false},
        {"x exactly 4500", true, 0, lonFor(4500), true},
        {"departure y exactly 200", true, latFor(200, 2200, 0), 0, false},
        {"departure y exactly 4200", true, latFor(4200, 2200, 0), 0, true},
        {"arrival y exactly 4500", false, latFor(4500, 6500, 0), 1, false},
        {"arrival y exactly 8500", false, latFor(8500, 6500, 0), 1, true},
    };
    // Each row starts from an empty VOR table and one VOR at the row's position.
    for (const Row& r : rows) {
        VorTable.redim(-1);
        VorCount = -1;
        AddVor("ABC", r.lat, r.lon, 113.9f);
        paper.ClearCalls();
        r.departure ? w.PrintDepartureMap() : w.PrintArrivalMap();
        const auto labels = Prints(paper, "ABC 113.90");
        ASSERT_EQ(labels.size(), r.drawn ? 1u : 0u) << r.name << "\n" << paper.Dump();
        if (!r.drawn) continue;
        // The test reads the symbol centre from Nav.sngCenterX/Y. The label sits 650 units below
        // it and starts a third of its width, measured in a default ImageSurface's font, to the
        // left.
        const float x = Nav.sngCenterX, y = Nav.sngCenterY;
        const gui::ImageSurface windowFont;
        EXPECT_FLOAT_EQ(labels[0].state.currentY, y + 650) << r.name;
        EXPECT_NEAR(labels[0].state.currentX,
                    x - const_cast<gui::ImageSurface&>(windowFont).TextWidth("ABC 113.90") / 3, 0.01)
            << r.name;
    }
}

TEST_F(BriefMap, PrintedMapsShowGpsFixesOnlyWhenSwitchedOnAndEveryLocalizerOfTheDestination) {
    AddNdb("XY", 0.01f, 0.01f, 352);
    AddIntersection("INTA", -0.01f, 0.01f);
    AddFix("FIXA", 0.01f, -0.01f);
    AddIls(AirportTable[1], "IDST", 0, 0.97f, 90);
    // IFAR lies below the lower frame and is still expected.
    AddIls(AirportTable[1], "IFAR", -0.5f, 1.5f, 90); // below the lower frame, drawn all the same
    PlanWaypoints[1] = Wpt("Fix", "PLNFX", 0, 0.02f);
    for (bool gps : {false, true}) {
        mapView.checked[static_cast<int>(MapMenu::MenuGPSFix)] = gps;
        paper.ClearCalls();
        w.PrintDepartureMap();
        for (const char* t : {"XY 352.00", "INTA", "PLNFX"}) EXPECT_EQ(Prints(paper, t).size(), 1u) << t;
        EXPECT_EQ(Prints(paper, "FIXA").size(), gps ? 1u : 0u);
        EXPECT_TRUE(Prints(paper, " 110.30").empty()) << "no feathers on the departure map";
        // One filled runway rectangle on the departure map.
        EXPECT_EQ(paper.CallsOf("Polygon").size(), 1u) << "the departure runway";
    }
    paper.ClearCalls();
    w.PrintArrivalMap();
    EXPECT_EQ(Prints(paper, " 110.30").size(), 2u);
    EXPECT_EQ(Prints(paper, "IFAR").size(), 1u);
    // BriefMapCenterLon is 1 after printing the arrival map.
    EXPECT_FLOAT_EQ(w.BriefMapCenterLon, 1) << "the arrival map leaves the destination centre";
}

// Runway rectangles at map scale without the page factor: 10000 ft at scale 10000 is 274 units
// long and 8 wide (27.4 and 0.8 pixels of this 10-units-a-pixel page), centred on the runway.
TEST_F(BriefMap, PrintedRunwaysAreFilledRectanglesAtMapScale) {
    // 10000 ft at scale 10000 is 274 units (27.4 pixels) long and 8 units wide. The pixel bounds
    // leave room for the fill and the outline.
    struct Row {
        const char* name;
        float heading, lengthFt;
        int minW, maxW, minH, maxH; // extent of the drawn pixels (fill and outline)
    } rows[] = {
        {"north-south", 0, 10000, 1, 2, 27, 29},
        {"east-west", 90, 10000, 27, 29, 1, 2},
        {"length 0", 90, 0, 0, 2, 0, 2},
    };
    for (const Row& r : rows) {
        gui::RecordingSurface page(750, 1062);
        gui::SetPrinter(&page);
        page.SetScaleHeight(10620);
        page.SetScaleWidth(7500);
        page.SetBackColor(gui::kWhite);
        w.BriefMapCenterLat = 0;
        w.BriefMapCenterLon = 0;
        // The polygon is placed at page offset 2500/2200, which is pixel 250/220.
        w.PrintAreaPolygon(0, 0, r.heading, r.lengthFt, 2500, 2200);
        // The sentinels mean nothing has been found yet: x2 still at −1 gives a width and height
        // of 0.
        int x1 = 10000, y1 = 10000, x2 = -1, y2 = -1;
        for (int y = 0; y < page.PixelHeight(); ++y)
            for (int x = 0; x < page.PixelWidth(); ++x)
                if (page.Pixel(x, y) != gui::kWhite) {
                    x1 = std::min(x1, x), x2 = std::max(x2, x);
                    y1 = std::min(y1, y), y2 = std::max(y2, y);
                }
        const int wPx = x2 < 0 ? 0 : x2 - x1 + 1, hPx = y2 < 0 ? 0 : y2 - y1 + 1;
        EXPECT_GE(wPx, r.minW) << r.name;
        EXPECT_LE(wPx, r.maxW) << r.name;
        EXPECT_GE(hPx, r.minH) << r.name;
        EXPECT_LE(hPx, r.maxH) << r.name;
        if (x2 >= 0) {
            EXPECT_NEAR((x1 + x2) / 2.0, 250, 1) << r.name << " centred on page x 2500";
            EXPECT_NEAR((y1 + y2) / 2.0, 220, 1) << r.name << " centred on page y 2200";
        }
        // Drawing the rectangle must leave the fill style transparent.
        EXPECT_EQ(page.FillStyle(), gui::kFillTransparent) << r.name;
        // The printer goes back to paper before page is destroyed, so it never points at a dead
        // surface.
        gui::SetPrinter(&paper);
    }
}

} // namespace
} // namespace nvx::test
