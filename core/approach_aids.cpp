/*
 * Answers approach questions from the loaded tables: the ILS of an airport by its ident, the NDB
 * and the marker beacons that lie on a final course near a point, and the frequency lines of an
 * airport. The NDB and marker searches share OnFinal, which is a range test followed by a course
 * test. Each lookup starts from a record filled with defaults and overwrites fields only on a
 * match, so callers tell "not found" from those defaults.
 */
#include "core/approach_aids.h"

#include <cmath>

#include "core/db_tables.h"
#include "core/geodesy.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

constexpr double kAidRangeNm = 11;
constexpr double kCourseToleranceDeg = 3;

std::string Padded5(std::string_view s) {
    std::string out = rt::Left(s, 5);
    out.resize(5, ' ');
    return out;
}

// The aid qualifies when it lies within range of the point and its course to the point is within
// the tolerance of the approach course. The difference is folded at 360 so that 001 and 359 are
// 2 degrees apart.
bool OnFinal(float aidLat, float aidLon, double course, double lat, double lon) {
    // The negated comparison means a NaN distance also fails the test.
    if (!(RhumbDistance(aidLat, aidLon, lat, lon) < kAidRangeNm)) return false;
    // std::fmod keeps the sign of its first operand, so diff starts in -360..360 and the two folds
    // bring it into -180..180. For example, a course to the point of 10 against an approach course
    // of 350 gives fmod = -340, which folds to 20 and lies outside the tolerance.
    double diff = std::fmod(RhumbCourse(aidLat, aidLon, lat, lon) - course, 360.0);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return std::fabs(diff) < kCourseToleranceDeg;
}

} // namespace

RunwayIlsInfo FindRunwayIls(int32_t airportIndex, const std::string& ilsIdent) {
    RunwayIlsInfo info;
    const AirportEntry& airport = AirportTable[airportIndex];
    std::string key = rt::UCase(rt::Trim(ilsIdent));
    for (int32_t k = 0; k <= airport.IlsCount - 1; ++k) {
        const IlsEntry& ils = airport.IlsEntries[k];
        if (rt::UCase(rt::Trim(ils.Ident.raw())) == key) {
            info.IlsIdent = Padded5(ilsIdent);
            info.IlsFrequency = ils.MHz;
            info.GlideSlope = ils.GsPitch;
        }
    }
    return info;
}

ApproachNdb FindApproachNdb(double courseTrue, double lat, double lon) {
    ApproachNdb result;
    // NdbCount is taken as the last filled index, so the bound is inclusive.
    for (int32_t i = 0; i <= NdbCount; ++i) {
        const NdbEntry& ndb = NdbTable[i];
        if (OnFinal(ndb.Latitude, ndb.Longitude, courseTrue, lat, lon)) {
            result.NdbIdent = Padded5(ndb.Ident.raw());
            result.NdbFrequency = ndb.Frequency;
            result.NdbLat = ndb.Latitude;
            result.NdbLon = ndb.Longitude;
            break;
        }
    }
    return result;
}

ApproachMarkers FindApproachMarkers(double courseTrue, double lat, double lon) {
    ApproachMarkers result;
    for (int32_t i = 0; i <= MarkerCount; ++i) {
        const MarkerRecord& m = MarkerTable[i];
        // There is no break, so every qualifying marker is visited; a type other than OM, MM or IM
        // passes the tests but fills nothing.
        if (!OnFinal(m.Lat, m.Lon, courseTrue, lat, lon)) continue;
        std::string type = m.Type.raw();
        if (type == "OM") {
            result.OuterLat = m.Lat;
            result.OuterLon = m.Lon;
            result.OuterAltitude = m.AltitudeFt;
        } else if (type == "MM") {
            result.MiddleLat = m.Lat;
            result.MiddleLon = m.Lon;
            result.MiddleAltitude = m.AltitudeFt;
        } else if (type == "IM") {
            result.InnerLat = m.Lat;
            result.InnerLon = m.Lon;
            result.InnerAltitude = m.AltitudeFt;
        }
    }
    return result;
}

std::string AirportComText(int32_t airportIndex) {
    std::string labels[12] = {"ATIS: ", "Multi: ", "Uni:  ", "CTAF  ", "Grnd: ", "Twr:  ",
                              "Del:  ", "Appr: ",  "Dep:  ", "Cent: ", "FSS:  ", "ASOS: "};
    const AirportEntry& airport = AirportTable[airportIndex];
    for (int32_t k = 0; k <= airport.FrequencyCount - 1; ++k) {
        const ComEntry& com = airport.Frequencies[k];
        // Kinds outside 1..12 (such as 0) are dropped. Each frequency appends its text and a blank
        // to the label of its kind.
        if (com.Type >= 1 && com.Type <= 12) labels[com.Type - 1] += rt::CStrSingle(com.MHz) + " ";
    }
    std::string text;
    for (int i = 0; i < 12; ++i) {
        // A kind with no frequency stays as label plus CR, 7 characters. "Twr:  " with 118.3
        // becomes "Twr:  118.3 " plus CR, 13 characters, and is kept.
        labels[i] += '\r';
        size_t emptyLength = i == 1 ? 8 : 7; // "Multi: " is one character longer
        if (labels[i].size() > emptyLength) text += labels[i];
    }
    return text;
}

} // namespace nvx
