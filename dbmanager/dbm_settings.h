// The database manager's simulator folders: the state that the folder choice sets (SimFolder,
// DatabaseFolder, DefaultSceneryMarker, the two stored paths and the simulator chosen last), its
// classification of a folder, and the settings file nvxdbmanager.ini that keeps the paths between
// runs (NVX reads the same file). Window-free; frmMain calls it from its handlers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dbm {

// The program's title (the caption of its messages where they do not say "Database Manager") and
// its version text (window and import log header).
constexpr std::string_view kProgramTitle = "NVXDbManager";
constexpr std::string_view kVersionText = " Version 1.0 for Linux";

struct SimSettings {
    std::string SimFolder;      // valid folder chosen last, with a trailing separator; empty until one is
    std::string DatabaseFolder; // "\database\FS09\" or "\database\FS10\"; empty after an invalid choice
    std::string DefaultSceneryMarker; // upper-cased SimFolder & "Scenery"
    std::string FsPath09;             // FS2004 folder with a trailing separator, or empty
    std::string FsPath10;             // FSX folder with a trailing separator, or empty
    uint8_t FsLast = 0;               // 0 FS2004, any other value FSX
};

// The builder's one set, read by the import run and the window.
SimSettings& Sim();

enum class SimKind { Invalid, Fs2004, Fsx };

// A folder holding scenery.cfg is valid; with fsx.exe beside it, it is an FSX folder.
// folder: no trailing separator except at the root.
SimKind ClassifySimFolder(std::string_view folder);

// The state part of the folder check: classifies folder and, when valid, records it in the
// stored path of its simulator, FsLast, SimFolder, DatabaseFolder and DefaultSceneryMarker.
// An invalid folder clears DatabaseFolder only.
SimKind ApplySimFolder(SimSettings& s, std::string_view folder);

// The settings file in the program folder.
std::string SettingsFilePath();

// Reads the settings file (created empty when missing) into FsPath09, FsPath10 and FsLast, drops a
// path without scenery.cfg, and returns the folder of the simulator chosen last to select, or ""
// when there is none. A file that cannot be created or read counts as an empty one.
std::string ReadSettingsFile(SimSettings& s);

// The three lines of the file, the simulator chosen last first. A value holding a comma is
// written in quotes so that the value-by-value reader takes it back whole.
std::string SettingsFileText(const SimSettings& s);

// Rewrites the settings file; false when it could not be written (the settings are then lost).
bool WriteSettingsFile(const SimSettings& s);

} // namespace dbm
