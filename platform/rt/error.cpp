#include "platform/rt/error.h"

namespace rt {

Error::Error(int number, const std::string& text)
    : std::runtime_error(text.empty() ? ErrorText(number) : text), number_(number) {}

std::string Error::description() const {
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
        return "Application-defined or object-defined error";
    }
}

void Raise(int number, const std::string& detail) {
    if (detail.empty()) throw Error(number);
    throw Error(number, ErrorText(number) + ": " + detail);
}

} // namespace rt
