// A lock held on a file, across processes and between two holders in one process: exclusive,
// what keeps a second run of a job off the files a first one is writing, or shared, what many
// readers hold together while no writer may hold it. The system drops the lock when its holder
// ends, a crash included, so a lock file left on disk never blocks anyone.
// Callers: the database manager's import run (one import at a time into a program folder; the
// commit of its new files) and the database loader (reading while no commit runs).
#pragma once

#include <string>
#include <string_view>

namespace rt {

enum class LockMode { Exclusive, Shared };

class FileLock {
  public:
    // Tries once, without waiting, to lock the file at path (a Windows or host path; created
    // empty when missing, never deleted, never reached through a link). Held() tells whether it
    // was taken; a file that cannot be opened raises rt::Error naming it and why: a link at its
    // name, a FIFO or anything else but a file there (never waited on), a read-only folder where
    // it must be made (70), or the system's reason.
    explicit FileLock(std::string_view path, LockMode mode = LockMode::Exclusive);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when another holder has the lock.
    bool Held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

} // namespace rt
