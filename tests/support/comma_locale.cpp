/*
 * Builds a comma-decimal German locale with localedef, once per user, in a folder under the
 * temporary folder. Tests get it either as environment entries for a child or by switching this
 * process to it. CommaLocaleFolder keeps its folder, or its failure, in statics for the rest of
 * the process. Later calls therefore neither run localedef again nor retry after a failure.
 */
#include "tests/support/comma_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

bool RunLocaledef(const fs::path& into, std::string* why) {
    const pid_t pid = fork();
    if (pid < 0) {
        *why = "fork failed";
        return false;
    }
    if (pid == 0) {
        // localedef warns on some sources but still writes a usable locale; keep its noise out.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        // The locale lands in into/de_DE.UTF-8, a folder named as the locale so that LOCPATH can
        // find it.
        const std::string out = (into / kCommaLocaleName).string();
        execlp("localedef", "localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails; the parent reads 127 as localedef being missing.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    // Any other exit code is accepted here, since localedef can warn and still write a locale; the
    // LC_NUMERIC check below decides.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        *why = "localedef could not be run (it comes with libc-bin; the sources with the locales package)";
        return false;
    }
    if (!fs::exists(into / kCommaLocaleName / "LC_NUMERIC")) {
        *why = "localedef -i de_DE -f UTF-8 wrote no LC_NUMERIC (is the locales package installed?)";
        return false;
    }
    return true;
}

} // namespace

std::string CommaLocaleFolder(std::string* why) {
    static std::string made;
    static std::string failure;
    if (!made.empty()) return made;
    if (!failure.empty()) {
        *why = failure;
        return {};
    }
    const char* tmp = std::getenv("TMPDIR");
    // One folder per user: with uid 1000 and no TMPDIR it is /tmp/nvx-comma-locale-1000.
    const fs::path base = fs::path(tmp && *tmp ? tmp : "/tmp") / ("nvx-comma-locale-" + std::to_string(getuid()));
    if (fs::exists(base / kCommaLocaleName / "LC_NUMERIC")) return made = base.string();
    // Several test processes may get here at once: each compiles into a folder of its own and the
    // first rename wins; the others use the winner's.
    std::string pattern = base.string() + ".XXXXXX";
    if (!mkdtemp(pattern.data())) {
        *why = failure = "cannot make a temporary folder beside " + base.string();
        return {};
    }
    const fs::path mine(pattern);
    if (!RunLocaledef(mine, &failure)) {
        std::error_code ec;
        fs::remove_all(mine, ec);
        *why = failure;
        return {};
    }
    std::error_code ec;
    // Renaming a folder onto one that already holds a locale fails, so a process that lost the
    // race removes its own copy, and the check below finds the winner's.
    fs::rename(mine, base, ec);
    if (ec) fs::remove_all(mine, ec);
    if (!fs::exists(base / kCommaLocaleName / "LC_NUMERIC")) {
        *why = failure = "the compiled locale is missing from " + base.string();
        return {};
    }
    return made = base.string();
}

std::vector<std::pair<std::string, std::string>> CommaLocaleEnvironment(std::string* why) {
    const std::string folder = CommaLocaleFolder(why);
    if (folder.empty()) return {};
    return {{"LOCPATH", folder}, {"LC_ALL", kCommaLocaleName}, {"LANG", kCommaLocaleName}};
}

bool UseCommaLocale(std::string* why) {
    const auto env = CommaLocaleEnvironment(why);
    if (env.empty()) return false;
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // The empty name makes setlocale read LC_ALL, which setenv has just set, so the compiled
    // locale is the one loaded.
    if (!std::setlocale(LC_ALL, "")) {
        *why = "setlocale refused the compiled de_DE.UTF-8";
        return false;
    }
    // Catches a locale that loads but keeps the point as its separator.
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        *why = "de_DE.UTF-8 does not use a comma here";
        return false;
    }
    return true;
}

} // namespace testsupport
