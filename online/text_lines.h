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

} // namespace nvx
