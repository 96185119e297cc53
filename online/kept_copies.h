// The previous copies (".old") that the downloads and readers of the online, weather and track
// files keep, and their way back. A copy is made whole or not at all (rt::FileCopy goes through a
// temporary file renamed into place), so that a full disk or a file-size limit leaves the target
// as it was rather than cut in the middle.
#pragma once

#include <string>

namespace nvx {

// rt::FileCopy with its failures passed over; false when nothing was copied.
bool CopyWholeIgnoringErrors(const std::string& from, const std::string& to);

// Puts the previous copy back where the file is missing. A file that is there is never replaced:
// after a failed download it is still the one the user had.
void RestoreMissingFromOld(const std::string& file, const std::string& old);

} // namespace nvx
