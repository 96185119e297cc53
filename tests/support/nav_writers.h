// Writers of the installed binary data files of the program folder: vor.nvx, ndb.nvx,
// dijinter.nvx, vicways.nvx / jetways.nvx, fixes.nvx, airspace.nvx, msa.nvx, worldpolygon.bin /
// worldline.bin, sid.nvx / star.nvx, userwp.udb and the magnetic variation grids. One function per
// record kind; each checks its record length against the format's size (std::logic_error if not).
// Text fields are left-aligned and blank-filled to their width (cut when longer).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/le_bytes.h"

namespace testsupport {

constexpr size_t kVorRecordSize = 56;
constexpr size_t kNdbRecordSize = 53;
constexpr size_t kIntersectionRecordSize = 56;
constexpr size_t kAirwayLinkSize = 26;
constexpr size_t kAirwaySegmentSize = 30;
constexpr size_t kFixRecordSize = 48;
constexpr size_t kAirspaceHeaderSize = 132;
constexpr size_t kAirspacePointSize = 8;
constexpr size_t kMsaRecordSize = 50;
constexpr size_t kShapeHeaderSize = 25;
constexpr size_t kShapePointSize = 8;
constexpr size_t kProcedureHeaderSize = 56;
constexpr size_t kProcedurePointSize = 61;
constexpr size_t kUserWaypointSize = 62;
constexpr size_t kUserWaypointHeaderSize = 9;
constexpr int kMagVarColumns = 360; // east longitude 0..359
constexpr int kMagVarRows = 181;    // latitude -90..90
constexpr size_t kMagVarHeaderSize = 8;
constexpr size_t kMagVarFileSize = 130328;

struct GeoF {
    float lat = 0;
    float lon = 0;
};

struct VorFileRecord {
    std::string ident; // 10
    std::string name;  // 20
    float lat = 0, lon = 0;
    float frequency = 0; // MHz
    float storedMagVar = 0;
    int32_t elevationFt = 0;
    int16_t typeCode = 1; // 1 VOR, 2 VORTAC, 3 TACAN, 4 VOR-DME, 9 DME
    int16_t secondCode = 0;
    int16_t thirdCode = 0;
};
Bytes VorRecordBytes(const VorFileRecord& r);

struct NdbFileRecord {
    std::string ident; // 10
    std::string name;  // 20
    float lat = 0, lon = 0;
    float frequency = 0; // kHz
    float storedMagVar = 0;
    uint32_t fifthValue = 0;
    std::string typeCode = "5"; // 3 characters of digits: 5 NDB, 7 NDB-DME
};
Bytes NdbRecordBytes(const NdbFileRecord& r);

struct AirwayLink {
    int32_t neighbourId = 0;
    std::string airway; // 8
    float length = 0;
    std::string limit1, limit2; // 5 each
};

struct IntersectionFileRecord {
    int32_t id = 0;
    std::string code;  // 2
    std::string ident; // 5
    std::string name;  // 25
    float value1 = 0;
    float lat = 0, lon = 0;
    float storedMagVar = 0;
    std::string flag1 = " ", flag2 = " "; // 1 each
    std::vector<AirwayLink> victorLinks, jetLinks;
};
Bytes AirwayLinkBytes(const AirwayLink& l);
// The 56-byte record followed by its victor links, then its jet links.
Bytes IntersectionBlock(const IntersectionFileRecord& r);

struct AirwaySegmentFileRecord {
    std::string airway; // 8
    int32_t firstId = 0, secondId = 0;
    uint32_t value3 = 0; // the segment length in NM, as the bits of a 32-bit float
    std::string limit1, limit2; // 5 each
};
Bytes AirwaySegmentBytes(const AirwaySegmentFileRecord& r);

struct FixFileRecord {
    std::string code;  // 2
    std::string ident; // 5
    std::string name;  // 25
    float value1 = 0;
    float lat = 0, lon = 0;
    float storedMagVar = 0;
};
Bytes FixRecordBytes(const FixFileRecord& r);

struct AirspaceFileRecord {
    int16_t kind = 0;
    std::string notKept; // 7
    std::string ident;   // 4
    std::string name;    // 38
    std::string unit;    // 38
    std::string freq1;   // 6
    std::string freq2;   // 6
    std::string cls;     // 1
    std::string cls2;    // 1
    std::string upper;   // 10
    std::string lower;   // 9
    float refLat = 0, refLon = 0;
    std::vector<GeoF> points; // last point index written = points - 1
};
// The 132-byte header followed by its points.
Bytes AirspaceBlock(const AirspaceFileRecord& r);

struct MsaFileRecord {
    std::string firstText; // 6
    std::string altitude;  // 5
    std::array<GeoF, 4> corners{};
    std::string lastText; // 7
};
Bytes MsaRecordBytes(const MsaFileRecord& r);

struct ShapeFileRecord {
    int32_t number = 0;
    uint8_t kind = 0;
    float north = 0, south = 0, east = 0, west = 0;
    std::vector<GeoF> points;
};
// The 25-byte header (box in the file's order north, south, east, west) and the points.
Bytes ShapeBlock(const ShapeFileRecord& r);
// North/south/east/west from the points.
void SetShapeBox(ShapeFileRecord& r);

struct ProcedureFilePoint {
    std::string kind;  // 5: "I", "F", "N", "V"
    std::string ident; // 10
    std::string text;  // 20
    float lat = 0, lon = 0;
    std::array<uint32_t, 3> carried{}; // three 4-byte fields, not read
    uint16_t carried16 = 0;
    uint32_t carriedLast = 0;
};

struct ProcedureFileRecord {
    std::string airport;                    // 10
    std::string runway;                     // 5
    std::string name;                       // 40
    std::vector<ProcedureFilePoint> points; // at most 255
};
Bytes ProcedurePointBytes(const ProcedureFilePoint& p);
// The 56-byte header followed by its points.
Bytes ProcedureBlock(const ProcedureFileRecord& r);

struct UserWaypointFileRecord {
    std::string ident; // 10
    std::string name;  // 40
    float lat = 0, lon = 0, magVar = 0;
};
Bytes UserWaypointBytes(const UserWaypointFileRecord& r);
// "NVXUSERDB" and the records.
Bytes UserWaypointFile(const std::vector<UserWaypointFileRecord>& records);

// Cells in units of 1/182.04 degree, longitude-major: cells[181 * lonEast + (lat + 90)].
struct MagVarGrid {
    std::vector<int16_t> cells = std::vector<int16_t>(kMagVarColumns * kMagVarRows, 0);
    int16_t& at(int latDeg, int lonEastDeg) { return cells[kMagVarRows * lonEastDeg + latDeg + 90]; }
    int16_t at(int latDeg, int lonEastDeg) const { return cells[kMagVarRows * lonEastDeg + latDeg + 90]; }
};
// 8 header bytes (not read), then the cells: 130,328 bytes.
Bytes MagVarFile(const MagVarGrid& grid);

// Whole files: records one after the other, no header.
Bytes VorFile(const std::vector<VorFileRecord>& records);
Bytes NdbFile(const std::vector<NdbFileRecord>& records);
Bytes IntersectionFile(const std::vector<IntersectionFileRecord>& records);
Bytes AirwayFile(const std::vector<AirwaySegmentFileRecord>& records);
Bytes FixFile(const std::vector<FixFileRecord>& records);
Bytes AirspaceFile(const std::vector<AirspaceFileRecord>& records);
Bytes MsaFile(const std::vector<MsaFileRecord>& records);
Bytes ShapeFile(const std::vector<ShapeFileRecord>& records);
Bytes ProcedureFile(const std::vector<ProcedureFileRecord>& records);

} // namespace testsupport
