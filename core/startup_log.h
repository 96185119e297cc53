// The start-up log and the reset of the table bounds before a load.
// The database loader fills InfoLogLines (entries 1..26) and calls WriteInfoLog; the start window
// and the loader call ResetTables first. No window code here, so the loader can link it alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/table.h"

// Version text shown at the end of the start window's notice and in the log header.
std::string NvxVersionText();

// Indexes 0..30: 0 is the header built by WriteInfoLog, 1..26 one database file each, 27..30 empty.
extern rt::FixedTable<std::string, 0, 30> InfoLogLines;

// One log entry for a database file: the program folder and the file below it, " > ", then the
// length with its sign position (" >  123").
std::string InfoLogEntry(std::string_view relativePath, int64_t lengthBytes);

// What the load did first about an import that was cut off (a repair, leftover files removed or
// not), one line each; WriteInfoLog adds them after its entries. They are no damage: nvx-dbinfo
// tells them but does not count them as problems. LoadDatabase empties the list first.
extern std::vector<std::string> InfoLogNotes;

// Damaged records and files the load passed over, one line per file and kind; WriteInfoLog adds
// them after its entries, and nvx-dbinfo reports them. LoadDatabase empties the list first.
extern std::vector<std::string> InfoLogProblems;
void ReportLoadProblem(std::string line);

// Writes program folder \NVX_Info.LOG with entries 0..lastIndex, one per CR LF line, then the
// notes and the problem lines, replacing the file. Entry 0 becomes "NVX <version> - <date> -
// <time>". Failures go to the caller. With InfoLogToFile false it sets entry 0 and leaves the
// file as it stands.
void WriteInfoLog(int16_t lastIndex);

// True in nvx. nvx-dbinfo loads the database beside an nvx that may be running and whose log
// holds what it met since its start (the failed downloads): it sets this false, so that neither
// WriteInfoLog nor LoadDatabase (which deletes the log before a load) touches the file, and
// prints the lines from InfoLogLines, InfoLogNotes and InfoLogProblems instead.
extern bool InfoLogToFile;

// One line at the end of program folder \NVX_Info.LOG for what a later read passed over (a damaged
// line of a downloaded file, a track that cannot be placed). A log that cannot be written is no
// reason to stop the read: failures are passed over.
void AppendInfoLog(std::string_view line);

// Empties the bounds of the database tables (last index 0) and of the online controller tables
// (last index -1) before the loaders fill them; frees nothing.
void ResetTables();
