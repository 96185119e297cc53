/*
 * Builds the text of online-service fixtures: network client data files, North Atlantic and
 * Pacific track pages, and bodies that carry no usable data. Every text builder appends lines
 * through a local put that ends each line with the fixture's eol, so tests can choose the line
 * endings. NetDataFileText formats its clients through NetClientLine. The ivao flag changes the
 * section syntax and the set of sections.
 */
#include "tests/support/online_writers.h"

#include <cstdint>

#include "tests/support/text_writers.h"

namespace testsupport {

std::string NetClientLine(const NetClient& c) {
    // Twenty fields, each followed by a colon and then the tail, so a line always has 20 colons
    // before the tail; fields 14 to 17 and 19 stay empty.
    std::vector<std::string> f(20);
    f[0] = c.callsign;
    f[1] = c.member;
    f[2] = c.name;
    f[3] = c.type;
    f[4] = c.frequency;
    f[5] = FormatDecimal(c.lat, 5);
    f[6] = FormatDecimal(c.lon, 5);
    f[7] = std::to_string(c.altitude);
    f[8] = std::to_string(c.groundSpeed);
    // Aircraft, cruise speed and level are fixed values filled in only for pilots.
    f[9] = c.type == "PILOT" ? "B738" : "";
    f[10] = c.type == "PILOT" ? "450" : "";
    f[11] = c.departure;
    f[12] = c.type == "PILOT" ? "35000" : "";
    f[13] = c.destination;
    f[18] = c.atis;
    std::string line;
    for (const std::string& field : f) line += field + ":";
    return line + c.tail;
}

std::string ServiceUnavailablePage(size_t bytes) {
    std::string page =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">\n<html>\n<head><title>503 Service "
        "Unavailable</title></head>\n<body>\n<h1>Service Unavailable</h1>\n<p>The server is temporarily "
        "unable to service your request due to maintenance downtime or capacity problems. Please try again "
        "later.</p>\n";
    const std::string end = "</body>\n</html>\n";
    const std::string padding = "<!-- padding -->\n";
    // The page is padded with whole comment lines and then newlines, so that page plus end is
    // exactly `bytes` long; when `bytes` is smaller than the bare page plus end, the result is
    // longer than asked.
    while (page.size() + padding.size() + end.size() <= bytes)
        page += padding;
    if (page.size() + end.size() < bytes) page.append(bytes - page.size() - end.size(), '\n');
    return page + end;
}

std::string MaintenancePage() {
    return "<html><head><title>Maintenance</title></head>\n<body>\n<p>The status service is down for "
           "maintenance.</p>\n<p>msg0=back soon</p>\n</body></html>\n";
}

std::string JunkBytes(size_t bytes, unsigned seed) {
    std::string junk(bytes, '\0');
    // An xorshift32 generator gives the same junk for the same seed and size, so tests repeat.
    uint32_t x = 2463534242u ^ seed;
    for (char& c : junk) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return junk;
}

std::vector<NoDataAnswer> NoDataAnswers() {
    // Two no-data bodies: a 10274-byte HTML error page and 20000 junk bytes, each with two labels.
    return {
        {"an HTML page", ServiceUnavailablePage(10274), "an HTML page"},
        {"junk", JunkBytes(20000), "20000 bytes"},
    };
}

std::string NetDataFileText(const NetFile& f) {
    // IVAO-style files end section names without a colon and leave out the voice server and
    // prefile sections.
    const std::string colon = f.ivao ? "" : ":";
    std::string out;
    auto put = [&](const std::string& line) { out += line + f.eol; };
    put("; made-up network data");
    put("!GENERAL" + colon);
    put("VERSION = 8");
    if (!f.update.empty()) put("UPDATE = " + f.update);
    // The count covers only the formatted clients, not rawClientLines, so raw lines can make the
    // count disagree with the content.
    put("CONNECTED CLIENTS = " + std::to_string(f.clients.size()));
    if (!f.ivao) {
        put("!VOICE SERVERS:");
        put("rw.example.net:Example:1:");
    }
    put("!CLIENTS" + colon);
    for (const NetClient& c : f.clients) put(NetClientLine(c));
    // Raw lines go in unchanged after the formatted clients, for malformed or unusual client
    // lines.
    for (const std::string& raw : f.rawClientLines) put(raw);
    if (f.sectionsAfterClients) {
        if (f.ivao) {
            put("!AIRPORTS");
            put("EDDF:ATIS A:");
        }
        put("!SERVERS" + colon);
        put("EU1:127.0.0.2:Europe:Example server:1:");
        if (!f.ivao) {
            put("!PREFILE:");
            put("DLH9:1000001:Pre Filer:::::::B738:450:EDDF:35000:EGLL:");
        }
    }
    return out;
}

} // namespace testsupport

namespace testsupport {

std::string NatTrackPageText(const NatPage& page) {
    std::string out;
    auto put = [&](const std::string& line) { out += line + page.eol; };
    put("<html><head><title>North Atlantic Tracks</title></head><body>");
    put("<p>Last updated at " + page.updated + "</p>");
    put("<pre>");
    // The no-data line goes before any parts, so a page can carry both the line and tracks.
    if (page.noData) put("NO DATA IS ACTIVE AT THIS TIME");
    for (const NatPart& part : page.parts) {
        put("(NAT-1/2 TRACKS FLS 310/390 INCLUSIVE");
        put(part.header);
        for (const NatTrackBlock& t : part.tracks) {
            put(t.line);
            for (const std::string& a : t.after) put(a);
            // A blank line ends every track block, and each part is closed by "END OF " and its
            // own header.
            put("");
        }
        put("END OF " + part.header);
    }
    for (const std::string& r : page.remarks) put(r);
    put("</pre></body></html>");
    return out;
}

std::string PacotPageText(const PacotPage& page) {
    std::string out;
    auto put = [&](const std::string& line) { out += line + page.eol; };
    put("<html><body>");
    // The timestamp line is fixed and does not depend on the page fixture.
    put("Data Current as of 05 Mar 2008 14:32:10 UTC  Pacific Organized Track System");
    if (!page.oakland.empty()) {
        put(page.oaklandIdent + " OAKLAND OCEANIC");
        for (const PacotTrack& t : page.oakland) {
            // Oakland tracks each get a TDM opening line, the tokens joined with one trailing
            // space each, a fixed route line and a closing parenthesis.
            put("(TDM TRK " + t.designator + " 080305130001");
            std::string line;
            for (const std::string& tok : t.tokens) line += tok + " ";
            put(line);
            put("RTS/KSFO BEBOP");
            put(")");
        }
    }
    if (!page.fukuoka.empty()) {
        put("RJJJ FUKUOKA ATMC");
        for (const PacotTrack& t : page.fukuoka) {
            // Fukuoka tracks put the designator and the tokens on one FLEX ROUTE line, followed by
            // a fixed line.
            std::string line = "TRACK " + t.designator + ". FLEX ROUTE : ";
            for (const std::string& tok : t.tokens) line += tok + " ";
            put(line);
            put("RCTP - JAPAN");
        }
    }
    put("</body></html>");
    return out;
}

} // namespace testsupport
