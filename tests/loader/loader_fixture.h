// Shared set-up of the loader tests: a temporary program folder, the settings the loaders read,
// clean tables, a builder-format writer for the airport family (the database manager's files are
// not in tests/support) and a small complete installation for whole-load tests.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/le_bytes.h"
#include "tests/support/nav_writers.h"

namespace loadertest {

using testsupport::Bytes;

// --- airport family, as the database manager writes it --------------------------------------

struct RunwayRec {
    std::string airportIdent = "TEST";
    std::string primaryEnd = "09", secondaryEnd = "27";
    float lat = 0, lon = 0, heading = 90;
    int32_t elevationFt = 0;
    int16_t lengthFt = 6000, widthFt = 150, surface = 4;
    std::string primaryIls, secondaryIls;
};

struct FrequencyRec {
    std::string airportIdent = "TEST";
    std::string name = "TOWER";
    float lat = 0, lon = 0, mhz = 118.5f;
    uint8_t type = 6;
};

struct ParkingRec {
    std::string airportIdent = "TEST";
    float lat = 0, lon = 0;
    int32_t number = 1, type = 1, nameCode = 1;
    float radius = 0;
};

struct IlsRec {
    std::string ident = "ITST";
    std::string name = "TEST ILS";
    float lat = 0, lon = 0, gsLat = 0, gsLon = 0, gsPitch = 3, mhz = 110.1f, heading = 90;
    int32_t elevationFt = 0;
    std::string runwayEnd = "09";
    std::string kind = "I";
};

struct AirportRec {
    int32_t id = 0;
    std::string ident = "TEST";
    std::string name = "TEST FIELD", country = "Testland", state = "0", city = "Testville";
    float lat = 0, lon = 0, atis = 0;
    int32_t elevationFt = 0;
    std::vector<RunwayRec> runways;
    std::vector<FrequencyRec> frequencies;
    std::vector<ParkingRec> parking;
    std::vector<IlsRec> ils;
};

Bytes AirportRecordBytes(const AirportRec& a);
Bytes AirportFile(int32_t leading, const std::vector<AirportRec>& airports);
// Name files: a leading Long, then each record's fields as blank-padded texts of the widths given.
Bytes NameFile(int32_t leading, const std::vector<std::vector<std::string>>& records,
               const std::vector<size_t>& widths);
Bytes RegionFile();  // 1, "World"
Bytes CountryFile(); // 0, (Testland, World)
Bytes StateFile();   // -1
Bytes CityFile();    // 0, (Testville, 0, Testland)

// --- the test base ------------------------------------------------------------------------

class LoaderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Path(const std::string& relative) const;
    void Put(const std::string& relative, const Bytes& bytes) const;
    bool Exists(const std::string& relative) const;
    Bytes Get(const std::string& relative) const;
    void Remove(const std::string& relative) const;

    // Every required file of an installation with one or a few records each, plus the grid.
    void PutMinimalWorld() const;
    // The names of the files PutMinimalWorld writes (relative, '/').
    static std::vector<std::string> WorldFiles();

  private:
    QTemporaryDir dir_;
};

} // namespace loadertest
