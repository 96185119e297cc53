// The hover timer: rest detection, the kind order of one run, the box placement near the map's
// edges, and restoring the map from the back buffer when the mouse moves on.
#include <algorithm>
#include <functional>

#include "core/name_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "mapwindow/hover.h"
#include "online/online_menus.h"
#include "online/online_tables.h"
#include "platform/gui/test_doubles.h"
#include "tests/hover/hover_fixture.h"

namespace nvx::test {
namespace {

using Lines = std::vector<std::string>;

// The timer state is reset in both SetUp and TearDown, so no rest position or shown box carries
// into the next test.
class HoverTimer : public HoverFixture {
  protected:
    void SetUp() override {
        HoverFixture::SetUp();
        ResetHoverTimer();
        SimConnected = false;
        ZoomLevel = 6;
        MapFontLarge = 0;
        ColorMapBackground = 0x400000;
        ColorAirport = 0x00FFFF;
    }
    void TearDown() override {
        ResetHoverTimer();
        HoverFixture::TearDown();
    }
    // The recording surface keeps arguments as doubles, so the sixth argument is compared with the
    // box shape converted to double.
    std::vector<gui::RecordingSurface::Call> FilledBoxes() const {
        std::vector<gui::RecordingSurface::Call> out;
        for (const auto& c : view.map.CallsOf("Line"))
            if (c.args[5] == double(int(gui::LineShape::kFilledBox))) out.push_back(c);
        return out;
    }
    // A single fix at the table's default coordinates, with the fix layer checked so the timer
    // describes it.
    void PutFixAtOrigin() {
        FixTable.redim(0);
        FixCount = 0;
        FixTable[0].Ident = "KLO";
        FixTable[0].Name = "KLOTEN";
        view.checked[int(MapMenu::MenuGPSFix)] = true;
    }

    // The fake system service stays installed for the fixture's lifetime through the override
    // object.
    gui::FakeSystem system;
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
};

// The expected 12 lines are 5 airport lines, a separator, 3 VOR lines, a separator and 2 fix
// lines, so the kinds run airport, VOR, fix. After drawing, the surface foreground is left at the
// airport colour.
TEST_F(HoverTimer, KindsInFixedOrderWithSeparators) {
    AirportTable.redim(0);
    AirportCount = 0;
    AirportTable[0].Ident = "LSZH";
    AirportTable[0].Name = "Zurich";
    AirportTable[0].City = "Zurich";
    VorTable.redim(0);
    VorCount = 0;
    VorTable[0].TypeText = "VOR";
    VorTable[0].Name = "KLOTEN";
    VorTable[0].Ident = "KLO";
    PutFixAtOrigin();
    view.checked[int(MapMenu::menuAirport)] = true;
    view.checked[int(MapMenu::MenuVOR)] = true;

    // The timer starts from 0/0, so the first tick at the mouse point counts as a move and stores
    // nothing.
    HoverTimerTick(run.mouseX, run.mouseY); // moved from 0/0: not yet resting
    EXPECT_EQ(HoverLineCount, 0);
    HoverTimerTick(run.mouseX, run.mouseY);
    const Lines lines = Stored();
    ASSERT_EQ(lines.size(), 5u + 1 + 3 + 1 + 2);
    EXPECT_EQ(lines[0], "Zurich");
    EXPECT_EQ(lines[5], " ");
    EXPECT_EQ(lines[6], "VOR KLOTEN 0 ft");
    EXPECT_EQ(lines[9], " ");
    EXPECT_EQ(lines[10], "Fix KLO KLOTEN");
    EXPECT_TRUE(HoverBoxShown);
    EXPECT_EQ(FilledBoxes().size(), 1u);
    EXPECT_EQ(view.map.State().foreColor, ColorAirport);

    view.map.ClearCalls();
    MapMouseX = run.mouseX;
    MapMouseY = run.mouseY;
    tmrMousePos_Timer(); // described already: no second run
    EXPECT_TRUE(FilledBoxes().empty());
}

// With the fix layer off, nothing is found and no box is drawn. The line height still follows the
// font at every tick: 170 for the small font, 200 for the large one.
TEST_F(HoverTimer, NothingUnderTheMouseDrawsNoBox) {
    PutFixAtOrigin();
    view.checked[int(MapMenu::MenuGPSFix)] = false; // layer off: never described
    HoverTimerTick(run.mouseX, run.mouseY);
    HoverTimerTick(run.mouseX, run.mouseY);
    EXPECT_EQ(HoverLineCount, 0);
    EXPECT_FALSE(HoverBoxShown);
    EXPECT_TRUE(FilledBoxes().empty());
    EXPECT_EQ(HoverLineHeight, 170);
    MapFontLarge = 1;
    HoverTimerTick(run.mouseX, run.mouseY);
    EXPECT_EQ(HoverLineHeight, 200) << "set at every tick";
}

// Each row first closes every gate, opens one, and resets the timer and the recorded calls, then
// ticks twice to reach rest. Only as many stored lines as the row expects are compared. The last
// row stores two parking lines but draws no box.
TEST_F(HoverTimer, KindGates) {
    FillParkingNames();
    FillParkingTypeNames();
    AirportTable.redim(0);
    AirportCount = 0;
    AirportEntry& a = AirportTable[0];
    a.Ident = "LSZH";
    a.Name = "Zurich";
    a.City = "Zurich";
    a.ParkingSpots.redim(0);
    a.ParkingCount = 1;
    a.ParkingSpots[0].NameCode = 12; // Gate A
    a.ParkingSpots[0].Number = 5;
    IntersectionTable[0] = IntersectionEntry{};
    IntersectionTable[0].Ident = "ABC";
    IntersectionTable[0].Name = "ABC";
    IntersectionCount = 0;
    IvaoFirTable[0] = AirspaceRecord{};
    IvaoFirTable[0].Text1 = "EDGG";
    IvaoFirTable[0].Text3 = "Langen";
    IvaoFirLast = 0;
    const auto allOff = [] {
        ShowIdentLabels = 0;
        FlightPlanFiled = false;
        ShowIvaoAirspace = false;
        ZoomLevel = 6; // 30 NM
    };
    struct Row {
        const char* name;
        std::function<void()> on;
        int32_t type; // parking type code
        std::vector<std::string> lines;
        bool box;
    } rows[] = {
        {"all gates closed", [] {}, 10, {}, false},
        {"airports by the ident labels", [] { ShowIdentLabels = -1; }, 10, {"Zurich"}, true},
        {"intersections by a filed plan", [] { FlightPlanFiled = true; }, 10, {"Int ABC"}, true},
        {"IVAO sectors by the IVAO display", [] { ShowIvaoAirspace = true; }, 10, {"IVAO CTR: EDGG Langen"}, true},
        {"parking below 10 NM", [] { ZoomLevel = 3; }, 10, {"Gate A 5", "Gate Heavy"}, true},
        {"parking not at 10 NM", [] { ZoomLevel = 4; }, 10, {}, false},
        {"lines stored, but a short description draws no box", [] { ZoomLevel = 3; }, 0, {"Gate A 5", ""}, false},
    };
    // The lambda row.on runs after allOff, so each row differs from the closed state by exactly
    // its one change.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        allOff();
        r.on();
        a.ParkingSpots[0].Type = r.type;
        ResetHoverTimer();
        view.map.ClearCalls();
        HoverTimerTick(run.mouseX, run.mouseY);
        HoverTimerTick(run.mouseX, run.mouseY);
        const Lines lines = Stored();
        if (r.lines.empty())
            EXPECT_TRUE(lines.empty());
        else
            EXPECT_EQ(Lines(lines.begin(), lines.begin() + std::min(lines.size(), r.lines.size())), r.lines);
        EXPECT_EQ(HoverBoxShown, r.box);
        EXPECT_EQ(FilledBoxes().size(), r.box ? 1u : 0u);
    }
    // Network pilots only when more than one is loaded (OnlinePilotLast above 0).
    OnlinePilots = {{"DLH1", "A", 0, 0, 35000, 450, "", ""}, {"DLH2", "B", 50, 50, 35000, 450, "", ""}};
    SetMenuChecked(OnlineMenuItem::menuIvaoAircraft, true);
    for (int32_t last : {0, 1}) {
        allOff();
        ShowIvaoAirspace = true;
        OnlinePilotLast = last;
        ResetHoverTimer();
        HoverTimerTick(run.mouseX, run.mouseY);
        HoverTimerTick(run.mouseX, run.mouseY);
        const Lines lines = Stored();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "DLH1"), last == 1 ? 1 : 0) << "last pilot " << last;
    }
    SetMenuChecked(OnlineMenuItem::menuIvaoAircraft, false);
    OnlinePilots.clear();
    OnlinePilotLast = -1;
    allOff();
    IntersectionTable[0] = IntersectionEntry{};
    IvaoFirTable[0] = AirspaceRecord{};
}

// The box spans left+200 to left+W+350 and top to top+(lines+1)*170, and text starts at left+250,
// top+50. A mouse in the right half (8000 > 10005/2) puts the box at x-W-700, e.g. 6300. In the
// lower half (6000 > 7005/2) it is raised 200 per line, to 5400. With 30 lines at y 4000 the raise
// would reach -2000, so top is clamped to 0.
TEST_F(HoverTimer, BoxPlacementNearTheEdges) {
    // Map 10005 x 7005 units; W 1000, three lines of 170.
    struct Row {
        const char* name;
        int32_t x, y, lines;
        bool traffic;
        float left, top;
    } rows[] = {
        {"upper left: right of the mouse", 1000, 1000, 3, false, 1000, 1000},
        {"traffic shifts 300 right", 1000, 1000, 3, true, 1300, 1000},
        {"right half: left of the mouse", 8000, 1000, 3, false, 8000 - 1000 - 700, 1000},
        {"lower half: raised 200 per line", 1000, 6000, 3, false, 1000, 6000 - 600},
        {"never above the top edge", 1000, 4000, 30, false, 1000, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        view.map.ClearCalls();
        // The lines, width and height are set directly, so DrawHoverBox is tested without any
        // describe step.
        HoverLines.assign(size_t(r.lines), "x");
        HoverLineCount = r.lines;
        HoverBoxWidth = 1000;
        HoverLineHeight = 170;
        HoverTrafficShown = r.traffic;
        DrawHoverBox(r.x, r.y);
        const auto boxes = FilledBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].args[0], r.left + 200);
        EXPECT_EQ(boxes[0].args[1], r.top);
        EXPECT_EQ(boxes[0].args[2], r.left + 1000 + 350);
        EXPECT_EQ(boxes[0].args[3], r.top + (r.lines + 1) * 170);
        EXPECT_EQ(boxes[0].args[4], ColorMapBackground);
        const auto prints = view.map.CallsOf("Print");
        ASSERT_EQ(prints.size(), size_t(r.lines));
        EXPECT_EQ(prints[0].state.currentX, r.left + 250);
        EXPECT_EQ(prints[0].state.currentY, r.top + 50);
        EXPECT_TRUE(HoverBoxShown);
    }
}

// Each pass ticks twice to draw the box, then moves by one unit. Without a sim connection the move
// copies the back buffer over the box, so the pixel returns to 0x123456; with a connection it
// keeps the box colour.
TEST_F(HoverTimer, MovingRestoresTheMapFromTheBackBufferUnlessConnected) {
    view.backBuffer.Resize(view.map.PixelWidth(), view.map.PixelHeight());
    view.backBuffer.SetBackColor(0x123456);
    view.map.SetBackColor(0x123456);
    PutFixAtOrigin();
    // These offsets put the sampled pixel inside the drawn box.
    const int px = run.mouseX / 15 + 30, py = run.mouseY / 15 + 3; // inside the box

    for (bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        SimConnected = connected;
        HoverTimerTick(run.mouseX, run.mouseY);
        HoverTimerTick(run.mouseX, run.mouseY);
        ASSERT_TRUE(HoverBoxShown);
        ASSERT_EQ(view.map.Pixel(px, py), ColorMapBackground);
        HoverTimerTick(run.mouseX + 1, run.mouseY); // moved
        EXPECT_FALSE(HoverBoxShown);
        EXPECT_EQ(view.map.Pixel(px, py), connected ? ColorMapBackground : 0x123456);
        // Repaints the map background so the second pass starts from the same colour.
        view.map.SetBackColor(0x123456);
    }
}

} // namespace
} // namespace nvx::test
