/*
 * Reads the VOR/ILS and marker subsections. Each reader starts at the subsection's 1-based
 * position, reads records of its one id, and stops at the first head with any other id. An ILS
 * record takes its localizer heading, glide slope and name from its children and is appended to
 * IlsTable. A VOR record has its children walked the same way, but nothing from it is kept. Marker
 * records are packed and handed to MarkerOut, gated by the AirportAccepted flag left by the last
 * airport record, and each reader seeks to the end of each record so that the next head follows.
 */
#include "dbmanager/bgl_ils.h"

#include "dbmanager/bgl_airports.h"
#include "dbmanager/bgl_format.h"
#include "dbmanager/bgl_reader.h"
#include "dbmanager/bgl_records.h"
#include "platform/rt/text.h"

namespace dbm {

void ReadIlsRecords(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount, int32_t) {
    // Position 1 is byte 0 of the file.
    file.seek(static_cast<size_t>(position - 1));
    for (int32_t k = 0; k < recordCount; ++k) {
        RecordHead h = ReadRecordHead(file);
        // A head of any other id ends the subsection early, with the file left just after that
        // head; the walker restores its own position afterwards.
        if (h.id != bgl::kRecordVorIls) return;
        CheckRecordHead(h, file.size(), 0, "VOR/ILS record");
        if (h.size < bgl::kVorIlsHeadSize)
            throw BglCorrupt("VOR/ILS record at offset " + std::to_string(h.start) + ": size " +
                             std::to_string(h.size) + " is below its head");
        rt::ByteReader rec = RecordBody(file, h, 0);
        rec.seek(bgl::kHeadSize);
        // Kind 4 marks an ILS. Any other kind is a VOR, whose head and children are still read so
        // that the next record is found, but nothing is kept.
        const bool isIls = rec.u8() == bgl::kNavaidKindIls;
        rec.skip(1);
        int32_t lon = rec.i32();
        int32_t lat = rec.i32();
        int32_t elevationMm = rec.i32();
        int32_t hz = rec.i32();
        rec.skip(8);
        uint32_t ident = rec.u32();
        // The reads so far cover the 40-byte head exactly (6 + 1 + 1 + 4×4 + 8 + 4 + 4), so rec
        // now sits at the first child.
        rec.skip(4);

        IlsRecord ils;
        std::string name;
        if (isIls) {
            ils.Ident = rt::Left(DecodeIdent(ident, true), 5);
            ils.Lat = static_cast<float>(BglLatitude(lat));
            ils.Lon = static_cast<float>(BglLongitude(lon));
            ils.ElevationFt = ElevationFeet(elevationMm);
            ils.MHz = FrequencyMHz(hz);
            // Kind stays "L" unless a glide slope child follows, which turns it into "I".
            ils.Kind = "L";
        }

        // Defaults to the declared end; a VOR/ILS head met among the children moves it back to
        // that head's start.
        size_t next = h.start + h.size;
        while (rec.pos() < rec.size()) {
            // The next VOR/ILS record ends this one's children, even inside its declared size.
            file.seek(h.start + rec.pos());
            // The head is read through the file, not through rec, and is then made relative by
            // subtracting h.start, so c.start becomes an offset within rec.
            RecordHead c = ReadRecordHead(file);
            c.start -= h.start;
            if (c.id == bgl::kRecordVorIls) {
                next = h.start + c.start;
                break;
            }
            CheckRecordHead(c, rec.size(), h.start, "VOR/ILS child");
            rt::ByteReader body = RecordBody(rec, c, bgl::kHeadSize);
            // The next head is taken from the child's declared end, however much of its body the
            // case below reads.
            rec.seek(c.start + c.size);
            WithinRecord(c, h.start, "VOR/ILS child", [&] {
                switch (c.id) {
                case bgl::kChildLocalizer: {
                    body.skip(2);
                    float heading = body.f32();
                    body.skip(4);
                    if (isIls) ils.LocHeading = heading;
                    break;
                }
                case bgl::kChildGlideSlope: {
                    body.skip(2);
                    int32_t gsLon = body.i32();
                    int32_t gsLat = body.i32();
                    body.skip(8); // elevation, range
                    float pitch = body.f32();
                    if (isIls) {
                        ils.GsLat = static_cast<float>(BglLatitude(gsLat));
                        ils.GsLon = static_cast<float>(BglLongitude(gsLon));
                        ils.GsPitch = pitch;
                        ils.Kind = "I";
                    }
                    break;
                }
                case bgl::kChildDme:
                    body.skip(bgl::kDmeBody);
                    break;
                // Zero bytes are dropped anywhere in the name, not only at its end; a later name
                // child replaces an earlier one.
                case bgl::kChildName:
                    if (isIls) {
                        name.clear();
                        for (char ch : body.view(body.remaining()))
                            if (ch != 0) name += ch;
                    }
                    break;
                default:
                    break; // stepped over
                }
            });
        }

        if (isIls) {
            ils.Name = name; // not trimmed: trailing blanks of a name stay
            ils.SourceFile = rt::Left(run.CurrentBglName, 15);
            run.IlsTable.push_back(ils);
        }
        file.seek(next);
    }
}

// Marker records must hold at least 28 bytes, of which only the type, position and elevation are
// read.
void ReadMarkerRecords(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount, int32_t) {
    file.seek(static_cast<size_t>(position - 1));
    for (int32_t k = 0; k < recordCount; ++k) {
        RecordHead h = ReadRecordHead(file);
        if (h.id != bgl::kRecordMarker) return;
        CheckRecordHead(h, file.size(), 0, "marker record");
        if (h.size < bgl::kMarkerSize)
            throw BglCorrupt("marker record at offset " + std::to_string(h.start) + ": size " +
                             std::to_string(h.size) + " is below 28");
        rt::ByteReader rec = RecordBody(file, h, 0);
        rec.seek(bgl::kHeadSize + 1);
        uint8_t type = rec.u8();
        int32_t lon = rec.i32();
        int32_t lat = rec.i32();
        int32_t elevationMm = rec.i32();

        MarkerRecord m;
        // Type 0 gives "IM", 1 gives "MM", and every other value gives "OM".
        m.Type = type == 0 ? "IM" : type == 1 ? "MM" : "OM";
        m.Lat = static_cast<float>(BglLatitude(lat));
        m.Lon = static_cast<float>(BglLongitude(lon));
        m.AltitudeFt = ElevationFeet(elevationMm);
        // Nothing here sets AirportAccepted, so markers follow the acceptance of whichever airport
        // record was read last with this run state.
        if (run.AirportAccepted && run.MarkerOut) {
            const MarkerBytes bytes = PackMarker(m);
            run.MarkerOut(std::string_view(bytes.data(), bytes.size()));
        }
        file.seek(h.start + h.size);
    }
}

} // namespace dbm
