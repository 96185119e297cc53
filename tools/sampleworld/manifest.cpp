/*
 * Keeps a manifest of everything written under a root folder. Each manifest line goes to disk
 * before the file or folder it names is made, so an interrupted run leaves a manifest naming
 * everything that may exist. Construct WorldFiles first: it truncates any old manifest. Then call
 * Write, Copy or Folder for each item, and call Finish last so the closing "end" line appears only
 * after all files are whole.
 */
#include "tools/sampleworld/manifest.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/support/le_bytes.h"

namespace sampleworld {

namespace fs = std::filesystem;

std::string Sha256Hex(std::string_view bytes) {
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().toStdString();
}

WorldFiles::WorldFiles(fs::path root) : root_(std::move(root)) {
    fs::create_directories(root_);
    const fs::path list = root_ / kManifestName;
    // O_TRUNC starts a fresh manifest; O_NOFOLLOW makes the open fail if the manifest path is a
    // symbolic link.
    fd_ = ::open(list.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("cannot create " + list.string() + ": " + std::strerror(errno));
    Append("# the files nvx-sampleworld wrote: SHA-256, size in bytes, path; the folders it made on their "
           "own: \"folder - path\"; \"end\" once all are whole\n");
}

WorldFiles::~WorldFiles() {
    if (fd_ >= 0) ::close(fd_);
}

// Straight to the file, unbuffered: a kill right after leaves the line on disk before its file.
void WorldFiles::Append(const std::string& line) {
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        // A write cut short by a signal is retried. A zero-byte write is reported as ENOSPC, which
        // prevents an endless loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error("cannot write " + (root_ / kManifestName).string() + ": " +
                                     std::strerror(n < 0 ? errno : ENOSPC));
        done += static_cast<size_t>(n);
    }
}

std::string WorldFiles::Relative(const fs::path& path) const {
    // Paths outside the root, the root itself, and names with a newline are rejected, since each
    // entry must be exactly one manifest line.
    const std::string relative = path.lexically_relative(root_).generic_string();
    if (relative.empty() || relative == "." || relative.starts_with("..") ||
        relative.find('\n') != std::string::npos)
        throw std::logic_error(path.string() + " is not inside " + root_.string());
    return relative;
}

void WorldFiles::Write(const fs::path& path, std::string_view bytes) {
    // The hash and size are taken from the bytes in memory before the file is written.
    Append(Sha256Hex(bytes) + " " + std::to_string(bytes.size()) + " " + Relative(path) + "\n");
    testsupport::WriteFile(path, bytes);
}

void WorldFiles::Folder(const fs::path& path) {
    Append("folder - " + Relative(path) + "\n");
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) throw std::runtime_error("cannot create the folder " + path.string() + ": " + ec.message());
}

void WorldFiles::Copy(const fs::path& from, const fs::path& to) {
    const testsupport::Bytes bytes = testsupport::ReadFile(from);
    Write(to, bytes);
}

void WorldFiles::Finish() {
    Append("end\n");
}

} // namespace sampleworld
