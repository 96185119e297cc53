/*
 * Reads a compiled scenery file held in memory. The header gives the section count, each section
 * entry points at a table of subsection entries, and each subsection is passed to a record reader
 * with a 1-based position. All name-list sections are read before any airport, VOR/ILS or marker
 * section, so airports can find their names in run.Names. Bad counts and offsets raise BglCorrupt
 * or a runtime error, which ReadBglData turns into a logged abandonment; ProcessBglFile first
 * loads a path into a reusable buffer.
 */
#include "dbmanager/bgl_reader.h"

#include <cstring>
#include <vector>

#include "dbmanager/bgl_airports.h"
#include "dbmanager/bgl_format.h"
#include "dbmanager/bgl_ils.h"
#include "dbmanager/bgl_records.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"

namespace dbm {

namespace {

// Rounds toward minus infinity: FloorDiv(-33, 32) is -2, where -33 / 32 truncates to -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct SectionEntry {
    uint32_t type = 0;
    uint32_t subsectionCount = 0;
    uint32_t subsectionOffset = 0;
};

using SubsectionReader = void (*)(RunState&, rt::ByteReader&, int64_t, int32_t, int32_t);

// Walks the subsection table of one section and calls the reader for each subsection.
void WalkSubsections(RunState& run, rt::ByteReader& file, const SectionEntry& s, SubsectionReader reader) {
    const uint64_t length = file.size();
    // The offset is tested first, so length - offset cannot wrap, and the count is multiplied in
    // 64 bits.
    if (s.subsectionOffset > length ||
        uint64_t{s.subsectionCount} * bgl::kSubsectionEntrySize > length - s.subsectionOffset)
        throw BglCorrupt("section " + HexId(s.type) + ": " + std::to_string(s.subsectionCount) +
                         " subsections at offset " + std::to_string(s.subsectionOffset) +
                         " run past the end of the file");
    file.seek(s.subsectionOffset);
    for (uint32_t j = 0; j < s.subsectionCount; ++j) {
        // Each 16-byte entry holds 4 unused bytes, the record count, the record offset from the
        // start of the file, and the data size.
        file.skip(4);
        int32_t recordCount = file.i32();
        uint32_t recordOffset = file.u32();
        int32_t dataSize = file.i32();
        // Saved because readers move the file freely; the walk resumes at the next entry.
        size_t after = file.pos();
        // A record reader given no records only moves the position; the name list reader reads
        // its record whatever the count.
        if (recordCount <= 0 && reader != &ReadNameList) continue;
        // Only the offset is checked here; each reader checks its own records.
        if (recordOffset > length)
            throw BglCorrupt("section " + HexId(s.type) + ": subsection offset " +
                             std::to_string(recordOffset) + " lies beyond the end of the file");
        // Readers take 1-based positions and seek to position - 1.
        reader(run, file, int64_t{recordOffset} + 1, recordCount, dataSize);
        file.seek(after);
    }
}

// The string at the reader's position up to its zero byte; a string without one runs past the end.
std::string ReadZeroTerminated(rt::ByteReader& r) {
    const auto* at = reinterpret_cast<const char*>(r.data() + r.pos());
    const void* zero = std::memchr(at, 0, r.remaining());
    if (!zero) {
        r.skip(r.remaining());
        r.u8(); // error 62 at the end, as the byte-by-byte read raised it
    }
    // n is the string's length, and the skip also passes the zero byte: "AB\0" moves r three bytes
    // on.
    const size_t n = static_cast<size_t>(static_cast<const char*>(zero) - at);
    std::string s(at, n);
    r.skip(n + 1);
    return s;
}

// A name index beyond its list is divided by 16 (to the nearest, halves to even); one that still
// lies beyond the list's extra empty element is a subscript error.
const std::string& NameAt(const std::vector<std::string>& list, int64_t index) {
    // The list holds one extra empty element, so count is the real number of names. With 10 names,
    // index 40 becomes CInt(2.5) = 2, index 10 becomes CInt(0.625) = 1, and 200 becomes 12 and
    // fails; a negative index fails unchanged.
    const int64_t count = static_cast<int64_t>(list.size()) - 1;
    if (index > count - 1) index = rt::CInt(static_cast<double>(index) / 16.0);
    if (index < 0 || index > count) rt::Raise(rt::kErrSubscript, "name index " + std::to_string(index));
    return list[static_cast<size_t>(index)];
}

} // namespace

std::string DecodeIdent(int64_t value, bool shifted) {
    if (value == 0) return {}; // every digit 0: the common "no ident" of runway ends
    int64_t a = value;
    // A shifted value carries the ident above its low 5 bits; the floored division drops them and
    // rounds a negative value down.
    if (shifted) a = FloorDiv(a, 32);
    int64_t digits[5];
    if (a >= 0) { // floored and truncating division agree: unsigned, by a constant
        auto u = static_cast<uint64_t>(a);
        for (auto& d : digits) {
            d = static_cast<int64_t>(u % 38);
            u /= 38;
        }
    } else {
        for (auto& d : digits) {
            d = a % 38; // truncating: the remainder has the sign of a
            a = FloorDiv(a, 38);
        }
    }
    char text[5];
    size_t n = 0;
    // Only the five lowest base-38 digits survive. Read from most significant, digits 0 and 1 (and
    // negative ones) give nothing, 2–11 give "0"–"9", and 12–37 give "A"–"Z": unshifted 88 = 2×38
    // + 12 gives "0A".
    for (int i = 4; i >= 0; --i) {
        int64_t d = digits[i];
        if (d > 1) text[n++] = static_cast<char>(d <= 11 ? d + 46 : d + 53);
    }
    return std::string(text, n);
}

double BglLatitude(int32_t r) {
    // r = 0 gives 90, and the result falls as r grows; there is no range check.
    return 90.0 - static_cast<double>(r) * 3.3527612686157227e-07;
}

// r = 0 gives -180, and the result rises as r grows.
double BglLongitude(int32_t r) {
    return static_cast<double>(r) * 4.470348358154297e-07 - 180.0;
}

void ReadNameList(RunState& run, rt::ByteReader& file, int64_t position, int32_t, int32_t) {
    // The entries are set to none first, so a position without a name list record leaves none from
    // an earlier list.
    run.Names.SetEntries({}, 0);
    file.seek(static_cast<size_t>(position - 1));
    RecordHead h = ReadRecordHead(file);
    if (h.id != bgl::kRecordNameList) return;
    CheckRecordHead(h, file.size(), 0, "name list record");

    // Region, country, state, city and airport name, matching the five index fields of each ICAO
    // entry.
    std::vector<std::string> lists[5];
    std::vector<IcaoEntry> entries;
    uint16_t icaoCount = 0;
    WithinRecord(h, 0, "name list record", [&] {
        rt::ByteReader rec = RecordBody(file, h, 0);
        rec.seek(bgl::kHeadSize);
        // After the 6-byte id and size come five list counts, the ICAO count, and six offsets from
        // the record start (five lists, then the ICAO table): 42 bytes in all.
        uint16_t counts[5];
        for (auto& c : counts)
            c = rec.u16();
        icaoCount = rec.u16();
        uint32_t offsets[6];
        for (auto& o : offsets)
            o = rec.u32();

        for (int k = 0; k < 5; ++k) {
            const size_t n = counts[k];
            // One element more than the count: the empty string NameAt can reach.
            lists[k].assign(n + 1, std::string());
            if (n == 0) continue; // an empty list is never visited, wherever its offset points
            rec.seek(offsets[k]);
            // Only the offset table is checked here; a string without a zero byte before the
            // record's end fails inside ReadZeroTerminated.
            if (n * 4 > rec.remaining())
                throw BglCorrupt("name list record at offset " + std::to_string(h.start) + ": " +
                                 std::to_string(n) + " names run past the record");
            const size_t listStart = rec.pos();
            for (size_t i = 0; i < n; ++i) {
                uint32_t off = rec.u32();
                size_t after = rec.pos();
                // String offsets count from the end of the offset table: with 3 names and off 5,
                // the string starts 17 bytes after listStart.
                rec.seek(listStart + 4 * n + off);
                std::string s = ReadZeroTerminated(rec);
                // Empty region and state names are kept as one blank.
                if (s.empty() && (k == 0 || k == 2)) s = " ";
                lists[k][i] = std::move(s);
                rec.seek(after);
            }
        }

        if (icaoCount > 0) rec.seek(offsets[5]);
        if (size_t{icaoCount} * bgl::kIcaoEntrySize > rec.remaining())
            throw BglCorrupt("name list record at offset " + std::to_string(h.start) + ": " +
                             std::to_string(icaoCount) + " ICAO entries run past the record");
        entries.assign(size_t{icaoCount} + 1, IcaoEntry{});
        for (size_t b = 0; b < icaoCount; ++b) {
            // Each 20-byte entry holds byte indexes for region and country, signed 16-bit indexes
            // for state, city and name, the ident, and 8 unused bytes.
            uint8_t region = rec.u8();
            uint8_t country = rec.u8();
            int16_t state = rec.i16();
            int16_t city = rec.i16();
            int16_t name = rec.i16();
            uint32_t ident = rec.u32();
            rec.skip(8);
            IcaoEntry& e = entries[b];
            e.Region = NameAt(lists[0], region);
            e.Country = NameAt(lists[1], country);
            e.State = NameAt(lists[2], state);
            e.City = NameAt(lists[3], city);
            e.Name = NameAt(lists[4], name);
            e.Ident = DecodeIdent(ident, true);
        }
    });

    run.Names.RegionNames = std::move(lists[0]);
    run.Names.CountryNames = std::move(lists[1]);
    run.Names.StateNames = std::move(lists[2]);
    run.Names.CityNames = std::move(lists[3]);
    run.Names.AirportNames = std::move(lists[4]);
    run.Names.SetEntries(std::move(entries), icaoCount);
}

int16_t ReadBglFile(RunState& run, rt::ByteReader& file) {
    file.seek(0);
    // Too short, or a different first 16-bit value: -1, reported as NotBgl, with no error.
    if (file.size() < 2) return -1;
    if (file.u16() != bgl::kFileKind) return -1;
    file.seek(0);
    if (file.size() < bgl::kHeaderSize) throw BglCorrupt("the header runs past the end of the file");
    // The section count is the 32-bit value at byte 20 of the 56-byte header, and the section
    // table follows the header directly.
    file.skip(20);
    const int32_t sectionCount = file.i32();
    file.skip(32);
    // Checked against the bytes after the header before the vector is sized, so the count can
    // never exceed what the file could describe.
    if (sectionCount < 0 || uint64_t(sectionCount) * bgl::kSectionEntrySize > file.size() - bgl::kHeaderSize)
        throw BglCorrupt("section count " + std::to_string(sectionCount) + " runs past the end of the file");

    std::vector<SectionEntry> sections(static_cast<size_t>(sectionCount));
    for (auto& s : sections) {
        s.type = file.u32();
        file.skip(4);
        s.subsectionCount = file.u32();
        s.subsectionOffset = file.u32();
        file.skip(4);
    }

    // Every name list of the file before any airport, whatever the order of the section table.
    for (const auto& s : sections)
        if (s.type == bgl::kSectionNameList) WalkSubsections(run, file, s, &ReadNameList);
    // In the order of the section table; other section types are ignored.
    for (const auto& s : sections) {
        if (s.type == bgl::kSectionAirport)
            WalkSubsections(run, file, s, &ReadAirportRecord);
        else if (s.type == bgl::kSectionVorIls)
            WalkSubsections(run, file, s, &ReadIlsRecords);
        else if (s.type == bgl::kSectionMarker)
            WalkSubsections(run, file, s, &ReadMarkerRecords);
    }
    return 0;
}

BglOutcome ReadBglData(RunState& run, std::string_view bytes, std::string_view pathForLog) {
    std::string reason;
    try {
        rt::ByteReader file(bytes);
        return ReadBglFile(run, file) == 0 ? BglOutcome::Read : BglOutcome::NotBgl;
    } catch (const BglCorrupt& e) {
        reason = e.what();
    } catch (const rt::Error& e) {
        // Running past the end gets its own text; any other runtime error is logged with its text
        // and number.
        reason = e.number() == rt::kErrInputPastEnd
                     ? std::string("read past the end of the file")
                     : rt::ErrorText(e.number()) + " (error " + std::to_string(e.number()) + ")";
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // Anything the readers stored in run before the throw is not undone here.
    run.WriteLog("Corrupt file abandoned: " + std::string(pathForLog) + " - " + reason);
    return BglOutcome::Abandoned;
}

BglOutcome ProcessBglFile(RunState& run, std::string_view path) {
    std::string buffer;
    return ProcessBglFile(run, path, buffer);
}

BglOutcome ProcessBglFile(RunState& run, std::string_view path, std::string& buffer) {
    std::string_view bytes;
    try {
        rt::File f(path, rt::OpenMode::BinaryRead);
        const auto size = static_cast<size_t>(f.Lof());
        // The buffer only grows, so one reused across files is reallocated only for a larger file;
        // bytes views just its first size bytes.
        if (buffer.size() < size) buffer.resize(size);
        f.ReadBytes(buffer.data(), size);
        bytes = std::string_view(buffer.data(), size);
    } catch (const std::exception&) {
        run.WriteLog("Corrupt file abandoned: " + std::string(path) + " - cannot be read");
        return BglOutcome::Abandoned;
    }
    BglOutcome outcome = ReadBglData(run, bytes, path);
    // Only a completely read file is logged, as its path followed by an empty line.
    if (outcome == BglOutcome::Read) {
        run.WriteLog(path);
        run.WriteLog("");
    }
    return outcome;
}

} // namespace dbm
