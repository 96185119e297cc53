// Puts a set of new files in the place of the files of one folder, all or nothing, also when the
// process is killed or the power fails part-way: each live file becomes its backup and each
// staging file takes its place, while the backups of the swap before are kept aside until the new
// set is whole. A journal, written before the first rename and removed after the last, tells the
// next caller of Repair which way to finish: the previous files put back, or the new set completed.
// The journal itself is written under another name and renamed into place, so a cut-off write
// leaves no journal.
// The caller holds a lock that keeps readers of the folder and other swaps away while Commit or
// Repair runs: both change the names that readers open.
// Callers: the database manager's import run (the commit of its nine files) and the database
// loader (the repair of a commit that was cut off, before it reads).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One file of a swap, by name within the swap's folder (names are matched without regard to case).
struct SwapFile {
    std::string Live;    // the file readers open
    std::string Backup;  // the previous live file, after the swap
    std::string Staging; // the new file, complete before the swap
    std::string Older;   // the backup of the swap before, set aside while this one runs
};

struct SwapResult {
    bool Done = false;
    std::string Failure;    // why it failed; empty when done
    std::string NotPutBack; // what the undoing of a failure could not put back; empty when all
};

enum class SwapRepair {
    Nothing,   // no swap was cut off
    PutBack,   // the files before the swap were put back (the staging files are deleted)
    Completed, // the new files were all in place already; the swap was finished
};

class FileSwap {
  public:
    // folder: a Windows or host path; journalName: the journal's file name in it.
    FileSwap(std::string_view folder, std::string journalName, std::vector<SwapFile> files);

    // Called before each change Commit makes to the folder, with what it is about to do ("rename
    // Taxi.nvx to Taxinvx.old"): where tests stop a swap to see what a kill leaves.
    std::function<void(const std::string& step)> BeforeStep;
    // Asked before each step up to the point where every new file is in place: true stops the
    // swap there and undoes it, as a failure "stopped".
    std::function<bool()> StopRequested;

    // Every staging file must exist and no cut-off swap may wait for its repair. On a failure the
    // renames made so far are undone (the staging files go back to their names).
    SwapResult Commit();

    // True when a swap of the folder was cut off: Repair must run before anyone reads it.
    static bool Pending(std::string_view folder, std::string_view journalName);
    // Finishes a cut-off swap one way or the other; a repair that is cut off itself is finished by
    // the next one. Raises rt::Error naming what it could not do; the journal then stays.
    static SwapRepair Repair(std::string_view folder, std::string_view journalName);

  private:
    std::string folder_;
    std::string journalName_;
    std::vector<SwapFile> files_;
};

} // namespace rt
