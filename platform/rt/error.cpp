/*
 * Maps the program's run-time error numbers to their standard texts and builds the exceptions
 * raised with them. Error keeps the number beside its message, Raise puts a detail after the
 * standard text, and RaiseSystemError turns an errno value into one of those numbers with the
 * message "path: reason" from SystemReason.
 */
#include "platform/rt/error.h"

#include <cerrno>
#include <cstring>

namespace rt {

Error::Error(int number, const std::string& text)
    : std::runtime_error(text.empty() ? ErrorText(number) : text), number_(number) {}

std::string Error::description() const {
    // Looks the text up again from the number, so a detail given to the constructor never shows
    // here.
    return ErrorText(number_);
}

std::string ErrorText(int number) {
    switch (number) {
    case kErrInvalidCall:
        return "Invalid procedure call or argument";
    case kErrOverflow:
        return "Overflow";
    case kErrOutOfMemory:
        return "Out of memory";
    case kErrSubscript:
        return "Subscript out of range";
    case kErrDivisionByZero:
        return "Division by zero";
    case kErrTypeMismatch:
        return "Type mismatch";
    case kErrBadFileNumber:
        return "Bad file name or number";
    case kErrFileNotFound:
        return "File not found";
    case kErrBadFileMode:
        return "Bad file mode";
    case kErrFileAlreadyOpen:
        return "File already open";
    case kErrIo:
        return "Device I/O error";
    case kErrFileExists:
        return "File already exists";
    case kErrDiskFull:
        return "Disk full";
    case kErrInputPastEnd:
        return "Input past end of file";
    case kErrBadRecordNumber:
        return "Bad record number";
    case kErrTooManyFiles:
        return "Too many files";
    case kErrPermissionDenied:
        return "Permission denied";
    case kErrPathFileAccess:
        return "Path/File access error";
    case kErrPathNotFound:
        return "Path not found";
    case kErrInvalidPropertyValue:
        return "Invalid property value";
    case kErrInvalidPropertyIndex:
        return "Invalid property array index";
    case kErrPropertyReadOnly:
        return "Property is read-only";
    case kErrPrinter:
        return "Printer error";
    case kErrCancel:
        return "Cancel was selected.";
    default:
        // Any number not listed above, 0 and negative numbers included, gets this text.
        return "Application-defined or object-defined error";
    }
}

void Raise(int number, const std::string& detail) {
    if (detail.empty()) throw Error(number);
    // With a detail the message reads, for example, "Overflow: date", as FromOleDate raises it.
    throw Error(number, ErrorText(number) + ": " + detail);
}

std::string SystemReason(int err) {
    // strerrordesc_np: glibc's English text, which the message locale does not translate.
    const char* text = ::strerrordesc_np(err);
    // An errno value glibc has no description for gives null, and the text falls back to "error "
    // and the number.
    return text ? text : "error " + std::to_string(err);
}

void RaiseSystemError(int err, const std::string& path, int fallback) {
    int number = fallback;
    // ENOENT and ENOTDIR both give 76; an errno not listed keeps the caller's fallback.
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        number = kErrPathNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = kErrPermissionDenied;
        break;
    case EMFILE:
    case ENFILE:
        number = kErrTooManyFiles;
        break;
    case ENOSPC:
    case EDQUOT:
        number = kErrDiskFull;
        break;
    case EIO:
        number = kErrIo;
        break;
    default:
        break;
    }
    // The message carries the path and the system's reason instead of the standard text, which
    // description() still gives: EROFS on a path yields number 70 and "path: Read-only file
    // system".
    throw Error(number, path + ": " + SystemReason(err));
}

} // namespace rt
