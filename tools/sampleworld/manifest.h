// The list of the files a sample world's maker wrote, kept at the top of the world so that the run
// command can tell a world whose making was cut short from one that holds files of the user's.
// One line per file, "SHA256 SIZE PATH" (lowercase hex digest as sha256sum prints it, the size in
// bytes, the path relative to the world with '/' between its parts), entered before the file is
// written; the line "end" once every file is whole. Lines starting with '#' are remarks. So a cut
// run leaves at most one listed file unfinished, the last one, and only while "end" is missing.
// A folder made on its own, not by writing a file into it, is listed as "folder - PATH" before it
// is made: with the folders of the listed files these are all the folders of the world, so an
// empty folder that is neither is someone else's.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sampleworld {

inline constexpr std::string_view kManifestName = ".sampleworld-manifest";

// Lowercase hex SHA-256 of bytes.
std::string Sha256Hex(std::string_view bytes);

// Writes the world's files under root and lists each in root/kManifestName. The list is made anew
// (never through a link at its name); every method throws std::runtime_error naming the file
// that could not be written.
class WorldFiles {
  public:
    explicit WorldFiles(std::filesystem::path root);
    ~WorldFiles();
    WorldFiles(const WorldFiles&) = delete;
    WorldFiles& operator=(const WorldFiles&) = delete;

    // path lies under root; its folders are made.
    void Write(const std::filesystem::path& path, std::string_view bytes);
    // A file of the source tree, copied as it is.
    void Copy(const std::filesystem::path& from, const std::filesystem::path& to);
    // A folder under root that may stay empty, with its parents.
    void Folder(const std::filesystem::path& path);
    // Marks the list whole: every listed file is written.
    void Finish();

  private:
    void Append(const std::string& line);
    std::string Relative(const std::filesystem::path& path) const;

    std::filesystem::path root_;
    int fd_ = -1;
};

} // namespace sampleworld
