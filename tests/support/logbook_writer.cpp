/*
 * Builds the bytes of a logbook file. It writes a 32-bit entry count, then each entry's fixed
 * fields, and then that entry's points.
 */
#include "tests/support/logbook_writer.h"

#include <bit>

#include "tests/support/le_bytes.h"

namespace testsupport {

std::string LogbookFileBytes(const std::vector<LogbookFixture>& entries) {
    LeBytes b;
    b.i32(static_cast<int32_t>(entries.size()));
    for (const LogbookFixture& e : entries) {
        b.text(e.departure, 4).text(e.destination, 4);
        const uint64_t date = std::bit_cast<uint64_t>(e.date);
        // The double's bits go out low word first, so the eight bytes match the double stored
        // little-endian.
        b.u32(static_cast<uint32_t>(date)).u32(static_cast<uint32_t>(date >> 32));
        b.i32(e.takeoff).i32(e.landing).i32(e.distance);
        b.text(e.flightNumber, 10).text(e.tail, 10).text(e.airline, 20).text(e.aircraft, 20);
        b.i32(e.fuelTakeoff).i32(e.fuelLanding).i32(e.maxAltitude).i32(static_cast<int32_t>(e.points.size()));
        for (const LogbookPointFixture& p : e.points)
            b.u8(static_cast<uint8_t>(p.kind)).text(p.ident, 8).i32(p.minute);
    }
    return b.take();
}

} // namespace testsupport
