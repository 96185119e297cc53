// Files as the original opens them: numbered handles from a free-number pool, binary records at
// 1-based positions, value-by-value text input ("Input #"), "Line Input", "Print #" lines with
// CR LF, and the folder and file operations (Dir, FileLen, Kill, Name, MkDir, FileCopy).
// Paths given here are Windows or host paths; every function resolves them with ResolvePath.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/binary.h"

namespace rt {

enum class OpenMode {
    Input,      // text, read; missing file raises error 53
    Output,     // text, truncate or create
    Append,     // text, append or create
    Binary,     // read/write, created empty when missing
    BinaryRead, // read only; missing file raises error 53 unless createIfMissing
};

class File {
  public:
    // createIfMissing: for BinaryRead, a missing file is created empty first (the original's
    // "Open ... For Binary" on a missing name).
    File(std::string_view path, OpenMode mode, bool createIfMissing = false);
    // Takes over an open descriptor (one of OpenOwnFile's, say) of the file at hostPath; the
    // descriptor is closed with the File, also when this raises.
    File(int fd, std::string hostPath, OpenMode mode);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const std::string& path() const { return path_; }
    OpenMode mode() const { return mode_; }

    // Length of the file (LOF), current 1-based position (Seek), end reached (EOF: the position is at
    // or past the length, in every mode; reads never run past the end, they raise error 62).
    int64_t Lof() const;
    int64_t Seek() const;
    void Seek(int64_t pos1);
    bool Eof() const;

    // Binary access at the current position. Reading past the end raises error 62.
    void ReadBytes(void* dst, size_t n);
    std::string ReadBytes(size_t n);
    void WriteBytes(const void* src, size_t n);
    void WriteBytes(std::string_view b) { WriteBytes(b.data(), b.size()); }
    // The whole file from the start (for record loaders that parse with ByteReader); the position
    // is at the end afterwards.
    std::string ReadAll();

    // "Input #": one value. A comma or line end (CR LF, CR or a lone LF) ends it; leading blanks skipped; a
    // value that starts with a double quote runs to the closing quote (quotes removed), then to the next
    // comma/line end. Blanks at the end of an unquoted value stay. Reading at the end raises error 62.
    std::string InputValue();
    // "Line Input #": CR or CR LF ends a line; a lone LF stays in the line. At the end raises error 62.
    std::string LineInput();
    // "Print #": text followed by CR LF. PrintNoEol writes text only (the ";" form).
    void Print(std::string_view text = {});
    void PrintNoEol(std::string_view text);
    void Flush();

  private:
    int peek() const;
    int get();
    void prepare(int op) const; // switches a read/write stream between reading and writing
    bool readable() const {
        return mode_ == OpenMode::Input || mode_ == OpenMode::Binary || mode_ == OpenMode::BinaryRead;
    }
    bool writable() const { return mode_ != OpenMode::Input && mode_ != OpenMode::BinaryRead; }
    std::string path_;
    OpenMode mode_;
    std::FILE* fp_ = nullptr;
    mutable int lastOp_ = 0; // 0 none, 1 read, 2 write
};

// The free-number handle pool ("FreeFile", "Open ... As #n", "Close #n", "Close").
int FreeFile();
File& Open(int number, std::string_view path, OpenMode mode, bool createIfMissing = false);
// "Open ... As #n" over a descriptor the caller opened (File's taking constructor).
File& Open(int number, int fd, std::string hostPath, OpenMode mode);
File& Handle(int number); // error 52 when not open
bool IsOpen(int number);
void Close(int number);
void CloseAll();

// File and folder operations. Names are matched without regard to case.
bool FileExists(std::string_view path);
// A name for a backup of a file that overwrites no earlier backup: base, else base2 .. base999;
// base again when all are taken.
std::string FreeBackupName(const std::string& base);
bool FolderExists(std::string_view path);
int64_t FileLen(std::string_view path);                // error 53 when missing
double FileDateTime(std::string_view path);            // OLE date, local time
void Kill(std::string_view path);                      // error 53 when missing; wildcards allowed in the name
// Deletes the one file at path, its name taken letter for letter: * and ? are no patterns here (a
// name chosen from a list or typed by the user). Error 53 when no file stands there.
void KillFile(std::string_view path);
// Nothing when a file, or nothing, stands at path (a link counts as what it points to); else
// raises rt::Error naming path as a write there meets it: a folder with the system's reason, a
// FIFO, a socket or a device as what it is. For a save that would otherwise replace it unasked.
void RequireFileOrNothing(std::string_view path);
void Name(std::string_view from, std::string_view to); // rename; error 58 when the target exists
void MkDir(std::string_view path);                     // one level; error 75 when it exists or fails
// The target becomes the whole of `from` or stays as it was (error 53 when `from` is missing).
void FileCopy(std::string_view from, std::string_view to);
// Writes the whole file through a temporary file renamed over the target, so a failure keeps the old one.
// temporaryPath: the temporary file's name where the caller fixes one (else beside the target with
// a unique suffix); it never remains. A failure names the target, not the temporary file.
void WriteFileAtomic(std::string_view path, std::string_view bytes, std::string_view temporaryPath = {});
// WriteFileAtomic for a host path taken exactly as given (no lookup without regard to case); a
// failure names `shown`. temporary: a host path, or empty for a unique name beside the target
// ("<target>.tmp-<pid>-<n>"), where the ones that processes now gone left are removed first.
void WriteHostFileAtomic(const std::string& hostPath, std::string_view bytes, const std::string& shown,
                         const std::string& temporary = {});
// Writes all of bytes to the open descriptor, again after an interrupted or short write: 0, or the
// errno of the write that failed.
int WriteAll(int fd, std::string_view bytes);
std::string ReadWholeFile(std::string_view path); // error 53 when missing

// Removes the temporary files of WriteFileAtomic ("<name>.tmp-<pid>-<n>") in a host folder that a
// process which died left behind: only where kill(pid, 0) says no such process, never a live
// one's. name: only that file's ("" for every file's). Failures are passed over.
void RemoveDeadTemporaryFiles(const std::string& hostFolder, std::string_view name = {});

// The programs' own files (their logs, lock files, the database files the loader makes when they
// are missing), at a host path taken exactly as given: never opened through a link at the name,
// never waited on (a FIFO, a device), and only ever a regular file. flags as open(2) takes them
// (O_RDONLY, O_WRONLY or O_RDWR, with O_CREAT, O_APPEND, O_TRUNC); O_CREAT makes a missing file
// there, never one a link points to. Returns a descriptor that blocks as usual, closed on exec.
// Raises rt::Error naming the file: a link, a folder, a FIFO (or other) at the name, else the
// system's reason.
int OpenOwnFile(const std::string& hostPath, int flags);
// What an entry of that mode (as lstat gives it) is, for a message: "a file", "a link", "a
// folder", "a FIFO", "a socket", "a device" or "something else".
std::string KindOfEntry(unsigned mode);
// Raises rt::Error (75) naming path and what stands there, for anything but a regular file found
// at a name the program wanted as a file (mode as lstat gives it): a link ("never reached through
// one; remove the link"), a folder, a FIFO, a socket, a device.
[[noreturn]] void RaiseNotAFile(const std::string& path, unsigned mode);
// What OpenOwnFile does after the open, for a caller that opens with O_NOFOLLOW | O_NONBLOCK
// itself: anything but a regular file is closed and refused with rt::Error naming path; a file
// keeps its descriptor, O_NONBLOCK cleared.
void KeepOnlyRegularFile(int fd, const std::string& path);
// One of the programs' own files made anew and opened for writing (a log rewritten by every run):
// whatever stands at its name, in any case, but a folder (an old file, a link, a FIFO) is removed
// first, and the file is created exclusively, so that no write reaches through a link. path: a
// Windows or host path. Returns the descriptor (close-on-exec); raises rt::Error naming the file.
int CreateOwnFileAnew(std::string_view path);
// CreateOwnFileAnew without raising: the descriptor, or -1 with the reason (an errno value; EISDIR
// for a folder at the name) in *err.
int TryCreateOwnFileAnew(std::string_view path, int* err);
// The values of a whole text as "Input #" reads them one by one to the end, except that a quoted
// value ends at the end of its line when its closing quote is missing: one stray quote in a
// settings file must not swallow every line after it.
std::vector<std::string> InputValues(std::string_view text);

// Dir: "folder\*.bgl" -> matching names (not paths), case-insensitive wildcard match (* and ?),
// sorted case-insensitively, files only (or folders only).
std::vector<std::string> DirList(std::string_view pattern, bool folders = false);

// The original's Dir(pattern) then Dir() sequence.
class Dir {
  public:
    explicit Dir(std::string_view pattern, bool folders = false);
    // Next name, or "" when none is left.
    std::string Next();

  private:
    std::vector<std::string> names_;
    size_t next_ = 0;
};

} // namespace rt
