#include "platform/rt/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rt/error.h"
#include "platform/rt/paths.h"

namespace rt {

namespace {

[[noreturn]] void RaiseLockError(int err, const std::string& path) {
    const std::string detail = path + ": " + std::strerror(err);
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        Raise(kErrPathNotFound, detail);
    case EACCES:
    case EPERM:
    case EROFS:
        Raise(kErrPermissionDenied, detail);
    default:
        Raise(kErrPathFileAccess, detail);
    }
}

} // namespace

FileLock::FileLock(std::string_view path, LockMode mode) : path_(ResolvePath(path)) {
    // flock, not fcntl: its lock belongs to this open file, so two holders in one process exclude
    // each other too, and a child started meanwhile does not inherit it (O_CLOEXEC).
    int fd;
    do
        fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    // A reader may lock a file it cannot write.
    if (fd < 0 && mode == LockMode::Shared && (errno == EACCES || errno == EROFS)) {
        do
            fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) RaiseLockError(errno, path_);
    int rc;
    do
        rc = ::flock(fd, (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return;
    }
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) RaiseLockError(err, path_);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace rt
