// A locale whose decimal separator is a comma (German), for tests that must give the same results
// whatever the user's language. Machines often have no such locale installed, so it is compiled once
// per machine from the locales package's sources with localedef into a folder of our own and reached
// through LOCPATH.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr const char* kCommaLocaleName = "de_DE.UTF-8";

// The folder holding the compiled locale (for LOCPATH), made on first use; empty with *why set
// when localedef or its sources are missing.
std::string CommaLocaleFolder(std::string* why);

// Switches this process to the comma locale: LOCPATH, LC_ALL and LANG are set in the environment
// (so Qt and child processes follow) and setlocale(LC_ALL, "") applied. False with *why set when
// the locale cannot be made or does not use a comma.
bool UseCommaLocale(std::string* why);

// The environment entries ("NAME=value") a child process needs to run in the comma locale.
std::vector<std::pair<std::string, std::string>> CommaLocaleEnvironment(std::string* why);

} // namespace testsupport
