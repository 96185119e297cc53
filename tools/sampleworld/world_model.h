// The sample world as data: what the file writers consume. Built in two stages so that a later
// pass can put real geography in: WorldSources holds what real data may replace (airport sites
// with their names and elevations, coastline shapes, the two magnetic variation grids), and
// BuildWorld derives everything else from it (runways, ILS, navaids, airways, airspaces, MSA,
// procedures, scenery files). SyntheticSources makes made-up sources from a seed; RealSources
// takes them from the real-world data (real_sources.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bgl_writer.h"
#include "tests/support/nav_writers.h"
#include "tests/support/text_writers.h"

namespace sampleworld {

enum class WorldSize { Tiny, Region, World };

struct WorldOptions {
    WorldSize size = WorldSize::Tiny;
    uint64_t seed = 1;
};

// Importance drives runways, ILS, ground layout, airspace and procedures.
enum class AirportClass { Strip = 0, Regional = 1, Major = 2, Hub = 3 };

struct AirportSite {
    std::string ident; // up to 4 characters of 0-9 and A-Z
    std::string name, city, state, country, region;
    double lat = 0, lon = 0;
    int elevationFt = 0;
    AirportClass cls = AirportClass::Strip;
};

struct WorldSources {
    std::vector<AirportSite> airports;
    std::vector<testsupport::ShapeFileRecord> polygons; // worldpolygon.bin: at most 15201 shapes
    std::vector<testsupport::ShapeFileRecord> lines;    // worldline.bin: at most 601 shapes
    testsupport::MagVarGrid magvar09, magvar10;
};

struct ModelAirport {
    AirportSite site;
    testsupport::BglAirport bgl; // fsx is set by the writer per simulator
    std::vector<testsupport::BglNavaid> ils;
    std::vector<testsupport::BglMarker> markers;
    std::vector<testsupport::BglNavaid>
        vorStations; // VORs filed with this airport (read past by the builder)
};

struct SceneryFile {
    std::string name;             // file name, e.g. "apx_0101.bgl"
    std::vector<size_t> airports; // indexes into WorldModel::airports
};

struct SceneryAreaModel {
    std::string title;
    std::string local; // relative to the simulator folder, Windows form ("Scenery\World")
    int layer = 1;
    bool active = true;
    bool isDefault = true; // below the simulator's own Scenery folder
    std::vector<SceneryFile> files;
};

struct WorldModel {
    WorldOptions options;
    WorldSources sources;
    std::vector<ModelAirport> airports;  // default scenery first, then add-on airports
    std::vector<SceneryAreaModel> areas; // in scenery.cfg order

    std::vector<testsupport::VorFileRecord> vors;
    std::vector<testsupport::NdbFileRecord> ndbs;
    std::vector<testsupport::IntersectionFileRecord> intersections; // ids 1 .. size
    std::vector<testsupport::AirwaySegmentFileRecord> victorSegments, jetSegments;
    std::vector<testsupport::FixFileRecord> fixes;
    std::vector<testsupport::AirspaceFileRecord> airspaces;
    std::vector<testsupport::MsaFileRecord> msas;
    std::vector<testsupport::ProcedureFileRecord> sids, stars;
    std::vector<testsupport::UserWaypointFileRecord> userWaypoints;
    std::vector<testsupport::AircraftEntry> aircraft;
    std::vector<testsupport::WxStation> wxStations; // ascending idents
    std::vector<testsupport::FirSector> ivaoSectors, vatsimSectors;
    std::vector<testsupport::UserObject> userObjects;
    std::vector<std::string> airacLines;
    std::vector<std::string> ivaoUrls;
};

WorldSources SyntheticSources(const WorldOptions& options);
// The world's real land, coastlines and magnetic variation grids, with the real airports of one
// area (Region: central Europe) or of the whole list topped up with generated ones to 24 370
// (World). Throws std::runtime_error when a data file is missing or broken.
WorldSources RealSources(const WorldOptions& options);
// What the program writes: synthetic sources for Tiny (unit tests), real ones otherwise.
WorldSources SourcesFor(const WorldOptions& options);
WorldModel BuildWorld(const WorldOptions& options, WorldSources sources);

// Magnetic variation in degrees from a grid cell (the reader's rule: cell / 182.04).
double GridMagVar(const testsupport::MagVarGrid& grid, double lat, double lon);

} // namespace sampleworld
