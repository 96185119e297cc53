// Writer of compiled scenery files (.bgl) for tests and the sample world: the header, the section
// and subsection tables, the name list, airport records (FS2004 form 0x03 and FSX form 0x3C) with
// their children, VOR/ILS records and marker beacons, as the builder reads them.
//
// Written from the file layout, independently of the product's reader, so that a misread layout
// shows up as a failing test. High level: fill a BglFile and call BuildBgl. Low level: the record
// functions return the bytes of one record (or child) and AssembleBgl lays out sections, so a test
// can build corrupt variants (a size-0 child, a truncated file, huge counts) by hand or by patching.
// Bytes not used by the reader are filled with kBglUnusedByte, not zeros, so a reader that takes
// a value from the wrong offset gets garbage rather than a lucky zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/le_bytes.h"

namespace testsupport {

namespace bgl {
constexpr uint16_t kFileKind = 0x0201;

constexpr uint32_t kSectionNameList = 0x27;
constexpr uint32_t kSectionAirport = 0x03;
constexpr uint32_t kSectionVorIls = 0x13;
constexpr uint32_t kSectionMarker = 0x18;

constexpr uint16_t kRecordNameList = 0x27;
constexpr uint16_t kRecordAirportFs9 = 0x03;
constexpr uint16_t kRecordAirportFsx = 0x3C;
constexpr uint16_t kRecordVorIls = 0x13;
constexpr uint16_t kRecordMarker = 0x18;

// Airport children.
constexpr uint16_t kChildRunway = 0x04;
constexpr uint16_t kChildFrequency = 0x12;
constexpr uint16_t kChildName = 0x19;
constexpr uint16_t kChildTaxiPoints = 0x1A;
constexpr uint16_t kChildParkingFs9 = 0x1B;
constexpr uint16_t kChildTaxiPaths = 0x1C;
constexpr uint16_t kChildTaxiNames = 0x1D;
constexpr uint16_t kChildApron = 0x37;
constexpr uint16_t kChildParkingFsx = 0x3D;
// VOR/ILS children (0x19 is the name, as for airports).
constexpr uint16_t kChildLocalizer = 0x14;
constexpr uint16_t kChildGlideSlope = 0x15;
constexpr uint16_t kChildDme = 0x16;

constexpr size_t kHeaderSize = 56;
constexpr size_t kSectionEntrySize = 20;
constexpr size_t kSubsectionEntrySize = 16;
constexpr size_t kChildHeadSize = 6;
constexpr size_t kNameListHeadSize = 42;
constexpr size_t kIcaoEntrySize = 20;
constexpr size_t kAirportHeadFs9 = 52;
constexpr size_t kAirportHeadFsx = 56;
constexpr size_t kRunwayFixedBody = 46;
constexpr size_t kTaxiPointSize = 12;
constexpr size_t kTaxiPathSize = 20;
constexpr size_t kTaxiNameSize = 8;
constexpr size_t kParkingEntryFs9 = 20;
constexpr size_t kParkingEntryFsx = 36;
constexpr size_t kApronVertexSize = 8;
constexpr size_t kVorIlsHeadSize = 40;
constexpr size_t kLocalizerBody = 10;
constexpr size_t kGlideSlopeBody = 22;
constexpr size_t kDmeBody = 18;
constexpr size_t kMarkerSize = 28;
} // namespace bgl

constexpr uint8_t kBglUnusedByte = 0xA5;

// Inverse of the reader's decoding. Idents: up to five characters of 0-9 and A-Z (others throw
// std::invalid_argument), base 38 with digits 2..37; the shifted form is the value times 32
// (EDDF: 900,199 plain, 28,806,368 shifted). Coordinates are rounded to the nearest step.
uint32_t EncodeIdent(std::string_view ident, bool shifted);
uint32_t EncodeBglLatitude(double latDeg);
uint32_t EncodeBglLongitude(double lonDeg);

struct BglPoint {
    double lat = 0;
    double lon = 0;
};

// ---- name list -------------------------------------------------------------------------------
struct BglIcaoEntry {
    uint8_t region = 0; // raw indexes as written (the reader divides out-of-range ones by 16)
    uint8_t country = 0;
    int16_t state = 0;
    int16_t city = 0;
    int16_t name = 0;
    std::string ident;
};

struct BglNameList {
    std::vector<std::string> regions, countries, states, cities, airportNames;
    std::vector<BglIcaoEntry> entries;
};

struct BglAirportNames {
    std::string ident, region, country, state, city, name;
};

// One name list for these airports, each distinct text stored once, entries in the given order.
BglNameList MakeNameList(const std::vector<BglAirportNames>& airports);

// ---- airports --------------------------------------------------------------------------------
struct BglRunway {
    uint16_t surface = 0;
    uint8_t primaryNumber = 9;
    uint8_t primaryDesignator = 0; // 1 L, 2 R, 3 C, 5 A, 6 B, others none
    uint8_t secondaryNumber = 27;
    uint8_t secondaryDesignator = 0;
    std::string primaryIls; // plain packed ident; empty writes 0
    std::string secondaryIls;
    BglPoint centre;
    int32_t elevationMm = 0;
    float lengthM = 0;
    float widthM = 0;
    float headingDeg = 0;
    std::vector<Bytes> children; // the runway's own child records, whole (see ChildRecord)
};

struct BglFrequency {
    uint16_t type = 1; // 1 ATIS, 5 ground, 6 tower, ...
    int32_t hz = 0;
    std::string name; // written with a trailing zero byte; empty writes only the zero byte
};

struct BglParking {
    uint8_t nameCode = 0; // bits 0-5
    uint8_t type = 0;     // 4 bits
    uint16_t number = 0;  // 12 bits
    float radiusM = 0;
    BglPoint position;
    std::vector<uint32_t> airlineCodes; // their count goes into the flags
};

struct BglTaxiPath {
    int16_t start = 0;
    uint16_t end = 0; // 12 bits
    uint8_t type = 0x61;
    uint8_t nameIndex = 0;
};

struct BglApron {
    std::vector<BglPoint> vertices;
    Bytes trailing; // rest of the body, not read
};

struct BglAirport {
    bool fsx = false; // record 0x3C with a 56-byte head and 36-byte parking entries
    std::string ident;
    uint8_t identLowBits = 0; // the 5 bits below the shifted ident
    BglPoint position;
    int32_t elevationMm = 0;
    BglPoint tower;
    std::optional<std::string> nameChild; // 0x19 child
    std::vector<BglRunway> runways;
    std::vector<BglFrequency> frequencies;
    std::vector<BglPoint> taxiPoints;   // one 0x1A child when not empty
    std::vector<BglParking> parkings;   // one 0x1B/0x3D child when not empty
    std::vector<BglTaxiPath> taxiPaths; // one 0x1C child when not empty ...
    std::vector<std::string> taxiNames; // ... followed by one 0x1D child when not empty
    std::vector<BglApron> aprons;       // one 0x37 child each
    std::vector<Bytes> extraChildren;   // appended after all others, whole
};

// ---- VOR/ILS and markers ---------------------------------------------------------------------
struct BglGlideSlope {
    BglPoint position;
    int32_t elevationMm = 0;
    float rangeM = 0;
    float pitchDeg = 3;
};

struct BglNavaid {
    uint8_t kind = 4; // 4 ILS; other values are VOR stations
    std::string ident;
    uint8_t identLowBits = 0;
    BglPoint position;
    int32_t elevationMm = 0;
    int32_t hz = 0;
    std::optional<float> localizerHeading; // 0x14 child
    float localizerWidth = 5;
    std::optional<BglGlideSlope> glideSlope; // 0x15 child
    bool dme = false;                        // 0x16 child
    std::optional<std::string> name;         // 0x19 child, written with a trailing zero byte
    std::vector<Bytes> extraChildren;
};

struct BglMarker {
    uint8_t type = 0; // 0 inner, 1 middle, other outer
    BglPoint position;
    int32_t elevationMm = 0;
};

// ---- low level -------------------------------------------------------------------------------
// A child record: 16-bit id, 32-bit size (6 + body unless declaredSize is given), body.
Bytes ChildRecord(uint16_t id, std::string_view body);
Bytes ChildRecordSized(uint16_t id, uint32_t declaredSize, std::string_view body);

Bytes RunwayChild(const BglRunway& r);
Bytes FrequencyChild(const BglFrequency& f);
Bytes AirportNameChild(std::string_view name);
Bytes TaxiPointsChild(const std::vector<BglPoint>& points);
Bytes ParkingChild(const std::vector<BglParking>& parkings, bool fsx);
Bytes TaxiPathsChild(const std::vector<BglTaxiPath>& paths);
Bytes TaxiNamesChild(const std::vector<std::string>& names);
Bytes ApronChild(const BglApron& apron);

// Parking flags as the reader unpacks them (bits 6-7 set as filler).
uint32_t PackParkingFlags(uint8_t nameCode, uint8_t type, uint16_t number, uint8_t airlineCount);

// The airport head followed by `children` (whole child records). declaredSize replaces the
// record size (head + children) when given.
Bytes AirportRecordWith(const BglAirport& head, std::string_view children,
                        std::optional<uint32_t> declaredSize = std::nullopt);
// The airport with its children built from its lists, in the order: name, runways, frequencies,
// taxi points, parking, taxi paths, taxi names, aprons, extras.
Bytes AirportRecord(const BglAirport& a);

Bytes NavaidRecord(const BglNavaid& n);
Bytes MarkerRecord(const BglMarker& m);
Bytes NameListRecord(const BglNameList& list);

struct BglSubsection {
    uint32_t recordCount = 0;
    Bytes data; // the records, one after the other
};

struct BglSection {
    uint32_t type = 0;
    std::vector<BglSubsection> subsections;
};

// Header (56 bytes, kind `fileKind`), section table (20 bytes each), then per section its
// subsection table (16 bytes each) followed by its subsections' data.
Bytes AssembleBgl(const std::vector<BglSection>& sections, uint16_t fileKind = bgl::kFileKind);

// Offsets into an assembled file, for patching: the section entry i, and the subsection entry j of
// section i (read from the section entry).
size_t BglSectionEntryOffset(size_t section);
size_t BglSubsectionEntryOffset(std::string_view file, size_t section, size_t subsection);

// ---- high level ------------------------------------------------------------------------------
struct BglFile {
    std::optional<BglNameList> nameList;
    std::vector<BglAirport> airports;
    std::vector<BglNavaid> navaids;
    std::vector<BglMarker> markers;
    bool airportSectionFirst = false; // put the airport section before the name list section
    size_t airportsPerSubsection = 0; // 0: all airports in one subsection
};

// Sections: name list (when present), airports, VOR/ILS, markers (each only when it has records).
Bytes BuildBgl(const BglFile& file);

} // namespace testsupport
