/*
 * Lays out each navigation record kind with LeBytes, field by field in file order. CheckSize
 * confirms every record against its format size: for example, a VOR record is 10 + 20 text bytes,
 * four floats (16), one int32 (4) and three int16 (6), which makes 56. Block writers check the
 * fixed header and then the whole block with its variable part. The file writers join the records
 * with concat and add no header.
 */
#include "tests/support/nav_writers.h"

#include <algorithm>
#include <stdexcept>

namespace testsupport {

Bytes VorRecordBytes(const VorFileRecord& r) {
    LeBytes w;
    w.text(r.ident, 10).text(r.name, 20).f32(r.lat).f32(r.lon).f32(r.frequency).f32(r.storedMagVar);
    w.i32(r.elevationFt).i16(r.typeCode).i16(r.secondCode).i16(r.thirdCode);
    CheckSize("vor.nvx record", w.size(), kVorRecordSize);
    return w.take();
}

Bytes NdbRecordBytes(const NdbFileRecord& r) {
    LeBytes w;
    w.text(r.ident, 10).text(r.name, 20).f32(r.lat).f32(r.lon).f32(r.frequency).f32(r.storedMagVar);
    w.u32(r.fifthValue).text(r.typeCode, 3);
    CheckSize("ndb.nvx record", w.size(), kNdbRecordSize);
    return w.take();
}

Bytes AirwayLinkBytes(const AirwayLink& l) {
    LeBytes w;
    w.i32(l.neighbourId).text(l.airway, 8).f32(l.length).text(l.limit1, 5).text(l.limit2, 5);
    CheckSize("airway link", w.size(), kAirwayLinkSize);
    return w.take();
}

Bytes IntersectionBlock(const IntersectionFileRecord& r) {
    // Each link count is stored in a single byte, so over 255 links of one kind cannot be written.
    if (r.victorLinks.size() > 255 || r.jetLinks.size() > 255)
        throw std::length_error("intersection: over 255 links of one kind");
    LeBytes w;
    w.i32(r.id).text(r.code, 2).text(r.ident, 5).text(r.name, 25);
    w.f32(r.value1).f32(r.lat).f32(r.lon).f32(r.storedMagVar);
    w.u8(static_cast<uint8_t>(r.victorLinks.size())).u8(static_cast<uint8_t>(r.jetLinks.size()));
    w.text(r.flag1, 1).text(r.flag2, 1);
    CheckSize("dijinter.nvx record", w.size(), kIntersectionRecordSize);
    // Links follow the fixed record, victor before jet; 2 victor and 1 jet link give 56 + 3 * 26 =
    // 134 bytes.
    for (const auto& l : r.victorLinks)
        w.raw(AirwayLinkBytes(l));
    for (const auto& l : r.jetLinks)
        w.raw(AirwayLinkBytes(l));
    CheckSize("dijinter.nvx block", w.size(),
              kIntersectionRecordSize + kAirwayLinkSize * (r.victorLinks.size() + r.jetLinks.size()));
    return w.take();
}

Bytes AirwaySegmentBytes(const AirwaySegmentFileRecord& r) {
    LeBytes w;
    w.text(r.airway, 8).i32(r.firstId).i32(r.secondId).u32(r.value3).text(r.limit1, 5).text(r.limit2, 5);
    CheckSize("airway segment", w.size(), kAirwaySegmentSize);
    return w.take();
}

Bytes FixRecordBytes(const FixFileRecord& r) {
    LeBytes w;
    w.text(r.code, 2)
        .text(r.ident, 5)
        .text(r.name, 25)
        .f32(r.value1)
        .f32(r.lat)
        .f32(r.lon)
        .f32(r.storedMagVar);
    CheckSize("fixes.nvx record", w.size(), kFixRecordSize);
    return w.take();
}

Bytes AirspaceBlock(const AirspaceFileRecord& r) {
    // The file stores the last point index as an int16, so 1 to 32768 points map to 0 to 32767; no
    // points would need -1.
    if (r.points.empty() || r.points.size() > 32768) throw std::length_error("airspace: 1 to 32768 points");
    LeBytes w;
    w.i16(r.kind).text(r.notKept, 7).text(r.ident, 4).text(r.name, 38).text(r.unit, 38);
    w.text(r.freq1, 6).text(r.freq2, 6).text(r.cls, 1).text(r.cls2, 1).text(r.upper, 10).text(r.lower, 9);
    w.f32(r.refLat).f32(r.refLon).i16(static_cast<int16_t>(r.points.size() - 1));
    CheckSize("airspace header", w.size(), kAirspaceHeaderSize);
    for (const auto& p : r.points)
        w.f32(p.lat).f32(p.lon);
    CheckSize("airspace block", w.size(), kAirspaceHeaderSize + kAirspacePointSize * r.points.size());
    return w.take();
}

Bytes MsaRecordBytes(const MsaFileRecord& r) {
    LeBytes w;
    w.text(r.firstText, 6).text(r.altitude, 5);
    for (const auto& c : r.corners)
        w.f32(c.lat).f32(c.lon);
    w.text(r.lastText, 7);
    CheckSize("msa.nvx record", w.size(), kMsaRecordSize);
    return w.take();
}

void SetShapeBox(ShapeFileRecord& r) {
    // With no points the box fields keep whatever values they had.
    if (r.points.empty()) return;
    r.north = r.south = r.points[0].lat;
    r.east = r.west = r.points[0].lon;
    for (const auto& p : r.points) {
        r.north = std::max(r.north, p.lat);
        r.south = std::min(r.south, p.lat);
        r.east = std::max(r.east, p.lon);
        r.west = std::min(r.west, p.lon);
    }
}

Bytes ShapeBlock(const ShapeFileRecord& r) {
    LeBytes w;
    // Like airspace, the count is written as the number of points minus one.
    w.i32(r.number).u8(r.kind).i32(static_cast<int32_t>(r.points.size()) - 1);
    w.f32(r.north).f32(r.south).f32(r.east).f32(r.west);
    CheckSize("shape header", w.size(), kShapeHeaderSize);
    for (const auto& p : r.points)
        w.f32(p.lat).f32(p.lon);
    CheckSize("shape", w.size(), kShapeHeaderSize + kShapePointSize * r.points.size());
    return w.take();
}

Bytes ProcedurePointBytes(const ProcedureFilePoint& p) {
    LeBytes w;
    w.text(p.kind, 5).text(p.ident, 10).text(p.text, 20).f32(p.lat).f32(p.lon);
    for (uint32_t v : p.carried)
        w.u32(v);
    w.u16(p.carried16).u32(p.carriedLast);
    CheckSize("procedure point", w.size(), kProcedurePointSize);
    return w.take();
}

Bytes ProcedureBlock(const ProcedureFileRecord& r) {
    // The point count takes a single byte after the 55 text bytes, making the 56-byte header.
    if (r.points.size() > 255) throw std::length_error("procedure: over 255 points");
    LeBytes w;
    w.text(r.airport, 10).text(r.runway, 5).text(r.name, 40).u8(static_cast<uint8_t>(r.points.size()));
    CheckSize("procedure header", w.size(), kProcedureHeaderSize);
    for (const auto& p : r.points)
        w.raw(ProcedurePointBytes(p));
    CheckSize("procedure block", w.size(), kProcedureHeaderSize + kProcedurePointSize * r.points.size());
    return w.take();
}

Bytes UserWaypointBytes(const UserWaypointFileRecord& r) {
    LeBytes w;
    w.text(r.ident, 10).text(r.name, 40).f32(r.lat).f32(r.lon).f32(r.magVar);
    CheckSize("user waypoint", w.size(), kUserWaypointSize);
    return w.take();
}

Bytes UserWaypointFile(const std::vector<UserWaypointFileRecord>& records) {
    // The 9-character tag is the whole header; records follow with no count.
    Bytes out = "NVXUSERDB";
    CheckSize("user waypoint header", out.size(), kUserWaypointHeaderSize);
    for (const auto& r : records)
        out += UserWaypointBytes(r);
    return out;
}

Bytes MagVarFile(const MagVarGrid& grid) {
    // The grid must hold exactly 360 * 181 = 65160 cells; 65160 * 2 bytes + 8 header bytes =
    // 130328, the checked file size.
    if (grid.cells.size() != static_cast<size_t>(kMagVarColumns * kMagVarRows))
        throw std::length_error("magnetic variation grid: 360 x 181 cells");
    LeBytes w;
    w.raw("MAGVAR01");
    for (int16_t c : grid.cells)
        w.i16(c);
    CheckSize("magnetic variation grid", w.size(), kMagVarFileSize);
    return w.take();
}

// Appends the bytes of each record in order; an empty list gives an empty file.
template <typename T, typename F> static Bytes concat(const std::vector<T>& records, F one) {
    Bytes out;
    for (const auto& r : records)
        out += one(r);
    return out;
}

Bytes VorFile(const std::vector<VorFileRecord>& r) {
    return concat(r, VorRecordBytes);
}
Bytes NdbFile(const std::vector<NdbFileRecord>& r) {
    return concat(r, NdbRecordBytes);
}
Bytes IntersectionFile(const std::vector<IntersectionFileRecord>& r) {
    return concat(r, IntersectionBlock);
}
Bytes AirwayFile(const std::vector<AirwaySegmentFileRecord>& r) {
    return concat(r, AirwaySegmentBytes);
}
Bytes FixFile(const std::vector<FixFileRecord>& r) {
    return concat(r, FixRecordBytes);
}
Bytes AirspaceFile(const std::vector<AirspaceFileRecord>& r) {
    return concat(r, AirspaceBlock);
}
Bytes MsaFile(const std::vector<MsaFileRecord>& r) {
    return concat(r, MsaRecordBytes);
}
Bytes ShapeFile(const std::vector<ShapeFileRecord>& r) {
    return concat(r, ShapeBlock);
}
Bytes ProcedureFile(const std::vector<ProcedureFileRecord>& r) {
    return concat(r, ProcedureBlock);
}

} // namespace testsupport
