#include "platform/rt/file_swap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace rt {

namespace {

constexpr std::string_view kHeader = "NVX file swap journal";
constexpr std::string_view kBack = "state back";
constexpr std::string_view kForward = "state forward";
constexpr std::string_view kEnd = "end";

struct Entry {
    SwapFile f;
    bool hadLive = false;
    bool hadBackup = false;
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

[[noreturn]] void RaiseSystem(int err, const std::string& path) {
    Raise(kErrIo, path + ": " + std::strerror(err));
}

std::string Why(const std::exception& e) {
    return e.what();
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

// A journal is whole or not taken: it is only ever renamed into place after it was written.
Journal Parse(std::string_view text, const std::string& path) {
    auto damaged = [&]() { Raise(kErrIo, "the journal " + path + " is damaged"); };
    std::vector<std::string> lines = Split(text, '\n');
    if (lines.size() < 4 || !lines.back().empty()) damaged();
    lines.pop_back();
    if (lines.front() != kHeader || lines.back() != kEnd) damaged();
    Journal j;
    if (lines[1] == kForward)
        j.forward = true;
    else if (lines[1] != kBack)
        damaged();
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], '\t');
        if (f.size() != 6 || (f[4] != "0" && f[4] != "1") || (f[5] != "0" && f[5] != "1")) damaged();
        // Names within the folder only: a damaged journal must not move anything elsewhere.
        for (size_t k = 0; k < 4; ++k)
            if (f[k].empty() || f[k] == "." || f[k] == ".." ||
                f[k].find_first_of(std::string("/\\\0", 3)) != std::string::npos)
                damaged();
        j.entries.push_back({{f[0], f[1], f[2], f[3]}, f[4] == "1", f[5] == "1"});
    }
    return j;
}

// The folder's names reach the disk: a rename made before is not lost to a power cut after.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SyncFile(const std::string& path) {
    const std::string host = ResolvePath(path);
    int fd;
    do
        fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) RaiseSystem(errno, host);
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        RaiseSystem(err, host);
    }
    ::close(fd);
}

class Folder {
  public:
    explicit Folder(std::string_view folder) : host_(HostFolder(folder)) {}
    std::string Path(std::string_view name) const { return host_ + "/" + std::string(name); }
    bool Has(std::string_view name) const { return FileExists(Path(name)); }
    void Rename(std::string_view from, std::string_view to) const { Name(Path(from), Path(to)); }
    void Delete(std::string_view name) const { Kill(Path(name)); }
    void Sync() const { SyncFolder(host_); }

    // Written under a temporary name, on the disk, then renamed over the journal: whoever reads
    // the journal finds a whole one or the one before.
    void WriteJournal(std::string_view journalName, const Journal& j,
                      const std::function<void(const std::string&)>& beforeRename) const {
        const std::string tmp = Path(std::string(journalName) + ".tmp");
        const std::string text = Format(j);
        int fd;
        do
            fd = ::open(ResolvePath(tmp).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) RaiseSystem(errno, tmp);
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int err = n < 0 ? errno : EIO;
                ::close(fd);
                RaiseSystem(err, tmp);
            }
            done += static_cast<size_t>(n);
        }
        if (::fsync(fd) != 0) {
            const int err = errno;
            ::close(fd);
            RaiseSystem(err, tmp);
        }
        ::close(fd);
        if (beforeRename) beforeRename("put the journal in place");
        if (std::rename(ResolvePath(tmp).c_str(), ResolvePath(Path(journalName)).c_str()) != 0)
            RaiseSystem(errno, Path(journalName));
        Sync();
    }

  private:
    std::string host_;
};

Journal ReadJournal(const Folder& folder, std::string_view journalName) {
    const std::string path = folder.Path(journalName);
    return Parse(ReadWholeFile(path), path);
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

FileSwap::FileSwap(std::string_view folder, std::string journalName, std::vector<SwapFile> files)
    : folder_(folder), journalName_(std::move(journalName)), files_(std::move(files)) {}

bool FileSwap::Pending(std::string_view folder, std::string_view journalName) {
    return Folder(folder).Has(journalName);
}

SwapRepair FileSwap::Repair(std::string_view folderPath, std::string_view journalName) {
    const Folder folder(folderPath);
    if (!folder.Has(journalName)) return SwapRepair::Nothing;
    const Journal j = ReadJournal(folder, journalName);
    if (j.forward) {
        Finish(folder, journalName, j, nullptr);
        return SwapRepair::Completed;
    }
    PutBack(folder, journalName, j);
    return SwapRepair::PutBack;
}

SwapResult FileSwap::Commit() {
    SwapResult r;
    const Folder folder(folder_);
    auto step = [&](const std::string& what) {
        if (StopRequested && StopRequested()) throw Error(kErrCancel, "stopped");
        if (BeforeStep) BeforeStep(what);
    };
    if (folder.Has(journalName_)) {
        r.Failure = "a swap that was cut off is not repaired yet: " + folder.Path(journalName_);
        return r;
    }
    // Leftovers of a swap cut off before its journal was in place, or of one whose last deletes
    // failed: they belong to no swap.
    SkipOnError([&] {
        if (folder.Has(journalName_ + ".tmp")) folder.Delete(journalName_ + ".tmp");
    });
    for (const SwapFile& f : files_) {
        if (!folder.Has(f.Staging)) {
            r.Failure = "the new file " + folder.Path(f.Staging) + " is missing";
            return r;
        }
        if (folder.Has(f.Older)) try {
                folder.Delete(f.Older);
            } catch (const std::exception& e) {
                r.Failure = "cannot delete the stale " + folder.Path(f.Older) + ": " + Why(e);
                return r;
            }
    }
    Journal j;
    for (const SwapFile& f : files_) {
        try {
            SyncFile(folder.Path(f.Staging));
        } catch (const std::exception& e) {
            r.Failure = "cannot write " + folder.Path(f.Staging) + ": " + Why(e);
            return r;
        }
        j.entries.push_back({f, folder.Has(f.Live), folder.Has(f.Backup)});
    }
    try {
        step("write the journal");
        folder.WriteJournal(journalName_, j, BeforeStep);
    } catch (const std::exception& e) {
        SkipOnError([&] { folder.Delete(journalName_ + ".tmp"); });
        r.Failure = "cannot write the journal " + folder.Path(journalName_) + ": " + Why(e);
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
        doing = "cannot mark the journal " + folder.Path(journalName_) + ": ";
        step("mark the journal forward");
        j.forward = true;
        folder.WriteJournal(journalName_, j, nullptr);
    } catch (const std::exception& e) {
        r.Failure = doing + Why(e);
        j.forward = false;
        try {
            PutBack(folder, journalName_, j);
        } catch (const std::exception& undo) {
            r.NotPutBack = Why(undo);
        }
        SkipOnError([&] {
            if (folder.Has(journalName_ + ".tmp")) folder.Delete(journalName_ + ".tmp");
        });
        return r;
    }
    // The new files are in place whatever happens now: a journal that cannot be removed is
    // finished by the next repair.
    SkipOnError([&] { Finish(folder, journalName_, j, BeforeStep); });
    r.Done = true;
    return r;
}

} // namespace rt
