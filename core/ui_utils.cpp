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
        return gui::PrinterSetupOrCancelError();
    } catch (const std::exception&) {
        return false;
    }
}

void EndFailedPrintJob(gui::Surface& printer, const std::exception& why) {
    try {
        printer.EndDoc();
    } catch (const std::exception&) {
    }
    const auto* err = dynamic_cast<const rt::Error*>(&why);
    if (!err || err->number() != rt::kErrCancel)
        gui::MsgBox("Printer failure", gui::vbExclamation | gui::vbOKOnly, "Norvane");
}

bool SaveDownloadToFile(const std::string& address, const std::string& path) {
    constexpr int kTimeoutMs = 15000;
    try {
        // The panel follows the transfer; an answer that announces no length leaves it as it is.
        const gui::HttpProgress progress = [](int64_t received, int64_t total) {
            if (total > 0)
                SetShowBarPercent(static_cast<float>(100.0 * static_cast<double>(received) / total));
        };
        gui::HttpResult answer = gui::Http().Get(address, kTimeoutMs, progress);
        // An error page or an empty answer must not replace a good data file. The callers' message
        // says only that the download failed; the log keeps why.
        if (!answer.ok || answer.body.empty()) {
            const std::string why = answer.ok ? "empty answer" : answer.error;
            AppendInfoLog("Download of " + address + " failed: " + why);
            return true;
        }
        rt::WriteFileAtomic(path, answer.body);
        SetShowBarPercent(100);
        return rt::FileLen(path) < 1;
    } catch (const std::exception&) {
        return true;
    }
}

} // namespace nvx
