// nvx-sampleworld [--size tiny|region|world] --out DIR [--seed N]
// Writes a sample world: DIR/program, DIR/fs9 and DIR/fsx. region (the default) and world stand
// on real geography with real airports; tiny is made up, for unit tests.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "platform/rt/program_start.h"
#include "tools/cli/tool_cli.h"
#include "tools/sampleworld/manifest.h"
#include "tools/sampleworld/world_writer.h"

namespace {

constexpr const char* kProgram = "nvx-sampleworld";

constexpr const char* kHelp =
    "usage: nvx-sampleworld [--size tiny|region|world] --out DIR [--seed N]\n"
    "Writes a sample world for nvx and nvxdbmanager into DIR:\n"
    "  DIR/program  a program folder with the data files nvx reads at start-up, its help pages and\n"
    "               colour schemes, and for region and world a ready nvx.ini; its airport database\n"
    "               is made by nvx-import --sim DIR/fs9 with NVX_HOME=DIR/program\n"
    "  DIR/fs9      an FS2004 simulator folder: scenery.cfg and compiled scenery files\n"
    "  DIR/fsx      the same for FSX, with the fsx.exe marker\n"
    "  DIR/.sampleworld-manifest\n"
    "               every file written, a line each: its SHA-256 (as sha256sum prints it), its\n"
    "               size in bytes and its path within DIR; each folder it makes on its own, not\n"
    "               by writing a file into it, as \"folder - PATH\"; each line comes before its\n"
    "               file or folder, and the last line says \"end\" once all are whole\n"
    "\n"
    "Options:\n"
    "  --size SIZE  region (the default): the real airports of central Europe on the real land and\n"
    "               magnetic variation, with generated navaids and airways; world: every real\n"
    "               airport, topped up with generated ones; tiny: a small made-up world for tests\n"
    "  --out DIR    the folder to write into, made when missing; it must not hold program, fs9,\n"
    "               fsx or .sampleworld-manifest already, and no other run may be writing into it\n"
    "  --seed N     the seed of everything generated (a whole number; default 1): the same seed\n"
    "               writes the same world\n"
    "  -h, --help   show this help and exit\n"
    "\n"
    "Reads the real-world data files in " NVX_SAMPLEWORLD_DATA_DIR "\n"
    "(region and world) and the program's help pages of the source tree; no environment variable.\n"
    "Writes DIR only; there is no log. Messages go to standard error, nothing to standard output.\n"
    "\n"
    "Exit codes:\n"
    "  0  written\n"
    "  1  failed: DIR holds a world already, another run is writing one there (nothing is\n"
    "     changed), or a file could not be read or written (the message says which)\n"
    "  2  bad usage\n";

} // namespace

int main(int argc, char** argv) {
    rt::StartProgram();
    if (nvx::cli::HelpAsked(argc, argv)) return nvx::cli::PrintHelp(kProgram, kHelp);
    sampleworld::WorldOptions options;
    options.size = sampleworld::WorldSize::Region;
    std::string out;
    bool sizeGiven = false, outGiven = false, seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Maps each known option to its own "given" flag, so a repeat is caught and reported
        // before its value is read.
        bool* given = arg == "--size"   ? &sizeGiven
                      : arg == "--out"  ? &outGiven
                      : arg == "--seed" ? &seedGiven
                                        : nullptr;
        if (!given) return nvx::cli::UnexpectedArgument(kProgram, arg);
        if (*given) return nvx::cli::BadUsage(kProgram, "option '" + arg + "' given twice");
        *given = true;
        // Every option takes a value in the next argument; a trailing option with none is bad
        // usage.
        if (i + 1 >= argc) return nvx::cli::BadUsage(kProgram, "option '" + arg + "' needs a value");
        const std::string value = argv[++i];
        if (arg == "--size") {
            if (value == "tiny")
                options.size = sampleworld::WorldSize::Tiny;
            else if (value == "region")
                options.size = sampleworld::WorldSize::Region;
            else if (value == "world")
                options.size = sampleworld::WorldSize::World;
            else
                return nvx::cli::BadUsage(kProgram,
                                          "bad value for --size: '" + value + "' (tiny, region or world)");
        } else if (arg == "--out") {
            if (value.empty()) return nvx::cli::BadUsage(kProgram, "option '--out' needs a value");
            out = value;
        } else {
            // strtoull takes a sign and wraps a negative number round: digits only.
            char* end = nullptr;
            errno = 0;
            // The seed is assigned before it is checked, but any bad value returns exit code 2
            // straight after, so the stored value is never used.
            options.seed = std::strtoull(value.c_str(), &end, 10);
            // A sign, space or empty value fails the digit check. A number too big for unsigned
            // long long gives ERANGE; for example, 18446744073709551616 does.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
                errno == ERANGE)
                return nvx::cli::BadUsage(kProgram, "bad value for --seed: '" + value + "' (a whole number)");
        }
    }
    if (out.empty()) return nvx::cli::BadUsage(kProgram, "missing --out DIR");
    // One writer at a time: two that both found the folder free would mix their files. The lock
    // is on the folder itself, so nothing is left in it, and the system drops it when this run
    // ends however it ends.
    std::error_code made;
    // A failure here is only remembered. If the open below fails, made's error is reported rather
    // than errno, since a failed create is the likelier cause.
    std::filesystem::create_directories(out, made);
    // O_DIRECTORY makes this fail when --out names an existing file rather than a folder.
    const int folder = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        std::fprintf(stderr, "%s: cannot open the folder %s: %s\n", kProgram, out.c_str(),
                     std::strerror(made ? made.value() : errno));
        return 1;
    }
    // LOCK_NB makes a second run fail at once with EWOULDBLOCK instead of waiting. The descriptor
    // stays open until exit, which keeps the lock.
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            std::fprintf(stderr, "%s: another run is writing a world into %s; nothing was changed\n", kProgram,
                         out.c_str());
        else
            std::fprintf(stderr, "%s: cannot lock the folder %s: %s\n", kProgram, out.c_str(), std::strerror(errno));
        return 1;
    }
    // Never mix with an earlier world: stale compiled scenery files would be imported with it.
    const std::string parts[] = {"program", "fs9", "fsx", std::string(sampleworld::kManifestName)};
    for (const std::string& part : parts) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link named like one of the parts
        // still counts as present.
        if (std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(out) / part, ec))) {
            std::fprintf(stderr, "%s: %s/%s exists already; remove it first\n", kProgram, out.c_str(),
                         part.c_str());
            return 1;
        }
    }
    try {
        // GenerateWorld reports failures as exceptions; each one becomes exit code 1 with its
        // message.
        sampleworld::GenerateWorld(options, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
    return 0;
}
