/*
 * Both helpers run rt::FileCopy under rt::SkipOnError. RestoreMissingFromOld copies only when the
 * target file does not exist.
 */
#include "online/kept_copies.h"

#include "platform/rt/error.h"
#include "platform/rt/files.h"

namespace nvx {

bool CopyWholeIgnoringErrors(const std::string& from, const std::string& to) {
    return rt::SkipOnError([&] { rt::FileCopy(from, to); });
}

void RestoreMissingFromOld(const std::string& file, const std::string& old) {
    if (!rt::FileExists(file)) CopyWholeIgnoringErrors(old, file);
}

} // namespace nvx
