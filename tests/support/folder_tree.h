// What a folder holds, entry by entry, for a test that checks a run left it as it found it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// Every entry below root by its relative path: a file as fileValue gives it (its bytes, or a
// fingerprint of them), a link by its target, a folder as "folder", a FIFO as "FIFO" (never
// opened: that would wait for a writer), a socket as "socket".
template <class FileValue>
std::map<std::string, std::string> FolderTree(const std::filesystem::path& root, FileValue&& fileValue) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        if (e.is_symlink())
            entries[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            entries[name] = "folder";
        else if (e.is_fifo())
            entries[name] = "FIFO";
        else if (e.is_socket())
            entries[name] = "socket";
        else
            entries[name] = fileValue(e.path());
    }
    return entries;
}

} // namespace testsupport
