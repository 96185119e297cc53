// The program folder a fuzz target's files lie in: one per process, made on first use under the
// temporary folder with the subfolders the target names, and set as the program's folder.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rt/paths.h"

namespace testsupport {

// A new folder nvx_fuzz_TAG_XXXXXX with the subfolders; the process ends when it cannot be made.
inline std::string MakeFuzzProgramFolder(const char* tag, std::initializer_list<const char*> subfolders) {
    std::string t = (std::filesystem::temp_directory_path() / ("nvx_fuzz_" + std::string(tag) + "_XXXXXX")).string();
    if (!::mkdtemp(t.data())) std::abort();
    for (const char* sub : subfolders)
        std::filesystem::create_directories(std::filesystem::path(t) / sub);
    rt::SetAppPathForTesting(t);
    return t;
}

// Writes the bytes as they are into folder/relative.
inline void PutFuzzFile(const std::string& folder, const std::string& relative, std::string_view bytes) {
    std::ofstream out(std::filesystem::path(folder) / relative, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testsupport
