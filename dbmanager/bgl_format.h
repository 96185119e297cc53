// Ids and fixed sizes of the compiled scenery (.bgl) format, as far as the builder reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbm::bgl {

constexpr uint16_t kFileKind = 0x0201;

// Section types.
constexpr uint32_t kSectionAirport = 0x03;
constexpr uint32_t kSectionVorIls = 0x13;
constexpr uint32_t kSectionMarker = 0x18;
constexpr uint32_t kSectionNameList = 0x27;

// Record ids.
constexpr uint16_t kRecordAirportFs9 = 0x03;
constexpr uint16_t kRecordAirportFsx = 0x3C;
constexpr uint16_t kRecordVorIls = 0x13;
constexpr uint16_t kRecordMarker = 0x18;
constexpr uint16_t kRecordNameList = 0x27;

// Child ids of airports.
constexpr uint16_t kChildRunway = 0x04;
constexpr uint16_t kChildFrequency = 0x12;
constexpr uint16_t kChildName = 0x19;
constexpr uint16_t kChildTaxiPoints = 0x1A;
constexpr uint16_t kChildParkingFs9 = 0x1B;
constexpr uint16_t kChildTaxiPaths = 0x1C;
constexpr uint16_t kChildTaxiNames = 0x1D;
constexpr uint16_t kChildApron = 0x37;
constexpr uint16_t kChildParkingFsx = 0x3D;

// Child ids of VOR/ILS records (0x19 is the name, as for airports).
constexpr uint16_t kChildLocalizer = 0x14;
constexpr uint16_t kChildGlideSlope = 0x15;
constexpr uint16_t kChildDme = 0x16;

constexpr uint8_t kNavaidKindIls = 4;

// Taxiway path types that reach Taxi.nvx.
constexpr uint8_t kTaxiPathTaxi = 0x61;
constexpr uint8_t kTaxiPathKeep04 = 0x04;

constexpr size_t kHeaderSize = 56;
constexpr size_t kSectionEntrySize = 20;
constexpr size_t kSubsectionEntrySize = 16;
constexpr size_t kHeadSize = 6; // 16-bit id + 32-bit size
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

} // namespace dbm::bgl
