// Shared helpers of the import tests: builder entries made in memory, offset-based reads of the
// written files (from the file layout, not the product's records), and scratch folders.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "dbmanager/builder_tables.h"
#include "tests/support/le_bytes.h"

namespace importtest {

inline dbm::BuilderAirport Airport(std::string_view ident, float lat = 47, float lon = 8) {
    dbm::BuilderAirport a;
    a.Rec.Ident = ident;
    a.Rec.Lat = lat;
    a.Rec.Lon = lon;
    return a;
}

inline dbm::RunwayRecord Runway(std::string_view primaryEnd, std::string_view secondaryEnd, float lat,
                                float lon, std::string_view primaryIls = "",
                                std::string_view secondaryIls = "") {
    dbm::RunwayRecord r;
    r.PrimaryEnd = primaryEnd;
    r.SecondaryEnd = secondaryEnd;
    r.Lat = lat;
    r.Lon = lon;
    r.PrimaryIls = primaryIls;
    r.SecondaryIls = secondaryIls;
    r.Kind = "R";
    return r;
}

inline dbm::IlsRecord Ils(std::string_view ident, float lat, float lon, std::string_view runwayEnd = {}) {
    dbm::IlsRecord i;
    i.Ident = ident;
    i.Lat = lat;
    i.Lon = lon;
    if (!runwayEnd.empty()) i.RunwayEnd = runwayEnd;
    i.Kind = "I";
    return i;
}

// A text field of a file as its bytes.
inline std::string Field(std::string_view b, size_t at, size_t n) {
    return std::string(b.substr(at, n));
}
inline std::string Blank(std::string_view s, size_t n) {
    return std::string(s) + std::string(n - s.size(), ' ');
}
inline std::string Zeros(size_t n) {
    return std::string(n, '\0');
}

using testsupport::GetF32;
using testsupport::GetI32;

// A fresh folder, removed at the end of the test.
class ScratchDir {
  public:
    ScratchDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("nvx_imp_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace importtest
