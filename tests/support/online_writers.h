// Writers of the online networks' data files in the layouts the networks served: a general
// section with the update time, a client list (colon fields, pilots and controllers), and the
// sections real files carry after the clients. Line ends chosen by the caller.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct NetClient {
    std::string callsign;
    std::string member = "1234567";
    std::string name = "Some Name";
    std::string type = "PILOT"; // or "ATC"
    std::string frequency;      // controllers: "121.900"
    double lat = 0, lon = 0;
    int altitude = 0, groundSpeed = 0;
    std::string departure, destination;
    std::string atis;  // controllers: the ATIS text field, separators included
    std::string tail;  // text after the last colon (IVAO centres: the sector ident)
};
// Fields 0..13 as the networks lay them out, further empty fields, the ATIS field, then tail.
std::string NetClientLine(const NetClient& c);

struct NetFile {
    bool ivao = false; // "!CLIENTS" without colon, IVAO sections after the clients
    std::string update = "20080305143210";
    std::vector<NetClient> clients;
    std::vector<std::string> rawClientLines; // appended after the clients as they are
    bool sectionsAfterClients = true;        // servers (and for IVAO airports) after the clients
    std::string eol = "\r\n";
};
std::string NetDataFileText(const NetFile& f);

} // namespace testsupport
