/*
 * Reads the colour scheme file from its bytes. ColourFileEntries splits the bytes into delimited
 * entries, and SchemeNames keeps the header entries among them. SchemeColours walks the entries to
 * the wanted header and turns its KEY=value entries into scheme colours by matching them against
 * the keys of the colour table.
 */
#include "settings/colour_schemes.h"

#include <cmath>
#include <exception>

#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "settings/colour_table.h"

namespace nvx {

// Leading blanks are skipped and trailing ones kept. A quoted value loses its quotes and whatever
// follows the closing quote up to the next delimiter, so `MAP=5,"LAND=7" x` then CR LF gives
// "MAP=5" and "LAND=7". An empty line gives an empty entry, but a final line break or a trailing
// comma adds none.
std::vector<std::string> ColourFileEntries(std::string_view b) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = b.size();
    while (i < n) {
        while (i < n && b[i] == ' ')
            ++i;
        std::string value;
        if (i < n && b[i] == '"') {
            ++i;
            while (i < n && b[i] != '"')
                value += b[i++];
            if (i < n) ++i; // closing quote
            while (i < n && b[i] != ',' && b[i] != '\r' && b[i] != '\n')
                ++i;
        } else {
            while (i < n && b[i] != ',' && b[i] != '\r' && b[i] != '\n')
                value += b[i++];
        }
        // A comma, CR LF, CR or LF ends the value.
        if (i < n) {
            if (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n')
                i += 2;
            else
                ++i;
        }
        out.push_back(std::move(value));
    }
    return out;
}

namespace {

bool IsHeader(const std::string& line) {
    return !line.empty() && line[0] == '[';
}

// "[Night]" names Night; a lone "[" names nothing.
std::string HeaderName(const std::string& line) {
    return line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
}

} // namespace

std::vector<std::string> SchemeNames(std::string_view bytes) {
    std::vector<std::string> names;
    for (const std::string& line : ColourFileEntries(bytes))
        if (IsHeader(line)) names.push_back(HeaderName(line));
    return names;
}

std::vector<SchemeColour> SchemeColours(std::string_view bytes, std::string_view name) {
    std::vector<SchemeColour> out;
    bool inside = false;
    for (const std::string& line : ColourFileEntries(bytes)) {
        if (inside) {
            if (line.empty() || IsHeader(line)) break;
            for (const ColourCode& c : ColourCodes()) {
                if (!c.inSchemes) continue;
                const std::string_view key(c.key);
                // The keys carry their equals sign, so the key AI= does not match a line starting
                // AIFREQ=.
                if (line.compare(0, key.size(), key) != 0) continue;
                // What is no colour (a number too large even to read) is left out, so the rest
                // of the scheme still applies.
                double v = -1;
                try {
                    v = std::nearbyint(rt::Val(std::string_view(line).substr(key.size())));
                } catch (const std::exception&) {
                }
                // For example MAP=16777215 gives code 1 with colour 0xFFFFFF, while MAP=16777216
                // or MAP=-1 gives nothing.
                if (v >= 0 && v <= 0xFFFFFF) out.push_back({c.code, static_cast<int32_t>(v)});
            }
        }
        // This is set after the inside test, so the header line is never read as a colour line. A
        // second header of the same name is never reached, because the walk breaks at the first
        // header after the scheme.
        if (IsHeader(line) && HeaderName(line) == name) inside = true;
    }
    return out;
}

std::string ColourFilePath() {
    return rt::AppFile("\\nvxcolor.ini");
}

} // namespace nvx
