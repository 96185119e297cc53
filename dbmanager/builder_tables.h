// The builder's records, as the airport database files hold them, and the in-memory airport
// entry with its lists. The readers fill them; the taxiway, apron and marker records are encoded
// here because the readers stream them to their files while reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/text.h"

namespace dbm {

struct AirportRecord {
    int32_t Id = 0;
    rt::FixedText<5> Ident;
    rt::FixedText<40> Name;
    rt::FixedText<40> Country;
    rt::FixedText<40> State;
    rt::FixedText<40> City;
    float Lat = 0;
    float Lon = 0;
    float TowerLat = 0;
    float TowerLon = 0;
    float AtisMHz = 0;
    int32_t ElevationFt = 0;
    rt::FixedText<15> SourceFile;
    int32_t RunwayCount = 0;
    int32_t FrequencyCount = 0;
    int32_t IlsCount = 0;
    int32_t ParkingCount = 0;
};
constexpr size_t kAirportRecordBytes = 224;

struct RunwayRecord {
    rt::FixedText<5> AirportIdent;
    rt::FixedText<5> PrimaryEnd;
    rt::FixedText<5> SecondaryEnd;
    float Lat = 0;
    float Lon = 0;
    float Heading = 0;
    int32_t ElevationFt = 0;
    int16_t LengthFt = 0;
    int16_t WidthFt = 0;
    int16_t Surface = 0;
    rt::FixedText<5> PrimaryIls;
    rt::FixedText<5> SecondaryIls;
    rt::FixedText<1> Kind;
};
constexpr size_t kRunwayRecordBytes = 48;

struct FrequencyRecord {
    rt::FixedText<5> AirportIdent;
    rt::FixedText<40> Name; // zero bytes when the scenery gives no name
    float Lat = 0;
    float Lon = 0;
    float MHz = 0;
    uint8_t Type = 0;
};
constexpr size_t kFrequencyRecordBytes = 58;

struct ParkingRecord {
    rt::FixedText<5> AirportIdent;
    float Lat = 0;
    float Lon = 0;
    int32_t Number = 0;
    int32_t Type = 0;
    int32_t NameCode = 0;
    float RadiusM = 0;
};
constexpr size_t kParkingRecordBytes = 29;

struct IlsRecord {
    int32_t AirportIndex = 0;
    rt::FixedText<5> Ident;
    rt::FixedText<40> Name;
    rt::FixedText<5> AirportIdent;
    float Lat = 0;
    float Lon = 0;
    float GsLat = 0;
    float GsLon = 0;
    float GsPitch = 0;
    float MHz = 0;
    float LocHeading = 0;
    int32_t ElevationFt = 0;
    rt::FixedText<15> SourceFile;
    rt::FixedText<5> RunwayEnd;
    rt::FixedText<1> Kind;
};
constexpr size_t kIlsRecordBytes = 107;

struct TaxiSegmentRecord {
    float StartLat = 0;
    float StartLon = 0;
    float EndLat = 0;
    float EndLon = 0;
    rt::FixedText<8> Name;
    uint8_t NameIndex = 0;
    uint8_t PathType = 0;
};
constexpr size_t kTaxiSegmentRecordBytes = 26;

struct ApronPointRecord {
    rt::FixedText<1> Kind;
    int32_t PolygonNo = 0;
    float Lat = 0;
    float Lon = 0;
    int16_t Spare = 0;
    rt::FixedText<1> Tag;
};
constexpr size_t kApronPointRecordBytes = 16;

struct MarkerRecord {
    rt::FixedText<2> Type;
    float Lat = 0;
    float Lon = 0;
    int32_t AltitudeFt = 0;
};
constexpr size_t kMarkerRecordBytes = 14;

// One entry of BuilderAirports: the record and its four lists. The counts in Rec always equal the
// lengths of the lists (Append* keep them so).
struct BuilderAirport {
    AirportRecord Rec;
    std::vector<RunwayRecord> Runways;
    std::vector<FrequencyRecord> Frequencies;
    std::vector<ParkingRecord> Parkings;
    std::vector<IlsRecord> Ils;

    // Inline: the readers append a few hundred thousand entries.
    void AppendRunway(const RunwayRecord& r) {
        Runways.push_back(r);
        Rec.RunwayCount = static_cast<int32_t>(Runways.size());
    }
    void AppendFrequency(const FrequencyRecord& f) {
        Frequencies.push_back(f);
        Rec.FrequencyCount = static_cast<int32_t>(Frequencies.size());
    }
    void AppendParking(const ParkingRecord& p) {
        Parkings.push_back(p);
        Rec.ParkingCount = static_cast<int32_t>(Parkings.size());
    }
    void AppendIls(const IlsRecord& i) {
        Ils.push_back(i);
        Rec.IlsCount = static_cast<int32_t>(Ils.size());
    }
};

// The bytes of one record as Taxi.nvx, Poly.nvx and Marker.nvx hold it.
std::string EncodeTaxiSegment(const TaxiSegmentRecord& r);
std::string EncodeApronPoint(const ApronPointRecord& r);
std::string EncodeMarker(const MarkerRecord& r);

// The same bytes in place, for the readers that stream hundreds of thousands of them.
using TaxiSegmentBytes = std::array<char, kTaxiSegmentRecordBytes>;
using ApronPointBytes = std::array<char, kApronPointRecordBytes>;
using MarkerBytes = std::array<char, kMarkerRecordBytes>;
TaxiSegmentBytes PackTaxiSegment(const TaxiSegmentRecord& r);
ApronPointBytes PackApronPoint(const ApronPointRecord& r);
MarkerBytes PackMarker(const MarkerRecord& r);

} // namespace dbm
