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
    std::string update = "20080305143210"; // empty: no "UPDATE = " line
    std::vector<NetClient> clients;
    std::vector<std::string> rawClientLines; // appended after the clients as they are
    bool sectionsAfterClients = true;        // servers (and for IVAO airports) after the clients
    std::string eol = "\r\n";
};
std::string NetDataFileText(const NetFile& f);

// What servers send with status 200 in the place of a file: an HTML "Service Unavailable" page
// (padded with markup to `bytes`), a maintenance page of a status file (no url0= line), and junk
// (bytes of every value, the same for the same seed).
std::string ServiceUnavailablePage(size_t bytes);
std::string MaintenancePage();
std::string JunkBytes(size_t bytes, unsigned seed = 1);

// Those a download meets in the place of its data, one of each kind: the test's name of it, what
// the server sends, and how a message tells what it sent.
struct NoDataAnswer {
    const char* name;
    std::string answer;
    const char* what;
};
std::vector<NoDataAnswer> NoDataAnswers();

} // namespace testsupport

namespace testsupport {

// A saved North Atlantic track page: markup around a message in parts, each part a header line
// ("PART ONE OF THREE PARTS-"), track blocks (track line, then level and route lines), "END OF
// PART ..." and finally REMARKS.
struct NatTrackBlock {
    std::string line;               // "A CYMON 51/50 52/40 DOGAL"
    std::vector<std::string> after; // "EAST LVLS NIL", "WEST LVLS 310 320", "EUR RTS WEST NIL", "NAR N123B-"
};
struct NatPart {
    std::string header = "PART ONE OF TWO PARTS-";
    std::vector<NatTrackBlock> tracks;
};
struct NatPage {
    std::string updated = "2008/03/05 14:32 UTC";
    std::vector<NatPart> parts;
    bool noData = false;
    std::vector<std::string> remarks = {"REMARKS:", "B TRACK IS NOT A TRACK"};
    std::string eol = "\r\n";
};
std::string NatTrackPageText(const NatPage& page);

// A saved Pacific track page: a heading with the data time, the Oakland block ("KZOA" or "KZAK",
// "OAKLAND", then "TDM TRK" tracks ending in "RTS/...") and the Fukuoka block ("RJJJ", "FUKUOKA",
// "TRACK n." tracks ending in "RCTP" or "JAPAN").
struct PacotTrack {
    std::string designator;
    std::vector<std::string> tokens; // points and any other words, in order
};
struct PacotPage {
    std::string oaklandIdent = "KZOA";
    std::vector<PacotTrack> oakland;
    std::vector<PacotTrack> fukuoka;
    std::string eol = "\r\n";
};
std::string PacotPageText(const PacotPage& page);

} // namespace testsupport
