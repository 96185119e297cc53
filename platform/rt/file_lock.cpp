#include "platform/rt/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace rt {

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What the user can act on: a folder that cannot be written, or a link where the lock file should
// be; else the path and the system's reason.
[[noreturn]] void RaiseLockError(int err, const std::string& path, bool creating) {
    struct stat st;
    const bool standing = ::lstat(path.c_str(), &st) == 0;
    if (err == ELOOP || (standing && S_ISLNK(st.st_mode)))
        throw Error(kErrPathFileAccess,
                    path + " is a link, and a lock file is never reached through one; remove the link");
    // A folder (EISDIR) or a socket (ENXIO) at the name: what stands there, not the system's word.
    if (standing && !S_ISREG(st.st_mode)) RaiseNotAFile(path, st.st_mode);
    if (creating && (err == EACCES || err == EPERM || err == EROFS))
        throw Error(kErrPermissionDenied, "the lock file " + path + " cannot be created: the folder " +
                                              FolderOf(path) + " is read-only (" + SystemReason(err) + ")");
    RaiseSystemError(err, path);
}

// O_NONBLOCK: a FIFO at the name is refused once it is open, not waited on.
int Open(const std::string& path, int flags) {
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileLock::FileLock(std::string_view path, LockMode mode) : path_(ResolvePath(path)) {
    // flock, not fcntl: its lock belongs to this open file, so two holders in one process exclude
    // each other too, and a child started meanwhile does not inherit it (O_CLOEXEC). A link at the
    // name is never followed: the lock would land on, or make, a file elsewhere.
    int fd = Open(path_, O_RDWR | O_CREAT);
    int err = fd < 0 ? errno : 0;
    bool creating = false;
    // A reader may lock a file it cannot write.
    if (fd < 0 && mode == LockMode::Shared && (err == EACCES || err == EROFS)) {
        fd = Open(path_, O_RDONLY);
        // Not there, and the folder takes no new file: the first reason is the one to tell.
        if (fd < 0 && errno == ENOENT)
            creating = true;
        else if (fd < 0)
            err = errno;
    } else if (fd < 0 && (err == EACCES || err == EPERM || err == EROFS)) {
        // Whether the file was there to be opened, or had to be made in a folder that takes none.
        const int probe = Open(path_, O_RDONLY);
        if (probe >= 0)
            ::close(probe);
        else
            creating = errno == ENOENT;
    }
    if (fd < 0) RaiseLockError(err, path_, creating);
    // A lock on a FIFO or a device would lock nothing the other programs look at.
    KeepOnlyRegularFile(fd, path_);
    int rc;
    do
        rc = ::flock(fd, (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return;
    }
    err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) RaiseLockError(err, path_, false);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace rt
