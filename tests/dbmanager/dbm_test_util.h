// Shared helpers of the builder tests: a run state whose log and outputs land in memory, readers
// of the streamed output records written from the file layout (not through the product's
// encoders), and scratch folders.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dbmanager/bgl_reader.h"
#include "dbmanager/run_state.h"
#include "tests/support/bgl_writer.h"
#include "tests/support/le_bytes.h"

namespace dbmtest {

// The position the builder keeps for deg: the writer's encoding read back as the format defines it.
inline float Lat(double deg) {
    return float(90.0 - double(testsupport::EncodeBglLatitude(deg)) * 180.0 / 536870912.0);
}
inline float Lon(double deg) {
    return float(double(testsupport::EncodeBglLongitude(deg)) * 120.0 / 268435456.0 - 180.0);
}

struct Harness {
    dbm::RunState run;
    std::vector<std::string> log;
    std::string taxi, poly, marker;

    Harness() {
        run.Log = [this](std::string_view l) { log.emplace_back(l); };
        run.TaxiOut = [this](std::string_view b) { taxi += b; };
        run.PolyOut = [this](std::string_view b) { poly += b; };
        run.MarkerOut = [this](std::string_view b) { marker += b; };
        run.CurrentLayer = 1;
        run.CurrentBglName = "test.bgl";
    }
    dbm::BglOutcome Read(const testsupport::Bytes& file, std::string_view path = "x.bgl") {
        return dbm::ReadBglData(run, file, path);
    }
    const dbm::BuilderAirport& Airport(size_t i) const { return run.BuilderAirports.at(i); }
};

// Taxi.nvx row (26 bytes), Poly.nvx row (16), Marker.nvx row (14), by the file layout.
struct TaxiRow {
    float startLat, startLon, endLat, endLon;
    std::string name;
    uint8_t nameIndex, type;
};
inline std::vector<TaxiRow> TaxiRows(const std::string& b) {
    std::vector<TaxiRow> rows;
    for (size_t at = 0; at + 26 <= b.size(); at += 26)
        rows.push_back({testsupport::GetF32(b, at), testsupport::GetF32(b, at + 4),
                        testsupport::GetF32(b, at + 8), testsupport::GetF32(b, at + 12), b.substr(at + 16, 8),
                        static_cast<uint8_t>(b[at + 24]), static_cast<uint8_t>(b[at + 25])});
    return rows;
}

struct PolyRow {
    char kind;
    int32_t polygon;
    float lat, lon;
    uint16_t spare;
    char tag;
};
inline std::vector<PolyRow> PolyRows(const std::string& b) {
    std::vector<PolyRow> rows;
    for (size_t at = 0; at + 16 <= b.size(); at += 16)
        rows.push_back({b[at], testsupport::GetI32(b, at + 1), testsupport::GetF32(b, at + 5),
                        testsupport::GetF32(b, at + 9), testsupport::GetU16(b, at + 13), b[at + 15]});
    return rows;
}

struct MarkerRow {
    std::string type;
    float lat, lon;
    int32_t altitudeFt;
};
inline std::vector<MarkerRow> MarkerRows(const std::string& b) {
    std::vector<MarkerRow> rows;
    for (size_t at = 0; at + 14 <= b.size(); at += 14)
        rows.push_back({b.substr(at, 2), testsupport::GetF32(b, at + 2), testsupport::GetF32(b, at + 6),
                        testsupport::GetI32(b, at + 10)});
    return rows;
}

// A name list entry for an airport with the given ident and names.
inline testsupport::BglAirportNames Names(std::string ident, std::string name = "Airport",
                                          std::string city = "City", std::string state = "State",
                                          std::string country = "Country") {
    return {ident, "Europe", country, state, city, name};
}

// A fresh folder below the system's temporary folder, removed at the end of the test.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }
    // The path as text with a trailing '/'.
    std::string slash() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

inline ScratchDir::ScratchDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("nvx_dbm_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}
inline ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace dbmtest
