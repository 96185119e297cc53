/*
 * Packs taxiway segment, apron point and marker records into fixed-size byte arrays by writing
 * their fields, in file order, through a RecordWriter sized to the record. The static_asserts tie
 * the field widths to the record sizes, and each Encode function copies the packed array into a
 * string.
 */
#include "dbmanager/builder_tables.h"

#include <cassert>
#include <cstring>

#include "platform/rt/binary.h"

namespace dbm {

// Field widths add up to the record sizes of the database files.
static_assert(4 * 4 + 8 + 1 + 1 == kTaxiSegmentRecordBytes);
static_assert(1 + 4 + 4 + 4 + 2 + 1 == kApronPointRecordBytes);
static_assert(2 + 4 + 4 + 4 == kMarkerRecordBytes);

namespace {

// The finished record's bytes; the record writer checks every field against the size.
template <size_t N>
std::array<char, N> Bytes(const rt::RecordWriter<N>& w) {
    // Debug builds stop here when the fields written fall short of N bytes.
    assert(w.full());
    std::array<char, N> b;
    std::memcpy(b.data(), w.view().data(), N);
    return b;
}

} // namespace

TaxiSegmentBytes PackTaxiSegment(const TaxiSegmentRecord& r) {
    rt::RecordWriter<kTaxiSegmentRecordBytes> w;
    w.f32(r.StartLat);
    w.f32(r.StartLon);
    w.f32(r.EndLat);
    w.f32(r.EndLon);
    // The name takes 8 bytes, so four floats (16), the name (8) and two single bytes make the 26
    // of a segment record.
    w.text(r.Name);
    w.u8(r.NameIndex);
    w.u8(r.PathType);
    return Bytes(w);
}

ApronPointBytes PackApronPoint(const ApronPointRecord& r) {
    rt::RecordWriter<kApronPointRecordBytes> w;
    w.text(r.Kind);
    w.i32(r.PolygonNo);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.i16(r.Spare);
    w.text(r.Tag);
    return Bytes(w);
}

MarkerBytes PackMarker(const MarkerRecord& r) {
    rt::RecordWriter<kMarkerRecordBytes> w;
    w.text(r.Type);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.i32(r.AltitudeFt);
    return Bytes(w);
}

std::string EncodeTaxiSegment(const TaxiSegmentRecord& r) {
    // The string holds exactly the record's bytes, kTaxiSegmentRecordBytes of them, zero bytes
    // included.
    const TaxiSegmentBytes b = PackTaxiSegment(r);
    return std::string(b.data(), b.size());
}

std::string EncodeApronPoint(const ApronPointRecord& r) {
    const ApronPointBytes b = PackApronPoint(r);
    return std::string(b.data(), b.size());
}

std::string EncodeMarker(const MarkerRecord& r) {
    const MarkerBytes b = PackMarker(r);
    return std::string(b.data(), b.size());
}

} // namespace dbm
