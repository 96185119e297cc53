// The toolkit services the program uses besides drawing: message boxes, modal dialogs, help, the
// browser, blocking HTTP downloads, the wait cursor, beep, clipboard, the program's end, the clock
// and "let pending events run". Each sits behind an interface; the accessors return the real Qt
// implementation unless a test has put a double in its place (test_doubles.h). Texts are
// Windows-1252 bytes, as everywhere in the program; host paths are UTF-8.
// Callers: every window and procedure that asks the user, downloads or prints.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/surface.h"

namespace gui {

// --- message boxes --------------------------------------------------------------------------
// Buttons, icon and default button are added together, as the original's style argument.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// The answer that the default button (or Esc, where the set has Cancel) gives for a style.
int DefaultAnswer(int style);

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box; returns the answer (vbOK, vbYes, ...).
    virtual int Show(std::string_view text, int style, std::string_view title) = 0;
};

MessageBoxService& MessageBoxes();
MessageBoxService* SetMessageBoxes(MessageBoxService* replacement); // nullptr: the real one
// The original's MsgBox(text, style, title).
inline int MsgBox(std::string_view text, int style, std::string_view title) {
    return MessageBoxes().Show(text, style, title);
}

// Before a save writes over a file of the user's: true when no file is at path (a path as the
// program writes it), or the user answers Yes to "<name> already exists. Replace it?" (Yes and No,
// No the default; <name> as the file is spelt on disk, title "Norvane").
bool MayReplaceFile(std::string_view path);

// A printout that could not be written to its PDF file: one box naming the file and the system's
// reason (why.what(), as rt's file errors give it). The printer's end calls it.
void ShowPrintoutNotWritten(const std::exception& why);

// --- modal dialogs --------------------------------------------------------------------------
struct FileDialogRequest {
    std::string title;
    // The original's filter: "Flight plans (*.pln)|*.pln|All files (*.*)|*.*".
    std::string filter;
    int filterIndex = 1;    // 1-based
    std::string initialDir; // host path
    std::string fileName;   // proposed name
};

class DialogService {
  public:
    virtual ~DialogService() = default;
    // nullopt when the user cancelled.
    virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseFolder(std::string_view title, std::string_view initialDir) = 0;
    virtual std::optional<Color> ChooseColor(Color initial) = 0;
    // The printer set-up for SystemPrinter(); true when confirmed. With no printer on the machine
    // it asks for the PDF file to print into.
    virtual bool PrinterSetup() = 0;
};

DialogService& Dialogs();
DialogService* SetDialogs(DialogService* replacement);

// The original's "Cancel raises an error": the value, or rt::Error 32755 when cancelled.
template <class T> T OrCancelError(std::optional<T> value);
bool PrinterSetupOrCancelError(); // true, or rt::Error 32755

// --- HTTP -----------------------------------------------------------------------------------
struct HttpResult {
    bool ok = false;   // a 2xx answer whose whole body arrived
    int status = 0;    // HTTP status, 0 when there was none
    std::string body;  // the bytes (also of a failed answer, when there were any)
    std::string error; // why it failed
};
// bytes received so far, total (-1 when unknown)
using HttpProgress = std::function<void(int64_t received, int64_t total)>;

class HttpService {
  public:
    virtual ~HttpService() = default;
    // Blocking GET of the whole body (http and https only, redirects included), never from a
    // cache. The whole request ends within timeoutMs however its bytes arrive (0: the deadline
    // bound alone), and within the bounds below. Pending timers run meanwhile but user input
    // waits; a second Get while one runs fails at once ("busy").
    virtual HttpResult Get(std::string_view url, int timeoutMs, const HttpProgress& progress = {}) = 0;
};

HttpService& Http();
HttpService* SetHttp(HttpService* replacement);

// Bounds of every real download, so that an endless or slow-drip answer can neither exhaust
// memory nor hold a command: the body may not pass maxBytes (checked as it arrives) and the
// whole request must end within deadlineMs. The largest real file is a few megabytes.
constexpr int64_t kHttpMaxBytes = int64_t(64) << 20;
constexpr int kHttpDeadlineMs = 60'000;
struct HttpLimits {
    int64_t maxBytes = kHttpMaxBytes;
    int deadlineMs = kHttpDeadlineMs;
};
// Sets the bounds of the real service and returns the previous ones (tests lower them).
HttpLimits SetHttpLimits(HttpLimits limits);

// Why the real service refuses a redirect from one address to another, empty when it follows it:
// a redirect stays on the web and never goes from https down to http.
std::string RefusedRedirect(std::string_view from, std::string_view to);

// --- the rest of the system -----------------------------------------------------------------
// The busy mouse pointer: the hourglass alone, or the arrow with a small hourglass.
enum class BusyShape { Hourglass, ArrowHourglass };

class SystemService {
  public:
    virtual ~SystemService() = default;
    // Opens an http or https address in the browser; anything else is refused (false).
    virtual bool OpenUrl(std::string_view url) = 0;
    // The original's help file cannot exist here: shows the program's help page (helpFile with
    // the extension .html) in the browser when it exists; else a message that says the page is
    // missing, or, when nothing opened it, where it is.
    virtual void ShowHelp(std::string_view helpFile) = 0;
    virtual void Beep() = 0;
    virtual void SetBusyCursor(bool busy, BusyShape shape) = 0;
    void SetBusyCursor(bool busy) { SetBusyCursor(busy, BusyShape::Hourglass); }
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
    // Local date and time as an OLE date.
    virtual double Now() = 0;
    virtual void DoEvents() = 0;
    // The original's End: the program stops here.
    virtual void EndProgram() = 0;
};

SystemService& System();
SystemService* SetSystem(SystemService* replacement);

// The status the program ends with, by EndProgram or at the end of its event loop: 0 unless a
// failure set it (a start-up that was refused).
void SetExitStatus(int status);
int ExitStatus();

// The busy pointer while in scope (nests; the outermost one's shape shows).
class WaitCursor {
  public:
    explicit WaitCursor(BusyShape shape = BusyShape::Hourglass);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// True for an address the browser service and HTTP accept (http:// or https://, any case).
bool IsWebAddress(std::string_view url);

} // namespace gui

#include "platform/rt/error.h"

template <class T> T gui::OrCancelError(std::optional<T> value) {
    if (!value) rt::Raise(rt::kErrCancel, "Cancel");
    return std::move(*value);
}
