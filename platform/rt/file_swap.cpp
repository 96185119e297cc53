#include "platform/rt/file_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>

#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace rt {

namespace {

constexpr std::string_view kHeader = "NVX file swap journal";
constexpr std::string_view kBack = "state back";
constexpr std::string_view kForward = "state forward";
constexpr std::string_view kEnd = "end";
// Nine entries take well under a kilobyte: anything far larger is not a journal.
constexpr size_t kLargestJournal = 1 << 16;

struct Entry {
    SwapFile f;
    bool hadLive = false;
    bool hadBackup = false; // its backup was set aside as Older
};

// Back: the renames may be part-way; the way out is to undo them. Forward: every new file is in
// place; only the earlier backups set aside are left to delete.
struct Journal {
    bool forward = false;
    std::vector<Entry> entries;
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

// CreateFileAnew without raising: the descriptor, or -1 with the reason in *err.
int CreateAnew(std::string_view path, int* err) {
    std::string given = ToHostBytes(path);
    std::replace(given.begin(), given.end(), '\\', '/');
    const size_t slash = given.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : ResolvePath(given.substr(0, slash));
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    const std::string target = folder == "/" ? "/" + name : folder + "/" + name;
    // Every entry that answers to the name, in any case; a few at most.
    for (int i = 0; i < 16; ++i) {
        const std::string standing = ResolvePath(target);
        struct stat st;
        if (::lstat(standing.c_str(), &st) != 0) break;
        if (S_ISDIR(st.st_mode)) {
            *err = EISDIR;
            return -1;
        }
        if (::unlink(standing.c_str()) != 0) {
            *err = errno;
            return -1;
        }
    }
    const int fd = OpenNoIntr(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) *err = errno;
    return fd;
}

std::string Format(const Journal& j) {
    std::string text = std::string(kHeader) + "\n" + std::string(j.forward ? kForward : kBack) + "\n";
    for (const Entry& e : j.entries)
        text += e.f.Live + "\t" + e.f.Backup + "\t" + e.f.Staging + "\t" + e.f.Older + "\t" +
                (e.hadLive ? "1" : "0") + "\t" + (e.hadBackup ? "1" : "0") + "\n";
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

[[noreturn]] void Damaged(const std::string& path, const std::string& why) {
    throw DamagedJournal(kErrIo, "the journal " + path + " is damaged (" + why + ")");
}

// A journal is whole or not taken: it is only ever renamed into place after it was written. Its
// entries must be the swap's own files, each once: a journal that names anything else, whatever
// wrote it, moves and deletes nothing.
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
        if (f.size() != 6 || (f[4] != "0" && f[4] != "1") || (f[5] != "0" && f[5] != "1"))
            Damaged(path, "line " + std::to_string(i + 1) + " is not an entry");
        const auto mine = std::find_if(own.begin(), own.end(), [&](const SwapFile& o) {
            return EqualsNoCase(f[0], o.Live) && EqualsNoCase(f[1], o.Backup) &&
                   EqualsNoCase(f[2], o.Staging) && EqualsNoCase(f[3], o.Older);
        });
        if (mine == own.end())
            Damaged(path, "line " + std::to_string(i + 1) + " names files that are not its own");
        const size_t k = static_cast<size_t>(mine - own.begin());
        if (named[k]) Damaged(path, mine->Live + " is named twice");
        named[k] = true;
        j.entries.push_back({*mine, f[4] == "1", f[5] == "1"});
    }
    return j;
}

// The folder's names reach the disk: a rename made before is not lost to a power cut after.
void SyncFolder(const std::string& folder) {
    const int fd = OpenNoIntr(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    // A file, or a link, at the name: a folder there is no file of the swap.
    bool Has(std::string_view name) const {
        struct stat st;
        return ::lstat(Path(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }
    void Rename(std::string_view from, std::string_view to) const {
        const std::string src = Path(from);
        struct stat ss, ts;
        if (::lstat(src.c_str(), &ss) != 0) RaiseSystemError(errno, src);
        std::string dst = Path(to);
        if (::lstat(dst.c_str(), &ts) == 0) {
            if (ts.st_dev != ss.st_dev || ts.st_ino != ss.st_ino) Raise(kErrFileExists, dst);
            dst = Given(to); // the same entry under another case: it takes the spelling given
        }
        if (std::rename(src.c_str(), dst.c_str()) != 0) RaiseSystemError(errno, dst);
    }
    void Delete(std::string_view name) const {
        const std::string p = Path(name);
        if (::unlink(p.c_str()) != 0) RaiseSystemError(errno, p);
    }
    void Sync() const { SyncFolder(host_); }

    void SyncFile(std::string_view name) const {
        const std::string p = Path(name);
        const int fd = OpenNoIntr(p, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) RaiseSystemError(errno, p);
        if (::fsync(fd) != 0) {
            const int err = errno;
            ::close(fd);
            RaiseSystemError(err, p);
        }
        ::close(fd);
    }

    // Written under a temporary name, on the disk, then renamed over the journal: whoever reads
    // the journal finds a whole one or the one before. A failure names the journal.
    void WriteJournal(std::string_view journalName, const Journal& j, const std::string& renameStep,
                      const std::function<void(const std::string&)>& beforeRename) const {
        const std::string journal = Given(journalName);
        const std::string tmp = journal + ".tmp";
        const std::string text = Format(j);
        int err = 0;
        const int fd = CreateAnew(tmp, &err);
        if (fd < 0) RaiseSystemError(err, journal);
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

// Read without following a link: a link or anything but a file at the journal's name is no
// journal.
Journal ReadJournal(const Folder& folder, std::string_view journalName, const std::vector<SwapFile>& own) {
    const std::string path = folder.Path(journalName);
    const int fd = OpenNoIntr(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) Damaged(path, "a link stands at its name");
        RaiseSystemError(errno, path);
    }
    struct stat st;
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

// Undoes the renames of a swap that did not reach its forward mark, each step only where the
// names show it was made, so that a repair cut off itself is finished by the next one. A file that
// cannot be put back is passed over and named; the journal stays until every file is back.
void PutBack(const Folder& folder, std::string_view journalName, const Journal& j) {
    std::string notes;
    auto note = [&](const std::string& what, const std::exception& e) {
        notes += (notes.empty() ? "" : ", ") + what + " (" + Why(e) + ")";
    };
    for (auto it = j.entries.rbegin(); it != j.entries.rend(); ++it) {
        const SwapFile& f = it->f;
        // Every staging file was there when the journal was written: one that is gone was placed,
        // when the names around it say so too (a live file kept as its backup, an earlier backup
        // set aside).
        const bool placed =
            !folder.Has(f.Staging) && folder.Has(f.Live) &&
            (!it->hadLive || (folder.Has(f.Backup) && (!it->hadBackup || folder.Has(f.Older))));
        if (placed) try {
                folder.Rename(f.Live, f.Staging);
            } catch (const std::exception& e) {
                note("the new " + f.Live + " could not be removed", e);
                continue;
            }
        if (it->hadLive && !folder.Has(f.Live) && folder.Has(f.Backup)) try {
                folder.Rename(f.Backup, f.Live);
            } catch (const std::exception& e) {
                note("the previous " + f.Live + " is left as " + f.Backup, e);
                continue;
            }
        if (it->hadBackup && !folder.Has(f.Backup) && folder.Has(f.Older)) try {
                folder.Rename(f.Older, f.Backup);
            } catch (const std::exception& e) {
                note("the backup " + f.Backup + " is left as " + f.Older, e);
            }
    }
    if (!notes.empty()) throw Error(kErrPathFileAccess, notes);
    folder.Sync();
    folder.Delete(journalName);
    folder.Sync();
    // Only now: while the journal stands, a staging file tells that its file was not placed.
    for (const Entry& e : j.entries)
        SkipOnError([&] {
            if (folder.Has(e.f.Staging)) folder.Delete(e.f.Staging);
        });
}

void Finish(const Folder& folder, std::string_view journalName, const Journal& j,
            const std::function<void(const std::string&)>& beforeStep) {
    // An earlier backup that cannot be deleted costs only its room: the next swap clears it first.
    for (const Entry& e : j.entries)
        if (e.hadBackup && folder.Has(e.f.Older)) {
            if (beforeStep) beforeStep("delete " + e.f.Older);
            SkipOnError([&] { folder.Delete(e.f.Older); });
        }
    if (beforeStep) beforeStep("remove the journal");
    folder.Delete(journalName);
    folder.Sync();
}

} // namespace

int CreateFileAnew(std::string_view path) {
    int err = 0;
    const int fd = CreateAnew(path, &err);
    if (fd < 0) RaiseSystemError(err, ResolvePath(path));
    return fd;
}

FileSwap::FileSwap(std::string_view folder, std::string journalName, std::vector<SwapFile> files)
    : folder_(folder), journalName_(std::move(journalName)), files_(std::move(files)) {
    journalPath_ = Folder(folder_).Given(journalName_);
}

bool FileSwap::Pending() const {
    return Folder(folder_).Has(journalName_);
}

SwapRepair FileSwap::Repair() {
    const Folder folder(folder_);
    if (!folder.Has(journalName_)) return SwapRepair::Nothing;
    const Journal j = ReadJournal(folder, journalName_, files_);
    SwapRepair done = SwapRepair::Completed;
    if (j.forward) {
        Finish(folder, journalName_, j, nullptr);
    } else {
        PutBack(folder, journalName_, j);
        const bool hadFiles =
            std::any_of(j.entries.begin(), j.entries.end(), [](const Entry& e) { return e.hadLive; });
        done = hadFiles ? SwapRepair::PutBack : SwapRepair::TakenAway;
    }
    // A commit cut off while it wrote its forward mark leaves the mark's temporary file.
    folder.RemoveJournalTemporary(journalName_);
    return done;
}

std::string FileSwap::SetAsideJournal() {
    const Folder folder(folder_);
    const std::string base = journalName_ + ".damaged";
    std::string name = base;
    for (int n = 2; folder.Has(name); ++n) {
        if (n > 999) Raise(kErrFileExists, folder.Given(base) + " and 998 more");
        name = base + std::to_string(n);
    }
    folder.Rename(journalName_, name);
    folder.Sync();
    return name;
}

void FileSwap::RestoreJournal(const std::string& asideName) {
    const Folder folder(folder_);
    folder.Rename(asideName, journalName_);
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
    if (folder.Has(journalName_)) {
        r.Failure = "a swap that was cut off is not repaired yet: " + folder.Path(journalName_);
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
        try {
            folder.SyncFile(f.Staging);
        } catch (const std::exception& e) {
            r.Failure = "cannot write " + Why(e);
            return r;
        }
        const bool hadLive = folder.Has(f.Live);
        j.entries.push_back({f, hadLive, hadLive && folder.Has(f.Backup)});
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
            if (e.hadBackup) {
                doing = "cannot set the backup " + folder.Path(e.f.Backup) + " aside: ";
                step("rename " + e.f.Backup + " to " + e.f.Older);
                folder.Rename(e.f.Backup, e.f.Older);
            }
        for (const Entry& e : j.entries)
            if (e.hadLive) {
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
        try {
            PutBack(folder, journalName_, j);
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
