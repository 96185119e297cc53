// Pictures of the whole repaint with the real layers: every zoom level at the default switches,
// every layer on at a spread of levels, the date line and both poles, compared pixel by pixel
// with stored pictures. A small generated world with a few shapes and airports added at the date
// line and the poles. NVX_WRITE_PICTURES=1 writes the stored pictures anew (after a change that
// is meant to change the picture, or to the sample world generator).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/database_loader.h"
#include "core/airport_tables.h"
#include "core/db_tables.h"
#include "core/ils_linking.h"
#include "core/load_airport_details.h"
#include "core/load_airspace.h"
#include "core/load_airways.h"
#include "core/load_navaids.h"
#include "core/load_shapes.h"
#include "core/magvar.h"
#include "core/settings.h"
#include "core/state/holding_state.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "core/text_utils.h"
#include "dbmanager/import_run.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "render/airspace_shown.h"
#include "render/layer_table.h"
#include "render/layers_points.h"
#include "render/map_target.h"
#include "render/redraw_map.h"
#include "tests/render/picture_world.h"
#include "tools/sampleworld/world_writer.h"

namespace fs = std::filesystem;

namespace nvx {
namespace {

// Centre on the world's main airport.
constexpr float kHub = 1000;

struct View {
    const char* name;
    float lat, lon;
    int zoom;
    bool everyLayer;
};

std::vector<View> Views() {
    std::vector<View> v;
    // Each zoom level over the airports, default switches.
    static const char* const kLevelNames[kZoomLevels] = {
        "default_z00", "default_z01", "default_z02", "default_z03", "default_z04", "default_z05",
        "default_z06", "default_z07", "default_z08", "default_z09", "default_z10", "default_z11",
        "default_z12", "default_z13", "default_z14", "default_z15", "default_z16", "default_z17",
        "default_z18", "default_z19", "default_z20", "default_z21"};
    for (int z = 0; z < kZoomLevels; ++z)
        v.push_back({kLevelNames[z], kHub, kHub, z, false});
    // Every layer on, one level of each range band the layers gate on.
    v.push_back({"all_z00", kHub, kHub, 0, true});
    v.push_back({"all_z02", kHub, kHub, 2, true});
    v.push_back({"all_z04", kHub, kHub, 4, true});
    v.push_back({"all_z06", kHub, kHub, 6, true});
    v.push_back({"all_z08", kHub, kHub, 8, true});
    v.push_back({"all_z10", kHub, kHub, 10, true});
    v.push_back({"all_z12", kHub, kHub, 12, true});
    v.push_back({"all_z15", kHub, kHub, 15, true});
    v.push_back({"all_z19", kHub, kHub, 19, true});
    v.push_back({"all_z21", kHub, kHub, 21, true});
    // The date line, from either side, and the poles.
    v.push_back({"dateline_east_z09", -16.7f, 179.8f, 9, true});
    v.push_back({"dateline_west_z12", -16.7f, -179.6f, 12, true});
    v.push_back({"dateline_z19", 0.0f, 180.0f, 19, true});
    v.push_back({"north_pole_z12", 88.0f, 15.0f, 12, true});
    v.push_back({"south_pole_z19", -85.0f, 160.0f, 19, true});
    v.push_back({"south_pole_z14", -77.8f, 166.7f, 14, true});
    // Every layer at the repaint benchmark's centres (central Europe, open ocean, near a pole).
    v.push_back({"bench_europe_z06", 50.0f, 10.0f, 6, true});
    v.push_back({"bench_europe_z15", 50.0f, 10.0f, 15, true});
    v.push_back({"bench_europe_z19", 50.0f, 10.0f, 19, true});
    v.push_back({"bench_ocean_z06", 35.0f, -40.0f, 6, true});
    v.push_back({"bench_ocean_z15", 35.0f, -40.0f, 15, true});
    v.push_back({"bench_ocean_z19", 35.0f, -40.0f, 19, true});
    v.push_back({"bench_pole_z06", 84.0f, -40.0f, 6, true});
    v.push_back({"bench_pole_z15", 84.0f, -40.0f, 15, true});
    v.push_back({"bench_pole_z19", 84.0f, -40.0f, 19, true});
    return v;
}

// Switches of the sample world's nvx.ini (coastlines, airports, jet airways, NDB, VOR, idents).
void SetSwitches(TestMapView& view, bool everyLayer) {
    view.checked.fill(false);
    for (MapMenu m : {MapMenu::MenuCoastlines, MapMenu::menuAirport, MapMenu::MenuJet, MapMenu::MenuNDB,
                      MapMenu::MenuVOR, MapMenu::MenuCtrz})
        view.SetMenuChecked(m, true);
    ShowIdentLabels = true;
    ShowNameLabels = everyLayer;
    ShowFreqLabels = everyLayer;
    FlightPlanFiled = everyLayer;
    DirectToPoint = {kNoDirectTo, 0};
    for (int16_t kind = 1; kind <= 12; ++kind)
        SetAirspaceKindShown(kind, kind == 7 || everyLayer);
    if (!everyLayer) return;
    for (MapMenu m :
         {MapMenu::MenuLatLong, MapMenu::MenuCompass, MapMenu::MenuMSA, MapMenu::MenuILS, MapMenu::MenuIntersection,
          MapMenu::MenuGPSFix, MapMenu::MenuUserWP, MapMenu::MenuVictor, MapMenu::MenuADA, MapMenu::MenuADIZ,
          MapMenu::menuARTCC, MapMenu::MenuACC, MapMenu::MenuBZ, MapMenu::MenuCTA, MapMenu::menuFIR,
          MapMenu::MenuOCA, MapMenu::menuRA, MapMenu::menuTCA, MapMenu::menuUIR})
        view.SetMenuChecked(m, true);
}

fs::path PictureDir() {
    return fs::path(NVX_PICTURE_DIR);
}

class MapPictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { world_ = new PictureWorld(); }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(world_->loaded) << world_->failure;
        InstallLayers();
        // Slots other subsystems bind (online, tracks, weather) stay out of these pictures.
        for (int slot : {kLayerNatTracks, kLayerPacotTracks, kLayerWeather, kLayerIvaoAtc, kLayerVatsimAtc,
                         kLayerTrace, kLayerViolation, kLayerActiveWaypoint, kLayerHolding})
            SetLayerBody(slot, nullptr);
        SimConnected = false;
        ReplayMode = false;
        NatTracksShown = PacotTracksShown = WeatherShown = false;
        ShowIvaoAirspace = ShowVatsimAirspace = false;
        ShowHoldingPattern = false;
        HighlightKind = 0;
        // The first parking position of the first airport stands chosen (drawn highlighted).
        ParkingAirportIndex = 0;
        ParkingIndex = 0;
        MapFontLarge = 0;
        menuRoundWorldChecked = false;
    }
    void TearDown() override { ClearLayerBodies(); }

    static PictureWorld* world_;
};
PictureWorld* MapPictures::world_ = nullptr;

// One line per differing picture: how many pixels differ and the first of them.
std::string Compare(const QImage& got, const QImage& want) {
    if (got.size() != want.size()) return "size differs";
    long differing = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < got.height(); ++y) {
        const auto* g = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        const auto* w = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        for (int x = 0; x < got.width(); ++x) {
            if ((g[x] & 0xFFFFFF) == (w[x] & 0xFFFFFF)) continue;
            if (differing++ == 0) fx = x, fy = y;
        }
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ, first at " + std::to_string(fx) + "," + std::to_string(fy);
}

// The repaint of one view, as the stored pictures were made.
QImage Repaint(TestMapView& view, const View& v, const PictureWorld& world) {
    view.map.SetFontName("Small Fonts");
    view.map.SetFontSize(7);
    SetSwitches(view, v.everyLayer);
    const AirportEntry& hub = AirportTable[world.hub];
    MapCenterLat = v.lat == kHub ? hub.Lat : v.lat;
    MapCenterLon = v.lon == kHub ? hub.Lon : v.lon;
    ZoomLevel = static_cast<int16_t>(v.zoom);
    MapScale = ZoomTable[v.zoom].Scale;
    if (v.everyLayer) world.PlanAround(MapCenterLat, MapCenterLon);
    view.map.ClearCalls();
    RedrawMap();
    return view.map.Image()->convertToFormat(QImage::Format_RGB32);
}

QImage StoredPicture(const View& v) {
    const fs::path file = PictureDir() / (std::string(v.name) + ".png");
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

TEST_F(MapPictures, EveryViewDrawsTheStoredPicture) {
    const bool write = std::getenv("NVX_WRITE_PICTURES") != nullptr;
    if (write) fs::create_directories(PictureDir());
    TestMapView view;
    for (const View& v : Views()) {
        SCOPED_TRACE(v.name);
        const QImage got = Repaint(view, v, *world_);
        const fs::path file = PictureDir() / (std::string(v.name) + ".png");
        if (write) {
            ASSERT_TRUE(got.save(QString::fromStdString(file.string()), "PNG", 9));
            continue;
        }
        QImage want(QString::fromStdString(file.string()));
        ASSERT_FALSE(want.isNull()) << "no stored picture " << file;
        const std::string diff = Compare(got, want.convertToFormat(QImage::Format_RGB32));
        if (!diff.empty()) {
            const fs::path out = fs::temp_directory_path() / ("nvx-picture-" + std::string(v.name) + ".png");
            got.save(QString::fromStdString(out.string()), "PNG");
            ADD_FAILURE() << diff << " (this repaint: " << out << ")";
        }
    }
}

// --- the spatial indices follow every table change ----------------------------------------------

// Each drawn table is emptied through its loader and the views are repainted (its index is made
// from the empty table), then loaded again from its file: the next repaint must draw the stored
// pictures again, so no index made before a change drops an object after it.
TEST_F(MapPictures, EveryTableLoadedAgainIsDrawnAtTheNextRepaint) {
    struct Reload {
        const char* table;
        std::string file;
        void (*load)(std::string_view);
    };
    const std::vector<Reload> reloads = {
        {"airports", DatabaseFolder + "airport.nvx", LoadAirportRecords},
        {"taxiways", DatabaseFolder + "taxi.nvx", LoadTaxiRecords},
        {"aprons", DatabaseFolder + "poly.nvx", LoadApronRecords},
        {"markers", DatabaseFolder + "marker.nvx", LoadMarkerRecords},
        {"intersections", "\\database\\dijinter.nvx", LoadIntersectionRecords},
        {"victor airways", "\\database\\vicways.nvx",
         [](std::string_view b) { VictorCount = LoadAirwaySegmentRecords(b, VictorTable); }},
        {"jet airways", "\\database\\jetways.nvx",
         [](std::string_view b) { JetCount = LoadAirwaySegmentRecords(b, JetTable); }},
        {"GPS fixes", "\\database\\fixes.nvx", LoadFixRecords},
        {"VORs", "\\database\\vor.nvx", LoadVorRecords},
        {"NDBs", "\\database\\ndb.nvx", LoadNdbRecords},
        {"airspaces", "\\database\\airspace.nvx", LoadAirspaceRecords},
        {"world polygons", "\\map\\worldpolygon.bin", LoadWorldPolygons},
        {"world lines", "\\map\\worldline.bin", LoadWorldLines},
    };
    // Views that between them show every table: the ground layout close in, the airways' labels,
    // the airspaces and coasts further out.
    std::vector<View> views;
    for (const View& v : Views())
        for (const char* name : {"all_z02", "all_z08", "all_z15", "default_z06"})
            if (std::string(v.name) == name) views.push_back(v);
    ASSERT_EQ(views.size(), 4u);
    TestMapView view;
    for (const View& v : views)
        Repaint(view, v, *world_); // every index made from the loaded tables
    for (const Reload& r : reloads) {
        SCOPED_TRACE(r.table);
        const std::string bytes = rt::ReadWholeFile(rt::AppFile(r.file));
        OpenMagVarGrid();
        rt::SkipOnError([&] { r.load(""); });
        CloseMagVarGrid();
        bool changed = false;
        for (const View& v : views)
            changed = changed || !Compare(Repaint(view, v, *world_), StoredPicture(v)).empty();
        EXPECT_TRUE(changed) << "no view shows the " << r.table << ": the test would prove nothing";
        OpenMagVarGrid();
        r.load(bytes);
        CloseMagVarGrid();
        LinkIlsToRunways();
        for (const View& v : views) {
            SCOPED_TRACE(v.name);
            const std::string diff = Compare(Repaint(view, v, *world_), StoredPicture(v));
            EXPECT_TRUE(diff.empty()) << diff;
        }
    }
}

// --- which layer draws in which slot ----------------------------------------------------------

// Each bound slot is wrapped so that the calls its body makes on Map can be told apart.
std::array<LayerBody, kLayerSlotLast + 1> g_wrapped{};
std::array<size_t, kLayerSlotLast + 1> g_firstCall{}, g_endCall{};
gui::RecordingSurface* g_recording = nullptr;

template <int Slot> void Watched() {
    g_firstCall[Slot] = g_recording->Calls().size();
    g_wrapped[Slot]();
    g_endCall[Slot] = g_recording->Calls().size();
}
template <int... Slots> void WatchSlots(std::integer_sequence<int, Slots...>) {
    ((g_wrapped[Slots + 1] = GetLayerBody(Slots + 1),
      g_wrapped[Slots + 1] ? SetLayerBody(Slots + 1, &Watched<Slots + 1>) : void()),
     ...);
}

bool IsDrawing(const std::string& op) {
    return op == "Line" || op == "LineTo" || op == "Circle" || op == "PSet" || op == "Polygon" ||
           op == "Polyline" || op == "Print";
}

// Colour settings, each one its own value for the binding test and put back afterwards.
struct ColorSettings {
    std::vector<int32_t*> all{&ColorCoast,     &ColorLatLon,   &ColorCompass,   &ColorHighlight, &ColorMsa,
                              &ColorVictorAirway, &ColorControlZone, &ColorJetAirway, &ColorAirspace1,
                              &ColorAirspace2, &ColorVor,      &ColorNdb,       &ColorIls,       &ColorIntersection,
                              &ColorFix,       &ColorUserWaypoint, &ColorRoute, &ColorAirport,   &ColorRunway,
                              &ColorTaxiway,   &ColorParking,  &ColorLand,      &ColorRiver,     &ColorOnlineFir};
    std::vector<int32_t> saved;
    ColorSettings() {
        for (size_t i = 0; i < all.size(); ++i) {
            saved.push_back(*all[i]);
            *all[i] = int32_t(0x010203 * (i + 1) + 0x400000);
        }
    }
    ~ColorSettings() {
        for (size_t i = 0; i < all.size(); ++i)
            *all[i] = saved[i];
    }
};

// The real layers, every switch on, close in over the first airport with ground layout: each slot's
// calls carry that layer's own mark (a colour setting, a text), so a layer bound to another slot
// shows up in the wrong place.
TEST_F(MapPictures, EachLayerDrawsInItsOwnSlotInTableOrder) {
    ColorSettings colors;
    TestMapView view;
    g_recording = &view.map;
    SetSwitches(view, true);
    MapCenterLat = AirportTable[world_->hub].Lat;
    MapCenterLon = AirportTable[world_->hub].Lon;
    ZoomLevel = 1; // 2 NM: taxiway names, aprons, markers, fixes and the MSA grid all drawn
    MapScale = ZoomTable[1].Scale;
    world_->PlanAround(MapCenterLat, MapCenterLon);
    WatchSlots(std::make_integer_sequence<int, kLayerSlotLast>{});
    g_firstCall.fill(0);
    g_endCall.fill(0);
    view.map.ClearCalls();
    RedrawMap();

    struct Mark {
        int slot;
        const char* layer;
        std::function<bool(const gui::RecordingSurface::Call&)> drawnBy;
    };
    const auto colour = [](int32_t c) {
        return [c](const gui::RecordingSurface::Call& k) {
            return k.state.foreColor == c || (k.op == "Polygon" && k.state.fillColor == c) ||
                   (k.op != "Print" && k.op != "Polygon" && k.op != "Polyline" && k.args.size() > 2 &&
                    k.args[k.op == "Line" ? 4 : k.op == "LineTo" ? 2 : k.op == "Circle" ? 3 : 2] == c);
        };
    };
    const auto text = [](std::string t) {
        return [t](const gui::RecordingSurface::Call& k) { return k.op == "Print" && k.text == t; };
    };
    const std::vector<Mark> marks = {
        {kLayerCoastlines, "land", colour(ColorLand)},
        {kLayerUserObjects, "user objects", colour(0x4080C0)},
        {kLayerLatLonGrid, "grid", colour(ColorLatLon)},
        {kLayerAirspaces, "control zones", colour(ColorControlZone)},
        {kLayerCompassRose, "compass", colour(ColorCompass)},
        {kLayerMsaGrid, "MSA", colour(ColorMsa)},
        {kLayerAprons, "aprons", [](const auto& k) { return k.op == "Polygon" && k.state.fillColor == ColorTaxiway; }},
        {kLayerTaxiways, "taxiways", [](const auto& k) { return k.op == "Line" && k.state.foreColor == ColorTaxiway; }},
        {kLayerTaxiwayNames, "taxiway names",
         [](const auto& k) { return k.op == "Print" && k.state.foreColor == gui::kWhite && !k.text.empty(); }},
        {kLayerAirports, "airports", colour(ColorAirport)},
        {kLayerRoute, "route", colour(ColorRoute)},
        {kLayerJetAirways, "jet airways", colour(ColorJetAirway)},
        {kLayerVictorAirways, "victor airways", colour(ColorVictorAirway)},
        {kLayerPlanWaypoints, "plan waypoints", text("WPC")},
        {kLayerVors, "VORs", colour(ColorVor)},
        {kLayerNdbs, "NDBs", colour(ColorNdb)},
        {kLayerMarkers, "markers", colour(ColorIls)},
        {kLayerIntersections, "intersections", colour(ColorIntersection)},
        {kLayerGpsFixes, "GPS fixes", colour(ColorFix)},
        {kLayerUserWaypoints, "user waypoints", colour(ColorUserWaypoint)},
        {kLayerDirectTo, "direct-to", colour(ColorHighlight)},
    };
    const auto& calls = view.map.Calls();
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.layer);
        ASSERT_LT(g_firstCall[m.slot], g_endCall[m.slot]) << "slot " << m.slot << " drew nothing";
        bool found = false;
        for (size_t i = g_firstCall[m.slot]; i < g_endCall[m.slot] && !found; ++i)
            found = IsDrawing(calls[i].op) && m.drawnBy(calls[i]);
        EXPECT_TRUE(found) << "slot " << m.slot << " does not draw the " << m.layer;
    }
    // Taxiways follow the aprons within their row, before the names.
    EXPECT_LT(g_endCall[kLayerAprons], g_endCall[kLayerTaxiways]);
    EXPECT_LE(g_endCall[kLayerTaxiways], g_firstCall[kLayerTaxiwayNames]);
    g_recording = nullptr;
}

// --- damaged positions ----------------------------------------------------------------------------

// Centres and objects with positions a damaged file can hold: every repaint ends with a finite
// centre, and nothing reaches an integer conversion out of range (the sanitizer build checks
// float-to-integer casts).
TEST_F(MapPictures, DamagedPositionsNeitherCentreTheMapNorOverflowTheDrawing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TestMapView view;
    SetSwitches(view, true);
    world_->PlanAround(AirportTable[world_->hub].Lat, AirportTable[world_->hub].Lon);
    // A VOR, a user waypoint and an airport with broken positions, near the hub and at the date line.
    const auto vorsBefore = VorTable;
    const auto airportsBefore = AirportTable;
    const int32_t vorCountBefore = VorCount, airportCountBefore = AirportCount;
    const std::vector<std::pair<float, float>> broken = {{nan, 8.0f}, {47.0f, nan}, {47.0f, 1e30f},
                                                         {1e30f, -1e30f}, {-16.8f, inf}, {95.0f, 179.9f}};
    for (const auto& [lat, lon] : broken) {
        VorEntry v;
        v.Ident = "BAD";
        v.Latitude = lat;
        v.Longitude = lon;
        VorTable.redimPreserve(VorCount + 1);
        VorTable[++VorCount] = v;
        AirportEntry a = AirportTable[world_->hub];
        a.Lat = lat;
        a.Lon = lon;
        AirportTable.redimPreserve(AirportCount + 1);
        AirportTable[++AirportCount] = a;
    }
    struct Centre {
        float lat, lon;
        float wantLat, wantLon; // NaN: any finite value
    };
    const std::vector<Centre> centres = {
        {-16.8f, 179.9f, -16.8f, 179.9f}, // a good centre first: the one a broken one keeps
        {nan, 8.0f, -16.8f, 179.9f},      {47.0f, inf, -16.8f, 179.9f}, {-inf, -inf, -16.8f, 179.9f},
        {47.0f, 1e30f, 47.0f, nan},       {1e30f, 8.0f, nan, 8.0f},     {100.0f, 540.5f, nan, 180.5f - 360},
        {-1e30f, -1e30f, nan, nan},
    };
    for (int zoom : {0, 9, 15, 21}) {
        for (const Centre& c : centres) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + " centre " + std::to_string(c.lat) + " " +
                         std::to_string(c.lon));
            ZoomLevel = static_cast<int16_t>(zoom);
            MapScale = ZoomTable[zoom].Scale;
            MapCenterLat = c.lat;
            MapCenterLon = c.lon;
            RedrawMap();
            EXPECT_TRUE(std::isfinite(MapCenterLat) && std::isfinite(MapCenterLon));
            EXPECT_LE(std::fabs(MapCenterLat), 90.0f);
            EXPECT_LE(std::fabs(MapCenterLon), 180.0f);
            if (!std::isnan(c.wantLon)) EXPECT_FLOAT_EQ(MapCenterLon, c.wantLon);
            if (!std::isnan(c.wantLat) && zoom == 0) EXPECT_FLOAT_EQ(MapCenterLat, c.wantLat);
        }
    }
    VorTable = vorsBefore;
    VorCount = vorCountBefore;
    AirportTable = airportsBefore;
    AirportCount = airportCountBefore;
}

} // namespace
} // namespace nvx
