/*
 * Gives the program numbered file handles, a 1-based reading and writing layer over C streams,
 * wildcard folder listing and the create, rename and delete operations, with every path passed
 * through ResolvePath to a host path. Open, Handle and Close share one pool of File objects,
 * numbered 1 to 511 and guarded by a mutex. Saves go through a temporary file that is written,
 * synced and renamed over the target, and leftovers of dead processes are cleared first. The
 * OwnFile helpers open or create only regular files, never through a link and without blocking on
 * a FIFO.
 */
#include "platform/rt/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>

#include "platform/rt/dates.h"
#include "platform/rt/error.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace rt {

namespace {

// The last transfer direction, kept in lastOp_ so that prepare can tell when reading and writing
// alternate; 0 means none since the last Seek.
enum { kRead = 1, kWrite = 2 };

[[noreturn]] void RaiseErrno(int err, const std::string& path, int fallback = kErrPathFileAccess) {
    RaiseSystemError(err, path, fallback);
}

// stat follows links, so IsFile and IsFolder answer for what a link points to.
bool StatPath(const std::string& p, struct stat* st) {
    return ::stat(p.c_str(), st) == 0;
}
bool IsFile(const std::string& p) {
    struct stat st;
    return StatPath(p, &st) && S_ISREG(st.st_mode);
}
bool IsFolder(const std::string& p) {
    struct stat st;
    return StatPath(p, &st) && S_ISDIR(st.st_mode);
}

// "folder\name*" -> host folder and the name part (program text).
void SplitPattern(std::string_view pattern, std::string* folder, std::string* name) {
    // "data\Taxi*" becomes the resolved folder of "data" and the name "Taxi*"; a pattern with no
    // separator uses folder "." and "/x" uses folder "/".
    std::string p(pattern);
    for (char& c : p)
        if (c == '\\') c = '/';
    size_t s = p.rfind('/');
    if (s == std::string::npos) {
        *folder = ".";
        *name = p;
    } else {
        *folder = ResolvePath(s == 0 ? "/" : p.substr(0, s));
        *name = p.substr(s + 1);
    }
    *name = FromHostBytes(*name);
}

bool HasWildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// Both arguments upper-cased. "*.*" and "x.*" also match names without a period, as on Windows.
bool WildMatch(std::string_view pat, std::string_view name) {
    // Backtracking match: starP keeps the last '*' seen and starN the name position it began at.
    // On a mismatch the star takes one more character, so "A*C" against "ABC" fails C against B,
    // resumes at n=2 and then matches.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || pat[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*')
        ++p;
    // Once the name is used up, a remaining ".*" matches, so "X.*" accepts "X": p stops at 1, and
    // pat[1] and pat[2] are ".*".
    if (p + 2 == pat.size() && pat[p] == '.' && pat[p + 1] == '*') return true;
    return p == pat.size();
}

std::mutex gPoolMutex;
// Slot 0 stays unused so that handle numbers run 1 to 511 and index the array directly.
constexpr int kMaxHandle = 511;
std::unique_ptr<File> gPool[kMaxHandle + 1];

// The stdio mode of an open mode; exists: whether the file is there already.
const char* StdioMode(OpenMode mode, bool exists) {
    switch (mode) {
    case OpenMode::Output:
        return "wb";
    case OpenMode::Append:
        return "ab";
    case OpenMode::Binary:
        // An existing file is opened "r+b" to keep its contents; "w+b" is used only to create it.
        return exists ? "r+b" : "w+b";
    case OpenMode::Input:
    case OpenMode::BinaryRead:
        break;
    }
    return "rb";
}

} // namespace

File::File(std::string_view path, OpenMode mode, bool createIfMissing)
    : path_(ResolvePath(path)), mode_(mode) {
    struct stat st;
    const bool exists = StatPath(path_, &st);
    // A folder at the path is refused in every mode. A missing file is an error for Input, and for
    // BinaryRead unless createIfMissing.
    if (exists && S_ISDIR(st.st_mode)) Raise(kErrPathFileAccess, path_);
    if (!exists && (mode == OpenMode::Input || (mode == OpenMode::BinaryRead && !createIfMissing)))
        Raise(kErrFileNotFound, path_);
    if (!exists && mode == OpenMode::BinaryRead) {
        // BinaryRead with createIfMissing first makes an empty file, which the read-only "rb" open
        // below could not create.
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f) RaiseErrno(errno, path_);
        std::fclose(f);
    }
    fp_ = std::fopen(path_.c_str(), StdioMode(mode, exists));
    // The original falls back to read-only access when a binary file cannot be written.
    if (!fp_ && mode == OpenMode::Binary && exists && (errno == EACCES || errno == EROFS))
        fp_ = std::fopen(path_.c_str(), "rb");
    if (!fp_) RaiseErrno(errno, path_);
    std::setvbuf(fp_, nullptr, _IOFBF, 1 << 16);
    // "ab" writes at the end anyway; the seek also makes Seek() report length+1 before the first
    // write.
    if (mode == OpenMode::Append) std::fseek(fp_, 0, SEEK_END);
}

// Takes ownership of fd: it is closed here if fdopen fails, otherwise by fclose in the destructor.
File::File(int fd, std::string hostPath, OpenMode mode) : path_(std::move(hostPath)), mode_(mode) {
    fp_ = ::fdopen(fd, StdioMode(mode, /*exists=*/true));
    if (!fp_) {
        const int err = errno;
        ::close(fd);
        RaiseErrno(err, path_);
    }
    std::setvbuf(fp_, nullptr, _IOFBF, 1 << 16);
    if (mode == OpenMode::Append) std::fseek(fp_, 0, SEEK_END);
}

File::~File() {
    if (fp_) std::fclose(fp_);
}

void File::prepare(int op) const {
    // C streams need a positioning call between reading and writing.
    if (lastOp_ != 0 && lastOp_ != op) ::fseeko(fp_, 0, SEEK_CUR);
    lastOp_ = op;
}

int File::peek() const {
    int c = getc_unlocked(fp_);
    // The character is pushed back, so the next get returns it again.
    if (c != EOF) std::ungetc(c, fp_);
    return c;
}

int File::get() {
    return getc_unlocked(fp_);
}

int64_t File::Lof() const {
    // Buffered writes are flushed first so that fstat's size includes them.
    if (lastOp_ == kWrite) std::fflush(fp_);
    struct stat st;
    if (::fstat(fileno(fp_), &st) != 0) RaiseErrno(errno, path_, kErrIo);
    return static_cast<int64_t>(st.st_size);
}

int64_t File::Seek() const {
    // Positions are 1-based: offset 0 reports 1.
    return static_cast<int64_t>(::ftello(fp_)) + 1;
}

void File::Seek(int64_t pos1) {
    if (pos1 < 1) Raise(kErrBadRecordNumber, path_);
    if (::fseeko(fp_, static_cast<off_t>(pos1 - 1), SEEK_SET) != 0) RaiseErrno(errno, path_, kErrIo);
    // The fseeko has already served as the positioning call that prepare would make, so no
    // direction is pending.
    lastOp_ = 0;
}

bool File::Eof() const {
    if (mode_ == OpenMode::Input || mode_ == OpenMode::BinaryRead) return peek() == EOF;
    if (!readable()) return true;
    // With a length of 10 and 10 bytes read, Seek() is 11 and 11-1 >= 10, so it reports the end.
    return Seek() - 1 >= Lof();
}

void File::ReadBytes(void* dst, size_t n) {
    if (!readable()) Raise(kErrBadFileMode, path_);
    if (n == 0) return;
    prepare(kRead);
    size_t got = std::fread(dst, 1, n, fp_);
    if (got < n)
        Raise(kErrInputPastEnd, path_ + ": " + std::to_string(n) + " bytes at " +
                                    std::to_string(Seek() - static_cast<int64_t>(got)));
}

std::string File::ReadBytes(size_t n) {
    std::string s(n, '\0');
    ReadBytes(s.data(), n);
    return s;
}

void File::WriteBytes(const void* src, size_t n) {
    if (!writable()) Raise(kErrBadFileMode, path_);
    if (n == 0) return;
    prepare(kWrite);
    if (std::fwrite(src, 1, n, fp_) != n) RaiseErrno(errno, path_, kErrIo);
}

std::string File::ReadAll() {
    if (!readable()) Raise(kErrBadFileMode, path_);
    Seek(1);
    prepare(kRead);
    std::string all;
    // Sized from the current length, cut to what fread returned; the loop below picks up anything
    // the file gained since.
    all.resize(static_cast<size_t>(Lof()));
    size_t got = std::fread(all.data(), 1, all.size(), fp_);
    all.resize(got);
    char buf[4096];
    while ((got = std::fread(buf, 1, sizeof buf, fp_)) > 0)
        all.append(buf, got);
    return all;
}

// Reads one comma-separated value: leading blanks are skipped, a quoted value runs to its closing
// quote, commas and line breaks included, and an unquoted one runs to a comma, CR or LF, trailing
// blanks kept. The delimiter is consumed, and a CR LF pair counts as one. From `  "a,b"x,7` it
// returns "a,b", and the next call returns "7".
std::string File::InputValue() {
    if (!readable()) Raise(kErrBadFileMode, path_);
    prepare(kRead);
    int c = get();
    if (c == EOF) Raise(kErrInputPastEnd, path_);
    while (c == ' ' || c == '\t')
        c = get();
    std::string v;
    if (c == '"') {
        while ((c = get()) != EOF && c != '"')
            v += static_cast<char>(c);
        if (c == '"') c = get();
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (c != EOF && c != ',' && c != '\r' && c != '\n')
            c = get();
    } else {
        while (c != EOF && c != ',' && c != '\r' && c != '\n') {
            v += static_cast<char>(c);
            c = get();
        }
    }
    // The LF of a CR LF pair is taken too, so the next value does not start with an empty one.
    if (c == '\r' && peek() == '\n') get();
    return v;
}

std::string File::LineInput() {
    if (!readable()) Raise(kErrBadFileMode, path_);
    prepare(kRead);
    int c = get();
    if (c == EOF) Raise(kErrInputPastEnd, path_);
    std::string line;
    // Only CR ends a line; a lone LF stays in the text, and the LF after a CR is consumed below.
    while (c != EOF && c != '\r') {
        line += static_cast<char>(c);
        c = get();
    }
    if (c == '\r' && peek() == '\n') get();
    return line;
}

void File::Print(std::string_view text) {
    PrintNoEol(text);
    PrintNoEol("\r\n");
}

void File::PrintNoEol(std::string_view text) {
    // Only Output and Append take text; a Binary handle raises a bad mode error.
    if (mode_ != OpenMode::Output && mode_ != OpenMode::Append) Raise(kErrBadFileMode, path_);
    WriteBytes(text.data(), text.size());
}

void File::Flush() {
    if (writable() && std::fflush(fp_) != 0) RaiseErrno(errno, path_, kErrIo);
}

int FreeFile() {
    std::lock_guard lock(gPoolMutex);
    // Hands out the lowest free number without reserving it; Open takes the slot.
    for (int n = 1; n <= kMaxHandle; ++n)
        if (!gPool[n]) return n;
    Raise(kErrTooManyFiles);
}

File& Open(int number, std::string_view path, OpenMode mode, bool createIfMissing) {
    std::lock_guard lock(gPoolMutex);
    if (number < 1 || number > kMaxHandle) Raise(kErrBadFileNumber, std::to_string(number));
    if (gPool[number]) Raise(kErrFileAlreadyOpen, std::to_string(number));
    // The File is built under the lock; if its constructor raises, the slot stays empty.
    gPool[number] = std::make_unique<File>(path, mode, createIfMissing);
    return *gPool[number];
}

File& Open(int number, int fd, std::string hostPath, OpenMode mode) {
    std::lock_guard lock(gPoolMutex);
    // fd is closed on every refusal, so ownership always passes to this call.
    if (number < 1 || number > kMaxHandle || gPool[number]) {
        ::close(fd);
        Raise(number < 1 || number > kMaxHandle ? kErrBadFileNumber : kErrFileAlreadyOpen,
              std::to_string(number));
    }
    gPool[number] = std::make_unique<File>(fd, std::move(hostPath), mode);
    return *gPool[number];
}

File& Handle(int number) {
    std::lock_guard lock(gPoolMutex);
    if (number < 1 || number > kMaxHandle || !gPool[number]) Raise(kErrBadFileNumber, std::to_string(number));
    return *gPool[number];
}

bool IsOpen(int number) {
    std::lock_guard lock(gPoolMutex);
    return number >= 1 && number <= kMaxHandle && gPool[number] != nullptr;
}

void Close(int number) {
    std::unique_ptr<File> f;
    {
        std::lock_guard lock(gPoolMutex);
        // The File is moved out under the lock, so its destructor, with fclose and any flush, runs
        // after the lock is released. A number out of range is ignored.
        if (number >= 1 && number <= kMaxHandle) f = std::move(gPool[number]);
    }
}

void CloseAll() {
    std::lock_guard lock(gPoolMutex);
    for (auto& f : gPool)
        f.reset();
}

bool FileExists(std::string_view path) {
    return IsFile(ResolvePath(path));
}
// Returns base if no file stands there, else the first of base2 to base999 that is free
// ("Taxi.old" gives "Taxi.old2"), and base again if all are taken. Only regular files count as
// taken.
std::string FreeBackupName(const std::string& base) {
    if (!FileExists(base)) return base;
    for (int i = 2; i < 1000; ++i) {
        const std::string p = base + std::to_string(i);
        if (!FileExists(p)) return p;
    }
    return base;
}

bool FolderExists(std::string_view path) {
    return IsFolder(ResolvePath(path));
}

int64_t FileLen(std::string_view path) {
    std::string p = ResolvePath(path);
    struct stat st;
    if (!StatPath(p, &st) || !S_ISREG(st.st_mode)) Raise(kErrFileNotFound, p);
    return static_cast<int64_t>(st.st_size);
}

double FileDateTime(std::string_view path) {
    std::string p = ResolvePath(path);
    struct stat st;
    if (!StatPath(p, &st)) Raise(kErrFileNotFound, p);
    std::tm tm{};
    time_t t = st.st_mtime;
    // The modification time is read in local time and converted with ToOleDate, to the second.
    localtime_r(&t, &tm);
    DateParts d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return ToOleDate(d);
}

void Kill(std::string_view path) {
    std::string folder, name;
    SplitPattern(path, &folder, &name);
    std::vector<std::string> targets;
    // Wildcard names are expanded through DirList; a plain name must be a regular file. Nothing
    // matched raises not found, and a failing unlink raises after the earlier targets are already
    // gone.
    if (HasWildcards(name)) {
        for (auto& n : DirList(path))
            targets.push_back(folder + "/" + ToHostBytes(n));
    } else {
        std::string p = ResolvePath(path);
        if (IsFile(p)) targets.push_back(p);
    }
    if (targets.empty()) Raise(kErrFileNotFound, std::string(path));
    for (auto& t : targets)
        if (::unlink(t.c_str()) != 0) RaiseErrno(errno, t);
}

void KillFile(std::string_view path) {
    const std::string p = ResolvePath(path);
    if (!IsFile(p)) Raise(kErrFileNotFound, p);
    if (::unlink(p.c_str()) != 0) RaiseErrno(errno, p);
}

void Name(std::string_view from, std::string_view to) {
    std::string src = ResolvePath(from);
    struct stat ss, ts;
    if (!StatPath(src, &ss)) Raise(kErrFileNotFound, src);
    std::string dst = ResolvePath(to);
    if (StatPath(dst, &ts)) {
        // An existing target is an error unless it is the source itself, reached by ResolvePath
        // under another spelling.
        if (ts.st_dev != ss.st_dev || ts.st_ino != ss.st_ino) Raise(kErrFileExists, dst);
        // Same entry reached under another case: rename to the spelling given.
        std::string given = ToHostBytes(to);
        std::replace(given.begin(), given.end(), '\\', '/');
        size_t gs = given.rfind('/');
        size_t ds = dst.rfind('/');
        // Keeps the resolved folder but uses the spelling the caller gave as the last part, so
        // renaming "taxi.nvx" to "Taxi.nvx" changes the case.
        dst = (ds == std::string::npos ? std::string() : dst.substr(0, ds + 1)) +
              (gs == std::string::npos ? given : given.substr(gs + 1));
    }
    if (std::rename(src.c_str(), dst.c_str()) != 0) RaiseErrno(errno, dst);
}

void MkDir(std::string_view path) {
    std::string p = ResolvePath(path);
    // Trailing slashes are stripped so stat and mkdir see the folder's own name; anything already
    // there, file or folder, is refused.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    struct stat st;
    if (StatPath(p, &st)) Raise(kErrPathFileAccess, p);
    if (::mkdir(p.c_str(), 0777) != 0) RaiseErrno(errno, p);
}

void FileCopy(std::string_view from, std::string_view to) {
    // Through a temporary file renamed into place: a copy cut short by a full disk never stands
    // as the target, which a backup's reader would take as whole.
    WriteFileAtomic(to, ReadWholeFile(from));
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Returns 0 or an errno. EINTR is retried, and a write of zero bytes returns EIO rather
        // than looping.
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// The process id of a name "<base>.tmp-<pid>-<n>" with base not empty, else 0.
pid_t TemporaryFileOwner(std::string_view name) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view rest = name.substr(mark + kTemporaryMark.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size() || dash > 9) return 0;
    auto digits = [](std::string_view d) {
        return d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

} // namespace

// An empty name clears this kind of temporary file for any base in the folder. A folder that
// cannot be opened, or an unlink that fails, is passed over silently.
void RemoveDeadTemporaryFiles(const std::string& hostFolder, std::string_view name) {
    DIR* d = ::opendir(hostFolder.empty() ? "." : hostFolder.c_str());
    if (!d) return;
    const std::string prefix = std::string(name) + std::string(kTemporaryMark);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (!name.empty() && !entry.starts_with(prefix)) continue;
        const pid_t owner = TemporaryFileOwner(entry);
        if (owner <= 0) continue;
        // A live process (ours included) may be writing it; EPERM is a live one of another user.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        const std::string path = hostFolder + "/" + std::string(entry);
        struct stat st;
        // lstat, so a link is never followed, and only regular files are removed.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(d);
}

void WriteHostFileAtomic(const std::string& target, std::string_view bytes, const std::string& shown,
                         const std::string& temporary) {
    // The pid and a counter shared by all threads make each temporary name unique within the
    // process.
    static std::atomic<unsigned> counter{0};
    if (temporary.empty()) {
        // What a save of this file that died part-way left (killed, a power cut) goes now.
        const size_t slash = target.rfind('/');
        if (slash == std::string::npos)
            RemoveDeadTemporaryFiles(".", target);
        else
            RemoveDeadTemporaryFiles(slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1));
    }
    const std::string tmp =
        temporary.empty() ? target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)
                          : temporary;
    // Created anew: whatever stands at the temporary name (a leftover, a link) is removed first, and
    // O_EXCL never follows a link to write elsewhere.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A leftover at the name is removed and the exclusive create is tried once more.
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // The temporary name means nothing to the user: a failure names the file being saved.
    if (fd < 0) RaiseErrno(errno, shown, kErrIo);
    int err = WriteAll(fd, bytes);
    // The data is synced before the rename, so the name never stands for a file whose bytes may
    // still be lost in a power cut; readers see the old file or the whole new one.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        RaiseErrno(err, shown, kErrIo);
    }
}

void WriteFileAtomic(std::string_view path, std::string_view bytes, std::string_view temporaryPath) {
    const std::string target = ResolvePath(path);
    // An empty temporaryPath makes a fresh pid-and-counter name and clears dead leftovers of the
    // target.
    WriteHostFileAtomic(target, bytes, target, temporaryPath.empty() ? std::string() : ResolvePath(temporaryPath));
}

std::string KindOfEntry(unsigned mode) {
    // The link test suits modes from lstat; with stat a link's target is described instead.
    return S_ISREG(mode)                    ? "a file"
           : S_ISLNK(mode)                  ? "a link"
           : S_ISDIR(mode)                  ? "a folder"
           : S_ISFIFO(mode)                 ? "a FIFO"
           : S_ISSOCK(mode)                 ? "a socket"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                            : "something else";
}

void RaiseNotAFile(const std::string& path, unsigned mode) {
    if (S_ISLNK(mode))
        throw Error(
            kErrPathFileAccess,
            path + " is a link, and the program's own files are never reached through one; remove the link");
    throw Error(kErrPathFileAccess, path + " is " + KindOfEntry(mode) + ", not a file");
}

void RequireFileOrNothing(std::string_view path) {
    const std::string p = ResolvePath(path);
    struct stat st;
    // Nothing there, or a regular file, passes; stat follows links, so a link to a file passes
    // too.
    if (!StatPath(p, &st) || S_ISREG(st.st_mode)) return;
    // A folder as every save names it when its write fails there.
    if (S_ISDIR(st.st_mode)) RaiseErrno(EISDIR, p);
    RaiseNotAFile(p, st.st_mode);
}

// Closes fd before any raise. Once the entry is known to be a regular file, O_NONBLOCK is cleared
// so later reads and writes block as usual.
void KeepOnlyRegularFile(int fd, const std::string& path) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        RaiseErrno(err, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        RaiseNotAFile(path, st.st_mode);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

int OpenOwnFile(const std::string& hostPath, int flags) {
    // O_NONBLOCK: opening a FIFO would wait for its other end, for good.
    int fd;
    do
        fd = ::open(hostPath.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // ELOOP (a link), EISDIR, ENXIO (a FIFO nobody reads): what stands there says it best.
        const int err = errno;
        struct stat st;
        // lstat describes what stands there (a link, a folder, a FIFO) in place of the bare errno.
        if (::lstat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) RaiseNotAFile(hostPath, st.st_mode);
        RaiseErrno(err, hostPath);
    }
    KeepOnlyRegularFile(fd, hostPath);
    return fd;
}

// Removes whatever ResolvePath finds for the name until lstat finds nothing, at most 16 passes,
// and stops with EISDIR at a folder. It then creates the file exclusively under the spelling given
// and returns the fd, or -1 with err set.
int TryCreateOwnFileAnew(std::string_view path, int* err) {
    std::string given = ToHostBytes(path);
    std::replace(given.begin(), given.end(), '\\', '/');
    const size_t slash = given.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : ResolvePath(given.substr(0, slash));
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    // The new entry gets the last name exactly as given, not the spelling of what stood there.
    const std::string target = folder == "/" ? "/" + name : folder + "/" + name;
    // Every entry that answers to the name, in any case; a few at most. A link goes itself, never
    // what it points to.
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
    int fd;
    do
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) *err = errno;
    return fd;
}

int CreateOwnFileAnew(std::string_view path) {
    int err = 0;
    const int fd = TryCreateOwnFileAnew(path, &err);
    if (fd >= 0) return fd;
    const std::string standing = ResolvePath(path);
    if (err == EISDIR) RaiseNotAFile(standing, S_IFDIR);
    // Both the removal of what stood there and the new entry are the folder's to allow.
    if (err == EACCES || err == EPERM || err == EROFS) {
        const size_t slash = standing.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : standing.substr(0, slash);
        throw Error(kErrPermissionDenied, standing + " cannot be written: the folder " + folder +
                                              " is read-only (" + SystemReason(err) + ")");
    }
    RaiseErrno(err, standing);
}

// Splits a whole text into values by the rules of InputValue, except that a quoted value also ends
// at CR or LF. `1, "a,b" ,x` gives "1", "a,b" and "x"; empty text gives none, and a trailing comma
// adds no empty value.
std::vector<std::string> InputValues(std::string_view text) {
    std::vector<std::string> values;
    size_t i = 0;
    const size_t n = text.size();
    auto at = [&](size_t k) { return k < n ? static_cast<int>(static_cast<unsigned char>(text[k])) : EOF; };
    while (i < n) {
        int c = at(i++);
        while (c == ' ' || c == '\t')
            c = at(i++);
        std::string v;
        if (c == '"') {
            while ((c = at(i++)) != EOF && c != '"' && c != '\r' && c != '\n')
                v += static_cast<char>(c);
            if (c == '"') c = at(i++);
            while (c != EOF && c != ',' && c != '\r' && c != '\n')
                c = at(i++);
        } else {
            while (c != EOF && c != ',' && c != '\r' && c != '\n') {
                v += static_cast<char>(c);
                c = at(i++);
            }
        }
        if (c == '\r' && at(i) == '\n') ++i;
        // at() reports EOF past the end while i keeps growing, so i is brought back to n to end
        // the loop.
        if (c == EOF) i = n;
        values.push_back(std::move(v));
    }
    return values;
}

std::string ReadWholeFile(std::string_view path) {
    std::string p = ResolvePath(path);
    // Only a regular file is read; a folder or a missing file raises not found.
    if (!IsFile(p)) Raise(kErrFileNotFound, p);
    File f(p, OpenMode::BinaryRead);
    return f.ReadAll();
}

std::vector<std::string> DirList(std::string_view pattern, bool folders) {
    std::string folder, name;
    SplitPattern(pattern, &folder, &name);
    std::vector<std::string> out;
    // A drive-letter folder lists nothing, and an empty name means "*".
    if (IsDrivePath(folder)) return out;
    if (name.empty()) name = "*";
    const std::string pat = UCase(name);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string_view host(e->d_name);
        if (host == "." || host == "..") continue;
        std::string n = FromHostBytes(host);
        if (!WildMatch(pat, UCase(n))) continue;
        bool isDir;
        if (e->d_type == DT_DIR)
            isDir = true;
        else if (e->d_type == DT_REG)
            isDir = false;
        else {
            // When readdir does not give the type, stat decides, following links; anything but a
            // file or a folder is left out.
            struct stat st;
            if (!StatPath(folder + "/" + std::string(host), &st)) continue;
            if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
            isDir = S_ISDIR(st.st_mode);
        }
        if (isDir == folders) out.push_back(std::move(n));
    }
    ::closedir(d);
    // Sorted without regard to case, with byte order for ties: "b", "A", "a" becomes "A", "a",
    // "b".
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        std::string ua = UCase(a), ub = UCase(b);
        return ua != ub ? ua < ub : a < b;
    });
    return out;
}

// The listing is taken once at construction; Next returns an empty string after the last name.
Dir::Dir(std::string_view pattern, bool folders) : names_(DirList(pattern, folders)) {}

std::string Dir::Next() {
    return next_ < names_.size() ? names_[next_++] : std::string();
}

} // namespace rt
