/*
 * Wraps shared toolkit services: surface scale conversion, the loaded-window check, opening web
 * addresses, the printer dialog and print-job clean-up, and downloads. IsFormLoaded,
 * ShowPrinterDialog and the download functions catch exceptions and turn them into false, nullopt
 * or a message in why. A download goes through FetchDownload and then StoreDownload;
 * SaveDownloadToFile chains the two, and the progress panel follows both.
 */
#include "core/ui_utils.h"

#include "core/loaded_windows.h"
#include "core/startup_log.h"
#include "core/state/map_view.h"
#include "platform/gui/services.h"
#include "platform/gui/surface.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"

namespace nvx {

float ScaleXToPixels(double value, const gui::Surface& target) {
    return target.ScaleX(static_cast<float>(value), gui::kScaleUser, gui::kScalePixels);
}

// The four ratios are read once here. X and Y then scale by twips per user unit over twips per
// pixel without asking the surface again.
PixelConverter::PixelConverter(const gui::Surface& target)
    : twipsPerUnitX_(target.UnitsToTwipsX(gui::kScaleUser)),
      twipsPerPixelX_(target.UnitsToTwipsX(gui::kScalePixels)),
      twipsPerUnitY_(target.UnitsToTwipsY(gui::kScaleUser)),
      twipsPerPixelY_(target.UnitsToTwipsY(gui::kScalePixels)) {}

float ScaleYToPixels(double value, const gui::Surface& target) {
    return target.ScaleY(static_cast<float>(value), gui::kScaleUser, gui::kScalePixels);
}

bool IsFormLoaded(std::string_view name) {
    try {
        return IsWindowLoaded(name);
    } catch (const std::exception&) {
        return false;
    }
}

int32_t ShellOpen(std::string_view address) {
    constexpr int32_t kOpened = 33;
    constexpr int32_t kAccessDenied = 5;
    // Addresses come from settings and downloaded files: only web addresses go to the system.
    if (!gui::IsWebAddress(address)) return kAccessDenied;
    return gui::System().OpenUrl(address) ? kOpened : kAccessDenied;
}

bool ShowPrinterDialog() {
    try {
        // Cancel and toolkit errors arrive as exceptions, and every caught one counts as not
        // confirmed.
        return gui::PrinterSetupOrCancelError();
    } catch (const std::exception&) {
        return false;
    }
}

void EndFailedPrintJob(gui::Surface& printer, const std::exception& why) {
    try {
        // EndDoc is tried first and its failure ignored, so the message below still appears.
        printer.EndDoc();
    } catch (const std::exception&) {
    }
    // Only an rt::Error with the cancel number stays silent. Any other exception type shows the
    // message.
    const auto* err = dynamic_cast<const rt::Error*>(&why);
    if (!err || err->number() != rt::kErrCancel)
        gui::MsgBox("Printer failure", gui::vbExclamation | gui::vbOKOnly, "Norvane");
}

namespace {

std::string ServerFailure(const std::string& address, const gui::HttpResult& answer) {
    // The tests run in this order. An ok answer that reaches here had an empty body. Otherwise a
    // status of 400 or more is an error page, and anything else reports the transport error text.
    if (answer.ok) return address + " answered with an empty file";
    if (answer.status >= 400)
        return address + " answered with an error page (HTTP status " + std::to_string(answer.status) + ")";
    return address + ": " + (answer.error.empty() ? std::string("no answer") : answer.error);
}

} // namespace

std::optional<std::string> FetchDownload(const std::string& address, std::string* why) {
    constexpr int kTimeoutMs = 15000;
    std::string failure;
    try {
        // The panel follows the transfer; an answer that announces no length leaves it as it is.
        const gui::HttpProgress progress = [](int64_t received, int64_t total) {
            if (total > 0)
                SetShowBarPercent(static_cast<float>(100.0 * static_cast<double>(received) / total));
        };
        gui::HttpResult answer = gui::Http().Get(address, kTimeoutMs, progress);
        // An error page or an empty answer must not replace a good data file.
        if (answer.ok && !answer.body.empty()) return std::move(answer.body);
        AppendInfoLog("Download of " + address + " failed: " + (answer.ok ? "empty answer" : answer.error));
        failure = ServerFailure(address, answer);
    } catch (const std::exception& e) {
        failure = address + ": " + e.what();
    }
    // why is written only on failure, from the answer test or from a thrown error's text.
    if (why) *why = failure;
    return std::nullopt;
}

bool StoreDownload(const std::string& path, std::string_view body, std::string* why) {
    try {
        rt::WriteFileAtomic(path, body);
        // The panel reaches 100 only once the file is written.
        SetShowBarPercent(100);
        return true;
    } catch (const std::exception& e) {
        // The error names the file and the system's reason ("...: No space left on device").
        AppendInfoLog(std::string("Download not stored: ") + e.what());
        if (why) *why = e.what();
        return false;
    }
}

bool SaveDownloadToFile(const std::string& address, const std::string& path, std::string* why) {
    const std::optional<std::string> body = FetchDownload(address, why);
    // Storing is tried only when a body came back, and either failure returns true.
    return !body || !StoreDownload(path, *body, why);
}

} // namespace nvx
