// Mouse on the map: the centring click, the rubber-band zoom and its 200-unit threshold, the
// right press that cancels a band, the direct-to pick, and the layer column near the left edge.
// A click or a dragged box on a large picture brings the position read under the mouse to the
// middle of the new picture, in the flat and the round-world projection.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>

#include "core/projection.h"
#include "map_fixture.h"
#include "mapwindow/map_measure.h"

namespace {

using MouseTest = MapWindowTest;

// Where the release puts the centre: the position the picture shows at the point.
std::pair<float, float> ExpectedCentre(float x, float y) {
    const float lat = nvx::MapYToLat(y);
    return {lat, nvx::MapXToLon(x, lat)};
}

TEST_F(MouseTest, LeftClickCentresOnThePointWithoutZooming) {
    const auto [lat, lon] = ExpectedCentre(2000, 1500);
    ASSERT_GT(lat, 47.5f) << "a point above the centre lies north of it";
    ASSERT_LT(lon, 8.5f) << "a point left of the centre lies west of it";
    ForgetRepaint();
    map->Map_MouseDown(1, 0, 2000, 1500);
    EXPECT_TRUE(map->ZoomBoxActive);
    map->Map_MouseUp(1, 0, 2000, 1500);
    EXPECT_FALSE(map->ZoomBoxActive);
    EXPECT_EQ(nvx::MapCenterLat, lat);
    EXPECT_EQ(nvx::MapCenterLon, lon);
    EXPECT_EQ(nvx::AircraftLat, lat);
    EXPECT_EQ(nvx::AircraftLon, lon);
    EXPECT_EQ(ZoomLevel, 8);
    EXPECT_TRUE(map->SkipAutopilotTick);
    EXPECT_TRUE(Repainted());
}

struct BandCase {
    const char* name;
    float height;      // map units, downward
    int expectedLevel; // nearest RangeNM to the band's north-south extent
};

TEST_F(MouseTest, BandTallerThan200UnitsZoomsToItsExtent) {
    const BandCase cases[] = {
        {"200 units only recentres", 200, 8},
        {"201 units: 2.15 NM -> 2 NM", 201, 1},
        {"3500 units: 37.5 NM -> 30 NM", 3500, 6},
        {"upward drag counts the same", -3500, 6},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        map->MapWidthFactor = 1.0f;
        map->SetZoom(8, /*manual=*/true);
        nvx::MapCenterLat = 47.5f;
        nvx::MapCenterLon = 8.5f;
        const float y0 = 3500 - c.height / 2, y1 = 3500 + c.height / 2;
        const auto [lat, lon] = ExpectedCentre(4000, 3500);
        map->Map_MouseDown(1, 0, 3000, y0);
        map->Map_MouseMove(1, 0, 4000, (y0 + y1) / 2);
        map->Map_MouseMove(1, 0, 5000, y1);
        map->Map_MouseUp(1, 0, 5000, y1);
        EXPECT_EQ(ZoomLevel, c.expectedLevel);
        EXPECT_EQ(nvx::MapScale, nvx::ZoomTable[c.expectedLevel].Scale);
        EXPECT_EQ(map->MapStatus[1]->text().toStdString(),
                  std::to_string(nvx::ZoomTable[c.expectedLevel].RangeNM) + "NM");
        EXPECT_NEAR(nvx::MapCenterLat, lat, 1e-4) << "middle of the band";
        EXPECT_NEAR(nvx::MapCenterLon, lon, 1e-4);
    }
}

TEST_F(MouseTest, ModifiedOrOtherButtonReleasesNeitherRecentreNorZoom) {
    const std::pair<int, int> releases[] = {{1, 1}, {4, 0}};
    for (const auto& [button, shift] : releases) {
        SCOPED_TRACE(button * 10 + shift);
        map->Map_MouseDown(button, shift, 1000, 1000);
        map->Map_MouseUp(button, shift, 3000, 5000);
        EXPECT_FALSE(map->ZoomBoxActive);
        EXPECT_EQ(nvx::MapCenterLat, 47.5f);
        EXPECT_EQ(ZoomLevel, 8);
    }
}

TEST_F(MouseTest, RightPressErasesTheBandItDrew) {
    ColorZoom = 0x00FFFF; // XOR with black would draw nothing
    const QImage before = map->Map->Surface().Image()->copy();
    map->Map_MouseDown(1, 0, 1000, 1000);
    map->Map_MouseMove(0, 0, 3000, 2500);
    map->Map_MouseMove(0, 0, 4000, 3000);
    EXPECT_NE(*map->Map->Surface().Image(), before) << "the band is drawn";
    map->Map_MouseDown(2, 0, 4000, 3000);
    EXPECT_FALSE(map->ZoomBoxActive);
    EXPECT_EQ(*map->Map->Surface().Image(), before) << "XOR twice restores every pixel";
    EXPECT_EQ(map->Map->Surface().DrawMode(), gui::kModeCopyPen);
    // A second right press with no band draws nothing.
    map->Map_MouseDown(2, 0, 4000, 3000);
    EXPECT_EQ(*map->Map->Surface().Image(), before);
    // A Shift release leaves a dotted pen and no repaint; any right press restores the solid one.
    map->Map_MouseDown(1, 1, 4000, 3000);
    map->Map_MouseUp(1, 1, 4000, 3000);
    ASSERT_EQ(map->Map->Surface().DrawStyle(), gui::kDrawDot);
    map->Map_MouseDown(2, 0, 4000, 3000);
    EXPECT_EQ(map->Map->Surface().DrawStyle(), gui::kDrawSolid);
    EXPECT_EQ(map->Map->Surface().DrawMode(), gui::kModeCopyPen);
}

TEST_F(MouseTest, CentringMoreThanADegreeLooksUpTheVariationAgain) {
    map->SetZoom(12, /*manual=*/true); // 300 NM: 7000 units span about 5 degrees
    nvx::MapCenterLon = -0.5f;
    nvx::MagVarRefLat = 47.5f;
    nvx::MagVarRefLon = -0.5f;
    map->SetStatusCaption(2, "");
    const float cx = map->Map->Surface().ScaleWidth() / 2, cy = map->Map->Surface().ScaleHeight() / 2;
    // Less than a degree away: no new lookup.
    map->Map_MouseDown(1, 0, cx - 500, cy - 500);
    map->Map_MouseUp(1, 0, cx - 500, cy - 500);
    EXPECT_EQ(nvx::MagVarRefLat, 47.5f);
    EXPECT_EQ(nvx::MagVarRefLon, -0.5f);

    map->Map_MouseDown(1, 0, cx, cy - 2000);
    map->Map_MouseUp(1, 0, cx, cy - 2000);
    ASSERT_GT(nvx::AircraftLat, 48.5f);
    ASSERT_LT(nvx::AircraftLon, 0.0f);
    EXPECT_EQ(nvx::MagVarRefLat, nvx::AircraftLat);
    EXPECT_EQ(nvx::MagVarRefLon, nvx::AircraftLon);
    EXPECT_EQ(nvx::MagVarCellLat, static_cast<int16_t>(std::floor(nvx::AircraftLat)));
    EXPECT_EQ(nvx::MagVarCellLon, static_cast<int16_t>(std::floor(nvx::AircraftLon)) + 360)
        << "the lookup turns a western cell into 0..359";
    EXPECT_EQ(map->StatusCaption(2).rfind("MagVar: ", 0), 0u);
}

TEST_F(MouseTest, IgnoredReleaseDoesNothing) {
    nvx::IgnoreNextMapMouseUp = true;
    map->Map_MouseUp(1, 0, 2000, 1500);
    EXPECT_FALSE(nvx::IgnoreNextMapMouseUp);
    EXPECT_EQ(nvx::MapCenterLat, 47.5f);
    EXPECT_FALSE(map->SkipAutopilotTick);
}

TEST_F(MouseTest, RightClickInDirectToModeSetsThePoint) {
    nvx::DirectToMode = true;
    nvx::AircraftLat = 46;
    nvx::AircraftLon = 7;
    const float lat = nvx::MapYToLat(2000);
    const float lon = nvx::MapXToLon(6000, lat);
    map->Map_MouseDown(2, 0, 6000, 2000);
    EXPECT_EQ(nvx::DirectToPoint.Lat, lat);
    EXPECT_EQ(nvx::DirectToPoint.Lon, lon);
    EXPECT_EQ(nvx::DirectToOriginLat, 46);
    EXPECT_EQ(nvx::DirectToOriginLon, 7);
    EXPECT_FALSE(map->ZoomBoxActive);

    nvx::DirectToMode = false;
    map->Map_MouseDown(2, 0, 1000, 1000);
    EXPECT_EQ(nvx::DirectToPoint.Lat, lat) << "without direct-to mode the point stays";
}

TEST_F(MouseTest, MoveRecordsThePositionAndShowsTheLayerColumnAtTheLeftEdge) {
    map->Map_MouseMove(0, 0, 499.9f, 1200.7f);
    EXPECT_EQ(nvx::MapMouseX, 499);
    EXPECT_EQ(nvx::MapMouseY, 1200);
    EXPECT_FALSE(map->pnlToggleButtons->isHidden());
    map->Map_MouseMove(0, 0, 500, 1200);
    EXPECT_TRUE(map->pnlToggleButtons->isHidden());
    map->Map_MouseMove(0, 0, 100, 13500);
    EXPECT_TRUE(map->pnlToggleButtons->isHidden());
    map->Map_MouseMove(0, 0, 100, 200);
    EXPECT_FALSE(map->pnlToggleButtons->isHidden());
}

TEST_F(MouseTest, DraggingEndsAutozoom) {
    map->menuAutozoom->setChecked(true);
    map->Map_MouseDown(1, 0, 1000, 1000);
    map->Map_MouseMove(1, 0, 1100, 1100);
    EXPECT_FALSE(map->menuAutozoom->isChecked());
    map->Map_MouseUp(1, 0, 1100, 1100);
}

// A window as large as a maximised one on a large screen: a picture of 1600 x 905 pixels at the
// window's own scale factor, the position panel in degrees and decimal minutes.
class LargeMapClickTest : public MapWindowTest {
  protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        const QSize picture(1600, 905);
        map->resize(map->size() + picture - map->Map->size());
        ASSERT_TRUE(testsupport::Settle());
        ASSERT_EQ(map->Map->size(), picture) << "the screen is too small for the window (NVX_SCREEN)";
        decimalMinutes_ = nvx::DecimalMinutes;
        nvx::DecimalMinutes = 1;
        nvx::MeasurePanelMode = 0;
    }
    void TearDown() override {
        UseRoundWorld(false);
        nvx::DecimalMinutes = decimalMinutes_;
        MapWindowTest::TearDown();
    }
    void UseRoundWorld(bool on) {
        if (map->menuRoundWorld->isChecked() != on) map->menuRoundWorld_Click();
    }
    // Pixels from the middle of the picture to where it draws the position, right and down.
    QPointF PixelsFromMiddle(double lat, double lon) {
        const gui::Surface& s = map->Map->Surface();
        const double unitsPerPixel = s.ScaleWidth() / s.PixelWidth();
        return {(nvx::LonToMapX(lon, lat) - s.ScaleWidth() / 2) / unitsPerPixel,
                (nvx::LatToMapY(lat) - s.ScaleHeight() / 2) / unitsPerPixel};
    }

  private:
    int16_t decimalMinutes_ = 1;
};

// Degrees from one half of the position panel, "N59°54.12'" or "W016°49.41'"; the minutes may
// carry the locale's decimal comma.
double Degrees(const QString& text) {
    const qsizetype degreeSign = text.indexOf(QChar(0xB0));
    QString minutes = text.mid(degreeSign + 1, text.indexOf('\'') - degreeSign - 1);
    const double value = text.mid(1, degreeSign - 1).toDouble() + minutes.replace(',', '.').toDouble() / 60;
    return text.startsWith('S') || text.startsWith('W') ? -value : value;
}

TEST_F(LargeMapClickTest, ThePositionReadUnderTheMouseBecomesTheNewCentre) {
    struct Row {
        const char* name;
        float lat, lon; // centre before the click
        int level;      // 7: 50 NM, 11: 200 NM, 18: 900 NM
        bool roundWorld;
        QPoint offset; // pixels from the middle of the picture, right and down
        QSize box;     // dragged around the offset point; empty for a click
    } const rows[] = {
        {"Oslo at 200 NM, 290 px up and 700 right", 59.91f, 10.75f, 11, false, {700, -290}, {}},
        {"Oslo at 200 NM, round world", 59.91f, 10.75f, 11, true, {700, -290}, {}},
        {"near the equator at 900 NM", 1.5f, -50, 18, false, {-600, 300}, {}},
        {"southern at 50 NM", -33.9f, 151.2f, 7, false, {700, 400}, {}},
        {"southern at 200 NM, round world", -45, 170, 11, true, {-650, -300}, {}},
        {"high latitude at 900 NM", 75, -40, 18, false, {-650, 250}, {}},
        {"high latitude at 50 NM, round world", 75, 20, 7, true, {600, -300}, {}},
        {"middle of a box dragged at 200 NM", 59.91f, 10.75f, 11, false, {-500, 250}, {400, 300}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UseRoundWorld(r.roundWorld);
        nvx::MapCenterLat = r.lat;
        nvx::MapCenterLon = r.lon;
        map->SetZoom(r.level, /*manual=*/true);
        const QPoint middle(map->Map->width() / 2, map->Map->height() / 2), at = middle + r.offset;
        // The mouse comes from the middle: a move that stays on its pixel reports nothing.
        QTest::mouseMove(map->Map, middle);
        QTest::mouseMove(map->Map, at);
        const QString readout = map->MapStatus[5]->text();
        const QStringList halves = readout.split(" - ");
        ASSERT_EQ(halves.size(), 2) << readout.toStdString();
        const double lat = Degrees(halves[0]), lon = Degrees(halves[1]);

        if (r.box.isEmpty()) {
            QTest::mouseClick(map->Map, Qt::LeftButton, {}, at);
        } else {
            const QPoint half(r.box.width() / 2, r.box.height() / 2);
            QTest::mousePress(map->Map, Qt::LeftButton, {}, at - half);
            QTest::mouseMove(map->Map, at + half);
            QTest::mouseRelease(map->Map, Qt::LeftButton, {}, at + half);
            EXPECT_NE(ZoomLevel, r.level) << "a box that tall zooms";
        }
        const QPointF off = PixelsFromMiddle(lat, lon);
        EXPECT_LE(std::fabs(off.x()), 1.0)
            << readout.toStdString() << " is drawn " << off.x() << " px right of the middle";
        EXPECT_LE(std::fabs(off.y()), 1.0)
            << readout.toStdString() << " is drawn " << off.y() << " px below the middle";
    }
}

} // namespace
