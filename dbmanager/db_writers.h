// The bytes of the airport database files and their writers. Airport.nvx and the four name files
// (Region, Country, State, City) are written here at the end of an import run from BuilderAirports;
// the record encoders are shared with the post-processing, which writes Ils.nvx. NVX's loaders
// read the same layouts, so every offset here is a contract.
#pragma once

#include <cstddef>
#include <string>

#include "dbmanager/builder_tables.h"
#include "dbmanager/import_ui.h"
#include "dbmanager/run_state.h"
#include "platform/rt/binary.h"
#include "platform/rt/text.h"

namespace dbm {

// The name files' records (the airport family's records are in builder_tables.h).
struct RegionRecord {
    rt::FixedText<30> Name;
};
struct CountryRecord {
    rt::FixedText<40> Name;
    rt::FixedText<30> Region;
};
struct StateRecord {
    rt::FixedText<40> State;
    rt::FixedText<40> Country;
};
struct CityRecord {
    rt::FixedText<40> City;
    rt::FixedText<40> State;
    rt::FixedText<40> Country;
};
constexpr size_t kRegionRecordBytes = 30;
constexpr size_t kCountryRecordBytes = 70;
constexpr size_t kStateRecordBytes = 80;
constexpr size_t kCityRecordBytes = 120;

// One record appended field by field, no padding.
void PutAirport(rt::ByteWriter& w, const AirportRecord& r);
void PutRunway(rt::ByteWriter& w, const RunwayRecord& r);
void PutFrequency(rt::ByteWriter& w, const FrequencyRecord& r);
void PutParking(rt::ByteWriter& w, const ParkingRecord& r);
void PutIls(rt::ByteWriter& w, const IlsRecord& r);
void PutCountry(rt::ByteWriter& w, const CountryRecord& r);
void PutState(rt::ByteWriter& w, const StateRecord& r);
void PutCity(rt::ByteWriter& w, const CityRecord& r);

// The five writers, called once each in this order after the post-processing. `out` receives the
// file's bytes from its start; `ui` (may be null) gets the status texts and progress.
// Airport.nvx: entries whose Ident begins with "#" (folded doubles) are left out; Id is set to
// the position among the written entries.
void WriteAirports2File(RunState& run, const ByteSink& out);
void FillRegionTable(const ByteSink& out);
void FillCountryTable(const RunState& run, const ByteSink& out, ImportUi* ui);
void FillStateTable(const RunState& run, const ByteSink& out, ImportUi* ui);
// Ends with the progress panel hidden.
void FillCityTable(const RunState& run, const ByteSink& out, ImportUi* ui);

} // namespace dbm
