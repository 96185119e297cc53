// The command-line convention every tool of the project follows: -h and --help print the usage
// to standard output and exit 0; bad usage names what was wrong in one line on standard error,
// points to --help and exits 2; a tool whose output could not be written says so and exits 1
// rather than report success.
#pragma once

#include <string>
#include <string_view>

namespace nvx::cli {

constexpr int kExitBadUsage = 2;
constexpr int kExitOutputLost = 1;

// True for "-h" and "--help".
bool IsHelp(std::string_view arg);

// True when any argument after the program's name asks for help: help wins wherever it stands.
bool HelpAsked(int argc, char** argv);

// Prints the usage to standard output; 0, or kExitOutputLost when it could not be written.
int PrintHelp(std::string_view program, std::string_view usage);

// "<program>: <what>" and the pointer to --help on standard error; returns kExitBadUsage.
int BadUsage(std::string_view program, std::string_view what);

// BadUsage for an argument the tool does not take: an unknown option when it starts with '-',
// else an unexpected argument.
int UnexpectedArgument(std::string_view program, std::string_view arg);

// Flushes standard output (C and C++ streams); false, with a line on standard error, when
// anything written to it was lost.
bool OutputWritten(std::string_view program);

// True when the program folder is there; else says in one line on standard error that it does
// not exist or is not a folder (naming NVX_HOME when that set it), as nothing can be made in it.
bool ProgramFolderReady(std::string_view program, const std::string& folder);

} // namespace nvx::cli
