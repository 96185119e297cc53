// State of one import run that the scenery readers share: the log and the streamed outputs, the
// file being read, the builder's airport and ILS tables, the accept rule's ident lists, and the
// current name list. Callable without a window: the import run attaches the log and the output
// files; tests attach buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dbmanager/builder_tables.h"

namespace rt {
class File;
}

namespace dbm {

// Receives one log line (without its line end) or the bytes of one record. An empty sink drops
// what it gets, as writing to an output that could not be opened does.
using LineSink = std::function<void(std::string_view)>;
using ByteSink = std::function<void(std::string_view)>;

struct IcaoEntry {
    std::string Region;
    std::string Country;
    std::string State;
    std::string City;
    std::string Name;
    std::string Ident;
};

// The name list of the file read last that brought one.
struct NameList {
    // Each table has room for one element more than its count; the extra last one stays empty.
    std::vector<std::string> RegionNames;
    std::vector<std::string> CountryNames;
    std::vector<std::string> StateNames;
    std::vector<std::string> CityNames;
    std::vector<std::string> AirportNames;
    std::vector<IcaoEntry> IcaoEntries;
    int32_t IcaoEntryCount = 0;

    // The first entry b (0 to IcaoEntryCount - 1) whose Ident equals ident, both upper-cased and
    // blank-trimmed.
    std::optional<int32_t> Find(std::string_view ident) const;
    // The same for an ident already upper-cased and blank-trimmed.
    std::optional<int32_t> FindKey(const std::string& key) const;
    // Entries 0 to IcaoEntryCount - 1 are in force; rebuilds the lookup.
    void SetEntries(std::vector<IcaoEntry> entries, int32_t count);
    void Clear();

  private:
    std::unordered_map<std::string, int32_t> firstByIdent_;
};

struct TaxiPoint {
    float Lon = 0;
    float Lat = 0;
};

struct RunState {
    // ---- log and streamed outputs ----
    LineSink Log;
    ByteSink TaxiOut;   // Taxi.nvx
    ByteSink PolyOut;   // Poly.nvx
    ByteSink MarkerOut; // Marker.nvx
    void WriteLog(std::string_view line) const;
    // Helpers that bind a sink to an open rt::File ("Print #" lines, binary records).
    static LineSink PrintTo(rt::File& file);
    static ByteSink WriteTo(rt::File& file);

    // ---- the file being read ----
    int32_t CurrentLayer = 0;
    std::string CurrentBglName; // file name without folder
    bool InDefaultScenery = false;
    // Damaged files the run gave up on part-way (or could not read at all).
    int32_t AbandonedFiles = 0;

    // ---- builder tables ----
    std::vector<BuilderAirport> BuilderAirports; // entries 0 to LastAirportIndex()
    int32_t LastAirportIndex() const { return static_cast<int32_t>(BuilderAirports.size()) - 1; }
    std::vector<IlsRecord> IlsTable;
    int32_t IlsTableCount() const { return static_cast<int32_t>(IlsTable.size()); }

    // ---- accept rule ----
    // 0-based: entry k of the log's doubled list (k = 1 to DoubledCount) is DoubledIdents[k - 1].
    std::vector<std::string> SeenIdents; // 5 characters, as CurrentIdent
    std::vector<int32_t> SeenLayers;
    std::vector<std::string> DoubledIdents;
    int32_t SeenCount() const { return static_cast<int32_t>(SeenIdents.size()); }
    int32_t DoubledCount() const { return static_cast<int32_t>(DoubledIdents.size()); }
    // Hash indexes of the two lists by upper-cased, trimmed ident.
    std::unordered_map<std::string, int32_t> SeenLayerByIdent;
    std::unordered_set<std::string> DoubledSet;

    // Kept from one airport to the next, and from run to run: the marker reader tests the value
    // the last airport left.
    bool AirportAccepted = false;
    std::string CurrentIdent; // 5 characters, blank-padded
    uint16_t CurrentRecordId = 0;

    // ---- working tables of the airport reader ----
    std::vector<TaxiPoint> TaxiPoints;
    std::vector<std::string> TaxiNames;
    int32_t PolygonCounter = 0;

    NameList Names;

    // Start of every import run: empty tables, ident lists and name list, PolygonCounter 0.
    void ResetForRun();
};

} // namespace dbm
