#include "dbmanager/run_state.h"

#include "platform/rt/files.h"
#include "platform/rt/text.h"

namespace dbm {

namespace {

// Only "0"-"9" and "A"-"Z", as decoded idents are: the text is its own upper-cased, trimmed key.
bool IsKey(std::string_view ident) {
    for (char c : ident)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

} // namespace

std::optional<int32_t> NameList::Find(std::string_view ident) const {
    return FindKey(rt::UCase(rt::Trim(ident)));
}

std::optional<int32_t> NameList::FindKey(const std::string& key) const {
    auto it = firstByIdent_.find(key);
    if (it == firstByIdent_.end()) return std::nullopt;
    return it->second;
}

void NameList::SetEntries(std::vector<IcaoEntry> entries, int32_t count) {
    IcaoEntries = std::move(entries);
    IcaoEntryCount = count;
    firstByIdent_.clear();
    firstByIdent_.reserve(static_cast<size_t>(count));
    for (int32_t b = 0; b < count; ++b) { // emplace keeps the first of equal idents
        const std::string& ident = IcaoEntries[static_cast<size_t>(b)].Ident;
        if (IsKey(ident))
            firstByIdent_.emplace(ident, b);
        else
            firstByIdent_.emplace(rt::UCase(rt::Trim(ident)), b);
    }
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
    AbandonedFiles = 0;
    // A name list of an earlier run must not name airports of this one.
    Names.Clear();
}

} // namespace dbm
