// Radio aids of an approach and the frequency text of an airport, looked up in the loaded tables
// (AirportTable, NdbTable, MarkerTable). No match is no failure: the starting record comes back.
#pragma once

#include <cstdint>
#include <string>

namespace nvx {

struct RunwayIlsInfo {
    std::string IlsIdent = "     "; // the key as passed, cut or padded to 5; blanks when none found
    float IlsFrequency = 0;         // MHz; 0 when none found
    float GlideSlope = 0;           // degrees
    float Reserved1 = 0;            // always 0
    float Reserved2 = 0;            // always 0
};

struct ApproachNdb {
    std::string NdbIdent = "     "; // first 5 characters of the NDB's ident
    float NdbFrequency = 0;
    float NdbLat = 0;
    float NdbLon = 0;
};

struct ApproachMarkers {
    float OuterLat = 0, OuterLon = 0;
    int32_t OuterAltitude = -500; // -500: not found
    float MiddleLat = 0, MiddleLon = 0;
    int32_t MiddleAltitude = -500;
    float InnerLat = 0, InnerLon = 0;
    int32_t InnerAltitude = -500;
};

// The ILS of the airport whose ident equals the key (case and surrounding blanks ignored);
// the last match in the list wins.
RunwayIlsInfo FindRunwayIls(int32_t airportIndex, const std::string& ilsIdent);
// The first NDB within 11 NM of the point whose course to it lies within 3 degrees of the course.
ApproachNdb FindApproachNdb(double courseTrue, double lat, double lon);
// Outer, middle and inner markers by the same tests; the last qualifying one of a type wins.
ApproachMarkers FindApproachMarkers(double courseTrue, double lat, double lon);
// One line per frequency kind ("Twr:  118.3 118.7 " and a CR), in the fixed kind order.
std::string AirportComText(int32_t airportIndex);

} // namespace nvx
