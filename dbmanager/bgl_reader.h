// Reader of compiled scenery files (.bgl): header, section table, the name list (first pass) and
// the hand-off of airport, VOR/ILS and marker subsections to their readers (second pass); and the
// decoding of packed idents and coordinates that every reader uses. Called by the import run once
// per file. A corrupt file is abandoned with one log line; the run goes on with the next file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbmanager/run_state.h"
#include "platform/rt/binary.h"

namespace dbm {

// Packed ident: up to five base-38 digits (0/1 empty, 2-11 "0"-"9", 12-37 "A"-"Z"), the last
// character lowest. The shifted form (airport and ILS idents) is divided by 32 first. Readers pass
// the shifted form as read unsigned, so idents from V to Z (2^31 and above) decode fully; the plain
// form as read signed.
std::string DecodeIdent(int64_t value, bool shifted);

// Packed coordinates, degrees.
double BglLatitude(int32_t r);
double BglLongitude(int32_t r);

// Reads the file in `file` (from its start). 0 when it was a compiled scenery file and has been
// read, -1 when it is not one. Throws BglCorrupt or rt::Error when the file is corrupt; what was
// stored before the failure stays.
int16_t ReadBglFile(RunState& run, rt::ByteReader& file);

// One name list record at the 1-based position; the record count and data size are not used.
void ReadNameList(RunState& run, rt::ByteReader& file, int64_t position, int32_t recordCount,
                  int32_t dataSize);

enum class BglOutcome { Read, NotBgl, Abandoned };

// ReadBglFile with the failure handled: a corrupt file is logged as
// "Corrupt file abandoned: <path> - <reason>" and reading goes on with the next file.
BglOutcome ReadBglData(RunState& run, std::string_view bytes, std::string_view pathForLog);

// The import run's per-file step: reads the file at `path`, and for a compiled scenery file logs
// the path and an empty line after the readers' own lines.
BglOutcome ProcessBglFile(RunState& run, std::string_view path);
// The same, reading the file into `buffer`: a caller that reads many files keeps one buffer for
// them all (no allocation and zero fill per file). Its contents afterwards are not specified.
BglOutcome ProcessBglFile(RunState& run, std::string_view path, std::string& buffer);

} // namespace dbm
