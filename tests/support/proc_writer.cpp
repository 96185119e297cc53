/*
 * Builds the byte image of a holding pattern file for tests: a 16-bit count, then each record's
 * fields in a fixed order, with names padded to fixed widths.
 */
#include "tests/support/proc_writer.h"

#include "tests/support/le_bytes.h"

namespace testsupport {

std::string ProcFileBytes(const std::vector<ProcFixture>& records, int count) {
    LeBytes b;
    // kCountOfRecords writes the number of records; any other count is written as given, so a test
    // can make the count disagree with the records that follow.
    b.i16(static_cast<int16_t>(count == kCountOfRecords ? static_cast<int>(records.size()) : count));
    for (const ProcFixture& r : records) {
        b.text(r.name, 40).i16(r.speed).i16(r.time).f32(r.circuitNm).i16(r.heading).i16(r.radial);
        b.f32(r.refLat).f32(r.refLon).f32(r.procLat).f32(r.procLon);
        b.text(r.refIdent, 5).text(r.refName, 20).f32(r.refFreq).f32(r.distanceNm).i16(r.refPoint);
    }
    return b.take();
}

} // namespace testsupport
