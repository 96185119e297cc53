// The colour scheme file nvxcolor.ini in the program folder: named schemes, each a header line
// "[name]" followed by "KEY=value" lines of the 34 scheme keys, ending at the next header, an
// empty line or the end of the file. Lines are read as delimited entries (a comma splits them,
// quotes are removed). Read by the options window's colour page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nvx {

// The file's entries as the delimited reader gives them, in file order.
std::vector<std::string> ColourFileEntries(std::string_view bytes);

// The names of every header, in file order (duplicates included).
std::vector<std::string> SchemeNames(std::string_view bytes);

struct SchemeColour {
    int code; // 1..34
    int32_t colour;
};
// The colours of the first scheme named `name`, in file order (a later line of the same key
// comes later). Lines of other forms, lower-case keys and values that are no colour
// (beyond 0..&HFFFFFF) are left out.
std::vector<SchemeColour> SchemeColours(std::string_view bytes, std::string_view name);

// The file path below the program folder.
std::string ColourFilePath();

} // namespace nvx
