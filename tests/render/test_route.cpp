// The route, airway, plan waypoint and overlay layers on a recording map picture: which segments
// and labels are drawn for a view, with which pen, colour and position, and the drawing state
// each leaves behind.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "core/projection.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/map_view.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "platform/gui/image_surface.h"
#include "platform/rt/numbers.h"
#include "render/declutter.h"
#include "render/layers_route.h"
#include "render/map_target.h"
#include "render/navaid.h"
#include "render/redraw_map.h"
#include "render/route_line.h"
#include "tests/render/render_test_util.h"
#include "core/table_generation.h"

namespace nvx {
namespace {

using Call = gui::RecordingSurface::Call;

// Each layer colour setting gets its own value here, so the pen colour of a recorded call shows
// which layer or symbol kind drew it.
constexpr gui::Color kJet = 0x0000C0;
constexpr gui::Color kVictor = 0x00C000;
constexpr gui::Color kHighlight = 0xFF00FF;
constexpr gui::Color kRoute = 0x0080FF;
constexpr gui::Color kOwn = 0x804000;
constexpr gui::Color kFix = 0x111111;
constexpr gui::Color kInt = 0x222222;
constexpr gui::Color kVor = 0x333333;
constexpr gui::Color kNdb = 0x444444;
constexpr gui::Color kUser = 0x555555;

// A drawn straight line, whichever form drew it.
struct Seg {
    // End points in map coordinates, as the drawing call received them.
    double x1, y1, x2, y2;
    // The surface's drawing state recorded with the call, which the tests read for pen style,
    // width and colours.
    gui::DrawState state;
    // The colour argument passed to the call itself, which can differ from the state's foreColor.
    double colorArg;
};

// Collects every Line and LineTo call in recording order and ignores all other operations. A
// LineTo starts at the current point held in its recorded state. Its colour sits at args[2], while
// a Line carries four coordinates and its colour at args[4].
std::vector<Seg> Lines(const gui::RecordingSurface& s) {
    std::vector<Seg> out;
    for (const Call& c : s.Calls()) {
        if (c.op == "Line") out.push_back({c.args[0], c.args[1], c.args[2], c.args[3], c.state, c.args[4]});
        if (c.op == "LineTo")
            out.push_back({c.state.currentX, c.state.currentY, c.args[0], c.args[1], c.state, c.args[2]});
    }
    return out;
}

// Builds an airway segment between two intersection ids. Value3 receives the 32-bit pattern of the
// float distance, low byte first. Both limits default to "n/a", which the label tests print as
// text.
AirwaySegmentRecord Segment(const char* name, int32_t from, int32_t to, float distanceNm,
                            const char* limit1 = "n/a", const char* limit2 = "n/a") {
    AirwaySegmentRecord s;
    s.Airway = name;
    s.FirstId = from;
    s.SecondId = to;
    uint32_t bits;
    // memcpy copies the float's bits unchanged; a cast to uint32_t would convert the value instead
    // and truncate 8.0f to 8.
    std::memcpy(&bits, &distanceNm, sizeof bits);
    for (int i = 0; i < 4; ++i)
        s.Value3[i] = uint8_t(bits >> (8 * i));
    s.Limit1 = limit1;
    s.Limit2 = limit2;
    return s;
}

// Every test starts from the same fixed view: centre 50N 10E, a 50 NM range, and a window of 48 to
// 52N and 5 to 15E that does not cross the date line. All tables, the plan and the overlays start
// empty. The destructor detaches the picture and the nav target from view_.map, so nothing
// outlives the fixture's surface.
class RouteTest : public ::testing::Test {
  protected:
    // scale_ is built from view_.map, so view_ has to be declared before scale_ (it is, further
    // down) to be constructed first.
    RouteTest() : scale_(view_.map) {
        SetMapPicture(&scale_);
        menuRoundWorldChecked = false;
        MapCenterLat = 50;
        MapCenterLon = 10;
        SetRange(50);
        ViewNorth = 52;
        ViewSouth = 48;
        ViewWest = 5;
        ViewEast = 15;
        ViewCrossesDateLine = false;
        // Drawing code reached through Nav writes onto the same recording surface.
        Nav.objTarget = &view_.map;

        ColorJetAirway = kJet;
        ColorVictorAirway = kVictor;
        ColorHighlight = kHighlight;
        ColorRoute = kRoute;
        ColorOwnAircraft = kOwn;
        ColorFix = kFix;
        ColorIntersection = kInt;
        ColorVor = kVor;
        ColorNdb = kNdb;
        ColorUserWaypoint = kUser;
        // -1 switches both label kinds on; one test sets both to 0 to switch them off.
        ShowIdentLabels = -1;
        ShowFreqLabels = -1;
        HighlightKind = 0;
        HighlightIdent.clear();

        // Entries 0 to 20 are cleared. An id in that range that no test sets, such as 7, stays an
        // empty entry, and the airway tests treat such an id as not loaded.
        for (int i = 0; i <= 20; ++i)
            IntersectionTable[i] = IntersectionEntry{};
        // The counts hold the last index, not the number of rows, so -1 means an empty table.
        // SetJets and SetVictors keep the same convention.
        JetTable.redim(-1);
        JetCount = -1;
        VictorTable.redim(-1);
        VictorCount = -1;
        VorTable.redim(-1);
        VorCount = -1;

        FlightPlanFiled = false;
        // With PlanLastIndex 0 the plan holds only the departure, which the waypoint layer never
        // draws.
        for (int i = 0; i <= 10; ++i)
            PlanWaypoints[i] = PlanWaypoint{};
        PlanLastIndex = 0;
        ActiveWaypointIndex = 0;
        ApproachRunwaySet = false;

        DirectToPoint = GeoTarget{kNoDirectTo, 0};
        ShowHoldingPattern = false;
        RecordingSamples.redim(-1);
        RecordingCount = 0;
        ReplayMode = false;
        // TraceAltitude is the limit at which the ribbon test expects no ribbon. TraceRibbonScale
        // starts at 5, the value the range test expects at 30 NM.
        TraceAltitude = 10000;
        TraceAltitudeType = true;
        TraceRibbonScale = 5;

        // Clears the label cells taken by earlier drawing, so labels are placed as if nothing had
        // been drawn yet.
        DeclutterReset();
        // The record then holds only calls made by the test itself.
        view_.map.ClearCalls();
    }
    ~RouteTest() override {
        SetMapPicture(nullptr);
        Nav.objTarget = nullptr;
    }

    // Sets ZoomLevel and MapScale together from a range in NM, so both describe the same zoom.
    void SetRange(int rangeNm) {
        ZoomLevel = int16_t(ZoomLevelOfRange(rangeNm));
        MapScale = ZoomTable[ZoomLevel].Scale;
    }
    // Rewrites one intersection and bumps the intersection table's generation after each write.
    // Tests that reuse ids 1 and 2 row after row depend on this.
    static void SetIntersection(int id, const char* ident, float lat, float lon) {
        IntersectionEntry& e = IntersectionTable[id];
        e.Id = id;
        e.Ident = ident;
        e.Latitude = lat;
        e.Longitude = lon;
        BumpTable(TableKind::kIntersections);
    }
    // An empty vector gives redim(-1) and JetCount -1, the same empty state the fixture sets up.
    static void SetJets(const std::vector<AirwaySegmentRecord>& segs) {
        JetTable.redim(static_cast<long long>(segs.size()) - 1);
        for (size_t i = 0; i < segs.size(); ++i)
            JetTable[static_cast<long long>(i)] = segs[i];
        JetCount = int32_t(segs.size()) - 1;
        BumpTable(TableKind::kAirways);
    }
    // Victor counterpart of SetJets, with the same last-index convention.
    static void SetVictors(const std::vector<AirwaySegmentRecord>& segs) {
        VictorTable.redim(static_cast<long long>(segs.size()) - 1);
        for (size_t i = 0; i < segs.size(); ++i)
            VictorTable[static_cast<long long>(i)] = segs[i];
        VictorCount = int32_t(segs.size()) - 1;
        BumpTable(TableKind::kAirways);
    }
    // Only kind, ident, name and position are set. LegDistance, LegTime and TableIndex keep their
    // defaults unless the test assigns them.
    static PlanWaypoint Waypoint(const char* kind, const char* ident, float lat, float lon) {
        PlanWaypoint w;
        w.Kind = kind;
        w.Ident = ident;
        w.Name = "NAME";
        w.Latitude = lat;
        w.Longitude = lon;
        return w;
    }
    // Every Print call in recording order, with its text and the state it was printed in.
    std::vector<Call> Prints() const { return view_.map.CallsOf("Print"); }

    TestMapView view_;
    PictureScaleOf scale_;
};

// ---------------------------------------------------------------------------------------------
// Airway layers

TEST_F(RouteTest, AirwayLayerIsSwitchedByItsMenuItem) {
    // Both airway layers start unchecked, so the first two draws must record nothing at all. After
    // that only the victor layer is on, which gives exactly one line in the victor colour and
    // dash-dot-dot style.
    SetIntersection(1, "AAA", 50, 10);
    SetIntersection(2, "BBB", 50.1f, 10.1f);
    SetJets({Segment("J1", 1, 2, 8)});
    SetVictors({Segment("V1", 1, 2, 8)});
    DrawJetAirways();
    DrawVictorAirways();
    EXPECT_TRUE(view_.map.Calls().empty()) << view_.map.Dump();

    view_.SetMenuChecked(MapMenu::MenuVictor, true);
    DrawJetAirways();
    DrawVictorAirways();
    const auto lines = Lines(view_.map);
    ASSERT_EQ(lines.size(), 1u) << view_.map.Dump();
    EXPECT_EQ(lines[0].state.foreColor, kVictor);
    EXPECT_EQ(lines[0].state.drawStyle, gui::kDrawDashDotDot);
}

TEST_F(RouteTest, AirwayWindowTestLooksAtTheFirstEndOnly) {
    // Each row sets the window and the date-line flag and places both ends of one jet segment.
    // drawn says whether the segment should appear.
    struct Row {
        const char* name;
        bool crosses;
        float west, east;
        float lat1, lon1, lat2, lon2;
        bool drawn;
    } rows[] = {
        {"first end 1.4 north of ViewNorth is drawn", false, 5, 15, 53.4f, 10, 50, 10, true},
        {"first end 1.5 north of ViewNorth is not, wherever the second end", false, 5, 15, 53.5f, 10, 50, 10,
         false},
        {"second end far outside does not matter", false, 5, 15, 50, 10, 70, 60, true},
        {"crossing the picture with both ends outside is not drawn", false, 5, 15, 50, -5, 50, 25, false},
        {"date line view: first end at 179", true, 170, -170, 50, 179, 50, -179, true},
        {"date line view: first end at -179", true, 170, -170, 50, -179, 50, 179, true},
        {"date line view: first end at 0", true, 170, -170, 50, 0, 50, 1, false},
    };
    // The window test behaves as if only the first end counts. With ViewNorth 52, a first end at
    // 53.4N is drawn and one at 53.5N is not, so the margin lies between 1.4 and 1.5 degrees. With
    // a crossing window from 170 to -170, longitudes 179 and -179 fall inside it and 0 falls
    // outside.
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    for (const Row& r : rows) {
        ViewWest = r.west;
        ViewEast = r.east;
        ViewCrossesDateLine = r.crosses;
        SetIntersection(1, "AAA", r.lat1, r.lon1);
        SetIntersection(2, "BBB", r.lat2, r.lon2);
        SetJets({Segment("J1", 1, 2, 8)});
        // The record is cleared on every row, so each count covers only that row's draw.
        view_.map.ClearCalls();
        DrawJetAirways();
        EXPECT_EQ(Lines(view_.map).size(), r.drawn ? 1u : 0u) << r.name;
    }
}

TEST_F(RouteTest, AirwaySegmentsWithoutALoadedEndAreLeftOut) {
    SetIntersection(1, "AAA", 50, 10);
    SetIntersection(2, "BBB", 50.1f, 10.1f);
    // J1 points at id 99999, which is never set. J2 points at 7, which is cleared. J3 starts at
    // -1. Only J4 joins two entries that were set.
    SetJets({Segment("J1", 1, 99999, 8), Segment("J2", 1, 7, 8), Segment("J3", -1, 2, 8),
             Segment("J4", 1, 2, 8)});
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    DrawJetAirways();
    EXPECT_EQ(Lines(view_.map).size(), 1u) << "only J4 has two loaded ends\n" << view_.map.Dump();
}

TEST_F(RouteTest, AirwayPenIsTheLayersAndIsPutBack) {
    SetIntersection(1, "AAA", 50, 10);
    SetIntersection(2, "BBB", 50.1f, 10.1f);
    SetJets({Segment("J1", 1, 2, 8)});
    SetVictors({Segment("V1", 1, 2, 8)});
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    view_.SetMenuChecked(MapMenu::MenuVictor, true);
    // Sets a solid width-3 pen and then clears the record. The surface keeps this pen, and the
    // layers must put style and width back to it afterwards.
    view_.map.SetDrawStyle(gui::kDrawSolid);
    view_.map.SetDrawWidth(3);
    view_.map.ClearCalls();

    DrawJetAirways();
    DrawVictorAirways();
    const auto lines = Lines(view_.map);
    ASSERT_EQ(lines.size(), 2u);
    // Jets are drawn dashed at width 1 and victors dash-dot-dot, each in its own colour.
    // Afterwards style and width are restored, but ForeColor is left at the victor colour.
    EXPECT_EQ(lines[0].state.drawStyle, gui::kDrawDash) << "jet first";
    EXPECT_EQ(lines[0].state.drawWidth, 1);
    EXPECT_EQ(lines[0].state.foreColor, kJet);
    EXPECT_EQ(lines[1].state.drawStyle, gui::kDrawDashDotDot) << "victor over it";
    EXPECT_EQ(lines[1].state.foreColor, kVictor);
    EXPECT_EQ(view_.map.DrawStyle(), gui::kDrawSolid);
    EXPECT_EQ(view_.map.DrawWidth(), 3);
    EXPECT_EQ(view_.map.ForeColor(), kVictor) << "ForeColor keeps the last layer colour";
}

TEST_F(RouteTest, HighlightedAirwayIsDrawnLastInTheHighlightColour) {
    SetIntersection(1, "A", 50, 10);
    SetIntersection(2, "B", 50.1f, 10.1f);
    SetIntersection(3, "C", 50.2f, 10.2f);
    SetIntersection(4, "D", 49.9f, 9.9f);
    SetIntersection(5, "E", 49.8f, 9.8f);
    // J12 has two jet segments, 1 to 2 and 2 to 3, placed around J5 in the table. A victor airway
    // is also named J12.
    SetJets({Segment("J12", 1, 2, 8), Segment("J5", 4, 5, 8), Segment("J12", 2, 3, 8)});
    SetVictors({Segment("J12", 4, 5, 8)});
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    view_.SetMenuChecked(MapMenu::MenuVictor, true);
    HighlightKind = 8;
    // The ident has blanks around it and is in lower case, yet both J12 jet segments come out
    // highlighted. Matching therefore ignores case and surrounding blanks.
    HighlightIdent = " j12 ";
    SetRange(50);

    DrawJetAirways();
    auto lines = Lines(view_.map);
    // J5 is drawn first in the jet colour, then both J12 segments in the highlight colour. The
    // highlighted airway goes over the others.
    ASSERT_EQ(lines.size(), 3u) << view_.map.Dump();
    EXPECT_EQ(lines[0].state.foreColor, kJet) << "J5 first";
    EXPECT_EQ(lines[1].state.foreColor, kHighlight);
    EXPECT_EQ(lines[2].state.foreColor, kHighlight);
    // The second line starts at intersection 1 (10E, 50N), so the 1-to-2 segment is drawn before
    // the 2-to-3 segment, in table order.
    EXPECT_EQ(lines[1].x1, LonToMapX(10, 50)) << "J12 in table order";
    for (const Call& p : Prints()) {
        if (p.text == "J12") {
            EXPECT_EQ(p.state.foreColor, kHighlight) << "its label too";
        }
    }
    // Nav.lngColor is left at the highlight colour after the jet layer.
    EXPECT_EQ(int32_t(Nav.lngColor), kHighlight);

    view_.map.ClearCalls();
    DrawVictorAirways();
    lines = Lines(view_.map);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].state.foreColor, kVictor) << "a victor airway of the same name is not highlighted";

    HighlightKind = 2; // a VOR of the same ident
    view_.map.ClearCalls();
    DrawJetAirways();
    for (const Seg& s : Lines(view_.map))
        EXPECT_EQ(s.state.foreColor, kJet);
}

TEST_F(RouteTest, AirwayLabelsByRange) {
    struct Row {
        const char* name;
        int range;
        size_t prints;
        const char* limits;
    } rows[] = {
        {"R 50: name and limits, second limit first", 50, 2, "(FL245-n/a)"},
        {"R 75: no limits line", 75, 2, ""},
        {"R 100: still labelled", 100, 2, ""},
        {"R 150: no label", 150, 0, ""},
    };
    SetIntersection(1, "AAA", 50, 9.9f);
    SetIntersection(2, "BBB", 50, 10.1f);
    SetJets({Segment("J7", 1, 2, 8, " n/a ", "FL245")});
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    for (const Row& r : rows) {
        SetRange(r.range);
        // Each row resets the label cells, so the previous row's label does not push this one
        // away.
        DeclutterReset();
        view_.map.ClearCalls();
        DrawJetAirways();
        const auto prints = Prints();
        ASSERT_EQ(prints.size(), r.prints) << r.name;
        if (r.prints == 0) continue;
        EXPECT_EQ(prints[0].text, "J7") << r.name;
        EXPECT_EQ(prints[0].args[0], 0) << "the name line stays open";
        EXPECT_EQ(prints[1].text, r.limits) << r.name;
    }
}

TEST_F(RouteTest, AirwayLimitsLineIsCentredUnderTheName) {
    SetIntersection(1, "AAA", 50, 9.9f);
    SetIntersection(2, "BBB", 50.2f, 10.1f);
    // Limit1 is "290" and limit2 is "n/a", so the expected limits text "(n/a-290)" again puts the
    // second limit first.
    SetJets({Segment("UN872", 1, 2, 8, "290", "n/a")});
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    DrawJetAirways();
    const auto prints = Prints();
    ASSERT_EQ(prints.size(), 2u);
    const float x1 = float(LonToMapX(9.9f, 50)), y1 = float(LatToMapY(50));
    const float x2 = float(LonToMapX(10.1f, 50.2f)), y2 = float(LatToMapY(50.2f));
    // The anchor is the midpoint of the segment's two projected ends, computed in float.
    const float ax = x1 + (x2 - x1) / 2, ay = y1 + (y2 - y1) / 2;
    EXPECT_FLOAT_EQ(prints[0].state.currentX, ax) << "first label of the repaint stays at its anchor";
    EXPECT_FLOAT_EQ(prints[0].state.currentY, ay);
    const float w1 = view_.map.TextWidth("UN872"), w2 = view_.map.TextWidth("(n/a-290)");
    // This puts the centre of the limits line under the centre of the name. For example, with a
    // name 50 wide and limits 90 wide, the limits start at ax + 50 - 25 - 45 = ax - 20, one text
    // height below the anchor.
    EXPECT_NEAR(prints[1].state.currentX, ax + w1 - w1 / 2 - w2 / 2, 0.01);
    EXPECT_NEAR(prints[1].state.currentY, ay + view_.map.TextHeight("UN872"), 0.01);
    // The anchor's declutter cell is marked taken after the label is placed.
    EXPECT_TRUE(DeclutterCellTaken(LabelCell(ax, ay)));
}

TEST_F(RouteTest, AirwayLabelWithBothSwitchesOffIsStillPlacedAndPrinted) {
    SetIntersection(1, "AAA", 50, 9.9f);
    SetIntersection(2, "BBB", 50, 10.1f);
    SetJets({Segment("J7", 1, 2, 8)});
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    // With both label switches at 0, the two lines are still printed, as empty text. The declutter
    // cell is still taken, so the label's space stays reserved.
    ShowIdentLabels = 0;
    ShowFreqLabels = 0;
    DrawJetAirways();
    const auto prints = Prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0].text, "");
    EXPECT_EQ(prints[1].text, "");
    EXPECT_TRUE(DeclutterCellTaken(LabelCell(prints[0].state.currentX, prints[0].state.currentY)));
}

TEST_F(RouteTest, VictorLabelsAvoidTheJetLabels) {
    SetIntersection(1, "AAA", 50, 9.9f);
    SetIntersection(2, "BBB", 50, 10.1f);
    // J7 and V7 share both ends and so share an anchor. The victor label can only avoid the jet
    // label if the cell the jets took counts against it.
    SetJets({Segment("J7", 1, 2, 8)});
    SetVictors({Segment("V7", 1, 2, 8)});
    view_.SetMenuChecked(MapMenu::MenuJet, true);
    view_.SetMenuChecked(MapMenu::MenuVictor, true);
    DrawJetAirways();
    DrawVictorAirways();
    const auto prints = Prints();
    // Each airway prints a name line and a limits line, so V7's name is the third print.
    ASSERT_EQ(prints.size(), 4u);
    EXPECT_EQ(prints[0].text, "J7");
    EXPECT_EQ(prints[2].text, "V7");
    EXPECT_FALSE(prints[0].state.currentX == prints[2].state.currentX &&
                 prints[0].state.currentY == prints[2].state.currentY)
        << "the victor label moved away from the jet label";
}

// ---------------------------------------------------------------------------------------------
// Route segments and the route line

TEST_F(RouteTest, RouteSegmentPiecesByLength) {
    struct Row {
        const char* name;
        float distance;
        size_t pieces;
    } rows[] = {
        {"10 NM: one line", 10, 1},
        {"exactly 16 NM: one line", 16, 1},
        {"16.5 NM: to the 16 NM point and on", 16.5f, 2},
        {"32 NM: two pieces", 32, 2},
        {"48.5 NM: 16, 16, 16, 0.5", 48.5f, 4},
    };
    for (const Row& r : rows) {
        view_.map.ClearCalls();
        DrawRouteSegment(50, 10, 51, 10, r.distance);
        const auto lines = Lines(view_.map);
        ASSERT_EQ(lines.size(), r.pieces) << r.name;
        EXPECT_EQ(lines.front().x1, LonToMapX(10, 50)) << r.name;
        EXPECT_EQ(lines.front().y1, LatToMapY(50)) << r.name;
        EXPECT_EQ(lines.back().x2, LonToMapX(10, 51)) << r.name;
        EXPECT_EQ(lines.back().y2, LatToMapY(51)) << r.name;
        // The pieces join up: each one starts exactly where the one before it ended.
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].x1, lines[i - 1].x2)
                << r.name << " piece " << i << " starts where the last ended";
            EXPECT_EQ(lines[i].y1, lines[i - 1].y2) << r.name << " piece " << i;
        }
        // The recorded call count equals the piece count, so the segment sets no pen or colour.
        EXPECT_EQ(view_.map.Calls().size(), r.pieces) << r.name << ": no pen change\n" << view_.map.Dump();
    }
    // 16 NM along the meridian is 16/60 degree north of point 1.
    view_.map.ClearCalls();
    DrawRouteSegment(50, 10, 51, 10, 16.5f);
    // Allows 1.0 map unit between the end of the first piece and the projected 16/60 degree point.
    EXPECT_NEAR(Lines(view_.map)[0].y2, LatToMapY(50 + 16.0 / 60), 1.0);
}

TEST_F(RouteTest, RouteSegmentWithAGarbageLengthEndsAfterOneGreatCircle) {
    // An airway length read from a damaged file must not stall the repaint.
    DrawRouteSegment(50, 10, 51, 10, 1e30f);
    const auto lines = Lines(view_.map);
    // 21600 NM is 360 degrees at 60 NM per degree. That makes 21600 / 16 = 1350 pieces round the
    // globe, plus one last line to point 2, for 1351.
    EXPECT_EQ(lines.size(), 21600u / 16 + 1) << "16 NM pieces round the globe, then on to point 2";
    EXPECT_EQ(lines.back().x2, LonToMapX(10, 51));
}

TEST_F(RouteTest, RouteSegmentAcrossTheDateLineStaysShort) {
    MapCenterLon = 180;
    // At 50N, one degree of longitude is about 60 × cos 50° ≈ 38.6 NM. That gives pieces of 16, 16
    // and about 6.6 NM, three lines.
    const float distance = float(RhumbDistance(50, 179.5, 50, -179.5));
    DrawRouteSegment(50, 179.5f, 50, -179.5f, distance);
    const auto lines = Lines(view_.map);
    ASSERT_EQ(lines.size(), 3u) << view_.map.Dump();
    // The bound is MapScale scaled by cos 50°, which the test takes as the map width of one degree
    // of longitude at 50N.
    const double degree = MapScale * std::cos(50 * kPi / 180);
    for (const Seg& s : lines) {
        EXPECT_GT(s.x2, s.x1) << "eastwards over the date line";
        EXPECT_LT(s.x2 - s.x1, degree) << "no piece wraps round the world";
    }
    EXPECT_EQ(lines.back().x2, LonToMapX(-179.5, 50));
}

// A plan over the Pacific seen from Europe: the map folds its longitudes at 170W, half a world from
// its centre, between the ends of a short leg (one straight line) and of a long one (great-circle
// pieces). Each is cut at the fold, so nothing comes back across the middle of the picture,
// whatever the scale; seen from the Pacific, the same legs are drawn there.
TEST_F(RouteTest, PlanLegsOverTheFoldMeridianLeaveTheMiddleOfTheMapUntouched) {
    // The short leg runs from 169.9W to 170.1W at 32N, 0.2 degree or about 10 NM. The long leg
    // runs from 175E to 160W. Both cross 170W.
    const GeoPoint route[] = {{21, -158}, {32, -169.9f}, {32, -170.1f}, {40, 175}, {45, -160}};
    const int last = int(std::size(route)) - 1;
    for (int i = 0; i <= last; ++i) {
        PlanWaypoints[i] = Waypoint("Int", "W", route[i].Lat, route[i].Lon);
        // The first waypoint has no leg. Every other leg length is the great-circle distance from
        // the waypoint before it.
        PlanWaypoints[i].LegDistance =
            i == 0 ? 0 : float(GreatCircleDistance(route[i - 1].Lat, route[i - 1].Lon, route[i].Lat, route[i].Lon));
    }
    PlanLastIndex = int16_t(last);
    ASSERT_LT(PlanWaypoints[2].LegDistance, 16) << "the short leg is one straight line";
    ASSERT_GT(PlanWaypoints[4].LegDistance, 16) << "the long leg is drawn in pieces";
    gui::ImageSurface& picture = view_.map;
    // Counts pixels in the route colour inside a rectangle, clamped to the picture's bounds.
    const auto marks = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, picture.PixelHeight()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, picture.PixelWidth()); ++x)
                n += picture.Pixel(x, y) == kRoute;
        return n;
    };
    const struct {
        const char* name;
        float lat, lon;
        int32_t scale;
        bool roundWorld;
        bool overTheFold; // else the fold lies at the picture's sides
    } views[] = {
        {"over Europe, the whole world in view", 50, 10, 40, false, false},
        {"over Europe, round world", 50, 10, 40, true, false},
        {"over Europe", 50, 10, 300, false, false},
        {"over the Pacific", 35, -170, 300, false, true},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        MapCenterLat = v.lat;
        MapCenterLon = v.lon;
        // MapScale is set directly here, without SetRange, so ZoomLevel stays at the fixture's
        // value.
        MapScale = v.scale;
        menuRoundWorldChecked = v.roundWorld;
        picture.SetBackColor(0xFFFFFF);
        DrawRoute();
        if (!v.overTheFold) {
            // For the European views the middle third of the picture, across its full height, must
            // hold no route pixel.
            EXPECT_EQ(marks(picture.PixelWidth() / 3, picture.PixelWidth() * 2 / 3, 0, picture.PixelHeight()), 0);
            continue;
        }
        // Where each leg crosses 170W: the short one at 32N, the long one between 40N and 46N.
        const int x = int(LonToMapX(-170, 32) / 15);
        EXPECT_GT(marks(x - 4, x + 5, int(LatToMapY(32) / 15) - 4, int(LatToMapY(32) / 15) + 5), 0) << "short leg";
        // Map y grows downwards, so 46N gives the top of the band and 40N its bottom.
        EXPECT_GT(marks(x - 6, x + 7, int(LatToMapY(46) / 15), int(LatToMapY(40) / 15)), 0) << "long leg";
    }
    // Only the last European view turns round world on; it is turned off again here.
    menuRoundWorldChecked = false;
}

// Each row gives every leg's expected (style, width) as raw draw-style codes. Legs are 6 NM, one
// line each. The victor menu is set on every row, and PlanWaypoints is overwritten without being
// cleared first.
TEST_F(RouteTest, RouteLegStylesAndPenRestored) {
    struct Row {
        const char* name;
        int waypoints;
        bool airways;
        std::vector<std::pair<int16_t, int16_t>> styleWidth;
    } rows[] = {
        {"two waypoints: one thin dash-dot leg", 2, false, {{3, 1}}},
        {"three: first and last dash-dot", 3, false, {{3, 1}, {3, 1}}},
        {"four: middle solid width 2", 4, false, {{3, 1}, {0, 2}, {3, 1}}},
        {"four with an airway layer on: width 3", 4, true, {{3, 1}, {0, 3}, {3, 1}}},
    };
    for (const Row& r : rows) {
        for (int i = 0; i < r.waypoints; ++i) {
            PlanWaypoints[i] = Waypoint("Int", "W", 50 + 0.1f * i, 10);
            PlanWaypoints[i].LegDistance = i == 0 ? 0 : 6;
        }
        PlanLastIndex = int16_t(r.waypoints - 1);
        view_.SetMenuChecked(MapMenu::MenuVictor, r.airways);
        // An odd pen is set before drawing, and colour, width and style must all be back to it
        // afterwards.
        view_.map.SetForeColor(0x123456);
        view_.map.SetDrawWidth(1);
        view_.map.SetDrawStyle(gui::kDrawDot);
        view_.map.ClearCalls();
        DrawRoute();
        const auto lines = Lines(view_.map);
        ASSERT_EQ(lines.size(), r.styleWidth.size()) << r.name;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].state.drawStyle, r.styleWidth[i].first) << r.name << " leg " << i + 1;
            EXPECT_EQ(lines[i].state.drawWidth, r.styleWidth[i].second) << r.name << " leg " << i + 1;
            EXPECT_EQ(lines[i].state.foreColor, kRoute) << r.name;
        }
        EXPECT_EQ(view_.map.ForeColor(), 0x123456) << r.name;
        EXPECT_EQ(view_.map.DrawWidth(), 1) << r.name;
        EXPECT_EQ(view_.map.DrawStyle(), gui::kDrawDot) << r.name;
    }
}

TEST_F(RouteTest, ApproachLegsNearTheFinalPointDrawOneLineToTheRunway) {
    ApproachRunwaySet = true;
    ApproachRunwayLat = 50;
    ApproachRunwayLon = 10;
    ApproachRunwayHeading = 90;
    // F is 10 NM back from the runway along heading 90. The departure sits exactly on F.
    const GeoPoint f = ProjectPositionBack(50, 10, 90, 10);
    PlanWaypoints[0] = Waypoint("Apt", "DEP", f.Lat, f.Lon);
    PlanWaypoints[1] = Waypoint("Apt", "DST", 50, 10.3f);
    PlanLastIndex = 1;
    DrawRoute();
    const auto lines = Lines(view_.map);
    ASSERT_EQ(lines.size(), 1u) << "no plan leg; the departure goes straight to the runway\n"
                                << view_.map.Dump();
    EXPECT_EQ(lines[0].x1, LonToMapX(f.Lon, f.Lat));
    EXPECT_EQ(lines[0].x2, LonToMapX(10, 50));
    EXPECT_EQ(lines[0].y2, LatToMapY(50));
    // No arrival turn is drawn when the last waypoint is already at F.
    EXPECT_TRUE(view_.map.CallsOf("Circle").empty());
}

TEST_F(RouteTest, ApproachLegsFromFarAwayDrawTheArrivalTurn) {
    ApproachRunwaySet = true;
    ApproachRunwayLat = 50;
    ApproachRunwayLon = 10;
    ApproachRunwayHeading = 90;
    PlanWaypoints[0] = Waypoint("Apt", "DEP", 50.5f, 9);
    PlanWaypoints[1] = Waypoint("Apt", "DST", 50, 10);
    PlanLastIndex = 1;
    // Width 3 is set first. The arc is drawn at width 1, and the surface is left at width 1 rather
    // than put back to 3.
    view_.map.SetDrawWidth(3);
    view_.map.ClearCalls();
    DrawRoute();
    const auto lines = Lines(view_.map);
    ASSERT_EQ(lines.size(), 2u) << view_.map.Dump();
    const GeoPoint f = ProjectPositionBack(50, 10, 90, 10);
    // The first line runs from the runway centre out to F.
    EXPECT_EQ(lines[0].x1, LonToMapX(10, 50)) << "runway centre to the final point";
    EXPECT_EQ(lines[0].x2, LonToMapX(f.Lon, f.Lat));
    // The second line runs from the last plan waypoint towards the turn, followed by one arc.
    EXPECT_EQ(lines[1].x1, LonToMapX(9, 50.5f)) << "then the last waypoint to the turn";
    const auto arcs = view_.map.CallsOf("Circle");
    ASSERT_EQ(arcs.size(), 1u);
    // A finite args[4] marks an arc. The arc's start angle is at args[4] and its end angle at
    // args[5], which the next test reads.
    EXPECT_FALSE(std::isnan(arcs[0].args[4])) << "an arc, not a circle";
    EXPECT_EQ(arcs[0].state.drawWidth, 1);
    EXPECT_EQ(arcs[0].state.foreColor, kRoute);
    EXPECT_EQ(view_.map.DrawWidth(), 1) << "left at 1";
}

TEST_F(RouteTest, ArrivalTurnArcRunsCounterClockwiseFromTheSideItTurns) {
    // Final course east; the final point F lies 10 NM west of the runway. A waypoint north of
    // the final course turns left onto it (the arc ends on F), one south turns right (the arc
    // starts on F): the arc always runs counter-clockwise on the map.
    ApproachRunwaySet = true;
    ApproachRunwayLat = 50;
    ApproachRunwayLon = 10;
    // CurrentAircraft is not reset by the fixture, so the speed set here is set back to 0 at the
    // end.
    CurrentAircraft.ApproachSpeed = 140;
    // With a final course west, a left turn puts the centre due south of F: its bearing to F
    // is 360, which must start the arc at north, not east.
    struct Row {
        const char* name;
        float heading;
        float waypointLat, waypointLon;
        bool arcStartsOnF;
    } rows[] = {
        {"waypoint north: left turn", 90, 50.5f, 9, false},
        {"waypoint south: right turn", 90, 49.5f, 9, true},
        {"final course west, waypoint south: left turn from due north", 270, 49.5f, 11, false},
    };
    for (const Row& r : rows) {
        view_.map.ClearCalls();
        ApproachRunwayHeading = r.heading;
        // F is recomputed for each heading, so it always lies 10 NM back from the runway along the
        // final course.
        const GeoPoint f = ProjectPositionBack(50, 10, r.heading, 10);
        PlanWaypoints[0] = Waypoint("Apt", "DEP", r.waypointLat, r.waypointLon);
        PlanWaypoints[1] = Waypoint("Apt", "DST", 50, 10);
        PlanLastIndex = 1;
        DrawRoute();
        const auto arcs = view_.map.CallsOf("Circle");
        ASSERT_EQ(arcs.size(), 1u) << r.name;
        const double cx = arcs[0].args[0], cy = arcs[0].args[1];
        // Direction from the arc centre to F, counter-clockwise from east (map y grows down).
        double toF = std::atan2(-(LatToMapY(f.Lat) - cy), LonToMapX(f.Lon, f.Lat) - cx);
        // Normalises the angle to 0..2π, the range the recorded arc angles are compared in. A
        // point below the centre would otherwise come out negative.
        if (toF < 0) toF += 2 * kPi;
        // A right turn starts the arc on F and a left turn ends it there, so this picks the start
        // or the end angle to compare within 0.05 radian.
        const double onF = r.arcStartsOnF ? arcs[0].args[4] : arcs[0].args[5];
        EXPECT_NEAR(onF, toF, 0.05) << r.name;
    }
    CurrentAircraft.ApproachSpeed = 0;
}

TEST_F(RouteTest, ActiveWaypointMarkBelow1000Nm) {
    PlanWaypoints[0] = Waypoint("Apt", "DEP", 50, 10);
    PlanWaypoints[1] = Waypoint("Int", "ACT", 50.5f, 10.5f);
    PlanLastIndex = 1;
    ActiveWaypointIndex = 1;
    // At 900 NM the active waypoint gets an unfilled circle in the route colour at its position.
    // At 2000 NM no circle is drawn. ForeColor and FillStyle come back as set at both ranges, and
    // Nav.intRadius is 400 after each call.
    for (int range : {900, 2000}) {
        SetRange(range);
        view_.map.SetForeColor(0x010203);
        view_.map.SetFillStyle(gui::kFillSolid);
        view_.map.ClearCalls();
        DrawActiveWaypoint();
        const auto circles = view_.map.CallsOf("Circle");
        if (range == 900) {
            ASSERT_FALSE(circles.empty()) << view_.map.Dump();
            EXPECT_EQ(circles[0].args[0], float(LonToMapX(10.5f, 50.5f)));
            EXPECT_EQ(circles[0].state.foreColor, kRoute);
            EXPECT_EQ(circles[0].state.fillStyle, gui::kFillTransparent);
        } else {
            EXPECT_TRUE(circles.empty()) << "never at 2000 NM";
        }
        EXPECT_EQ(view_.map.ForeColor(), 0x010203) << range;
        EXPECT_EQ(view_.map.FillStyle(), gui::kFillSolid) << range;
        EXPECT_EQ(Nav.intRadius, 400);
    }
}

TEST_F(RouteTest, RouteTotalsRoundAtEveryAddition) {
    struct Row {
        const char* name;
        std::vector<float> distance, time;
        int32_t totalDistance, totalTime;
        const char* distanceCaption;
        const char* timeCaption;
    } rows[] = {
        {"0 + 0.5 + 0.5: each half rounds to 0", {0, 0.5f, 0.5f}, {0, 0, 0}, 0, 0, "", "00:00"},
        {"0 + 1.5 + 1: 2 then 3", {0, 1.5f, 1}, {0, 0, 0}, 3, 0, "3", "00:00"},
        {"times 30.5, 29.5, 61: 30, 60, 121",
         {0, 100, 200, 12000},
         {0, 30.5f, 29.5f, 61},
         12300,
         121,
         "12300",
         "02:01"},
    };
    for (const Row& r : rows) {
        for (size_t i = 0; i < r.distance.size(); ++i) {
            PlanWaypoints[static_cast<long long>(i)].LegDistance = r.distance[i];
            PlanWaypoints[static_cast<long long>(i)].LegTime = r.time[i];
        }
        PlanLastIndex = int16_t(r.distance.size() - 1);
        // Both totals are preset to 99, so a value that is not recomputed from scratch shows up.
        RouteTotalDistance = RouteTotalTime = 99;
        ShowRouteTotals();
        EXPECT_EQ(RouteTotalDistance, r.totalDistance) << r.name;
        EXPECT_EQ(RouteTotalTime, r.totalTime) << r.name;
        EXPECT_EQ(view_.LabelCaption(MapLabel::TotDistanceBox), r.distanceCaption) << r.name;
        EXPECT_EQ(view_.LabelCaption(MapLabel::TotTimeBox), r.timeCaption) << r.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Plan waypoint layer

TEST_F(RouteTest, PlanWaypointKindsSymbolsAndLabels) {
    struct Row {
        const char* name;
        const char* kind;
        gui::Color color; // 0: nothing drawn
        int offset;
    } rows[] = {
        {"Fix: label 75 below", "Fix", kFix, 75},
        {"Int: label 75 below", "Int", kInt, 75},
        {"VOR stored with trailing blanks", "VOR  ", kVor, 150},
        {"NDB", "NDB", kNdb, 150},
        {"user waypoint", "Uwp", kUser, 150},
        {"kind with blanks around", " Int ", kInt, 75},
        {"lower case matches nothing", "vor", 0, 0},
        {"an airport kind is not drawn here", "Apt", 0, 0},
    };
    // One VOR entry with TypeCode 2 at index 0, so the VOR row's TableIndex 0 finds an entry.
    VorTable.redim(0);
    VorTable[0].TypeCode = 2;
    VorCount = 0;
    FlightPlanFiled = true;
    for (const Row& r : rows) {
        PlanWaypoints[0] = Waypoint("Fix", "DEP", 50, 10);
        PlanWaypoints[1] = Waypoint(r.kind, " KLX  ", 50.5f, 10.5f);
        PlanWaypoints[1].TableIndex = 0;
        PlanLastIndex = 1;
        view_.map.SetFillStyle(gui::kFillSolid);
        view_.map.ClearCalls();
        DrawPlanWaypoints();
        const auto prints = Prints();
        if (r.color == 0) {
            EXPECT_TRUE(prints.empty()) << r.name;
            EXPECT_TRUE(Lines(view_.map).empty() && view_.map.CallsOf("Circle").empty()) << r.name;
            continue;
        }
        ASSERT_EQ(prints.size(), 1u) << r.name << "\n" << view_.map.Dump();
        // The ident " KLX  " is printed trimmed and centred on the point.
        EXPECT_EQ(prints[0].text, "KLX") << r.name;
        EXPECT_EQ(prints[0].state.foreColor, r.color) << r.name << ": the symbol's colour";
        // Half the text width is rounded with rt::CLng, so the expected x uses the same integer
        // rounding.
        const int32_t half = rt::CLng(view_.map.TextWidth("KLX") / 2);
        EXPECT_EQ(prints[0].state.currentX, float(LonToMapX(10.5f, 50.5f) - half)) << r.name;
        EXPECT_EQ(prints[0].state.currentY, float(LatToMapY(50.5f) + r.offset)) << r.name;
        EXPECT_GT(view_.map.Calls().size(), 2u) << r.name << ": a symbol before the label";
        EXPECT_EQ(view_.map.FillStyle(), gui::kFillSolid) << r.name << ": FillStyle as before";
        // Nav.strCode keeps the untrimmed ident padded with blanks to ten characters.
        EXPECT_EQ(Nav.strCode, " KLX      ") << r.name << ": ident in full length";
    }
}

TEST_F(RouteTest, PlanWaypointGatesWindowAndRange) {
    FlightPlanFiled = true;
    PlanWaypoints[0] = Waypoint("Fix", "DEP", 50, 10);
    PlanLastIndex = 0;
    DrawPlanWaypoints();
    // The departure at index 0 is never drawn, even with a filed plan.
    EXPECT_TRUE(view_.map.Calls().empty()) << "the departure is never drawn here";

    PlanWaypoints[1] = Waypoint("Int", "NRT", 53, 10);    // 1 degree north of ViewNorth
    PlanWaypoints[2] = Waypoint("Int", "OUT", 53.5f, 10); // exactly 1.5 north
    PlanWaypoints[3] = Waypoint("Uwp", "USR", 50, 10);
    PlanLastIndex = 3;
    FlightPlanFiled = false;
    DrawPlanWaypoints();
    EXPECT_TRUE(view_.map.Calls().empty()) << "no filed plan";

    // The two earlier draws recorded nothing, so no ClearCalls is needed before this one.
    FlightPlanFiled = true;
    SetRange(900);
    DrawPlanWaypoints();
    auto prints = Prints();
    // NRT, 1 degree north of ViewNorth, is drawn. OUT, 1.5 degrees north, is not: the same margin
    // as the airway window. USR sits at the centre.
    ASSERT_EQ(prints.size(), 2u) << view_.map.Dump();
    EXPECT_EQ(prints[0].text, "NRT");
    EXPECT_EQ(prints[1].text, "USR");

    SetRange(2000);
    view_.map.SetFillStyle(gui::kFillSolid);
    view_.map.ClearCalls();
    DrawPlanWaypoints();
    EXPECT_TRUE(Prints().empty()) << "no labels at 2000 NM";
    EXPECT_FALSE(view_.map.Calls().empty()) << "but the symbols";
    // At 2000 NM symbols are still drawn without labels, and the fill style is left unchanged.
    EXPECT_EQ(view_.map.FillStyle(), gui::kFillSolid) << "a user waypoint leaves FillStyle as it was";
}

TEST_F(RouteTest, PlanVorWithoutATableEntryStillShows) {
    FlightPlanFiled = true;
    PlanWaypoints[1] = Waypoint("VOR", "XYZ", 50, 10);
    // VorTable is empty from the fixture, so index 5000 finds no entry. The waypoint still gets a
    // symbol and a label.
    PlanWaypoints[1].TableIndex = 5000;
    PlanLastIndex = 1;
    DrawPlanWaypoints();
    ASSERT_EQ(Prints().size(), 1u);
    EXPECT_GT(view_.map.Calls().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Direct-to, holding and trace overlays

TEST_F(RouteTest, DirectToPointCircle) {
    // The fixture sets DirectToPoint to kNoDirectTo, so nothing is drawn.
    DrawDirectToPoint();
    EXPECT_TRUE(view_.map.Calls().empty()) << "-500: none set";
    DirectToPoint = GeoTarget{70, 60}; // far outside the view: drawn all the same
    DrawDirectToPoint();
    const auto circles = view_.map.CallsOf("Circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].args[0], LonToMapX(60, 70));
    EXPECT_EQ(circles[0].args[1], LatToMapY(70));
    // The circle is recorded as x, y, radius 50 and the highlight colour.
    EXPECT_EQ(circles[0].args[2], 50);
    EXPECT_EQ(circles[0].args[3], kHighlight);
}

TEST_F(RouteTest, HoldingPatternIsClosedAndTiedToItsReference) {
    // Points 1 to 14 lie on a slanted line, so every point projects to a distinct x.
    for (int i = 1; i <= 14; ++i)
        ProcPoints[i] = ProcPoint{50 + 0.01f * i, 10 + 0.02f * i};
    ProcRefLat = 49.5f;
    ProcRefLon = 9.5f;
    DrawHoldingPattern();
    const auto lines = Lines(view_.map);
    // Fifteen lines: 13 between consecutive points, one closing line from 14 back to 1, and one
    // from the reference point to point 1.
    ASSERT_EQ(lines.size(), 15u);
    auto x = [](int i) { return LonToMapX(ProcPoints[i].Lon, ProcPoints[i].Lat); };
    EXPECT_EQ(lines[0].x1, x(1));
    EXPECT_EQ(lines[12].x2, x(14));
    EXPECT_EQ(lines[13].x1, x(14)) << "closing line";
    EXPECT_EQ(lines[13].x2, x(1));
    EXPECT_EQ(lines[14].x1, LonToMapX(9.5f, 49.5f)) << "reference to the first point";
    EXPECT_EQ(lines[14].x2, x(1));
    for (const Seg& s : lines)
        EXPECT_EQ(s.state.foreColor, kRoute);
    // The route colour and width 1 are left on the surface.
    EXPECT_EQ(view_.map.ForeColor(), kRoute) << "left for the next layers";
    EXPECT_EQ(view_.map.DrawWidth(), 1);
}

// The whole world in view from Europe: the map folds its longitudes at 170W, at the picture's
// sides. A holding pattern there, and the legs into a runway end there, are cut at the fold like
// the plan's legs: nothing of theirs crosses the middle of the picture.
TEST_F(RouteTest, HoldingAndApproachLegsOverTheFoldLeaveTheMiddleOfTheMapUntouched) {
    MapCenterLat = 50;
    MapCenterLon = 10;
    // Same centre and scale as the "whole world in view" European view, with 170W at the picture's
    // sides.
    MapScale = 40;
    gui::ImageSurface& picture = view_.map;
    const auto middleMarks = [&] {
        int n = 0;
        for (int y = 0; y < picture.PixelHeight(); ++y)
            for (int x = picture.PixelWidth() / 3; x < picture.PixelWidth() * 2 / 3; ++x)
                n += picture.Pixel(x, y) == kRoute;
        return n;
    };
    for (int i = 1; i <= 14; ++i) {
        // The points run round a small ellipse (0.1 degree in latitude, 0.2 in longitude) around
        // 32N 170W, straddling the fold. With a over one full turn in 14 steps, point 14 lands
        // back near the start angle.
        const double a = i * 2 * 3.14159265 / 14;
        ProcPoints[i] = ProcPoint{float(32 + 0.1 * std::sin(a)), float(-170 + 0.2 * std::cos(a))};
    }
    ProcRefLat = 32;
    // The reference point lies just west of the pattern, on the other side of the fold.
    ProcRefLon = -170.3f;
    picture.SetBackColor(0xFFFFFF);
    DrawHoldingPattern();
    EXPECT_EQ(middleMarks(), 0) << "holding pattern";

    ApproachRunwaySet = true;
    ApproachRunwayLat = 32;
    ApproachRunwayLon = -169.95f;
    ApproachRunwayHeading = 90; // the final point lies 10 NM west, over the fold
    CurrentAircraft.ApproachSpeed = 140;
    for (const float lon : {-170.1f, -172.0f}) { // one line to the runway, or the arrival turn
        SCOPED_TRACE(lon);
        PlanWaypoints[0] = Waypoint("Apt", "DEP", 32.05f, lon);
        PlanWaypoints[1] = Waypoint("Apt", "DST", 32, -169.95f);
        PlanLastIndex = 1;
        picture.SetBackColor(0xFFFFFF);
        DrawRoute();
        EXPECT_EQ(middleMarks(), 0) << "legs into the runway";
    }
    ApproachRunwaySet = false;
}

TEST_F(RouteTest, TraceRibbonScaleByRange) {
    // Expected ribbon scale by range: 5 at 30 NM, 10 from 50 to 150, 20 from 200 to 400, 40 from
    // 500 to 900, and 80 at 2000.
    const std::pair<int, int32_t> rows[] = {{30, 5},   {50, 10},  {150, 10}, {200, 20},
                                            {400, 20}, {500, 40}, {900, 40}, {2000, 80}};
    view_.SetMenuChecked(MapMenu::MenuTraceActive, true);
    for (auto [range, scale] : rows) {
        SetRange(range);
        // RecordingCount is 0 from the fixture, so the scale is set even with no samples to draw.
        DrawFlightTrace();
        EXPECT_EQ(TraceRibbonScale, scale) << range << " NM";
    }
}

TEST_F(RouteTest, TraceDotsSkipSampleZeroAndNeedTheMenuOrAReplay) {
    RecordingSamples.redim(3);
    for (int i = 0; i <= 3; ++i)
        RecordingSamples[i] = RecordingSample{50 + 0.1f * i, 10, 50000, 100, 90};
    // Samples 0 to 3 step 0.1 degree north from 50N. With the trace menu off and no replay,
    // nothing is drawn. In a replay, each count above 1 gives count - 1 dots, because sample 0 is
    // skipped. menuShowAlt is off, so no ribbons are drawn.
    for (int32_t count : {0, 1, 4}) {
        RecordingCount = count;
        view_.map.ClearCalls();
        DrawFlightTrace();
        EXPECT_TRUE(view_.map.Calls().empty()) << "menu off, no replay";

        ReplayMode = true;
        DrawFlightTrace();
        ReplayMode = false;
        const auto dots = view_.map.CallsOf("PSet");
        ASSERT_EQ(dots.size(), size_t(count > 1 ? count - 1 : 0)) << count;
        for (size_t k = 0; k < dots.size(); ++k) {
            // Dot k is sample k + 1, so its y is the latitude of that sample. Its colour is at
            // args[2], and its width is 2.
            EXPECT_EQ(dots[k].args[1], LatToMapY(50 + 0.1f * (k + 1)));
            EXPECT_EQ(dots[k].args[2], kOwn);
            EXPECT_EQ(dots[k].state.drawWidth, 2);
        }
    }
}

TEST_F(RouteTest, TraceAltitudeRibbon) {
    struct Row {
        const char* name;
        float heading;
        bool aboveSeaLevel;
        int32_t altitude;
        // expected lines as (dx1, dy1, colour) steps from the dot
        std::vector<std::tuple<int, int, gui::Color>> steps;
    } rows[] = {
        {"heading 90, MSL: 200 up in highlight, then 100 up",
         90,
         true,
         3000,
         {{0, -200, kHighlight}, {0, -100, kOwn}}},
        {"heading 90, AGL only: 100 up", 90, false, 3000, {{0, -100, kOwn}}},
        {"heading 270 also points up", 270, false, 3000, {{0, -100, kOwn}}},
        {"heading 0 points left", 0, false, 3000, {{-100, 0, kOwn}}},
        {"heading 180 points left", 180, false, 3000, {{-100, 0, kOwn}}},
        {"at exactly TraceAltitude: no ribbon", 90, true, 10000, {}},
    };
    // From here on each row's ribbon lines are chained: each starts where the one before ended, at
    // offsets of 100 or 200 from the dot. Headings 90 and 270 point up, and 0 and 180 point left.
    // Above sea level adds a 200 step in the highlight colour before the 100 step.
    SetRange(50); // S = 10
    view_.SetMenuChecked(MapMenu::MenuTraceActive, true);
    view_.SetMenuChecked(MapMenu::menuShowAlt, true);
    for (const Row& r : rows) {
        // Chooses above sea level (true) or above ground level (false) for the row.
        TraceAltitudeType = r.aboveSeaLevel;
        RecordingSamples.redim(1);
        RecordingSamples[1] = RecordingSample{50.2f, 10.3f, r.altitude, 1000, r.heading};
        // Only sample 1 is set. With a count of 2 and sample 0 skipped, it is the only sample
        // drawn.
        RecordingCount = 2;
        view_.map.SetDrawWidth(3);
        view_.map.SetFillStyle(gui::kFillTransparent);
        // Width, fill style and fill colour are set to odd values first, and each must come back
        // unchanged.
        view_.map.SetFillColor(0x0A0B0C);
        view_.map.ClearCalls();
        DrawFlightTrace();
        const auto lines = Lines(view_.map);
        ASSERT_EQ(lines.size(), r.steps.size()) << r.name;
        double x = LonToMapX(10.3f, 50.2f), y = LatToMapY(50.2f);
        for (size_t k = 0; k < lines.size(); ++k) {
            const auto [dx, dy, colour] = r.steps[k];
            EXPECT_EQ(lines[k].x1, x) << r.name;
            EXPECT_EQ(lines[k].y1, y) << r.name;
            EXPECT_EQ(lines[k].x2, x + dx) << r.name;
            EXPECT_EQ(lines[k].y2, y + dy) << r.name;
            EXPECT_EQ(lines[k].colorArg, colour) << r.name;
            EXPECT_EQ(lines[k].state.drawWidth, 1) << r.name;
            x += dx;
            y += dy;
        }
        EXPECT_EQ(view_.map.DrawWidth(), 3) << r.name << ": restored";
        EXPECT_EQ(view_.map.FillStyle(), gui::kFillTransparent) << r.name;
        EXPECT_EQ(view_.map.FillColor(), 0x0A0B0C) << r.name;
    }
}

TEST_F(RouteTest, TraceFailingSamplesArePassedOver) {
    view_.SetMenuChecked(MapMenu::MenuTraceActive, true);
    view_.SetMenuChecked(MapMenu::menuShowAlt, true);
    // Samples 1 to 3 are stored and index 0 is left at its default.
    RecordingSamples.redim(3);
    RecordingSamples[1] = RecordingSample{50, 10, -2000000000, 2000000000, 90}; // terrain overflows a Long
    RecordingSamples[2] = RecordingSample{50.1f, 10, 3000, 1000, 90};
    RecordingSamples[3] = RecordingSample{50.2f, 10, 3000, 1000, 90};
    RecordingCount = 6; // beyond the stored samples
    view_.map.SetDrawWidth(1);
    DrawFlightTrace();
    // Three dots, for samples 1, 2 and 3. TraceAltitudeType is true from the fixture, so samples 2
    // and 3 each draw the two-step ribbon from the first ribbon row: 2 × 2 = 4 lines.
    EXPECT_EQ(view_.map.CallsOf("PSet").size(), 3u) << view_.map.Dump();
    EXPECT_EQ(Lines(view_.map).size(), 4u) << "ribbons of samples 2 and 3 only";
    EXPECT_EQ(view_.map.DrawWidth(), 1);
}

} // namespace
} // namespace nvx
