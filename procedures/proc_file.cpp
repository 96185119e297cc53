/*
 * Reads and writes the saved holding patterns as one byte image: a signed 16-bit count followed by
 * fixed 103-byte records. ReadProcFile hands the whole file to ReadProcedures, which checks the
 * count against the bytes left and decodes each record with ReadRecord. WriteProcFile builds the
 * complete image with ProcFileBytes and WriteRecord before it touches the disk. ReadRecord and
 * WriteRecord must keep the same field order and widths, or every later record shifts.
 */
#include "procedures/proc_file.h"

#include <filesystem>

#include "platform/rt/binary.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace nvx {

std::string ProcFilePath() {
    return rt::AppFile("\\user\\proc.nvx");
}

namespace {

UserProcedure ReadRecord(rt::ByteReader& r) {
    UserProcedure p;
    p.Name = r.text<40>();
    p.SpeedKt = r.i16();
    p.TimeMin = r.i16();
    p.CircuitDistanceNm = r.f32();
    p.HeadingDeg = r.i16();
    p.RadialDeg = r.i16();
    p.RefLat = r.f32();
    p.RefLon = r.f32();
    p.ProcLat = r.f32();
    p.ProcLon = r.f32();
    p.RefIdent = r.text<5>();
    p.RefName = r.text<20>();
    p.RefFreq = r.f32();
    p.DistanceNm = r.f32();
    p.RefPoint = r.i16();
    return p;
}

void WriteRecord(rt::ByteWriter& w, const UserProcedure& p) {
    const size_t start = w.size();
    w.text(p.Name);
    w.i16(p.SpeedKt);
    w.i16(p.TimeMin);
    w.f32(p.CircuitDistanceNm);
    w.i16(p.HeadingDeg);
    w.i16(p.RadialDeg);
    w.f32(p.RefLat);
    w.f32(p.RefLon);
    w.f32(p.ProcLat);
    w.f32(p.ProcLon);
    w.text(p.RefIdent);
    w.text(p.RefName);
    w.f32(p.RefFreq);
    w.f32(p.DistanceNm);
    w.i16(p.RefPoint);
    // The widths add to 103: 40 + 2 + 2 + 4 + 2 + 2 + 4 × 4 + 5 + 20 + 4 + 4 + 2. A field written
    // at any other width raises here instead of corrupting the records after it.
    if (w.size() - start != kUserProcedureSize) rt::Raise(rt::kErrInvalidCall, "UserProcedure layout");
}

} // namespace

std::vector<UserProcedure> ReadProcedures(std::string_view bytes) {
    std::vector<UserProcedure> out;
    if (bytes.empty()) return out;
    rt::ByteReader r(bytes);
    const int16_t n = r.i16();
    // This is checked before anything is reserved or read. A count of 3 needs 309 bytes after it,
    // so 200 remaining raises. Bytes past the last counted record are ignored.
    if (n < 0 || static_cast<size_t>(n) * kUserProcedureSize > r.remaining())
        rt::Raise(rt::kErrInputPastEnd, "proc.nvx");
    out.reserve(static_cast<size_t>(n));
    for (int16_t i = 0; i < n; ++i)
        out.push_back(ReadRecord(r));
    return out;
}

std::vector<UserProcedure> ReadProcFile(const std::string& path) {
    if (!rt::FileExists(path)) return {};
    return ReadProcedures(rt::ReadWholeFile(path));
}

std::string ProcFileBytes(const std::vector<UserProcedure>& records) {
    // 32767 is the largest count the signed 16-bit header can hold.
    if (records.size() > 32767) rt::Raise(rt::kErrOverflow, "proc.nvx");
    rt::ByteWriter w;
    w.reserve(2 + records.size() * kUserProcedureSize);
    w.i16(static_cast<int16_t>(records.size()));
    for (const UserProcedure& p : records)
        WriteRecord(w, p);
    return w.take();
}

void WriteProcFile(const std::string& path, const std::vector<UserProcedure>& records) {
    // The bytes are built first, so an overflow raises before any folder is created or the file is
    // touched.
    const std::string bytes = ProcFileBytes(records);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // The error_code overloads keep a failed directory test from throwing; only a creation that
    // fails raises.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) rt::Raise(rt::kErrPathNotFound, "Path not found: " + folder.string());
    }
    rt::WriteFileAtomic(path, bytes);
}

} // namespace nvx
