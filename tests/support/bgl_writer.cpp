/*
 * Builds compiled scenery (.bgl) files byte by byte for tests, using LeBytes little-endian writers
 * throughout. Low-level functions each produce one child or record as bytes. The record functions
 * wrap children in their records, and AssembleBgl computes every offset in a first pass before
 * writing the header, the section table, the subsection tables and the data. BuildBgl groups a
 * BglFile's records into sections and hands them to AssembleBgl. After each fixed-size part,
 * CheckSize compares the bytes written with the layout's constant, so a mismatch between a writer
 * and its size constant is caught where it happens.
 */
#include "tests/support/bgl_writer.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace testsupport {

// Base 38 with 0-9 as digits 2..11 and A-Z as 12..37, so no character maps to 0 or 1. For example
// "AB" gives 12*38+13 = 469, or 15,008 shifted. Five characters of 37 give at most 79,235,167, and
// 32 times that still fits in 32 bits. An empty ident gives 0.
uint32_t EncodeIdent(std::string_view ident, bool shifted) {
    if (ident.size() > 5) throw std::invalid_argument("packed ident longer than 5 characters");
    uint32_t v = 0;
    for (char c : ident) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0') + 2;
        else if (c >= 'A' && c <= 'Z')
            digit = static_cast<uint32_t>(c - 'A') + 12;
        else
            throw std::invalid_argument("packed ident character outside 0-9 and A-Z");
        v = v * 38 + digit;
    }
    return shifted ? v * 32u : v;
}

// Counts down from the north pole: 90 gives 0, 0 gives 268,435,456 and -90 gives 536,870,912.
uint32_t EncodeBglLatitude(double latDeg) {
    return static_cast<uint32_t>(std::llround((90.0 - latDeg) * 536870912.0 / 180.0));
}

// Counts up from -180, which gives 0, while 0 gives 402,653,184.
uint32_t EncodeBglLongitude(double lonDeg) {
    return static_cast<uint32_t>(std::llround((lonDeg + 180.0) * 805306368.0 / 360.0));
}

static void point(LeBytes& w, const BglPoint& p) { // longitude first, as in every record
    w.u32(EncodeBglLongitude(p.lon)).u32(EncodeBglLatitude(p.lat));
}

// The shifted ident is a multiple of 32, so its low 5 bits are free, and the mask keeps lowBits
// from reaching the ident.
static uint32_t shiftedIdent(std::string_view ident, uint8_t lowBits) {
    return EncodeIdent(ident, true) | (lowBits & 0x1Fu);
}

// ---- name list -------------------------------------------------------------------------------

BglNameList MakeNameList(const std::vector<BglAirportNames>& airports) {
    BglNameList list;
    std::map<std::string, int> regions, countries, states, cities, names;
    // Returns the index a text got on its first occurrence, or appends it and returns the new last
    // index. For example regions "ED", "ED", "LF" give 0, 0, 1.
    auto index = [](std::map<std::string, int>& seen, std::vector<std::string>& texts, const std::string& s) {
        auto [it, added] = seen.emplace(s, static_cast<int>(texts.size()));
        if (added) texts.push_back(s);
        return it->second;
    };
    for (const auto& a : airports) {
        BglIcaoEntry e;
        int region = index(regions, list.regions, a.region);
        int country = index(countries, list.countries, a.country);
        // Region and country indexes are stored as single bytes, so a 257th distinct text cannot
        // be written.
        if (region > 255 || country > 255)
            throw std::length_error("name list: over 256 regions or countries");
        e.region = static_cast<uint8_t>(region);
        e.country = static_cast<uint8_t>(country);
        e.state = static_cast<int16_t>(index(states, list.states, a.state));
        e.city = static_cast<int16_t>(index(cities, list.cities, a.city));
        e.name = static_cast<int16_t>(index(names, list.airportNames, a.name));
        e.ident = a.ident;
        list.entries.push_back(e);
    }
    return list;
}

// Emits a table of 32-bit offsets, measured from the start of the string block rather than the
// record, followed by the zero-terminated strings. For example {"A","BC"} gives offsets 0 and 2.
static Bytes stringList(const std::vector<std::string>& texts) {
    LeBytes offsets, strings;
    for (const auto& t : texts) {
        offsets.u32(static_cast<uint32_t>(strings.size()));
        strings.cstr(t);
    }
    return offsets.take() + strings.take();
}

Bytes NameListRecord(const BglNameList& list) {
    const std::vector<std::string>* lists[5] = {&list.regions, &list.countries, &list.states, &list.cities,
                                                &list.airportNames};
    Bytes body;
    uint32_t offsets[6];
    // Offsets are measured from the start of the record, so the 42-byte head is counted in before
    // any body bytes.
    for (int k = 0; k < 5; ++k) {
        offsets[k] = static_cast<uint32_t>(bgl::kNameListHeadSize + body.size());
        body += stringList(*lists[k]);
    }
    // The sixth offset points at the ICAO entry table, which follows the five string lists.
    offsets[5] = static_cast<uint32_t>(bgl::kNameListHeadSize + body.size());
    for (const auto& e : list.entries) {
        LeBytes w;
        // 1+1+2+2+2+4 bytes plus 8 filler make up the 20-byte entry. The ident is written shifted,
        // with its low 5 bits left zero.
        w.u8(e.region).u8(e.country).i16(e.state).i16(e.city).i16(e.name).u32(EncodeIdent(e.ident, true));
        w.fill(8, kBglUnusedByte);
        CheckSize("ICAO entry", w.size(), bgl::kIcaoEntrySize);
        body += w.bytes();
    }
    // The head is built last because it carries the total size and the offsets, and both depend on
    // the body: id, size, five list counts, entry count and six offsets make 42 bytes.
    LeBytes head;
    head.u16(bgl::kRecordNameList).u32(static_cast<uint32_t>(bgl::kNameListHeadSize + body.size()));
    for (int k = 0; k < 5; ++k)
        head.u16(static_cast<uint16_t>(lists[k]->size()));
    head.u16(static_cast<uint16_t>(list.entries.size()));
    for (uint32_t off : offsets)
        head.u32(off);
    CheckSize("name list head", head.size(), bgl::kNameListHeadSize);
    return head.take() + body;
}

// ---- children --------------------------------------------------------------------------------

Bytes ChildRecordSized(uint16_t id, uint32_t declaredSize, std::string_view body) {
    LeBytes w;
    // declaredSize is written as given and never compared with the body, so a test can produce
    // children whose size disagrees with their bytes.
    w.u16(id).u32(declaredSize).raw(body);
    return w.take();
}

Bytes ChildRecord(uint16_t id, std::string_view body) {
    // The size counts the 6-byte child head as well as the body.
    return ChildRecordSized(id, static_cast<uint32_t>(bgl::kChildHeadSize + body.size()), body);
}

Bytes RunwayChild(const BglRunway& r) {
    LeBytes w;
    w.u16(r.surface)
        .u8(r.primaryNumber)
        .u8(r.primaryDesignator)
        .u8(r.secondaryNumber)
        .u8(r.secondaryDesignator);
    // Runway ILS idents use the plain, unshifted form.
    w.u32(EncodeIdent(r.primaryIls, false)).u32(EncodeIdent(r.secondaryIls, false));
    point(w, r.centre);
    w.i32(r.elevationMm).f32(r.lengthM).f32(r.widthM).f32(r.headingDeg);
    w.fill(8, kBglUnusedByte);
    CheckSize("runway body", w.size(), bgl::kRunwayFixedBody);
    // The runway's own children are nested inside its body after the 46 fixed bytes, so
    // ChildRecord's size covers them too.
    for (const auto& c : r.children)
        w.raw(c);
    return ChildRecord(bgl::kChildRunway, w.bytes());
}

Bytes FrequencyChild(const BglFrequency& f) {
    LeBytes w;
    // No fixed size to check, since the name's length varies.
    w.u16(f.type).i32(f.hz).cstr(f.name);
    return ChildRecord(bgl::kChildFrequency, w.bytes());
}

Bytes AirportNameChild(std::string_view name) {
    LeBytes w;
    w.cstr(name);
    return ChildRecord(bgl::kChildName, w.bytes());
}

Bytes TaxiPointsChild(const std::vector<BglPoint>& points) {
    LeBytes w;
    w.u16(static_cast<uint16_t>(points.size()));
    for (const auto& p : points) {
        size_t before = w.size();
        // Each point is 4 filler bytes followed by longitude and latitude, 12 bytes in all.
        w.fill(4, kBglUnusedByte);
        point(w, p);
        CheckSize("taxiway point", w.size() - before, bgl::kTaxiPointSize);
    }
    return ChildRecord(bgl::kChildTaxiPoints, w.bytes());
}

// Bits 0-5 hold nameCode, bits 6-7 are set, 8-11 hold type, 12-23 number and 24-31 the airline
// count. For example nameCode 1, type 2, number 5 and no airlines give 0x52C1. Values too wide for
// their field are masked, not rejected.
uint32_t PackParkingFlags(uint8_t nameCode, uint8_t type, uint16_t number, uint8_t airlineCount) {
    return (nameCode & 0x3Fu) | 0xC0u | (static_cast<uint32_t>(type & 0x0F) << 8) |
           (static_cast<uint32_t>(number & 0x0FFF) << 12) | (static_cast<uint32_t>(airlineCount) << 24);
}

Bytes ParkingChild(const std::vector<BglParking>& parkings, bool fsx) {
    LeBytes w;
    w.u16(static_cast<uint16_t>(parkings.size()));
    for (const auto& p : parkings) {
        // The airline count has only the top byte of the flags.
        if (p.airlineCodes.size() > 255) throw std::length_error("parking: over 255 airline codes");
        size_t before = w.size();
        w.u32(PackParkingFlags(p.nameCode, p.type, p.number, static_cast<uint8_t>(p.airlineCodes.size())));
        w.f32(-1.0f); // not used by the reader
        w.f32(p.radiusM);
        // The FSX entry differs from FS2004 only by these 16 filler bytes, placed before the
        // position, which makes 36 bytes against 20.
        if (fsx) w.fill(16, kBglUnusedByte);
        point(w, p.position);
        CheckSize("parking entry head", w.size() - before,
                  fsx ? bgl::kParkingEntryFsx : bgl::kParkingEntryFs9);
        // Airline codes follow the fixed entry head, so entries are not of equal length when
        // counts differ.
        for (uint32_t code : p.airlineCodes)
            w.u32(code);
    }
    return ChildRecord(fsx ? bgl::kChildParkingFsx : bgl::kChildParkingFs9, w.bytes());
}

Bytes TaxiPathsChild(const std::vector<BglTaxiPath>& paths) {
    LeBytes w;
    w.u16(static_cast<uint16_t>(paths.size()));
    for (const auto& p : paths) {
        size_t before = w.size();
        // The high nibble of byte 3 holds other flags in real files: filled here, masked by the reader.
        w.i16(p.start)
            .u8(static_cast<uint8_t>(p.end & 0xFF))
            .u8(static_cast<uint8_t>(((p.end >> 8) & 0x0F) | 0xA0));
        // For example end 0x123 gives bytes 0x23 and 0xA1.
        w.u8(p.type).u8(p.nameIndex).fill(14, kBglUnusedByte);
        CheckSize("taxiway path", w.size() - before, bgl::kTaxiPathSize);
    }
    return ChildRecord(bgl::kChildTaxiPaths, w.bytes());
}

Bytes TaxiNamesChild(const std::vector<std::string>& names) {
    LeBytes w;
    w.u16(static_cast<uint16_t>(names.size()));
    for (const auto& n : names)
        w.text(n, bgl::kTaxiNameSize, '\0');
    // This check fails unless each name took exactly kTaxiNameSize bytes.
    CheckSize("taxiway names body", w.size(), 2 + bgl::kTaxiNameSize * names.size());
    return ChildRecord(bgl::kChildTaxiNames, w.bytes());
}

Bytes ApronChild(const BglApron& apron) {
    LeBytes w;
    // A filler byte and the 16-bit count make the 3 bytes counted in the size check below.
    w.u8(kBglUnusedByte).u16(static_cast<uint16_t>(apron.vertices.size()));
    for (const auto& v : apron.vertices)
        point(w, v);
    CheckSize("apron vertices", w.size(), 3 + bgl::kApronVertexSize * apron.vertices.size());
    // Trailing bytes are added after the check, so they may have any length.
    w.raw(apron.trailing);
    return ChildRecord(bgl::kChildApron, w.bytes());
}

// ---- records ---------------------------------------------------------------------------------

Bytes AirportRecordWith(const BglAirport& a, std::string_view children,
                        std::optional<uint32_t> declaredSize) {
    // FSX heads carry 4 more filler bytes at the end, which gives 56 bytes against 52.
    const size_t headSize = a.fsx ? bgl::kAirportHeadFsx : bgl::kAirportHeadFs9;
    LeBytes w;
    w.u16(a.fsx ? bgl::kRecordAirportFsx : bgl::kRecordAirportFs9);
    // Without an override, the size covers head and children, as the record's size field does for
    // child records.
    w.u32(declaredSize ? *declaredSize : static_cast<uint32_t>(headSize + children.size()));
    w.fill(6, kBglUnusedByte);
    point(w, a.position);
    w.i32(a.elevationMm);
    point(w, a.tower);
    w.fill(8, kBglUnusedByte);
    w.u32(shiftedIdent(a.ident, a.identLowBits));
    w.fill(a.fsx ? 12 : 8, kBglUnusedByte);
    CheckSize("airport head", w.size(), headSize);
    w.raw(children);
    return w.take();
}

Bytes AirportRecord(const BglAirport& a) {
    Bytes children;
    if (a.nameChild) children += AirportNameChild(*a.nameChild);
    for (const auto& r : a.runways)
        children += RunwayChild(r);
    for (const auto& f : a.frequencies)
        children += FrequencyChild(f);
    if (!a.taxiPoints.empty()) children += TaxiPointsChild(a.taxiPoints);
    if (!a.parkings.empty()) children += ParkingChild(a.parkings, a.fsx);
    if (!a.taxiPaths.empty()) children += TaxiPathsChild(a.taxiPaths);
    if (!a.taxiNames.empty()) children += TaxiNamesChild(a.taxiNames);
    for (const auto& ap : a.aprons)
        children += ApronChild(ap);
    for (const auto& c : a.extraChildren)
        children += c;
    // The children string holds whole child records one after another. AirportRecordWith only
    // appends it.
    return AirportRecordWith(a, children);
}

Bytes NavaidRecord(const BglNavaid& n) {
    LeBytes w;
    // The size cannot be known until the optional children are written, so a zero is written now
    // and patched at byte 2 at the end.
    w.u16(bgl::kRecordVorIls).u32(0); // size patched below
    w.u8(n.kind).u8(kBglUnusedByte);
    point(w, n.position);
    w.i32(n.elevationMm).i32(n.hz);
    w.fill(8, kBglUnusedByte);
    w.u32(shiftedIdent(n.ident, n.identLowBits));
    w.fill(4, kBglUnusedByte);
    CheckSize("VOR/ILS head", w.size(), bgl::kVorIlsHeadSize);
    if (n.localizerHeading) {
        LeBytes b;
        b.fill(2, kBglUnusedByte).f32(*n.localizerHeading).f32(n.localizerWidth);
        CheckSize("localizer body", b.size(), bgl::kLocalizerBody);
        w.raw(ChildRecord(bgl::kChildLocalizer, b.bytes()));
    }
    if (n.glideSlope) {
        LeBytes b;
        b.fill(2, kBglUnusedByte);
        point(b, n.glideSlope->position);
        b.i32(n.glideSlope->elevationMm).f32(n.glideSlope->rangeM).f32(n.glideSlope->pitchDeg);
        CheckSize("glide slope body", b.size(), bgl::kGlideSlopeBody);
        w.raw(ChildRecord(bgl::kChildGlideSlope, b.bytes()));
    }
    if (n.dme) {
        LeBytes b;
        b.fill(2, kBglUnusedByte);
        point(b, n.position);
        // The DME child repeats the navaid's own position and elevation, then a fixed range value.
        b.i32(n.elevationMm).f32(37040.0f);
        CheckSize("DME body", b.size(), bgl::kDmeBody);
        w.raw(ChildRecord(bgl::kChildDme, b.bytes()));
    }
    // The name reuses the airport name child, id 0x19.
    if (n.name) w.raw(AirportNameChild(*n.name));
    for (const auto& c : n.extraChildren)
        w.raw(c);
    // Byte 2 is where the 32-bit size begins, after the 16-bit id; the size counts the whole
    // record including its head.
    w.patchU32(2, static_cast<uint32_t>(w.size()));
    return w.take();
}

Bytes MarkerRecord(const BglMarker& m) {
    LeBytes w;
    w.u16(bgl::kRecordMarker).u32(static_cast<uint32_t>(bgl::kMarkerSize));
    w.u8(kBglUnusedByte).u8(m.type);
    point(w, m.position);
    w.i32(m.elevationMm).fill(8, kBglUnusedByte);
    CheckSize("marker record", w.size(), bgl::kMarkerSize);
    return w.take();
}

// ---- file layout -----------------------------------------------------------------------------

Bytes AssembleBgl(const std::vector<BglSection>& sections, uint16_t fileKind) {
    LeBytes w;
    // 2 + 18 + 4 + 32 bytes make up the 56-byte header; the section count is the only field
    // written besides the kind.
    w.u16(fileKind)
        .fill(18, kBglUnusedByte)
        .i32(static_cast<int32_t>(sections.size()))
        .fill(32, kBglUnusedByte);
    CheckSize("file header", w.size(), bgl::kHeaderSize);

    // Offsets first: per section its subsection table, then the data of its subsections.
    size_t pos = bgl::kHeaderSize + bgl::kSectionEntrySize * sections.size();
    std::vector<size_t> tableAt(sections.size());
    std::vector<std::vector<size_t>> dataAt(sections.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        tableAt[i] = pos;
        pos += bgl::kSubsectionEntrySize * sections[i].subsections.size();
        for (const auto& sub : sections[i].subsections) {
            dataAt[i].push_back(pos);
            pos += sub.data.size();
        }
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        size_t before = w.size();
        // The table offset lands at byte 12 of the 20-byte entry, where BglSubsectionEntryOffset
        // reads it back.
        w.u32(sections[i].type).fill(4, kBglUnusedByte);
        w.u32(static_cast<uint32_t>(sections[i].subsections.size())).u32(static_cast<uint32_t>(tableAt[i]));
        w.fill(4, kBglUnusedByte);
        CheckSize("section entry", w.size() - before, bgl::kSectionEntrySize);
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        // The second pass must reach each table exactly where the first pass placed it; any drift
        // in the writes shows up here.
        CheckSize("subsection table position", w.size(), tableAt[i]);
        for (size_t j = 0; j < sections[i].subsections.size(); ++j) {
            const auto& sub = sections[i].subsections[j];
            size_t before = w.size();
            // Subsection entry: filler, record count, absolute data offset, data size.
            w.fill(4, kBglUnusedByte).u32(sub.recordCount).u32(static_cast<uint32_t>(dataAt[i][j]));
            w.u32(static_cast<uint32_t>(sub.data.size()));
            CheckSize("subsection entry", w.size() - before, bgl::kSubsectionEntrySize);
        }
        for (const auto& sub : sections[i].subsections)
            w.raw(sub.data);
    }
    CheckSize("file length", w.size(), pos);
    return w.take();
}

size_t BglSectionEntryOffset(size_t section) {
    return bgl::kHeaderSize + bgl::kSectionEntrySize * section;
}

size_t BglSubsectionEntryOffset(std::string_view file, size_t section, size_t subsection) {
    // This reads the table position from the file itself, so it follows any value a test has
    // patched into the section entry.
    return GetU32(file, BglSectionEntryOffset(section) + 12) + bgl::kSubsectionEntrySize * subsection;
}

template <typename T, typename F>
static BglSection recordSection(uint32_t type, const std::vector<T>& records, size_t perSubsection, F make) {
    BglSection s{type, {}};
    // Zero means a single subsection holding every record. Otherwise records are split in order,
    // for example 5 records with 2 per subsection give subsections of 2, 2 and 1.
    if (perSubsection == 0) perSubsection = records.size();
    for (size_t i = 0; i < records.size(); i += perSubsection) {
        BglSubsection sub;
        for (size_t k = i; k < records.size() && k < i + perSubsection; ++k) {
            sub.data += make(records[k]);
            ++sub.recordCount;
        }
        s.subsections.push_back(std::move(sub));
    }
    return s;
}

Bytes BuildBgl(const BglFile& file) {
    std::vector<BglSection> sections;
    std::optional<BglSection> names;
    if (file.nameList)
        names = BglSection{bgl::kSectionNameList, {BglSubsection{1, NameListRecord(*file.nameList)}}};
    // The name list section is pushed here or after the airports, so only the relative order of
    // these two sections changes.
    if (names && !file.airportSectionFirst) sections.push_back(*names);
    if (!file.airports.empty())
        sections.push_back(recordSection(bgl::kSectionAirport, file.airports, file.airportsPerSubsection,
                                         [](const BglAirport& a) { return AirportRecord(a); }));
    if (names && file.airportSectionFirst) sections.push_back(*names);
    // Navaids and markers never split, each going into a single subsection.
    if (!file.navaids.empty())
        sections.push_back(recordSection(bgl::kSectionVorIls, file.navaids, 0,
                                         [](const BglNavaid& n) { return NavaidRecord(n); }));
    if (!file.markers.empty())
        sections.push_back(recordSection(bgl::kSectionMarker, file.markers, 0,
                                         [](const BglMarker& m) { return MarkerRecord(m); }));
    return AssembleBgl(sections);
}

} // namespace testsupport
