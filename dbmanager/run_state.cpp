#include "dbmanager/run_state.h"

#include "platform/rt/files.h"
#include "platform/rt/text.h"

namespace dbm {

std::optional<int32_t> NameList::Find(std::string_view ident) const {
    auto it = firstByIdent_.find(rt::UCase(rt::Trim(ident)));
    if (it == firstByIdent_.end()) return std::nullopt;
    return it->second;
}

void NameList::SetEntries(std::vector<IcaoEntry> entries, int32_t count) {
    IcaoEntries = std::move(entries);
    IcaoEntryCount = count;
    firstByIdent_.clear();
    firstByIdent_.reserve(static_cast<size_t>(count));
    for (int32_t b = 0; b < count; ++b) // emplace keeps the first of equal idents
        firstByIdent_.emplace(rt::UCase(rt::Trim(IcaoEntries[static_cast<size_t>(b)].Ident)), b);
}

void NameList::Clear() {
    RegionNames.clear();
    CountryNames.clear();
    StateNames.clear();
    CityNames.clear();
    AirportNames.clear();
    SetEntries({}, 0);
}

void RunState::WriteLog(std::string_view line) const {
    if (Log) Log(line);
}

LineSink RunState::PrintTo(rt::File& file) {
    return [&file](std::string_view line) { file.Print(line); };
}

ByteSink RunState::WriteTo(rt::File& file) {
    return [&file](std::string_view bytes) { file.WriteBytes(bytes); };
}

void RunState::ResetForRun() {
    BuilderAirports.clear();
    IlsTable.clear();
    SeenIdents.clear();
    SeenLayers.clear();
    DoubledIdents.clear();
    SeenLayerByIdent.clear();
    DoubledSet.clear();
    PolygonCounter = 0;
    // A name list of an earlier run must not name airports of this one.
    Names.Clear();
}

} // namespace dbm
