// Run-time errors with the original's error numbers, and the two error modes the
// program uses: "goes to the caller" (throw rt::Error) and "skipped, the run goes on".
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// The original's error numbers the program relies on.
enum ErrorNumber : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrDivisionByZero = 11,
    kErrTypeMismatch = 13,
    kErrBadFileNumber = 52,
    kErrFileNotFound = 53,
    kErrBadFileMode = 54,
    kErrFileAlreadyOpen = 55,
    kErrIo = 57,
    kErrFileExists = 58,
    kErrDiskFull = 61,
    kErrInputPastEnd = 62,
    kErrBadRecordNumber = 63,
    kErrTooManyFiles = 67,
    kErrPermissionDenied = 70,
    kErrPathFileAccess = 75,
    kErrPathNotFound = 76,
    kErrInvalidPropertyValue = 380,
    kErrInvalidPropertyIndex = 381,
    kErrPropertyReadOnly = 383,
    kErrPrinter = 482,
    kErrCancel = 32755,
};

class Error : public std::runtime_error {
  public:
    // text empty: the standard text of the number. what() gives the text.
    explicit Error(int number, const std::string& text = {});
    int number() const { return number_; }
    // The original's standard text (Err.Description), without any detail Raise added.
    std::string description() const;

  private:
    int number_;
};

// The original's standard text for an error number ("Overflow", "Subscript out of range", ...).
std::string ErrorText(int number);

[[noreturn]] void Raise(int number, const std::string& detail = {});

// The system's own reason for an errno value, in English whatever the locale ("No space left on
// device", "Read-only file system").
std::string SystemReason(int err);

// A failed system call on a file: the error number the original would raise for it (53/76 for a
// missing name, 70 for no access or a read-only file system, 61 for a full disk, 57 for an I/O
// error, else fallback) with the text "path: reason", so a message names the file and says why.
[[noreturn]] void RaiseSystemError(int err, const std::string& path, int fallback = kErrPathFileAccess);

// "A failing statement is skipped": runs f, swallows rt::Error and std::exception.
// Returns false when f failed.
template <class F> bool SkipOnError(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace rt
