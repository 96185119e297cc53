#include "platform/rt/file_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>

#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace rt {

namespace {

constexpr std::string_view kHeader = "NVX file swap journal";
constexpr std::string_view kBack = "state back";
constexpr std::string_view kForward = "state forward";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kNone = "-";
// Nine entries take well under a kilobyte: anything far larger is not a journal.
constexpr size_t kLargestJournal = 1 << 16;

// What tells a file from another across renames: its inode, size and time of last change, which
// a rename keeps. A file copied in its place is another inode; one written since has another time;
// and an inode freed and given again (a folder deleted and restored) comes with the time of the
// file restored.
struct FileId {
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    uint64_t modifiedNanoseconds = 0;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<uint64_t>(st.st_mtim.tv_nsec)};
}

struct Entry {
    SwapFile f;
    FileId staged;                // the new file
    std::optional<FileId> live;   // the live file it replaces, when there was one
    std::optional<FileId> backup; // that file's backup, set aside as Older, when there was one
};

// Back: the renames may be part-way; the way out is to undo them. Forward: every new file is in
// place; only the earlier backups set aside are left to delete.
struct Journal {
    bool forward = false;
    std::vector<Entry> entries;
};

// Where one file of a swap stands, in the order the commit moves it (and a repair back).
enum class Stage {
    Untouched,    // as before the swap: its new file still at the staging name
    BackupAside,  // its earlier backup renamed to Older
    KeptAsBackup, // its live file renamed to Backup
    Placed,       // its new file renamed to Live
};

std::string HostFolder(std::string_view folder) {
    std::string host = ResolvePath(folder);
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    return host;
}

std::string Why(const std::exception& e) {
    return e.what();
}

int OpenNoIntr(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do
        fd = ::open(path.c_str(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// "inode:size:seconds.nanoseconds"
std::string IdText(const std::optional<FileId>& id) {
    if (!id) return std::string(kNone);
    return std::to_string(id->inode) + ":" + std::to_string(id->size) + ":" +
           std::to_string(id->modifiedSeconds) + "." + std::to_string(id->modifiedNanoseconds);
}

std::string Format(const Journal& j) {
    std::string text = std::string(kHeader) + "\n" + std::string(j.forward ? kForward : kBack) + "\n";
    for (const Entry& e : j.entries)
        text += e.f.Live + "\t" + e.f.Backup + "\t" + e.f.Staging + "\t" + e.f.Older + "\t" +
                IdText(e.staged) + "\t" + IdText(e.live) + "\t" + IdText(e.backup) + "\n";
    return text + std::string(kEnd) + "\n";
}

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t p; (p = text.find(sep, at)) != std::string_view::npos; at = p + 1)
        parts.emplace_back(text.substr(at, p - at));
    parts.emplace_back(text.substr(at));
    return parts;
}

// Digits only, with no sign and no room for another reading.
bool ParseNumber(std::string_view text, uint64_t* value) {
    if (text.empty() || text.size() > 20 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

// As IdText writes it, or "-" for a file there was not (when none is allowed).
bool ParseId(std::string_view text, bool noneAllowed, std::optional<FileId>* id) {
    if (text == kNone) {
        id->reset();
        return noneAllowed;
    }
    const std::vector<std::string> parts = Split(text, ':');
    if (parts.size() != 3) return false;
    const size_t dot = parts[2].find('.');
    if (dot == std::string::npos) return false;
    const std::string_view seconds = std::string_view(parts[2]).substr(0, dot);
    const bool before1970 = !seconds.empty() && seconds[0] == '-';
    FileId f;
    uint64_t s = 0;
    if (!ParseNumber(parts[0], &f.inode) || !ParseNumber(parts[1], &f.size) ||
        !ParseNumber(seconds.substr(before1970 ? 1 : 0), &s) ||
        s > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
        !ParseNumber(std::string_view(parts[2]).substr(dot + 1), &f.modifiedNanoseconds) ||
        f.modifiedNanoseconds >= 1000000000)
        return false;
    f.modifiedSeconds = before1970 ? -static_cast<int64_t>(s) : static_cast<int64_t>(s);
    *id = f;
    return true;
}

[[noreturn]] void Damaged(const std::string& path, const std::string& why) {
    throw DamagedJournal(kErrIo, "the journal " + path + " is damaged (" + why + ")");
}

// A journal is whole or not taken: it is only ever renamed into place after it was written. Its
// entries must be the swap's own files, each once and all of them, as a commit writes it: a
// journal that names anything else, whatever wrote it, moves and deletes nothing.
Journal Parse(std::string_view text, const std::string& path, const std::vector<SwapFile>& own) {
    if (text.empty()) Damaged(path, "empty");
    std::vector<std::string> lines = Split(text, '\n');
    if (lines.front() != kHeader) Damaged(path, "not a journal");
    if (lines.size() < 4 || !lines.back().empty()) Damaged(path, "cut short");
    lines.pop_back();
    if (lines.back() != kEnd) Damaged(path, "cut short");
    Journal j;
    if (lines[1] == kForward)
        j.forward = true;
    else if (lines[1] != kBack)
        Damaged(path, "no state line");
    std::vector<bool> named(own.size(), false);
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], '\t');
        const std::string line = "line " + std::to_string(i + 1);
        if (f.size() < 4) Damaged(path, line + " is not an entry");
        const auto mine = std::find_if(own.begin(), own.end(), [&](const SwapFile& o) {
            return EqualsNoCase(f[0], o.Live) && EqualsNoCase(f[1], o.Backup) &&
                   EqualsNoCase(f[2], o.Staging) && EqualsNoCase(f[3], o.Older);
        });
        if (mine == own.end()) Damaged(path, line + " names files that are not its own");
        // An entry without the files' identities (as earlier versions wrote them) is none either.
        std::optional<FileId> staged, live, backup;
        if (f.size() != 7 || !ParseId(f[4], false, &staged) || !ParseId(f[5], true, &live) ||
            !ParseId(f[6], true, &backup) || (backup && !live))
            Damaged(path, line + " is not an entry");
        const size_t k = static_cast<size_t>(mine - own.begin());
        if (named[k]) Damaged(path, mine->Live + " is named twice");
        named[k] = true;
        j.entries.push_back({*mine, *staged, live, backup});
    }
    // A commit names every file it swaps: a journal without them tells nothing of the others, nor
    // whether there was a database before it.
    if (j.entries.empty()) Damaged(path, "no entries");
    for (size_t k = 0; k < own.size(); ++k)
        if (!named[k]) Damaged(path, own[k].Live + " is not named");
    return j;
}

// The folder's names reach the disk: a rename made before is not lost to a power cut after.
void SyncFolder(const std::string& folder) {
    const int fd = OpenNoIntr(folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The names of one folder, as the swap uses them: matched without regard to case, never as
// wildcards, and a link at a name is the name's own entry (renamed or deleted, never followed).
class Folder {
  public:
    explicit Folder(std::string_view folder) : host_(HostFolder(folder)) {}
    std::string Given(std::string_view name) const { return host_ + "/" + std::string(name); }
    // The entry that answers to the name, in the case it lies there; the name as given when none.
    std::string Path(std::string_view name) const { return ResolvePath(Given(name)); }
    // Anything at the name: a file, a link, a folder, a FIFO.
    bool Exists(std::string_view name) const {
        struct stat st;
        return ::lstat(Path(name).c_str(), &st) == 0;
    }
    // A file, or a link, at the name: a folder there is no file of the swap.
    bool Has(std::string_view name) const { return Id(name).has_value(); }
    // What stands at the name, itself (a link is not followed); none for nothing or a folder.
    std::optional<FileId> Id(std::string_view name) const {
        struct stat st;
        if (::lstat(Path(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
        return IdOf(st);
    }
    void Rename(std::string_view from, std::string_view to) const {
        const std::string src = Path(from);
        struct stat ss, ts;
        if (::lstat(src.c_str(), &ss) != 0) RaiseSystemError(errno, src);
        std::string dst = Path(to);
        if (::lstat(dst.c_str(), &ts) == 0) {
            if (ts.st_dev != ss.st_dev || ts.st_ino != ss.st_ino) {
                // A folder at the name is no file of the swap: say so, not that a file exists.
                if (S_ISDIR(ts.st_mode)) RaiseNotAFile(dst, ts.st_mode);
                Raise(kErrFileExists, dst);
            }
            dst = Given(to); // the same entry under another case: it takes the spelling given
        }
        if (std::rename(src.c_str(), dst.c_str()) != 0) RaiseSystemError(errno, dst);
    }
    void Delete(std::string_view name) const {
        const std::string p = Path(name);
        if (::unlink(p.c_str()) != 0) RaiseSystemError(errno, p);
    }
    void Sync() const { SyncFolder(host_); }

    // Puts a staging file on the disk and tells which file it is. Only a regular file is opened:
    // a FIFO or a device at the name would hold the commit, a link would reach elsewhere.
    FileId SyncFile(std::string_view name) const {
        const std::string p = Path(name);
        const int fd = OpenNoIntr(p, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) RaiseSystemError(errno, p);
        struct stat st;
        int err = ::fstat(fd, &st) != 0 ? errno : 0;
        if (err == 0 && !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw Error(kErrPathFileAccess, p + ": not a regular file");
        }
        if (err == 0 && ::fsync(fd) != 0) err = errno;
        ::close(fd);
        if (err != 0) RaiseSystemError(err, p);
        return IdOf(st);
    }

    // A file that stands is on the disk as the journal records it; a link or anything but a
    // regular file is not opened, and a failure costs only a repair that calls the journal
    // damaged after a power cut.
    void SyncQuietly(std::string_view name) const {
        struct stat st;
        if (::lstat(Path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            SkipOnError([&] { SyncFile(name); });
    }

    // When more than one entry answers to any of names in different case (one file under two
    // spellings, copied from a system that tells them apart), what to tell; empty when none does.
    std::string TwoSpellings(const std::vector<std::string>& names) const {
        return TwoSpellingsNote(host_, names);
    }

    // Written under a temporary name, on the disk, then renamed over the journal: whoever reads
    // the journal finds a whole one or the one before. A failure names the journal, or the
    // temporary name when something there is in the way.
    void WriteJournal(std::string_view journalName, const Journal& j, const std::string& renameStep,
                      const std::function<void(const std::string&)>& beforeRename) const {
        const std::string journal = Given(journalName);
        const std::string tmp = journal + ".tmp";
        const std::string text = Format(j);
        int err = 0;
        const int fd = TryCreateOwnFileAnew(tmp, &err);
        if (fd < 0) RaiseSystemError(err, err == EISDIR ? Path(std::string(journalName) + ".tmp") : journal);
        err = WriteAll(fd, text);
        if (err == 0 && ::fsync(fd) != 0) err = errno;
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err != 0) RaiseSystemError(err, journal);
        if (beforeRename) beforeRename(renameStep);
        if (std::rename(tmp.c_str(), Path(journalName).c_str()) != 0) RaiseSystemError(errno, journal);
        Sync();
    }

    void RemoveJournalTemporary(std::string_view journalName) const {
        const std::string tmp = std::string(journalName) + ".tmp";
        SkipOnError([&] {
            if (Has(tmp)) Delete(tmp);
        });
    }

  private:
    std::string host_;
};

// Read without following a link and without opening anything but a regular file: a link, a
// folder, a FIFO or a device at the journal's name is no journal, and holds no reader.
Journal ReadJournal(const Folder& folder, std::string_view journalName, const std::vector<SwapFile>& own) {
    const std::string path = folder.Path(journalName);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) RaiseSystemError(errno, path);
    if (S_ISLNK(st.st_mode)) Damaged(path, "a link stands at its name");
    if (S_ISDIR(st.st_mode)) Damaged(path, "a folder stands at its name");
    if (!S_ISREG(st.st_mode)) Damaged(path, "not a regular file");
    const int fd = OpenNoIntr(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) Damaged(path, "a link stands at its name");
        RaiseSystemError(errno, path);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kLargestJournal)) {
        ::close(fd);
        Damaged(path, "not a journal file");
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            RaiseSystemError(err, path);
        }
        if (n == 0 || text.size() > kLargestJournal) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return Parse(text, path, own);
}

// Where each file of the journal stands, told by the files themselves: a name counts only when
// the file at it is the one the journal records there. Empty, with the file named in *mismatch,
// when the folder is in no state the journal's commit (or a repair of it) leaves: then nothing
// may be done by it.
std::vector<Stage> Stages(const Folder& folder, const Journal& j, std::string* mismatch) {
    std::vector<Stage> stages;
    for (const Entry& e : j.entries) {
        const std::optional<FileId> live = folder.Id(e.f.Live), backup = folder.Id(e.f.Backup),
                                    staging = folder.Id(e.f.Staging), older = folder.Id(e.f.Older);
        const auto is = [](const std::optional<FileId>& seen, const std::optional<FileId>& id) {
            return seen && id && *seen == *id;
        };
        // The earlier backup where the swap sets it aside (none to check when there was none).
        const bool olderAside = !e.backup || is(older, e.backup);
        std::optional<Stage> stage;
        if (j.forward) {
            // Finished but for the earlier backups, some of which may be deleted already.
            if (is(live, e.staged) && !staging && (!e.live || is(backup, e.live)) && (!older || olderAside))
                stage = Stage::Placed;
        } else if (is(live, e.staged) && !staging) {
            if (!e.live || (is(backup, e.live) && olderAside)) stage = Stage::Placed;
        } else if (is(staging, e.staged)) {
            if (!e.live) {
                if (!live) stage = Stage::Untouched;
            } else if (!live) {
                if (is(backup, e.live) && olderAside) stage = Stage::KeptAsBackup;
            } else if (is(live, e.live)) {
                if (e.backup ? is(backup, e.backup) : !backup)
                    stage = Stage::Untouched;
                else if (!backup && olderAside && e.backup)
                    stage = Stage::BackupAside;
            }
        }
        if (!stage) {
            *mismatch = "it does not match the files of " + e.f.Live;
            return {};
        }
        stages.push_back(*stage);
    }
    return stages;
}

// Undoes the renames of a swap that did not reach its forward mark, each file from the stage its
// names show, so that a repair cut off itself is finished by the next one. A file that cannot be
// put back is passed over and named; the journal stays until every file is back.
void PutBack(const Folder& folder, std::string_view journalName, const Journal& j,
             const std::vector<Stage>& stages) {
    std::string notes;
    auto note = [&](const std::string& what, const std::exception& e) {
        notes += (notes.empty() ? "" : ", ") + what + " (" + Why(e) + ")";
    };
    for (size_t i = j.entries.size(); i-- > 0;) {
        const Entry& e = j.entries[i];
        const SwapFile& f = e.f;
        Stage stage = stages[i];
        if (stage == Stage::Placed) try {
                folder.Rename(f.Live, f.Staging);
                stage = e.live ? Stage::KeptAsBackup : Stage::Untouched;
            } catch (const std::exception& x) {
                note("the new " + f.Live + " could not be removed", x);
                continue;
            }
        if (stage == Stage::KeptAsBackup) try {
                folder.Rename(f.Backup, f.Live);
                stage = e.backup ? Stage::BackupAside : Stage::Untouched;
            } catch (const std::exception& x) {
                note("the previous " + f.Live + " is left as " + f.Backup, x);
                continue;
            }
        if (stage == Stage::BackupAside) try {
                folder.Rename(f.Older, f.Backup);
            } catch (const std::exception& x) {
                note("the backup " + f.Backup + " is left as " + f.Older, x);
            }
    }
    if (!notes.empty()) throw Error(kErrPathFileAccess, notes);
    folder.Sync();
    folder.Delete(journalName);
    folder.Sync();
    // Only now: while the journal stands, a staging file tells that its file was not placed. Only
    // the commit's own new files go.
    for (const Entry& e : j.entries)
        SkipOnError([&] {
            if (folder.Id(e.f.Staging) == e.staged) folder.Delete(e.f.Staging);
        });
}

void Finish(const Folder& folder, std::string_view journalName, const Journal& j,
            const std::function<void(const std::string&)>& beforeStep) {
    // An earlier backup that cannot be deleted costs only its room: the next swap clears it first.
    for (const Entry& e : j.entries)
        if (e.backup && folder.Id(e.f.Older) == e.backup) {
            if (beforeStep) beforeStep("delete " + e.f.Older);
            SkipOnError([&] { folder.Delete(e.f.Older); });
        }
    if (beforeStep) beforeStep("remove the journal");
    folder.Delete(journalName);
    folder.Sync();
}

// Every name the swap reads or writes.
std::vector<std::string> SwapNames(const std::vector<SwapFile>& files, const std::string& journalName) {
    std::vector<std::string> names;
    for (const SwapFile& f : files)
        names.insert(names.end(), {f.Live, f.Backup, f.Staging, f.Older});
    names.push_back(journalName);
    names.push_back(journalName + ".tmp");
    return names;
}

} // namespace

FileSwap::FileSwap(std::string_view folder, std::string journalName, std::vector<SwapFile> files)
    : folder_(folder), journalName_(std::move(journalName)), files_(std::move(files)) {
    journalPath_ = Folder(folder_).Given(journalName_);
}

bool FileSwap::Pending() const {
    return Folder(folder_).Exists(journalName_);
}

SwapRepair FileSwap::Repair() {
    const Folder folder(folder_);
    if (!folder.Exists(journalName_)) return SwapRepair::Nothing;
    const Journal j = ReadJournal(folder, journalName_, files_);
    // Which of two spellings is the file the journal means cannot be told: nothing is moved.
    if (const std::string two = folder.TwoSpellings(SwapNames(files_, journalName_)); !two.empty())
        throw TwoSpellings(kErrFileExists, two);
    std::string mismatch;
    const std::vector<Stage> stages = Stages(folder, j, &mismatch);
    if (!mismatch.empty()) Damaged(folder.Path(journalName_), mismatch);
    SwapRepair done = SwapRepair::Completed;
    if (j.forward) {
        Finish(folder, journalName_, j, nullptr);
    } else {
        PutBack(folder, journalName_, j, stages);
        const bool hadFiles = std::any_of(j.entries.begin(), j.entries.end(),
                                          [](const Entry& e) { return e.live.has_value(); });
        done = hadFiles ? SwapRepair::PutBack : SwapRepair::TakenAway;
    }
    // A commit cut off while it wrote its forward mark leaves the mark's temporary file.
    folder.RemoveJournalTemporary(journalName_);
    return done;
}

FileSwap::Aside FileSwap::SetAsideJournal() {
    const Folder folder(folder_);
    // The live files of a commit cut off while its new files moved in: taken as the live set,
    // they would push out backups that are the whole previous set.
    std::vector<std::string> lone;
    bool backupsWhole = true;
    for (const SwapFile& f : files_) {
        if (folder.Has(f.Live)) lone.push_back(f.Live);
        backupsWhole = backupsWhole && folder.Has(f.Backup);
    }
    if (!backupsWhole || lone.size() == files_.size()) lone.clear();
    // One ending for all, free at every name: anything that stands at such a name (an earlier
    // journal, a folder, a link) stays as it is.
    const std::string base = ".damaged";
    std::string ending = base;
    const auto taken = [&](const std::string& e) {
        return folder.Exists(journalName_ + e) ||
               std::any_of(lone.begin(), lone.end(),
                           [&](const std::string& f) { return folder.Exists(f + e); });
    };
    for (int n = 2; taken(ending); ++n) {
        if (n > 999) Raise(kErrFileExists, folder.Given(journalName_ + base) + " and 998 more");
        ending = base + std::to_string(n);
    }
    Aside aside{journalName_ + ending, {}};
    folder.Rename(journalName_, aside.Journal);
    try {
        for (const std::string& f : lone) {
            folder.Rename(f, f + ending);
            aside.Files.push_back(f + ending);
        }
    } catch (...) {
        SkipOnError([&] { RestoreJournal(aside); });
        throw;
    }
    folder.Sync();
    return aside;
}

void FileSwap::RestoreJournal(const Aside& aside) {
    const Folder folder(folder_);
    const std::string ending = aside.Journal.substr(journalName_.size());
    for (const std::string& f : aside.Files)
        folder.Rename(f, f.substr(0, f.size() - ending.size()));
    folder.Rename(aside.Journal, journalName_);
    folder.Sync();
}

SwapResult FileSwap::Commit() {
    SwapResult r;
    const Folder folder(folder_);
    // The hook first: a stop that comes while it runs is seen before the step is made.
    auto step = [&](const std::string& what) {
        if (BeforeStep) BeforeStep(what);
        if (StopRequested && StopRequested()) throw Error(kErrCancel, "stopped");
    };
    if (folder.Exists(journalName_)) {
        r.Failure = "a swap that was cut off is not repaired yet: " + folder.Path(journalName_);
        return r;
    }
    // Before any change: with two entries at one name, a rename would reach one and leave the
    // other, and the undoing could not tell them apart.
    if (const std::string two = folder.TwoSpellings(SwapNames(files_, journalName_)); !two.empty()) {
        r.Failure = two;
        return r;
    }
    // Leftovers of a swap cut off before its journal was in place, or of one whose last deletes
    // failed: they belong to no swap.
    folder.RemoveJournalTemporary(journalName_);
    for (const SwapFile& f : files_) {
        if (!folder.Has(f.Staging)) {
            r.Failure = "the new file " + folder.Path(f.Staging) + " is missing";
            return r;
        }
        if (folder.Has(f.Older)) try {
                folder.Delete(f.Older);
            } catch (const std::exception& e) {
                r.Failure = "cannot delete the stale " + Why(e);
                return r;
            }
    }
    Journal j;
    for (const SwapFile& f : files_) {
        FileId staged;
        try {
            staged = folder.SyncFile(f.Staging);
        } catch (const std::exception& e) {
            r.Failure = "cannot write " + Why(e);
            return r;
        }
        const std::optional<FileId> live = folder.Id(f.Live);
        folder.SyncQuietly(f.Live);
        if (live) folder.SyncQuietly(f.Backup);
        j.entries.push_back({f, staged, live, live ? folder.Id(f.Backup) : std::nullopt});
    }
    try {
        step("write the journal");
        folder.WriteJournal(journalName_, j, "put the journal in place", BeforeStep);
    } catch (const std::exception& e) {
        folder.RemoveJournalTemporary(journalName_);
        r.Failure = "cannot write the journal: " + Why(e);
        return r;
    }

    std::string doing;
    try {
        for (const Entry& e : j.entries)
            if (e.backup) {
                doing = "cannot set the backup " + folder.Path(e.f.Backup) + " aside: ";
                step("rename " + e.f.Backup + " to " + e.f.Older);
                folder.Rename(e.f.Backup, e.f.Older);
            }
        for (const Entry& e : j.entries)
            if (e.live) {
                doing = "cannot keep " + folder.Path(e.f.Live) + " as its backup: ";
                step("rename " + e.f.Live + " to " + e.f.Backup);
                folder.Rename(e.f.Live, e.f.Backup);
            }
        for (const Entry& e : j.entries) {
            doing = "cannot place the new " + folder.Path(e.f.Live) + ": ";
            step("rename " + e.f.Staging + " to " + e.f.Live);
            folder.Rename(e.f.Staging, e.f.Live);
        }
        folder.Sync();
        doing = "cannot mark the journal: ";
        step("mark the journal forward");
        j.forward = true;
        // Until the mark is in place a stop still undoes the swap.
        folder.WriteJournal(journalName_, j, "put the forward mark in place", step);
    } catch (const std::exception& e) {
        r.Failure = doing + Why(e);
        j.forward = false;
        std::string mismatch;
        const std::vector<Stage> stages = Stages(folder, j, &mismatch);
        if (!mismatch.empty())
            // Something else changed the folder meanwhile: nothing is moved by guesswork, and the
            // journal stays for a look.
            r.NotPutBack = "the files are not as this commit left them (" + mismatch + "); " +
                           folder.Path(journalName_) + " stays";
        else
            try {
                PutBack(folder, journalName_, j, stages);
            } catch (const std::exception& undo) {
                r.NotPutBack = Why(undo);
            }
        folder.RemoveJournalTemporary(journalName_);
        return r;
    }
    // The new files are in place whatever happens now: a journal that cannot be removed is
    // finished by the next repair.
    SkipOnError([&] { Finish(folder, journalName_, j, BeforeStep); });
    r.Done = true;
    return r;
}

} // namespace rt
