// Whether a run wrote a file: a tool names a log only when this run left it, never a stale one
// from an earlier run or one that could not be written.
#pragma once

#include <sys/stat.h>

#include <string>
#include <utility>

namespace nvx::cli {

class FileStamp {
  public:
    // Takes the stamp of path as it is now (or notes that there is no file there).
    explicit FileStamp(std::string path) : path_(std::move(path)) { existed_ = Regular(path_, &before_); }

    // True when pathNow is a regular file that the run wrote: another name than the stamped one,
    // or the stamped file when it was not there before or its time, size or identity changed.
    bool WrittenAs(const std::string& pathNow) const {
        struct stat now {};
        if (!Regular(pathNow, &now)) return false;
        if (pathNow != path_ || !existed_) return true;
        return now.st_ino != before_.st_ino || now.st_size != before_.st_size ||
               now.st_mtim.tv_sec != before_.st_mtim.tv_sec || now.st_mtim.tv_nsec != before_.st_mtim.tv_nsec;
    }

  private:
    static bool Regular(const std::string& path, struct stat* st) {
        return ::stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
    }
    std::string path_;
    struct stat before_ {};
    bool existed_ = false;
};

} // namespace nvx::cli
