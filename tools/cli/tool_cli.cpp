/*
 * Shared command-line helpers with no state of their own: help detection and printing, one-line
 * usage errors that return exit code 2, a flush check that reports lost standard output, and a
 * program-folder check. PrintHelp takes its exit code from OutputWritten.
 */
#include "tools/cli/tool_cli.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace nvx::cli {

bool IsHelp(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

bool HelpAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (IsHelp(argv[i])) return true;
    return false;
}

int PrintHelp(std::string_view program, std::string_view usage) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return OutputWritten(program) ? 0 : kExitOutputLost;
}

int BadUsage(std::string_view program, std::string_view what) {
    // The views need not end in a NUL, so each is printed with %.*s and an int length.
    const int p = static_cast<int>(program.size());
    std::fprintf(stderr, "%.*s: %.*s\nTry '%.*s --help' for more information.\n", p, program.data(),
                 static_cast<int>(what.size()), what.data(), p, program.data());
    return kExitBadUsage;
}

int UnexpectedArgument(std::string_view program, std::string_view arg) {
    const std::string quoted = "'" + std::string(arg) + "'";
    // A lone "-" counts as an argument, not an option: "-x" gives unknown option '-x', and "-"
    // gives unexpected argument '-'.
    return BadUsage(program,
                    (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + quoted);
}

bool OutputWritten(std::string_view program) {
    // The C++ stream flushes the C one first: the reason of a failure is its errno.
    errno = 0;
    std::cout.flush();
    const bool cFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
    // errno is read before fprintf can change it, and ferror also catches a write that failed
    // before this flush.
    const int err = errno;
    if (!cFailed && std::cout.good()) return true;
    std::fprintf(stderr, "%.*s: cannot write the output: %s\n", static_cast<int>(program.size()),
                 program.data(), err != 0 ? std::strerror(err) : "write error");
    return false;
}

bool ProgramFolderReady(std::string_view program, const std::string& folder) {
    std::error_code ec;
    // The error_code overloads never throw, and a failed query counts as absent, which prints
    // "does not exist".
    if (std::filesystem::is_directory(folder, ec)) return true;
    const bool there = std::filesystem::exists(folder, ec);
    std::fprintf(stderr, "%.*s: the program folder %s%s %s\n", static_cast<int>(program.size()),
                 program.data(), folder.c_str(), std::getenv("NVX_HOME") ? " (NVX_HOME)" : "",
                 there ? "is not a folder" : "does not exist");
    return false;
}

} // namespace nvx::cli
