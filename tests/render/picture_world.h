// The small world of the picture tests: the generator's tiny world plus a few shapes and
// airports at the date line and the poles, imported and loaded as at start-up; and a short
// filed plan around a view's centre.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "core/state/sim_state.h"
#include "dbmanager/import_run.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"
#include "tools/sampleworld/world_writer.h"

namespace nvx {

// Builds the generated tiny world plus the extra shapes and airports below, imports it and loads
// it into the program's global tables. Callers check `loaded`, and read `failure` when it is
// false. `hub` and the user object are filled in after loading whether or not the load succeeded.
// The destructor removes the whole folder.
struct PictureWorld {
    // Each process gets its own folder, named after its process id, so two test programs running
    // at once never share a world.
    std::filesystem::path dir;
    bool loaded = false;
    // Empty on success; otherwise it holds the import reason or the missing file reported by the
    // load.
    std::string failure;
    int32_t hub = 0; // the airport with the most runways

    PictureWorld() {
        namespace fs = std::filesystem;
        using testsupport::GeoF;
        dir = fs::temp_directory_path() / ("nvx-picture-world-" + std::to_string(::getpid()));
        // Clears anything left in the folder by an earlier run that had the same process id.
        fs::remove_all(dir);
        sampleworld::WorldOptions options;
        options.size = sampleworld::WorldSize::Tiny;
        sampleworld::WorldSources sources = sampleworld::SyntheticSources(options);

        // An island and a river across the date line, and the southern polar cap.
        testsupport::ShapeFileRecord island;
        island.number = 900;
        // The island has 25 points on an ellipse around 180 E, 1.2 degrees wide in longitude and
        // 0.8 in latitude. Longitudes past 180 are wrapped, so k = 0 gives 181.2, stored as
        // -178.8, and the ring straddles the date line.
        for (int k = 0; k <= 24; ++k) {
            const double a = k * 2 * 3.14159265358979 / 24;
            double lon = 180.0 + 1.2 * std::cos(a);
            if (lon > 180) lon -= 360;
            island.points.push_back({float(-16.8 + 0.8 * std::sin(a)), float(lon)});
        }
        // Repeats the first point so the ring is closed.
        island.points.push_back(island.points.front());
        testsupport::SetShapeBox(island);
        sources.polygons.push_back(island);
        testsupport::ShapeFileRecord polar;
        polar.number = 15970;
        // Runs 73 points along a wavy parallel near 72 S from -180 to 180 in 5-degree steps (k =
        // 72 gives 180). It then drops to the pole at 180, crosses to -180 and closes on the first
        // point, so the ring encloses the southern cap.
        for (int k = 0; k <= 72; ++k) {
            const double lon = -180.0 + k * 5.0;
            polar.points.push_back({float(-72.0 + 4.0 * std::sin(lon * 0.05)), float(lon)});
        }
        polar.points.push_back({-90.0f, 180.0f});
        polar.points.push_back({-90.0f, -180.0f});
        polar.points.push_back(polar.points.front());
        testsupport::SetShapeBox(polar);
        sources.polygons.push_back(polar);
        testsupport::ShapeFileRecord river;
        river.number = 16900;
        river.kind = 1;
        // Eleven points step east by 0.15 degrees from 179.3. k = 5 gives 180.05, stored as
        // -179.95, so the open line crosses the date line between its fifth and sixth points.
        for (int k = 0; k <= 10; ++k) {
            double lon = 179.3 + k * 0.15;
            if (lon > 180) lon -= 360;
            river.points.push_back({float(-16.9 + 0.05 * k), float(lon)});
        }
        testsupport::SetShapeBox(river);
        sources.lines.push_back(river);

        // Copies the first generated airport as a template, so every field not set here keeps a
        // value from a generated record. This needs `sources.airports` to be non-empty.
        auto site = [&](const char* ident, double lat, double lon, sampleworld::AirportClass cls) {
            sampleworld::AirportSite s = sources.airports.front();
            s.ident = ident;
            s.name = std::string(ident) + " Field";
            s.lat = lat;
            s.lon = lon;
            s.elevationFt = 30;
            s.cls = cls;
            sources.airports.push_back(s);
        };
        site("DLEA", -16.6, 179.7, sampleworld::AirportClass::Major);
        site("DLWE", -16.9, -179.6, sampleworld::AirportClass::Regional);
        site("SPOL", -77.8, 166.7, sampleworld::AirportClass::Major);
        site("NPOL", 78.2, 15.5, sampleworld::AirportClass::Regional);

        const sampleworld::WorldModel model = sampleworld::BuildWorld(options, std::move(sources));
        sampleworld::WriteWorld(model, dir);
        const fs::path sim = dir / "fs9";
        dbm::ImportRun run;
        // The outcome must be Completed. Otherwise the constructor returns early, with the reason
        // in `failure`, `loaded` false and nothing loaded.
        const dbm::ImportResult result = run.Run({(dir / "program").string(), sim.string() + "/",
                                                  "\\database\\FS09\\", rt::UCase(sim.string() + "/Scenery")});
        if (result.Outcome != dbm::ImportOutcome::Completed) {
            failure = "import failed: " + result.Reason;
            return;
        }
        rt::SetAppPathForTesting((dir / "program").string());
        SetDefaultSettings();
        // Must name the same database folder that was passed to the import run, or the load looks
        // in the wrong place.
        DatabaseFolder = "\\database\\FS09\\";
        SimIsFsx = false;
        SilentProgress progress;
        // Only a missing file is turned into a failure text; the message is written through the
        // pointer into `failure`.
        struct Failure : LoadFailure {
            std::string* text;
            explicit Failure(std::string* t) : text(t) {}
            void missingFile(const std::string& m) override { *text = "load failed: " + m; }
        } loadFailure(&failure);
        LoadDatabase(progress, loadFailure);
        // `loaded` is set before the hub scan and the user object, which run even when the load
        // reported a failure.
        loaded = failure.empty();
        // The bound is inclusive, so `AirportCount` is the last index. Ties keep the earlier
        // airport, and `hub` stays 0 when no airport beats entry 0.
        for (int32_t i = 0; i <= AirportCount; ++i)
            if (AirportTable[i].RunwayCount > AirportTable[hub].RunwayCount) hub = i;
        // A user object over the main airport: an outlined triangle two pixels wide.
        ShapeRecord obj;
        obj.Colour = 0x4080C0;
        obj.Kind = 3;
        obj.LineWidth = 2;
        const float lat = AirportTable[hub].Lat, lon = AirportTable[hub].Lon;
        // Four points, with the last equal to the first, close the triangle. The bounding fields
        // below match the extreme offsets: +0.03/-0.02 in latitude and ±0.03 in longitude.
        for (const auto& [dLat, dLon] : {std::pair{-0.02f, -0.03f}, {0.03f, 0.0f}, {-0.02f, 0.03f}, {-0.02f, -0.03f}})
            obj.Points.push_back({lat + dLat, lon + dLon});
        obj.LastPointIndex = 3;
        obj.North = lat + 0.03f;
        obj.South = lat - 0.02f;
        obj.East = lon + 0.03f;
        obj.West = lon - 0.03f;
        // Grows the table by one while keeping existing objects. The pre-increment then stores the
        // triangle at the new last index.
        UserObjectTable.redimPreserve(UserObjectLast + 1);
        UserObjectTable[++UserObjectLast] = obj;
    }

    ~PictureWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A filed plan of five waypoints of every drawn kind around the centre, with a long leg
    // (drawn in great-circle pieces) and the direct-to point on the third.
    void PlanAround(float lat, float lon) const {
        static const char* const kinds[] = {"Apt", "VOR", "Int", "NDB", "Uwp", "Fix"};
        static const float dLat[] = {-0.4f, -0.1f, 0.2f, 0.5f, 0.3f, -0.3f};
        static const float dLon[] = {-0.6f, -0.2f, 0.1f, 0.4f, 0.8f, 1.9f};
        PlanLastIndex = 5;
        // Index 2 is the active waypoint; `DirectToPoint` below is set to the same waypoint.
        ActiveWaypointIndex = 2;
        for (int i = 0; i <= PlanLastIndex; ++i) {
            PlanWaypoint w{};
            // The latitude is clamped to ±89.9, so a centre near a pole cannot put a waypoint past
            // it.
            w.Latitude = std::fmax(-89.9f, std::fmin(89.9f, lat + dLat[i]));
            w.Longitude = lon + dLon[i];
            if (w.Longitude > 180) w.Longitude -= 360;
            w.Kind = kinds[i];
            w.Ident = std::string("WP") + char('A' + i);
            w.Name = std::string("Waypoint ") + char('A' + i);
            w.Frequency = 112.5f;
            w.TableIndex = 0;
            // The distance is measured on the offsets, not on the clamped positions, at 60 NM per
            // degree. Leg 1 is hypot(0.3, 0.4) = 0.5 degrees, or 30 NM. Leg 5 is hypot(-0.6, 1.1)
            // ≈ 1.253 degrees, or about 75 NM, which makes it the long leg.
            w.LegDistance = i == 0 ? 0 : float(60 * std::hypot(dLat[i] - dLat[i - 1], dLon[i] - dLon[i - 1]));
            PlanWaypoints[i] = w;
        }
        DirectToPoint = {PlanWaypoints[2].Latitude, PlanWaypoints[2].Longitude};
    }
};

} // namespace nvx
