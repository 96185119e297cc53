// Measuring: the ruler line and its label, the aircraft readout while connected, the cursor
// readouts of MapStatus(5), the status panel clicks and the line kept on its ends by a zoom.
// The map centre is 47.5 N 8.5 E at 5600 map units per degree, so 2800 units up is 30 NM north.
#include <QLabel>

#include <cmath>

#include "core/coord_text.h"
#include "core/projection.h"
#include "map_fixture.h"
#include "mapwindow/map_measure.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "simlink/live_link.h"
#include "tests/support/user_input.h"

namespace {

class MeasureTest : public MapWindowTest {
  protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        nvx::MapMagVar = 0;
        nvx::MeasurePanelMode = 0;
        nvx::CoordinateFormatToggle = 0;
        // The centre must fall on a whole pixel, so that a press there is the map centre itself.
        const int oddX = map->Map->width() % 2, oddY = map->Map->height() % 2;
        if (oddX || oddY) {
            map->resize(map->width() + oddX, map->height() + oddY);
            ASSERT_TRUE(testsupport::Settle());
            map->MapWidthFactor = 1.0f;
            map->SetZoom(8, /*manual=*/true);
        }
        cx = map->Map->Surface().ScaleWidth() / 2;
        cy = map->Map->Surface().ScaleHeight() / 2;
    }
    void TearDown() override {
        nvx::SimConnected = false;
        nvx::MapMagVar = 0;
        nvx::MeasurePanelMode = 0;
        nvx::CoordinateFormatToggle = 0;
        MapWindowTest::TearDown();
    }
    std::string Label() const { return rt::FromUnicode(map->MeasureLabel->text()); }
    QColor PanelColor(int i) const {
        return map->MapStatus[size_t(i)]->palette().color(QPalette::WindowText);
    }
    float cx = 0, cy = 0;
};

TEST_F(MeasureTest, LineLabelShowsRhumbDistanceAndTruncatedMagneticCourse) {
    struct Case {
        const char* name;
        float magVar;
        float dy; // map units, from the centre
        const char* label;
    } const cases[] = {
        {"north with east variation", 2, -2800, "30.0NM/358\xB0"},
        {"north with west variation folds past 360", -3, -2800, "30.0NM/3\xB0"},
        {"south", 2, 2800, "30.0NM/178\xB0"},
        {"359.9 is cut, not rounded", 0.1f, -2800, "30.0NM/359\xB0"},
    };
    map->rbnMeasure->SetValue(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nvx::MapMagVar = c.magVar;
        map->Map_MouseDown(1, 0, cx, cy);
        EXPECT_TRUE(map->MeasureLineActive);
        EXPECT_FALSE(map->lnMeasure->isHidden());
        EXPECT_TRUE(map->MeasureLabel->isHidden());
        map->Map_MouseMove(1, 0, cx, cy + c.dy);
        EXPECT_EQ(Label(), c.label);
        EXPECT_FALSE(map->MeasureLabel->isHidden());
        map->Map_MouseUp(1, 0, cx, cy + c.dy);
        EXPECT_FALSE(map->MeasureLineActive);
        // A release in measure mode neither recentres nor hides the line.
        EXPECT_FLOAT_EQ(nvx::MapCenterLat, 47.5f);
        EXPECT_FALSE(map->lnMeasure->isHidden());
    }
    // After the release the mouse moves freely; the line stays.
    map->Map_MouseMove(0, 0, cx + 500, cy);
    EXPECT_EQ(map->lnMeasure->X2, cx);
}

TEST_F(MeasureTest, ZoomKeepsTheLineOnItsGeographicEnds) {
    map->rbnMeasure->SetValue(true);
    map->Map_MouseDown(1, 0, cx, cy);
    map->Map_MouseMove(1, 0, cx, cy - 2800);
    map->Map_MouseUp(1, 0, cx, cy - 2800);
    map->SetZoom(9, /*manual=*/true);
    EXPECT_FLOAT_EQ(nvx::MapYToLat(map->lnMeasure->Y1), 47.5f);
    EXPECT_NEAR(nvx::MapYToLat(map->lnMeasure->Y2), 48.0f, 1e-3);
    EXPECT_NE(map->lnMeasure->Y2, cy - 2800) << "the scale changed, so the map point must move";

    // A press without a move keeps the previous ends: the next zoom brings the old line back.
    map->Map_MouseDown(1, 0, cx + 1000, cy + 1000);
    map->SetZoom(8, /*manual=*/true);
    EXPECT_FLOAT_EQ(map->lnMeasure->Y2, cy - 2800);
}

TEST_F(MeasureTest, ConnectedClickPrintsTheAircraftReadout) {
    nvx::SimConnected = true;
    nvx::MapMagVar = 2;
    map->rbnMeasure->SetValue(true);
    struct Case {
        const char* name;
        int32_t groundSpeed;
        const char* ete;
    } const cases[] = {{"120 kt", 120, "00:15"}, {"standing still", 0, "unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nvx::AircraftGroundSpeed = c.groundSpeed;
        map->Map_MouseDown(2, 0, cx + 0.4f, cy - 2800);
        EXPECT_EQ(map->AircraftReadoutLine(), "30.0 NM / 358\xB0");
        EXPECT_EQ(map->AircraftReadoutEte, c.ete);
        EXPECT_TRUE(map->AircraftReadoutShown);
        EXPECT_FALSE(map->MeasureLineActive);
        EXPECT_TRUE(map->lnMeasure->isHidden());
        EXPECT_EQ(map->AircraftReadoutX, rt::CLng(cx + 0.4f));
    }
    // Measure off: readout gone, the map restored from the back buffer.
    map->Map->Surface().Line(0, 0, 500, 500, 0x00FF00, gui::LineShape::kFilledBox);
    map->rbnMeasure->SetValue(false);
    EXPECT_FALSE(map->AircraftReadoutShown);
    EXPECT_EQ(map->Map->Surface().Image()->pixel(5, 5), map->VMap[0].Image()->pixel(5, 5));
}

TEST_F(MeasureTest, CursorPanelFollowsTheModeChosenByClicks) {
    nvx::MapMagVar = 2;
    struct Step {
        const char* name;
        bool connected;
        const char* caption; // after the click
        QColor color;
        std::string readout; // after a move to 30 NM north of the reference
    };
    nvx::AircraftLat = 46.5f; // used only while connected: 90 NM south of the cursor
    const Step steps[] = {
        {"inbound from the map centre", false, "Inbound", QColor(255, 0, 0), "Inbound:  30.0 NM / 358\xB0"},
        {"outbound from the map centre", false, "Outbound", QColor(0, 0, 255),
         "Outbound:  30.0 NM / 178\xB0"},
        {"back to coordinates", false, "Coordinates", QColor(0, 0, 0),
         nvx::FormatLatitude(48.0f) + " - " + nvx::FormatLongitude(8.5f)},
        {"inbound from the aircraft", true, "Inbound", QColor(255, 0, 0), "Inbound:  90.0 NM / 358\xB0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        nvx::SimConnected = s.connected;
        map->MapStatus_MouseDown(5, 1);
        EXPECT_EQ(map->StatusCaption(5), s.caption);
        EXPECT_EQ(PanelColor(5), s.color);
        map->Map_MouseMove(0, 0, cx, cy - 2800);
        EXPECT_EQ(map->StatusCaption(5), s.readout);
    }
}

TEST_F(MeasureTest, PanelClicksToggleCoordinateFormClockAndKeepTheRangePanel) {
    map->MapStatus_MouseDown(3, 1);
    EXPECT_EQ(map->StatusCaption(3), "47.5000 / 008.5000");
    EXPECT_EQ(PanelColor(3), QColor(255, 0, 0));
    map->MapStatus_MouseDown(3, 1);
    EXPECT_EQ(map->StatusCaption(3), nvx::FormatLatitude(47.5f) + " - " + nvx::FormatLongitude(8.5f));

    const int16_t clock = nvx::ClockShowsLocal;
    map->MapStatus_MouseDown(0, 1);
    EXPECT_NE(nvx::ClockShowsLocal, clock);
    map->MapStatus_MouseDown(0, 1);
    EXPECT_EQ(nvx::ClockShowsLocal, clock);

    map->MapStatus_MouseDown(1, 1);
    EXPECT_EQ(ZoomLevel, 7);
    map->MapStatus_MouseDown(1, 2);
    EXPECT_EQ(ZoomLevel, 8);
}

TEST_F(MeasureTest, EscEndsTheMeasureMode) {
    map->rbnMeasure->SetValue(true);
    map->Map_MouseDown(1, 0, cx, cy);
    map->Map_MouseMove(1, 0, cx, cy - 2800);
    map->Form_KeyDown(27, 0);
    EXPECT_FALSE(map->rbnMeasure->Value());
    EXPECT_TRUE(map->lnMeasure->isHidden());
    EXPECT_TRUE(map->MeasureLabel->isHidden());
}

// A replay shows sample 0 at 47.6 N 8.6 E; what a click on the map or on the range panel
// repaints, the replayed aircraft is drawn on again.
class ReplayClickTest : public MeasureTest {
  protected:
    void SetUp() override {
        MeasureTest::SetUp();
        savedColor_ = ColorOwnAircraft;
        ColorOwnAircraft = 0x0000FF;
        nvx::RecordingSamples.redim(0);
        nvx::RecordingSamples[0].Lat = 47.6f;
        nvx::RecordingSamples[0].Lon = 8.6f;
        nvx::RecordingSamples[0].Heading = 90;
        nvx::RecordingCount = 1;
        nvx::ReplayIndex = 0;
        nvx::ReplayMode = true;
        simlink::AircraftMapX = simlink::AircraftMapY = kNotDrawn;
    }
    void TearDown() override {
        nvx::ReplayMode = false;
        nvx::RecordingCount = 0;
        ColorOwnAircraft = savedColor_;
        MeasureTest::TearDown();
    }
    // The symbol's nose line starts on the aircraft's point in the own aircraft colour.
    bool AircraftDrawn() const {
        if (simlink::AircraftMapX == kNotDrawn) return false;
        const gui::ImageSurface& s = map->Map->Surface();
        const int x = static_cast<int>(std::lround(s.ScaleX(simlink::AircraftMapX)));
        const int y = static_cast<int>(std::lround(s.ScaleY(simlink::AircraftMapY)));
        return s.Pixel(x, y) == static_cast<gui::Color>(ColorOwnAircraft);
    }
    static constexpr float kNotDrawn = -1;
    int32_t savedColor_ = 0;
};

TEST_F(ReplayClickTest, TheRangePanelZoomsThroughTheKeysAndTheAircraftStaysDrawn) {
    QTest::mouseClick(map->MapStatus[1], Qt::LeftButton);
    EXPECT_EQ(ZoomLevel, 7);
    EXPECT_TRUE(AircraftDrawn());
    simlink::AircraftMapX = kNotDrawn;
    QTest::mouseClick(map->MapStatus[1], Qt::RightButton);
    EXPECT_EQ(ZoomLevel, 8);
    EXPECT_TRUE(AircraftDrawn());
    EXPECT_EQ(map->focusWidget(), map->Map);
}

TEST_F(ReplayClickTest, AMeasuringClickKeepsTheMapAndDrawsTheReplayedAircraft) {
    map->rbnMeasure->SetValue(true);
    QTest::mouseClick(map->Map, Qt::LeftButton, Qt::NoModifier, map->Map->rect().center() + QPoint(40, -30));
    EXPECT_FALSE(map->lnMeasure->isHidden()) << "the click measured";
    EXPECT_EQ(nvx::MapCenterLat, 47.5f);
    EXPECT_EQ(nvx::MapCenterLon, 8.5f);
    EXPECT_EQ(nvx::AircraftLat, 47.6f);
    EXPECT_EQ(nvx::AircraftLon, 8.6f);
    EXPECT_TRUE(AircraftDrawn());
}

} // namespace
