// A socket left in the file system (bound, then closed): what a crashed server leaves at a name,
// for tests of what stands at the programs' own names.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace testsupport {

// False when the path is too long for a socket or the bind failed.
inline bool MakeSocketFile(const std::filesystem::path& at) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (at.native().size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, at.c_str(), at.native().size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace testsupport
