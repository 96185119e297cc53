#include "dbmanager/builder_tables.h"

#include <cassert>

#include "platform/rt/binary.h"

namespace dbm {

// Field widths add up to the record sizes of the database files.
static_assert(4 * 4 + 8 + 1 + 1 == kTaxiSegmentRecordBytes);
static_assert(1 + 4 + 4 + 4 + 2 + 1 == kApronPointRecordBytes);
static_assert(2 + 4 + 4 + 4 == kMarkerRecordBytes);

void BuilderAirport::AppendRunway(const RunwayRecord& r) {
    Runways.push_back(r);
    Rec.RunwayCount = static_cast<int32_t>(Runways.size());
}

void BuilderAirport::AppendFrequency(const FrequencyRecord& f) {
    Frequencies.push_back(f);
    Rec.FrequencyCount = static_cast<int32_t>(Frequencies.size());
}

void BuilderAirport::AppendParking(const ParkingRecord& p) {
    Parkings.push_back(p);
    Rec.ParkingCount = static_cast<int32_t>(Parkings.size());
}

void BuilderAirport::AppendIls(const IlsRecord& i) {
    Ils.push_back(i);
    Rec.IlsCount = static_cast<int32_t>(Ils.size());
}

std::string EncodeTaxiSegment(const TaxiSegmentRecord& r) {
    rt::ByteWriter w;
    w.f32(r.StartLat);
    w.f32(r.StartLon);
    w.f32(r.EndLat);
    w.f32(r.EndLon);
    w.text(r.Name);
    w.u8(r.NameIndex);
    w.u8(r.PathType);
    assert(w.size() == kTaxiSegmentRecordBytes);
    return w.take();
}

std::string EncodeApronPoint(const ApronPointRecord& r) {
    rt::ByteWriter w;
    w.text(r.Kind);
    w.i32(r.PolygonNo);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.i16(r.Spare);
    w.text(r.Tag);
    assert(w.size() == kApronPointRecordBytes);
    return w.take();
}

std::string EncodeMarker(const MarkerRecord& r) {
    rt::ByteWriter w;
    w.text(r.Type);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.i32(r.AltitudeFt);
    assert(w.size() == kMarkerRecordBytes);
    return w.take();
}

} // namespace dbm
