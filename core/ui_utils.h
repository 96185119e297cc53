// The shared functions that work through the toolkit layer (platform/gui): picture-to-pixel
// scale conversion, the loaded-window test, opening a web address, the printer set-up dialog and
// saving a download.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace gui {
class Surface;
}

namespace nvx {

// A length in the target's user scale as device pixels (the target's ScaleX/ScaleY, user -> pixels).
float ScaleXToPixels(double value, const gui::Surface& target);
// ScaleXToPixels and ScaleYToPixels for the many points of one drawing, with the same numbers:
// the target's scale is read once.
class PixelConverter {
  public:
    explicit PixelConverter(const gui::Surface& target);
    float X(double value) const { return Convert(value, twipsPerUnitX_, twipsPerPixelX_); }
    float Y(double value) const { return Convert(value, twipsPerUnitY_, twipsPerPixelY_); }

  private:
    static float Convert(double value, double perUnit, double perPixel) {
        return perPixel == 0 ? 0.0f : float(double(float(value)) * perUnit / perPixel);
    }
    double twipsPerUnitX_, twipsPerPixelX_, twipsPerUnitY_, twipsPerPixelY_;
};
float ScaleYToPixels(double value, const gui::Surface& target);

// True when a window of that name (case ignored) is in the collection of loaded windows;
// false on any error.
bool IsFormLoaded(std::string_view name);

// Opens an http or https address in the browser; anything else is refused. Returns a value
// above 32 when the address was handed on, as the shell call did, else 5 (access denied).
int32_t ShellOpen(std::string_view address);

// The printer set-up dialog; true when the user confirmed it, false on Cancel or any error.
bool ShowPrinterDialog();

// The printer set-up dialog with the window hidden behind it, shown again whatever the answer.
template <class Window> bool ShowPrinterDialogOver(Window& w) {
    w.hide();
    const bool confirmed = ShowPrinterDialog();
    w.show();
    return confirmed;
}

// A print job that failed with `why`: the job is ended (a failure there is passed over), and
// "Printer failure" shown unless the user cancelled (error 32755).
void EndFailedPrintJob(gui::Surface& printer, const std::exception& why);

// Downloads the address into the file, the whole transfer within 15 s. True on failure: no
// answer in time, a non-2xx answer, an empty answer or a file that cannot be written. The file is
// replaced only on success, by the whole answer. why (when given) receives what failed, for the
// caller's message: FetchDownload's or StoreDownload's text.
bool SaveDownloadToFile(const std::string& address, const std::string& path, std::string* why = nullptr);

// The two halves of SaveDownloadToFile, for a caller that looks at an answer before it keeps it.
// FetchDownload: the whole answer of the address (within 15 s, the progress panel following it),
// or nullopt when there is none worth keeping, with why = the address and what it did ("<address>:
// Connection refused", "<address> answered with an error page (HTTP status 404)").
std::optional<std::string> FetchDownload(const std::string& address, std::string* why);
// StoreDownload: the answer as the whole file, through a temporary file beside it, so the file is
// either the whole answer or as it was. False when it cannot be written, with why = "<file>: <the
// system's reason>".
bool StoreDownload(const std::string& path, std::string_view body, std::string* why);

} // namespace nvx
