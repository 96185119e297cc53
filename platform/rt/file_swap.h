// Puts a set of new files in the place of the files of one folder, all or nothing, also when the
// process is killed or the power fails part-way: each live file becomes its backup and each
// staging file takes its place, while the backups of the swap before are kept aside until the new
// set is whole. A journal, written before the first rename and removed after the last, tells the
// next caller of Repair which way to finish: the previous files put back, or the new set completed.
// The journal itself is written under another name and renamed into place, so a cut-off write
// leaves no journal. A journal is taken only when it names every one of the swap's own files and
// nothing else, and the files at their names are the very files its commit moved (the journal
// keeps the inode and size of each, which a rename keeps): any other journal (empty, cut, junk, a
// foreign name, a folder restored from elsewhere, anything but a regular file) is damaged, and
// nothing is done by it.
// The swap touches names of its folder only: it never expands wildcards, never follows a link at
// a name it writes, never opens anything but a regular file (so a FIFO or a device at a name
// cannot hold it), and creates its journal's temporary file anew. It refuses a folder where two
// entries answer to one of its names in different case, before it changes anything.
// The caller holds a lock that keeps readers of the folder and other swaps away while Commit or
// Repair runs: both change the names that readers open.
// Callers: the database manager's import run (the commit of its nine files) and the database
// loader (the repair of a commit that was cut off, before it reads).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/error.h"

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
    TakenAway, // as PutBack, but there were no files before the swap: its new files are gone
    Completed, // the new files were all in place already; the swap was finished
};

// Raised by Repair when the journal is not one a commit of its files wrote: nothing was changed.
// what() names the journal.
class DamagedJournal : public Error {
  public:
    using Error::Error;
};

// Raised by Repair when one of the swap's names is borne by more than one file in different case
// (copied from a system that tells them apart): which one the journal means cannot be told, so
// nothing was changed. what() names both.
class TwoSpellings : public Error {
  public:
    using Error::Error;
};

class FileSwap {
  public:
    // folder: a Windows or host path; journalName: the journal's file name in it; files: the
    // swap's own files, the only ones a journal may name.
    FileSwap(std::string_view folder, std::string journalName, std::vector<SwapFile> files);

    // Called before each change Commit makes to the folder, with what it is about to do ("rename
    // Taxi.nvx to Taxinvx.old"): where tests stop a swap to see what a kill leaves.
    std::function<void(const std::string& step)> BeforeStep;
    // Asked after BeforeStep for each step until the journal's forward mark is in place: true
    // stops the swap there and undoes it, as a failure "stopped". From the forward mark on, the
    // swap completes.
    std::function<bool()> StopRequested;

    // Every staging file must exist and no cut-off swap may wait for its repair. On a failure the
    // renames made so far are undone (the staging files go back to their names); what could not be
    // put back is named in NotPutBack, and the journal then stays for the next repair. A backup is
    // set aside only for a file that has a live one to take its place: a lone backup stays the
    // backup.
    SwapResult Commit();

    // True when a swap of the folder was cut off (anything at the journal's name: a file, a link,
    // a folder): Repair must run before anyone reads it.
    bool Pending() const;
    // Finishes a cut-off swap one way or the other; a repair that is cut off itself is finished by
    // the next one; the journal's temporary file goes with the journal. Raises DamagedJournal for
    // a journal it does not take and TwoSpellings for a name borne twice (nothing changed in
    // either case), rt::Error naming what it could not do otherwise; the journal then stays, and a
    // later repair finishes the job.
    SwapRepair Repair();
    // Renames the journal that stands (a damaged one) aside as <journal>.damaged, or .damaged2 and
    // on, never over anything that stands at such a name. When some of the live files stand but
    // not all, while every backup does (a commit cut off while its new files moved in), those live
    // files are no whole set: they go aside with it under the same ending (Taxi.nvx.damaged), so
    // that the next commit keeps the backups, one whole set, as they are. Raises rt::Error when it
    // cannot, having moved nothing.
    struct Aside {
        std::string Journal;            // the name the journal was given
        std::vector<std::string> Files; // the live files set aside with it, by the names given
    };
    Aside SetAsideJournal();
    // Puts back what SetAsideJournal set aside.
    void RestoreJournal(const Aside& aside);

    const std::string& JournalPath() const { return journalPath_; }

  private:
    std::string folder_;
    std::string journalName_;
    std::string journalPath_;
    std::vector<SwapFile> files_;
};

} // namespace rt
