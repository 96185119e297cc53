// The airport family of the active simulator's database folder: region.nvx, country.nvx,
// state.nvx, city.nvx and airport.nvx (airports with runways, frequencies, parking and ILS) into
// RegionTable, CountryTable, StateTable, CityTable and AirportTable. The first step of the
// database load, while the magnetic variation grid is open.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nvx {

struct LoadProgress;
struct LoadFailure;

inline constexpr size_t kAirportFileRecordSize = 224;
inline constexpr size_t kRunwayFileRecordSize = 48;
inline constexpr size_t kFrequencyFileRecordSize = 58;
inline constexpr size_t kParkingFileRecordSize = 29;
inline constexpr size_t kIlsFileRecordSize = 107;
inline constexpr size_t kRegionFileRecordSize = 30;
inline constexpr size_t kCountryFileRecordSize = 70;
inline constexpr size_t kStateFileRecordSize = 80;
inline constexpr size_t kCityFileRecordSize = 120;
inline constexpr int kFrequencyTypeLast = 12;

// Log entries 1 to 5, then WriteInfoLog(5). A missing or empty file of the five takes the failure
// path (log written up to entry 5, message, program end).
void LoadAirportTables(LoadProgress& progress, LoadFailure& failure);

// The per-file steps, on the file's bytes.
void LoadRegionRecords(std::string_view fileBytes);
void LoadCountryRecords(std::string_view fileBytes);
void LoadStateRecords(std::string_view fileBytes);
void LoadCityRecords(std::string_view fileBytes);
void LoadAirportRecords(std::string_view fileBytes);

// A designator whose first two characters read as a number above 36 in compass form
// ("37" -> "N"), padded to 5; others unchanged.
std::string RunwayDesignator(std::string_view fileText);

} // namespace nvx
