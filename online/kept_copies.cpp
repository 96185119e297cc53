#include "online/kept_copies.h"

#include "platform/rt/error.h"
#include "platform/rt/files.h"

namespace nvx {

void CopyWhole(const std::string& from, const std::string& to) {
    rt::WriteFileAtomic(to, rt::ReadWholeFile(from));
}

bool CopyWholeIgnoringErrors(const std::string& from, const std::string& to) {
    return rt::SkipOnError([&] { CopyWhole(from, to); });
}

void RestoreMissingFromOld(const std::string& file, const std::string& old) {
    if (!rt::FileExists(file)) CopyWholeIgnoringErrors(old, file);
}

} // namespace nvx
