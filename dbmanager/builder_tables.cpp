#include "dbmanager/builder_tables.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace dbm {

// Field widths add up to the record sizes of the database files.
static_assert(4 * 4 + 8 + 1 + 1 == kTaxiSegmentRecordBytes);
static_assert(1 + 4 + 4 + 4 + 2 + 1 == kApronPointRecordBytes);
static_assert(2 + 4 + 4 + 4 == kMarkerRecordBytes);

namespace {

// Little-endian fields laid one after the other, as rt::ByteWriter lays them.
class Packer {
  public:
    explicit Packer(char* out) : p_(out) {}
    void u8(uint8_t v) { *p_++ = static_cast<char>(v); }
    void u16(uint16_t v) {
        for (int i = 0; i < 2; ++i)
            *p_++ = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            *p_++ = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
    template <size_t N> void text(const rt::FixedText<N>& t) {
        std::memcpy(p_, t.bytes, N);
        p_ += N;
    }
    const char* pos() const { return p_; }

  private:
    char* p_;
};

} // namespace

TaxiSegmentBytes PackTaxiSegment(const TaxiSegmentRecord& r) {
    TaxiSegmentBytes b;
    Packer w(b.data());
    w.f32(r.StartLat);
    w.f32(r.StartLon);
    w.f32(r.EndLat);
    w.f32(r.EndLon);
    w.text(r.Name);
    w.u8(r.NameIndex);
    w.u8(r.PathType);
    assert(w.pos() == b.data() + b.size());
    return b;
}

ApronPointBytes PackApronPoint(const ApronPointRecord& r) {
    ApronPointBytes b;
    Packer w(b.data());
    w.text(r.Kind);
    w.i32(r.PolygonNo);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.i16(r.Spare);
    w.text(r.Tag);
    assert(w.pos() == b.data() + b.size());
    return b;
}

MarkerBytes PackMarker(const MarkerRecord& r) {
    MarkerBytes b;
    Packer w(b.data());
    w.text(r.Type);
    w.f32(r.Lat);
    w.f32(r.Lon);
    w.i32(r.AltitudeFt);
    assert(w.pos() == b.data() + b.size());
    return b;
}

std::string EncodeTaxiSegment(const TaxiSegmentRecord& r) {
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
