// The point layers on a recording Map: window margins and strictness, range gates, which objects
// are drawn, label texts by the ident/frequency/name switches, highlight matching and colours.
#include <gtest/gtest.h>


#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/map_view.h"
#include "render/declutter.h"
#include "render/layers_points.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"
#include "core/table_generation.h"

namespace nvx {
namespace {

using Call = gui::RecordingSurface::Call;

// Drives the point-drawing routines (VORs, NDBs, intersections, GPS fixes, user waypoints,
// markers, airports with runways, parking and ILS, aprons and taxiways) against a recording map
// and checks the calls they leave behind. The fixture resets the shared globals (view window, zoom
// level, label switches, highlight and colours) and empties the tables. Helpers then append
// entries to those global tables. Table-driven tests rerun SetUp for each row, draw one layer, and
// read the recorded Print, Line, Circle, PSet and CurrentX calls or the Nav fields left after
// drawing. The colour constants are all distinct, so a recorded foreColor shows which colour
// setting was used.
constexpr int32_t kVor = 0x0000F0, kNdb = 0x0000F1, kIls = 0x0000F2, kInt = 0x0000F3, kFix = 0x0000F4,
                  kUser = 0x0000F5, kHilite = 0x00F000, kAirport = 0x0000F6, kTaxi = 0x0000F7,
                  kParking = 0x0000F8;

class PointLayers : public ::testing::Test {
  protected:
    // Recording map plus menu check state; SetUp points Nav at view.map, so symbols drawn through
    // Nav land in the same call list as direct prints.
    TestMapView view;

    // Restores every global the layers read. Each row then starts from a 100 NM view centred at 50
    // N 10 E with a 4 by 10 degree window, all labels off, nothing highlighted, no menu ticked and
    // empty tables. Table-driven tests call it again per row because the framework runs it only
    // once per test.
    void SetUp() override {
        menuRoundWorldChecked = false;
        MapCenterLat = 50;
        MapCenterLon = 10;
        Range(100);
        ViewNorth = 52;
        ViewSouth = 48;
        ViewWest = 5;
        ViewEast = 15;
        ViewCrossesDateLine = false;
        // Label switches take -1 for on and 0 for off, as the rows below set them.
        ShowIdentLabels = ShowFreqLabels = ShowNameLabels = 0;
        HighlightKind = 0;
        HighlightIdent.clear();
        ParkingAirportIndex = ParkingIndex = -1; // no position chosen
        ColorVor = kVor, ColorNdb = kNdb, ColorIls = kIls, ColorIntersection = kInt, ColorFix = kFix;
        ColorUserWaypoint = kUser, ColorHighlight = kHilite, ColorAirport = kAirport, ColorTaxiway = kTaxi;
        ColorParking = kParking;
        // redim(-1) with count -1 leaves a table empty; the Add helpers pre-increment the count,
        // so the first entry lands at index 0. Markers, aprons and taxiways start from count 0
        // instead.
        AirportTable.redim(-1), AirportCount = -1;
        VorTable.redim(-1), VorCount = -1;
        NdbTable.redim(-1), NdbCount = -1;
        FixTable.redim(-1), FixCount = -1;
        MarkerTable.redim(-1), MarkerCount = 0;
        UserWaypointTable.redim(-1), UserWaypointCount = -1;
        ApronTable.redim(-1), ApronCount = 0;
        TaxiTable.redim(-1), TaxiCount = 0;
        // IntersectionTable is indexed directly up to 10; AddInt pre-increments from 0, so added
        // entries start at index 1 and slot 0 stays a default entry.
        for (int i = 0; i <= 10; ++i) IntersectionTable[i] = IntersectionEntry{};
        IntersectionCount = 0;
        Nav.objTarget = &view.map;
        DeclutterReset();
        // Discards any calls recorded while setting up, so each test sees only what the drawing
        // routine records.
        view.map.ClearCalls();
    }

    // Selects the zoom level whose RangeNM equals nm and copies its scale into MapScale; the
    // layers gate on these. A range missing from ZoomTable records a fatal failure, which returns
    // only from this helper, so the calling test goes on at the previous zoom level.
    static void Range(int nm) {
        for (int level = 0; level < kZoomLevels; ++level)
            if (ZoomTable[level].RangeNM == nm) {
                ZoomLevel = static_cast<int16_t>(level);
                MapScale = ZoomTable[level].Scale;
                return;
            }
        FAIL() << "no zoom level of " << nm << " NM";
    }
    // Ticks or unticks a map menu entry in the view's checked array, indexed by the enum value; a
    // layer draws only while its entry is ticked.
    void Check(MapMenu m, bool on = true) { view.checked[static_cast<int>(m)] = on; }

    // Only the Print calls, in recorded order; Texts and PrintsOf are both built on this list.
    std::vector<Call> Prints() const { return view.map.CallsOf("Print"); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Call& c : Prints()) out.push_back(c.text);
        return out;
    }
    // Counts prints whose text matches exactly, trailing blanks included, e.g. "EDDF " for an
    // airport ident label.
    int PrintsOf(const std::string& text) const {
        int n = 0;
        for (const Call& c : Prints()) n += c.text == text;
        return n;
    }
    // Centre of Map, where an object at the map centre is projected.
    float CX() const { return static_cast<float>(LonToMapX(MapCenterLon, MapCenterLat)); }
    float CY() const { return static_cast<float>(LatToMapY(MapCenterLat)); }

    // Appends a VOR after the current last index and returns a reference into the global table, so
    // a test can set further fields; mhz is shown in labels with two decimals, 113.1 as "113.10".
    static VorEntry& AddVor(const char* ident, float lat, float lon, float mhz = 113.1f, const char* name = "VORNAME") {
        VorTable.redimPreserve(++VorCount);
        VorEntry& v = VorTable[VorCount];
        v.Ident = ident, v.Name = name, v.Latitude = lat, v.Longitude = lon, v.Frequency = mhz, v.TypeCode = 1;
        BumpTable(TableKind::kNavaids);
        return v;
    }
    // Same pattern for NDBs; the frequency is in kHz and labels print it with two decimals, 350 as
    // "350.00".
    static NdbEntry& AddNdb(const char* ident, float lat, float lon, float khz = 350, const char* name = "NDBNAME") {
        NdbTable.redimPreserve(++NdbCount);
        NdbEntry& n = NdbTable[NdbCount];
        n.Ident = ident, n.Name = name, n.Latitude = lat, n.Longitude = lon, n.Frequency = khz;
        BumpTable(TableKind::kNavaids);
        return n;
    }
    // level goes into Flag1, which DrawIntersections compares with the victor and jet switches;
    // the name defaults to empty.
    static IntersectionEntry& AddInt(const char* ident, float lat, float lon, const char* level = "B",
                                     const char* name = "") {
        IntersectionEntry& e = IntersectionTable[++IntersectionCount];
        e.Id = IntersectionCount, e.Ident = ident, e.Name = name, e.Latitude = lat, e.Longitude = lon;
        e.Flag1 = level;
        BumpTable(TableKind::kIntersections);
        return e;
    }
    static FixRecord& AddFix(const char* ident, float lat, float lon) {
        FixTable.redimPreserve(++FixCount);
        FixRecord& f = FixTable[FixCount];
        f.Ident = ident, f.Latitude = lat, f.Longitude = lon;
        BumpTable(TableKind::kFixes);
        return f;
    }
    static UserWaypointRecord& AddUser(const char* ident, float lat, float lon) {
        UserWaypointTable.redimPreserve(++UserWaypointCount);
        UserWaypointRecord& w = UserWaypointTable[UserWaypointCount];
        w.Ident = ident, w.Lat = lat, w.Lon = lon;
        return w;
    }
    // Grows the table by one and sets MarkerCount to the new last index, so one marker gives
    // MarkerCount 0 and two give 1.
    static void AddMarker(float lat, float lon) {
        MarkerTable.redimPreserve(MarkerTable.upperBound() + 1);
        MarkerCount = static_cast<int32_t>(MarkerTable.upperBound());
        MarkerTable[MarkerCount].Lat = lat, MarkerTable[MarkerCount].Lon = lon;
        BumpTable(TableKind::kMarkers);
    }
    static AirportEntry& AddAirport(const char* ident, float lat, float lon, const char* name = "Main Field") {
        AirportTable.redimPreserve(++AirportCount);
        AirportEntry& a = AirportTable[AirportCount];
        a.Ident = ident, a.Name = name, a.Lat = lat, a.Lon = lon;
        BumpTable(TableKind::kAirports);
        return a;
    }
    // Grows Runways by one: resizing to the old count makes that count a valid index, and the
    // count is then incremented. The runway sits at the airport's own position.
    static void AddRunway(AirportEntry& a, int16_t lengthFt, float heading = 70) {
        a.Runways.redimPreserve(a.RunwayCount);
        RunwayEntry& r = a.Runways[a.RunwayCount++];
        r.Lat = a.Lat, r.Lon = a.Lon, r.LengthFt = lengthFt, r.Heading = heading;
    }
    // Same growth pattern as AddRunway for the parking list, with the spot at the airport
    // position; type selects the circle size and colour checked below.
    static void AddParking(AirportEntry& a, int32_t type, float heading = 90) {
        a.ParkingSpots.redimPreserve(a.ParkingCount);
        ParkingEntry& p = a.ParkingSpots[a.ParkingCount++];
        p.Lat = a.Lat, p.Lon = a.Lon, p.Type = type, p.RadiusM = heading;
    }
    // Adds an ILS at the airport position with the fixed name "ILS NAME" and the given localizer
    // course; the labels below combine that name, the ident, the course and the MHz.
    static IlsEntry& AddIls(AirportEntry& a, const char* ident, float course, float mhz = 108.1f) {
        a.IlsEntries.redimPreserve(a.IlsCount);
        IlsEntry& e = a.IlsEntries[a.IlsCount++];
        e.Ident = ident, e.Name = "ILS NAME", e.Lat = a.Lat, e.Lon = a.Lon, e.LocHeading = course, e.MHz = mhz;
        e.IlsType = -1;
        return e;
    }
};

// --- window test -------------------------------------------------------------------------------

// One object per layer that prints "ABC" (trimmed) as its label when it is drawn.
struct LayerCase {
    const char* name;
    // add places the single object at a position and draw runs only that layer's routine, so one
    // row table serves all five layers.
    std::function<void(float lat, float lon)> add;
    std::function<void()> draw;
};

// Each of these layers uses the view window widened by 1.5 degrees on every side, with the widened
// edge itself excluded. With ViewNorth 52 the cut-off is 53.5, so 53.49 is drawn and 53.5 is not.
// With a date-line window from 170 to -170, longitudes on both sides of 180 are in and 0 is out.
TEST_F(PointLayers, WindowTestWidensByOneAndAHalfDegreesStrictly) {
    const std::vector<LayerCase> layers = {
        {"VOR", [](float la, float lo) { AddVor("ABC", la, lo); }, [] { DrawVors(); }},
        {"NDB", [](float la, float lo) { AddNdb("ABC", la, lo); }, [] { DrawNdbs(); }},
        {"intersection", [](float la, float lo) { AddInt("ABC", la, lo); }, [] { DrawIntersections(); }},
        {"fix", [](float la, float lo) { AddFix("ABC", la, lo); }, [] { DrawGpsFixes(); }},
        {"user waypoint", [](float la, float lo) { AddUser("ABC", la, lo); }, [] { DrawUserWaypoints(); }},
    };
    struct Row {
        const char* name;
        float west, east;
        bool crosses;
        float lat, lon;
        bool drawn;
    };
    const Row rows[] = {
        {"latitude at north + 1.5 is out", 5, 15, false, 53.5f, 10, false},
        {"latitude just below north + 1.5 is in", 5, 15, false, 53.49f, 10, true},
        {"latitude at south - 1.5 is out", 5, 15, false, 46.5f, 10, false},
        {"latitude just above south - 1.5 is in", 5, 15, false, 46.51f, 10, true},
        {"longitude at west - 1.5 is out", 5, 15, false, 50, 3.5f, false},
        {"longitude at east + 1.5 is out", 5, 15, false, 50, 16.5f, false},
        {"longitude just inside east + 1.5 is in", 5, 15, false, 50, 16.49f, true},
        {"across 180: 179.9 is in", 170, -170, true, 50, 179.9f, true},
        {"across 180: -179.9 is in", 170, -170, true, 50, -179.9f, true},
        {"across 180: 0 is out", 170, -170, true, 50, 0, false},
    };
    for (const LayerCase& layer : layers) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(layer.name) + ": " + r.name);
            SetUp();
            // Ident labels on at 50 NM give every layer a printed "ABC" to count. All five menus
            // are ticked so only the window decides.
            ShowIdentLabels = -1;
            Range(50);
            Check(MapMenu::MenuVOR), Check(MapMenu::MenuNDB), Check(MapMenu::MenuIntersection);
            Check(MapMenu::MenuGPSFix), Check(MapMenu::MenuUserWP);
            ViewWest = r.west, ViewEast = r.east, ViewCrossesDateLine = r.crosses;
            layer.add(r.lat, r.lon);
            layer.draw();
            int n = 0;
            // Matches a substring because VOR and NDB labels carry a trailing blank while the
            // other layers print the bare ident.
            for (const std::string& s : Texts()) n += s.find("ABC") != std::string::npos;
            EXPECT_EQ(n, r.drawn ? 1 : 0) << view.map.Dump();
        }
    }
}

// Airports use the view window itself, with no margin and strict bounds. A point exactly on
// ViewNorth 52, ViewSouth 48, ViewWest 5 or ViewEast 15 is skipped, and 52.5 is outside as well.
TEST_F(PointLayers, AirportWindowHasNoMarginAndIsStrict) {
    Check(MapMenu::menuAirport);
    ShowIdentLabels = -1;
    struct Row {
        const char* name;
        float lat, lon;
        bool crosses;
        bool drawn;
    };
    const Row rows[] = {
        {"inside", 50, 10, false, true},
        {"latitude equal to ViewNorth", 52, 10, false, false},
        {"latitude equal to ViewSouth", 48, 10, false, false},
        {"longitude equal to ViewWest", 50, 5, false, false},
        {"longitude equal to ViewEast", 50, 15, false, false},
        {"half a degree outside (no margin)", 52.5f, 10, false, false},
        {"across 180: 179.9", 50, 179.9f, true, true},
        {"across 180: -179.9", 50, -179.9f, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Check(MapMenu::menuAirport);
        ShowIdentLabels = -1;
        // Crossing rows swap in a window from 170 to -170 so both 179.9 and -179.9 fall inside.
        if (r.crosses) ViewWest = 170, ViewEast = -170, ViewCrossesDateLine = true;
        AddAirport("EDDF", r.lat, r.lon);
        DrawAirports();
        EXPECT_EQ(PrintsOf("EDDF "), r.drawn ? 1 : 0);
    }
}

// --- VOR and NDB -------------------------------------------------------------------------------

TEST_F(PointLayers, VorAndNdbLabelsFollowSwitchesAndRange) {
    // texts lists every Print in order: an empty string is a printed empty line, and a shorter
    // list means fewer Print calls.
    struct Row {
        const char* name;
        bool vor;
        int range;
        int16_t ident, freq, names;
        std::vector<std::string> texts; // printed lines in order
    };
    // A VOR label has the trimmed ident and a blank, then the frequency on line one, and the name
    // on line two. An NDB frequency carries its own leading blank, so ident plus frequency gives
    // two blanks. At 150 NM only line one is printed, and at 200 NM nothing.
    const std::vector<Row> rows = {
        {"VOR ident only keeps a trailing blank", true, 100, -1, 0, 0, {"ABC ", ""}},
        {"VOR frequency only", true, 100, 0, -1, 0, {"113.10", ""}},
        {"VOR all switches", true, 100, -1, -1, -1, {"ABC 113.10", "VORNAME"}},
        {"VOR at 150: first line only, no name", true, 150, -1, -1, -1, {"ABC 113.10"}},
        {"VOR at 200: square, no label", true, 200, -1, -1, -1, {}},
        {"VOR all off: empty lines still printed", true, 100, 0, 0, 0, {"", ""}},
        {"NDB frequency only has a leading blank", false, 100, 0, -1, 0, {" 350.00", ""}},
        {"NDB ident and frequency: two blanks", false, 100, -1, -1, 0, {"ABC  350.00", ""}},
        {"NDB at 150: first line only", false, 150, -1, -1, -1, {"ABC  350.00"}},
        {"NDB at 200: symbol only", false, 200, -1, -1, -1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(r.range);
        ShowIdentLabels = r.ident, ShowFreqLabels = r.freq, ShowNameLabels = r.names;
        if (r.vor) {
            Check(MapMenu::MenuVOR);
            // The ident is padded with blanks to show it is trimmed before the trailing blank is
            // added.
            AddVor(" ABC ", 50, 10);
            DrawVors();
        } else {
            Check(MapMenu::MenuNDB);
            AddNdb("ABC", 50, 10);
            DrawNdbs();
        }
        EXPECT_EQ(Texts(), r.texts);
    }
}

// Label lines are centred horizontally on the symbol by the first line's width. VOR labels drop
// 550 below the centre under 150 NM and 250 at 150; NDB labels sit 270 above at both. The second
// line, present only under 150, is centred on the first and shifted one line height down for VORs
// and up for NDBs.
TEST_F(PointLayers, VorAndNdbLabelAnchorsAndSecondLine) {
    ShowIdentLabels = ShowNameLabels = -1;
    struct Row {
        const char* name;
        bool vor;
        int range;
        float dropY;       // first line top relative to the symbol centre
        int secondLineDir; // +1 below the first line, -1 above, 0 none
    };
    const Row rows[] = {
        {"VOR below 150: 550 below, name under", true, 100, 550, +1},
        {"VOR at 150: 250 below", true, 150, 250, 0},
        {"NDB below 150: 270 above, name over", false, 100, -270, -1},
        {"NDB at 150: 270 above", false, 150, -270, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        ShowIdentLabels = ShowNameLabels = -1;
        Range(r.range);
        if (r.vor) {
            Check(MapMenu::MenuVOR);
            AddVor("ABC", 50, 10, 113.1f, "A LONGER NAME");
            DrawVors();
        } else {
            Check(MapMenu::MenuNDB);
            AddNdb("ABC", 50, 10, 350, "A LONGER NAME");
            DrawNdbs();
        }
        const auto prints = Prints();
        ASSERT_EQ(prints.size(), r.secondLineDir ? 2u : 1u);
        // The first line is "ABC " with its blank, since idents and names are on and frequencies
        // are off.
        const float w1 = view.map.TextWidth("ABC ");
        EXPECT_FLOAT_EQ(prints[0].state.currentX, CX() - w1 / 2);
        EXPECT_FLOAT_EQ(prints[0].state.currentY, CY() + r.dropY);
        if (r.secondLineDir) {
            const float w2 = view.map.TextWidth("A LONGER NAME");
            const float h1 = view.map.TextHeight("ABC ");
            // Both lines share one centre: the first line's x plus w1/2, minus half of w2.
            EXPECT_FLOAT_EQ(prints[1].state.currentX, prints[0].state.currentX + w1 / 2 - w2 / 2);
            EXPECT_FLOAT_EQ(prints[1].state.currentY, prints[0].state.currentY + r.secondLineDir * h1);
        }
    }
}

// Nav keeps the last symbol's parameters. At 200 NM the square sets intRadius 180; under it the
// full symbol uses radius 500 and length 50.
TEST_F(PointLayers, VorSymbolByRange) {
    Check(MapMenu::MenuVOR);
    AddVor("ABC", 50, 10);
    Range(200);
    DrawVors();
    EXPECT_EQ(Nav.intRadius, 180) << "the square resets the radius";
    // SetUp resets the globals but not these Nav fields, so the second half relies on the draw
    // overwriting them.
    SetUp();
    Check(MapMenu::MenuVOR);
    AddVor("ABC", 50, 10);
    Range(100);
    DrawVors();
    EXPECT_EQ(Nav.intRadius, 500);
    EXPECT_FLOAT_EQ(Nav.sngLength, 50);
}

// Every object lies in the view but no menu entry is ticked, so the recorded call list must stay
// empty.
TEST_F(PointLayers, SwitchedOffLayersDrawNothing) {
    AddVor("ABC", 50, 10), AddNdb("ABC", 50, 10), AddInt("ABC", 50, 10), AddFix("ABC", 50, 10);
    AddUser("ABC", 50, 10), AddMarker(50, 10), AddMarker(50, 10);
    AddAirport("EDDF", 50, 10);
    // 30 NM is low enough for every layer, markers and fixes included, to draw if ticked.
    Range(30);
    DrawVors(), DrawNdbs(), DrawMarkers(), DrawIntersections(), DrawGpsFixes(), DrawUserWaypoints();
    DrawAirports(), DrawAprons(), DrawTaxiways(), DrawTaxiwayDesignators();
    EXPECT_TRUE(view.map.Calls().empty()) << view.map.Dump();
}

// --- highlight -----------------------------------------------------------------------------------

TEST_F(PointLayers, HighlightNeedsKindIdentAndCentreLatitude) {
    // colour is the expected foreColor of the first printed label.
    struct Row {
        const char* name;
        int16_t kind;
        std::string ident;
        float lat;
        int32_t colour;
    };
    struct LayerRow {
        const char* name;
        int16_t kind;
        int32_t base;
        std::function<void(float)> add;
        std::function<void()> draw;
        std::string label;
    };
    // kind is the HighlightKind that selects each layer (2 VOR, 3 NDB, 5 intersection, 6 fix);
    // label is that layer's first printed text.
    const std::vector<LayerRow> layers = {
        {"VOR", 2, kVor, [](float la) { AddVor("ABC", la, 10); }, [] { DrawVors(); }, "ABC "},
        {"NDB", 3, kNdb, [](float la) { AddNdb("ABC", la, 10); }, [] { DrawNdbs(); }, "ABC "},
        {"intersection", 5, kInt, [](float la) { AddInt("ABC", la, 10); }, [] { DrawIntersections(); }, "ABC"},
        {"fix", 6, kFix, [](float la) { AddFix("ABC", la, 10); }, [] { DrawGpsFixes(); }, "ABC"},
    };
    for (const LayerRow& layer : layers) {
        // A highlight needs the layer's kind and an ident equal after trimming and ignoring case,
        // so " abc " matches "ABC". The object's latitude must also equal MapCenterLat 50, and
        // 50.5 fails that test.
        const Row rows[] = {
            {"picked, centred on it", layer.kind, " abc ", 50, kHilite},
            {"same ident, other latitude", layer.kind, "ABC", 50.5f, layer.base},
            {"other kind", static_cast<int16_t>(layer.kind == 2 ? 3 : 2), "ABC", 50, layer.base},
            {"other ident", layer.kind, "ABD", 50, layer.base},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(layer.name) + ": " + r.name);
            SetUp();
            Range(50);
            ShowIdentLabels = -1;
            Check(MapMenu::MenuVOR), Check(MapMenu::MenuNDB), Check(MapMenu::MenuIntersection);
            Check(MapMenu::MenuGPSFix);
            HighlightKind = r.kind, HighlightIdent = r.ident;
            layer.add(r.lat);
            // A ZZZ object of every type at longitude 11 follows in each table and is drawn after
            // the tested entry, so a highlight colour that carried over would show on it.
            AddVor("ZZZ", r.lat, 11), AddNdb("ZZZ", r.lat, 11), AddInt("ZZZ", r.lat, 11), AddFix("ZZZ", r.lat, 11);
            layer.draw();
            const auto prints = Prints();
            ASSERT_GE(prints.size(), 2u);
            EXPECT_EQ(prints[0].text, layer.label);
            EXPECT_EQ(prints[0].state.foreColor, r.colour);
            // The next entry starts again from the layer's own colour.
            for (const Call& c : prints) {
                if (c.text.find("ZZZ") != std::string::npos) {
                    EXPECT_EQ(c.state.foreColor, layer.base);
                }
            }
        }
    }
}

// --- markers, intersections, fixes, user waypoints --------------------------------------------------

TEST_F(PointLayers, MarkerGates) {
    // dots is the expected number of PSet calls.
    struct Row {
        const char* name;
        int markers;
        int range;
        bool ils;
        int dots;
    };
    // Markers need ILS ticked, a range under 50 (30 draws, 50 does not) and MarkerCount above 0;
    // one marker leaves MarkerCount 0, so nothing is drawn. Each drawn marker sets one point in
    // the ILS colour, and the first circle has radius 75.
    const Row rows[] = {
        {"last index 0 draws nothing", 1, 30, true, 0},
        {"two markers at 30 NM", 2, 30, true, 2},
        {"50 NM is too far", 2, 50, true, 0},
        {"ILS switched off", 2, 30, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(r.range);
        Check(MapMenu::MenuILS, r.ils);
        // Markers lie 0.01 degree apart in longitude, all inside the window.
        for (int i = 0; i < r.markers; ++i) AddMarker(50, 10 + i * 0.01f);
        DrawMarkers();
        EXPECT_EQ(view.map.CallsOf("PSet").size(), static_cast<size_t>(r.dots));
        if (r.dots) {
            EXPECT_EQ(view.map.CallsOf("PSet")[0].state.foreColor, kIls);
            EXPECT_EQ(view.map.CallsOf("Circle")[0].args[2], 75);
        }
    }
}

// Flag1 picks the airway layer: victor shows L and B, jet shows H and B, and the intersection
// entry shows every level. The compare is case-sensitive, and a blank level is not drawn with jet
// alone, so "b" and " " stay hidden.
TEST_F(PointLayers, IntersectionsFollowAirwaySwitchesAndLevel) {
    struct Row {
        const char* name;
        bool all, victor, jet;
        const char* level;
        bool drawn;
    };
    const Row rows[] = {
        {"intersection layer draws every level", true, false, false, "H", true},
        {"victor only: L", false, true, false, "L", true},
        {"victor only: B", false, true, false, "B", true},
        {"victor only: H not", false, true, false, "H", false},
        {"jet only: H", false, false, true, "H", true},
        {"jet only: L not", false, false, true, "L", false},
        {"level compared with case", false, true, true, "b", false},
        {"level trimmed", false, false, true, " ", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        ShowIdentLabels = -1;
        Check(MapMenu::MenuIntersection, r.all), Check(MapMenu::MenuVictor, r.victor), Check(MapMenu::MenuJet, r.jet);
        AddInt("ABC", 50, 10, r.level);
        DrawIntersections();
        EXPECT_EQ(PrintsOf("ABC"), r.drawn ? 1 : 0);
    }
    // With both airway layers ticked a B point qualifies twice, yet it must be printed only once.
    SetUp();
    ShowIdentLabels = -1;
    Check(MapMenu::MenuVictor), Check(MapMenu::MenuJet);
    AddInt("ABC", 50, 10, "B");
    DrawIntersections();
    EXPECT_EQ(PrintsOf("ABC"), 1) << "a B intersection is drawn once with both airway layers on";
}

// The intersection label is the ident, a blank and the name. The name is dropped when it equals
// the ident, and the blank is dropped when either part is off. At 150 NM the symbol's lines are
// still drawn but no label is printed.
TEST_F(PointLayers, IntersectionLabelTextsAndRange) {
    struct Row {
        const char* name;
        int16_t ident, names;
        const char* identText;
        const char* nameText;
        int range;
        std::vector<std::string> texts;
    };
    const std::vector<Row> rows = {
        {"both switches", -1, -1, "ABC", "ALPHA", 100, {"ABC ALPHA"}},
        {"name equal to ident", -1, -1, "ABC", "ABC", 100, {"ABC"}},
        {"names only", 0, -1, "ABC", "ALPHA", 100, {"ALPHA"}},
        {"both off: empty label still printed", 0, 0, "ABC", "ALPHA", 100, {""}},
        {"no labels at 150", -1, -1, "ABC", "ALPHA", 150, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(r.range);
        Check(MapMenu::MenuIntersection);
        ShowIdentLabels = r.ident, ShowNameLabels = r.names;
        AddInt(r.identText, 50, 10, "B", r.nameText);
        DrawIntersections();
        EXPECT_EQ(Texts(), r.texts);
        EXPECT_FALSE(view.map.CallsOf("Line").empty()) << "the symbol is drawn at every range";
    }
    // Label 75 below the point, centred on it (half width rounded), in the intersection colour.
    const auto prints = [&] {
        SetUp();
        Check(MapMenu::MenuIntersection);
        ShowIdentLabels = -1;
        AddInt("ABC", 50, 10);
        DrawIntersections();
        return Prints();
    }();
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_FLOAT_EQ(prints[0].state.currentX, CX() - std::nearbyint(view.map.TextWidth("ABC") / 2));
    EXPECT_FLOAT_EQ(prints[0].state.currentY, CY() + 75);
    EXPECT_EQ(prints[0].state.foreColor, kInt);
}

// Drawing starts at index 1, so slot 0 is skipped although it is placed inside the window.
TEST_F(PointLayers, IntersectionEntryZeroIsNeverDrawn) {
    Check(MapMenu::MenuIntersection);
    ShowIdentLabels = -1;
    IntersectionTable[0].Ident = "ZERO", IntersectionTable[0].Latitude = 50, IntersectionTable[0].Longitude = 10;
    AddInt("ONE", 50, 10.1f);
    DrawIntersections();
    EXPECT_EQ(Texts(), std::vector<std::string>{"ONE"});
}

// Fixes have no layer at 100 NM. At 75 the symbol is drawn and an empty text printed even with
// both switches on, and at 50 the ident follows. Drawn symbols leave length 30 in Nav.
TEST_F(PointLayers, GpsFixRanges) {
    struct Row {
        const char* name;
        int range;
        std::vector<std::string> texts;
        bool symbol;
    };
    const std::vector<Row> rows = {
        {"no layer at 100", 100, {}, false},
        {"symbols without texts at 75", 75, {""}, true},
        {"texts at 50", 50, {"ABC"}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(r.range);
        Check(MapMenu::MenuGPSFix);
        ShowIdentLabels = ShowNameLabels = -1;
        AddFix("ABC", 50, 10);
        DrawGpsFixes();
        EXPECT_EQ(Texts(), r.texts);
        EXPECT_EQ(!view.map.CallsOf("Line").empty(), r.symbol);
        if (r.symbol) {
            EXPECT_FLOAT_EQ(Nav.sngLength, 30);
        }
    }
}

// User waypoints print the ident 150 below the point, centred by the rounded half width, in the
// user colour with transparent fill. Two identical points print at the same spot, which shows no
// declutter is applied. The fill style set before the call comes back afterwards.
TEST_F(PointLayers, UserWaypointsPrintedUndeclutteredAndFillStyleRestored) {
    Check(MapMenu::MenuUserWP);
    ShowIdentLabels = -1;
    view.map.SetFillStyle(gui::kFillSolid);
    AddUser("HOME", 50, 10), AddUser("HOME", 50, 10);
    DrawUserWaypoints();
    const auto prints = Prints();
    ASSERT_EQ(prints.size(), 2u);
    for (const Call& c : prints) {
        EXPECT_EQ(c.text, "HOME");
        EXPECT_FLOAT_EQ(c.state.currentX, CX() - std::nearbyint(view.map.TextWidth("HOME") / 2));
        EXPECT_FLOAT_EQ(c.state.currentY, CY() + 150) << "both at the same place: no declutter";
        EXPECT_EQ(c.state.foreColor, kUser);
        EXPECT_EQ(c.state.fillStyle, gui::kFillTransparent);
    }
    EXPECT_EQ(view.map.FillStyle(), gui::kFillSolid);

    // At 150 NM nothing is drawn, yet the fill style is still restored and ForeColor is left at
    // the user colour.
    SetUp();
    Check(MapMenu::MenuUserWP);
    Range(150);
    view.map.SetFillStyle(gui::kFillSolid);
    AddUser("HOME", 50, 10);
    // Calls are cleared after SetFillStyle so only the layer's own calls are checked.
    view.map.ClearCalls();
    DrawUserWaypoints();
    EXPECT_TRUE(Prints().empty());
    EXPECT_TRUE(view.map.CallsOf("Line").empty());
    EXPECT_EQ(view.map.FillStyle(), gui::kFillSolid) << "restored also when no point is drawn";
    EXPECT_EQ(view.map.ForeColor(), kUser);
}

// --- airport layer ---------------------------------------------------------------------------------

TEST_F(PointLayers, GroundLayoutGates) {
    // draw points to the routine under test, and called says whether it records any call at all.
    struct Row {
        const char* name;
        void (*draw)();
        int range;
        bool airports;
        int32_t apronCount, taxiCount;
        bool called;
    };
    // Aprons and taxiways draw at 10 NM but not at 20, each needing its own count above 0 and
    // menuAirport ticked. Designators draw at 2 NM but not at 3 and ignore TaxiCount.
    const Row rows[] = {
        {"aprons at 10", DrawAprons, 10, true, 2, 0, true},
        {"aprons not at 20", DrawAprons, 20, true, 2, 0, false},
        {"aprons need ApronCount > 0", DrawAprons, 10, true, 0, 2, false},
        {"aprons need menuAirport", DrawAprons, 10, false, 2, 2, false},
        {"taxiways at 10", DrawTaxiways, 10, true, 0, 2, true},
        {"taxiways need TaxiCount > 0", DrawTaxiways, 10, true, 2, 0, false},
        {"taxiways not at 20", DrawTaxiways, 20, true, 0, 2, false},
        {"designators at 2, even with TaxiCount 0", DrawTaxiwayDesignators, 2, true, 0, 0, true},
        {"no designators at 3", DrawTaxiwayDesignators, 3, true, 0, 2, false},
        {"designators need menuAirport", DrawTaxiwayDesignators, 1, false, 0, 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(r.range);
        Check(MapMenu::menuAirport, r.airports);
        // redim(2) gives indices 0 to 2, all filled below, while the row's counts decide how many
        // entries are used.
        ApronTable.redim(2), ApronCount = r.apronCount;
        TaxiTable.redim(2), TaxiCount = r.taxiCount;
        for (int i = 0; i <= 2; ++i) {
            ApronTable[i].Kind = i == 0 ? "M" : "L";
            ApronTable[i].Lat = 50 + 0.001f * i, ApronTable[i].Lon = 10 + 0.001f * (i % 2);
            TaxiTable[i].StartLat = 50, TaxiTable[i].StartLon = 10, TaxiTable[i].EndLat = 50.01f;
            TaxiTable[i].EndLon = 10, TaxiTable[i].Name = "A";
        }
        r.draw();
        EXPECT_EQ(!view.map.Calls().empty(), r.called) << view.map.Dump();
    }
}

// Runways show up to 100 NM, parking circles from 2 to 5, arrows at 2 and 3, and the ILS up to
// 150. The ILS label changes from name plus ident (to 75) to ident plus MHz (100) to empty (150).
// At 200 the airport draws nothing.
TEST_F(PointLayers, AirportPartsByRange) {
    struct Row {
        int range;
        bool runway, circles, arrows, ils;
        const char* ilsLabel; // nullptr: no ILS label printed
        bool airportLabel;
    };
    const Row rows[] = {
        {2, true, true, true, true, "ILS NAME  IABC", true},
        {3, true, true, true, true, "ILS NAME  IABC", true},
        {5, true, true, false, true, "ILS NAME  IABC", true},
        {10, true, false, false, true, "ILS NAME  IABC", true},
        {75, true, false, false, true, "ILS NAME  IABC", true},
        {100, true, false, false, true, "IABC  108.10", true},
        {150, false, false, false, true, "", true},
        {200, false, false, false, false, nullptr, false},
    };
    // Arrows are drawn in the complement of the parking colour, so lines in that colour are
    // counted as arrow strokes.
    const int32_t arrowColour = 0xFFFFFF - kParking;
    for (const Row& r : rows) {
        SCOPED_TRACE("R " + std::to_string(r.range));
        SetUp();
        Range(r.range);
        Check(MapMenu::menuAirport), Check(MapMenu::MenuILS);
        ShowIdentLabels = -1;
        AirportEntry& a = AddAirport("EDDF", 50, 10);
        AddRunway(a, 10000);
        AddParking(a, 1);
        AddIls(a, "IABC", 93.4f);
        // Sentinels: intWidth -1 and sngCourse 0 reveal whether a runway or an ILS was drawn
        // through Nav.
        Nav.intWidth = -1;
        Nav.sngCourse = 0;
        DrawAirports();
        EXPECT_EQ(Nav.intWidth != -1, r.runway);
        int circles = 0, arrows = 0;
        for (const Call& c : view.map.CallsOf("Circle")) circles += c.args[3] == kParking;
        // Only circles whose colour argument is the parking colour count, and one arrow is three
        // strokes, hence 3 below.
        for (const Call& c : view.map.CallsOf("Line")) arrows += c.state.foreColor == arrowColour;
        EXPECT_EQ(circles, r.circles ? 1 : 0) << view.map.Dump();
        EXPECT_EQ(arrows, r.arrows ? 3 : 0);
        EXPECT_EQ(Nav.sngCourse == 93.4f, r.ils);
        if (r.ilsLabel) {
            int ilsPrints = 0;
            for (const Call& c : Prints()) ilsPrints += c.text == r.ilsLabel && c.state.foreColor == kIls;
            EXPECT_EQ(ilsPrints, 1) << view.map.Dump();
        }
        EXPECT_EQ(PrintsOf("EDDF "), r.airportLabel ? 1 : 0);
    }
}

TEST_F(PointLayers, RunwaysAreSeventySixMetresWide) {
    Range(10); // MapScale 42000
    Check(MapMenu::menuAirport);
    AirportEntry& a = AddAirport("EDDF", 50, 10);
    AddRunway(a, 10000, 70);
    DrawAirports();
    EXPECT_FLOAT_EQ(Nav.sngLength, static_cast<float>(3047 * 42000 / 111130.556)); // 1151.56
    // The width follows from 76 metres at this scale: 76 × 42000 / 111130.556 ≈ 28.7, rounded to
    // 29.
    EXPECT_EQ(Nav.intWidth, 29);
    EXPECT_FLOAT_EQ(Nav.sngCourse, 70);
}

// A spot of type 10 gets radius 200 in the parking colour. The chosen spot (airport 0, spot 1,
// type 8) gets radius 150 in the highlight colour. Each circle is solid and followed by a
// three-stroke arrow in the complement of its colour.
TEST_F(PointLayers, ParkingCirclesAndArrows) {
    Range(1);
    Check(MapMenu::menuAirport);
    AirportEntry& a = AddAirport("EDDF", 50, 10);
    AddParking(a, 10, 90); // Gate Heavy
    AddParking(a, 8, 90);
    ParkingAirportIndex = 0, ParkingIndex = 1;
    DrawAirports();
    const auto circles = view.map.CallsOf("Circle");
    const auto lines = view.map.CallsOf("Line");
    ASSERT_GE(circles.size(), 2u);
    ASSERT_GE(lines.size(), 6u) << view.map.Dump(); // then the airport's leader line
    struct Expect {
        double radius;
        int32_t colour;
    };
    const Expect expect[] = {{200, kParking}, {150, kHilite}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Call& c = circles[k];
        EXPECT_FLOAT_EQ(c.args[0], CX());
        EXPECT_FLOAT_EQ(c.args[1], CY());
        EXPECT_EQ(c.args[2], expect[k].radius);
        EXPECT_EQ(c.args[3], expect[k].colour);
        EXPECT_EQ(c.state.fillColor, expect[k].colour);
        EXPECT_EQ(c.state.fillStyle, gui::kFillSolid);
        // The arrow's half-length is the radius divided by 1.5: 200 gives 133.33 and 150 gives
        // 100.
        const double d = expect[k].radius / 1.5;
        // Heading 90: tail west of the position, tip east, both head strokes back towards west.
        const Call& shaft = lines[3 * k];
        EXPECT_NEAR(shaft.args[0], CX() - d, 0.01);
        EXPECT_NEAR(shaft.args[1], CY(), 0.01);
        EXPECT_NEAR(shaft.args[2], CX() + d, 0.01);
        EXPECT_NEAR(shaft.args[3], CY(), 0.01);
        for (int s = 1; s <= 2; ++s) {
            const Call& head = lines[3 * k + s];
            EXPECT_NEAR(head.args[0], CX() + d, 0.01);
            // Each head stroke is d long and ends d·√0.5 back west of the tip, so it leans 45
            // degrees off the shaft.
            EXPECT_NEAR(std::hypot(head.args[2] - head.args[0], head.args[3] - head.args[1]), d, 0.01);
            EXPECT_NEAR(head.args[2], CX() + d - d * std::sqrt(0.5), 0.01);
        }
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(lines[3 * k + s].args[4], -1) << "arrows in ForeColor";
            EXPECT_EQ(lines[3 * k + s].state.foreColor, 0xFFFFFF - expect[k].colour);
        }
    }
}

// The ILS label is the name, two blanks and the trimmed ident, then the magnetic course as three
// digits, then two blanks and the MHz. Course minus variation wraps: 5 − 10 = −5 gives 355. At 100
// NM the label is ident and MHz whatever the switches.
TEST_F(PointLayers, IlsLabelTexts) {
    struct Row {
        const char* name;
        int range;
        int16_t ident, freq;
        float course, magVar;
        std::string label;
    };
    const std::vector<Row> rows = {
        {"both switches", 75, -1, -1, 93.4f, 0, "ILS NAME  IABC 093\xB0  108.10"},
        {"frequency only starts with a blank", 75, 0, -1, 93.4f, 0, " 093\xB0  108.10"},
        {"magnetic course wraps", 75, 0, -1, 5, 10, " 355\xB0  108.10"},
        {"at 100: ident and frequency whatever the switches", 100, 0, 0, 93.4f, 0, "IABC  108.10"},
        {"at 150: empty", 150, -1, -1, 93.4f, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(r.range);
        Check(MapMenu::menuAirport), Check(MapMenu::MenuILS);
        ShowIdentLabels = r.ident, ShowFreqLabels = r.freq;
        AirportEntry& a = AddAirport("EDDF", 50, 10);
        a.MagVar = r.magVar;
        AddIls(a, " IABC ", r.course);
        DrawAirports();
        int n = 0;
        for (const Call& c : Prints()) n += c.text == r.label && c.state.foreColor == kIls;
        EXPECT_EQ(n, 1) << view.map.Dump();
        // Nav.strCode holds the ident trimmed, and the localizer length scales as MapScale / 7000
        // × 1000.
        EXPECT_EQ(Nav.strCode, "IABC");
        EXPECT_FLOAT_EQ(Nav.sngLength, static_cast<float>(MapScale / 7000.0 * 1000));
    }
}

// For courses under 180 the label goes left, its right edge 100 left of T; otherwise it starts 100
// right of T, and 180 counts as the right side.
TEST_F(PointLayers, IlsLabelSideFollowsCourse) {
    for (float course : {93.4f, 180.0f, 270.0f}) {
        SCOPED_TRACE(course);
        SetUp();
        Range(20);
        Check(MapMenu::menuAirport), Check(MapMenu::MenuILS);
        ShowIdentLabels = -1;
        AirportEntry& a = AddAirport("EDDF", 50, 10);
        AddIls(a, "IABC", course);
        DrawAirports();
        const auto& calls = view.map.Calls();
        size_t p = 0;
        while (p < calls.size() && !(calls[p].op == "Print" && calls[p].text == "ILS NAME  IABC")) ++p;
        ASSERT_LT(p, calls.size());
        // args[0] of the Print is its line-end flag.
        EXPECT_FALSE(calls[p].args[0]) << "printed without a line end";
        // Before the print: CurrentX to T (by DrawAsILS), the offset one, the placed one.
        std::vector<double> xs;
        // Walks back from the print to collect the three nearest CurrentX calls: xs[0] is the
        // final placement, xs[1] the offset one and xs[2] is T.
        for (size_t k = p; k-- > 0 && xs.size() < 3;)
            if (calls[k].op == "CurrentX") xs.push_back(calls[k].args[0]);
        ASSERT_EQ(xs.size(), 3u);
        const double t = xs[2];
        const double expected = course < 180 ? t - view.map.TextWidth("ILS NAME  IABC") - 100 : t + 100;
        EXPECT_FLOAT_EQ(xs[1], expected);
    }
}

// An airport highlight (kind 1) needs only the ident, trimmed and compared ignoring case, even
// with the map centre away. An ILS highlight (kind 4) also needs MapCenterLat equal to its
// airport's latitude. The second airport shows that colours reset for each entry.
TEST_F(PointLayers, AirportAndIlsHighlight) {
    struct Row {
        const char* name;
        int16_t kind;
        const char* ident;
        float airportLat;
        int32_t airportColour, ilsColour;
    };
    const Row rows[] = {
        {"airport picked: no centre test", 1, " eddf", 50.3f, kHilite, kIls},
        {"ILS picked, map centred on its airport", 4, "iabc ", 50, kAirport, kHilite},
        {"ILS picked, map moved away", 4, "IABC", 50.3f, kAirport, kIls},
        {"other kind", 2, "EDDF", 50, kAirport, kIls},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(20);
        Check(MapMenu::menuAirport), Check(MapMenu::MenuILS);
        ShowIdentLabels = -1;
        HighlightKind = r.kind, HighlightIdent = r.ident;
        AirportEntry& a = AddAirport("EDDF", r.airportLat, 10);
        AddIls(a, "IABC", 270);
        AirportEntry& b = AddAirport("EDDS", r.airportLat, 11);
        AddIls(b, "IABD", 270);
        DrawAirports();
        // Keyed by text; each label here is printed once, so each key keeps its only colour.
        std::map<std::string, int32_t> colour;
        for (const Call& c : Prints()) colour[c.text] = c.state.foreColor;
        EXPECT_EQ(colour["EDDF "], r.airportColour);
        EXPECT_EQ(colour["ILS NAME  IABC"], r.ilsColour);
        EXPECT_EQ(colour["EDDS "], kAirport) << "the next airport starts from its own colour";
        EXPECT_EQ(colour["ILS NAME  IABD"], kIls);
    }
}

// Nav.strName is the airport label: the trimmed ident and a blank, then the trimmed name. At 150
// only the ident and blank remain, and with the ident off the name stands alone without a blank.
TEST_F(PointLayers, AirportLabelTexts) {
    struct Row {
        const char* name;
        int range;
        int16_t ident, names;
        std::string label;
    };
    const std::vector<Row> rows = {
        {"ident and name at 100", 100, -1, -1, "EDDF Main Field"},
        {"ident only at 150", 150, -1, -1, "EDDF "},
        {"name alone", 100, 0, -1, "Main Field"},
        {"both off", 100, 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        Range(r.range);
        Check(MapMenu::menuAirport);
        ShowIdentLabels = r.ident, ShowNameLabels = r.names;
        AddAirport(" EDDF", 50, 10, " Main Field ");
        DrawAirports();
        EXPECT_EQ(Nav.strName, r.label);
    }
}

// DrawAirports is run at 2 NM so that runway, parking and ILS parts are all drawn before the four
// settings are compared.
TEST_F(PointLayers, AirportLoopRestoresFourSettings) {
    Range(2);
    Check(MapMenu::menuAirport), Check(MapMenu::MenuILS);
    view.map.SetDrawStyle(gui::kDrawDashDot);
    view.map.SetDrawWidth(3);
    view.map.SetFillStyle(gui::kFillCross);
    view.map.SetFillColor(0x123456);
    AirportEntry& a = AddAirport("EDDF", 50, 10);
    AddRunway(a, 8000);
    AddParking(a, 1);
    AddIls(a, "IABC", 90);
    DrawAirports();
    EXPECT_EQ(view.map.DrawStyle(), gui::kDrawDashDot);
    EXPECT_EQ(view.map.DrawWidth(), 3);
    EXPECT_EQ(view.map.FillStyle(), gui::kFillCross);
    EXPECT_EQ(view.map.FillColor(), 0x123456);
    EXPECT_EQ(view.map.ForeColor(), kAirport) << "ForeColor is left at the last symbol's colour";
}

TEST_F(PointLayers, FailingEntryDoesNotStopTheLayer) {
    // An airport whose parking list is shorter than its count: the other parts and airports go on.
    Range(2);
    Check(MapMenu::menuAirport);
    ShowIdentLabels = -1;
    AirportEntry& a = AddAirport("EDDF", 50, 10);
    a.ParkingCount = 3; // list holds none
    AddAirport("EDDS", 50, 11);
    AddVor("ABC", 50, 10);
    VorCount = 2; // the table holds one entry
    Check(MapMenu::MenuVOR);
    // Both routines must still print the labels of the entries that exist: both airports and the
    // one VOR.
    DrawAirports();
    DrawVors();
    EXPECT_EQ(PrintsOf("EDDF "), 1);
    EXPECT_EQ(PrintsOf("EDDS "), 1);
    EXPECT_EQ(PrintsOf("ABC "), 1);
}

} // namespace
} // namespace nvx
