// Readers of the two networks' data files ("whazzup" status files) into the online tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "online/online_tables.h"

namespace nvx {

// \database\nvx_vatsim.txt into the VATSIM tables and the pilots; marks the claimed sectors and
// sets the summary and menu caption. A failed read shows one message and restores the .old copy
// when the file is missing; the caller never sees an error.
void ReadVatsimData();
// The same for \database\nvx_ivao.txt.
void ReadIvaoData();
// True when the bytes read as the network's data file, as ReadVatsimData or ReadIvaoData would take
// them (a download is kept, and the data file copied to .old, only then). The tables are left as
// they were.
bool ReadsAsNetworkData(Network net, std::string_view bytes);
// True when the bytes end as the network's data file ends, so that nothing the reader takes was
// cut off: a VATSIM file has its "!SERVERS:" or "!PREFILE:" line after its "!CLIENTS:" section, an
// IVAO file its "!SERVERS" line, or the whole line of a later section, after its "!CLIENTS"
// section. A download is kept, and a data file copied to .old, only when it is whole and reads.
bool IsWholeNetworkData(Network net, std::string_view bytes);
// \database\nvx_ivao.ori (the raw download) into \database\nvx_ivao.txt with CR LF line ends, then
// deletes the .ori. Missing .ori: nothing. The data file is replaced whole (renamed into place) or
// not at all; errors go to the caller.
void ConvertIvaoLineEnds();

// The line rules shared by both readers, on lines already split. Fills the network's tables and
// the pilots (which the caller emptied), the summary's time stamp and the line counts. A line that
// cannot be read (a missing colon field, a number out of range, garbage) is skipped and counted;
// what it had appended is taken back, and the lines after it are read.
struct NetworkReadCounts {
    int32_t atcLines = 0;
    int32_t pilotLines = 0;
    int32_t skippedLines = 0;
    bool stamped = false; // an "UPDATE = " line set the summary's time stamp
};
void ParseNetworkLines(Network net, const std::vector<std::string>& lines, NetworkReadCounts& counts);

} // namespace nvx
