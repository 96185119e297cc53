// Lines of a downloaded or saved text file. The networks, the NOTAM pages and the METAR service
// serve LF-only files today, older copies have CR LF or CR: every one of the three ends a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nvx {

std::vector<std::string> SplitTextLines(std::string_view bytes);

// The whole file split into lines; rt::Error 53 when it is missing.
std::vector<std::string> ReadTextLines(std::string_view path);

// Bytes below 32 other than a tab: a line that holds one is binary garbage, not text.
bool HasControlBytes(std::string_view line);

// An HTML page (an error or maintenance page that a server sent in the place of a file): after
// blanks and a byte order mark it begins with a tag, and an <html>, <head> or <body> tag or an
// HTML doctype comes within its first 2 KB.
bool IsHtmlPage(std::string_view bytes);
// What a server sent in the place of a file, for a message: "an HTML page" or "<n> bytes".
std::string WhatWasSent(std::string_view bytes);

} // namespace nvx
