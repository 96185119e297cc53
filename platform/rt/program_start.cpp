#include "platform/rt/program_start.h"

#include <dirent.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace rt {

namespace {

// The write that went past the limit fails with EFBIG once the signal returns; nothing to do here.
void FileSizeLimitReached(int) {}

// The folder and its folders `depth` levels down, links not followed.
void RemoveDeadTemporaryFilesBelow(const std::string& folder, int depth) {
    RemoveDeadTemporaryFiles(folder);
    if (depth == 0) return;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            RemoveDeadTemporaryFilesBelow(path, depth - 1);
    }
    ::closedir(d);
}

} // namespace

void StartProgram() {
    struct sigaction action {};
    action.sa_handler = FileSizeLimitReached;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
    RemoveDeadTemporaryFilesBelow(AppPath(), 2);
}

} // namespace rt
