/*
 * Checks the UI helpers against the fake services of platform/gui: downloads saved over a file,
 * addresses passed to the system, the printer dialog, scale-to-pixel conversion and the case-blind
 * list of loaded windows. Each test installs its fake with a ServiceOverride held for the test's
 * scope. The Download fixture points the application path at a temporary folder, where both the
 * file and the log are written.
 */
#include <string>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/loaded_windows.h"
#include "core/ui_utils.h"
#include "platform/gui/image_surface.h"
#include "platform/gui/test_doubles.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

using namespace nvx;

namespace {

class Download : public ::testing::Test {
  protected:
    // The file starts as GOOD DATA so that each failure can be shown to leave it untouched.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        rt::SetAppPathForTesting(dir.path().toStdString());
        path = QDir(dir.path()).filePath("metar.txt").toStdString();
        rt::WriteFileAtomic(path, "GOOD DATA");
    }
    gui::HttpResult Answer(bool ok, int status, std::string body, std::string error = "") {
        gui::HttpResult r;
        r.ok = ok;
        r.status = status;
        r.body = std::move(body);
        r.error = std::move(error);
        return r;
    }
    // Clears the application path before the temporary folder goes away with the fixture.
    void TearDown() override { rt::SetAppPathForTesting(""); }
    QTemporaryDir dir;
    std::string path;
    gui::FakeHttp http;
};

TEST_F(Download, SuccessReplacesTheFile) {
    gui::ServiceOverride<gui::HttpService> o(&gui::SetHttp, &http);
    http.answers["https://example.org/a"] = Answer(true, 200, "NEW DATA");
    // SaveDownloadToFile returns false when the new body is saved and true when it fails.
    EXPECT_FALSE(SaveDownloadToFile("https://example.org/a", path));
    EXPECT_EQ(rt::ReadWholeFile(path), "NEW DATA");
}

TEST_F(Download, FailuresKeepTheOldFile) {
    gui::ServiceOverride<gui::HttpService> o(&gui::SetHttp, &http);
    struct Row {
        const char* name;
        gui::HttpResult answer;
        const char* logged;
    } rows[] = {
        {"404 error page", Answer(false, 404, "<html>Not Found</html>", "HTTP status 404"),
         "HTTP status 404"},
        {"500 error page", Answer(false, 500, "<html>Server Error</html>", "HTTP status 500"),
         "HTTP status 500"},
        {"transport error", Answer(false, 0, "", "too large: more than 10 bytes"),
         "too large: more than 10 bytes"},
        {"empty answer", Answer(true, 200, ""), "empty answer"},
    };
    const std::string log = QDir(dir.path()).filePath("NVX_Info.LOG").toStdString();
    for (const auto& r : rows) {
        http.answers["https://example.org/b"] = r.answer;
        // Each row counts as a failure and leaves the file as it was, including the answer marked
        // OK with an empty body.
        EXPECT_TRUE(SaveDownloadToFile("https://example.org/b", path)) << r.name;
        EXPECT_EQ(rt::ReadWholeFile(path), "GOOD DATA") << r.name;
        // The reason the user's message leaves out is in the log.
        const std::string line =
            std::string("Download of https://example.org/b failed: ") + r.logged + "\r\n";
        // The log line names the address and the reason and ends in CR LF. It is checked at the
        // end of NVX_Info.LOG because each row appends to it.
        EXPECT_TRUE(rt::ReadWholeFile(log).ends_with(line)) << r.name;
    }
}

// Only http and https addresses, in any letter case, go to FakeSystem and return above 32. A file
// URL, a path and a command return 32 or less and are never recorded.
TEST(ShellOpen, OnlyWebAddressesReachTheSystem) {
    gui::FakeSystem system;
    gui::ServiceOverride<gui::SystemService> o(&gui::SetSystem, &system);
    EXPECT_GT(ShellOpen("https://example.org/tracks"), 32);
    EXPECT_GT(ShellOpen("HTTP://example.org"), 32);
    EXPECT_LE(ShellOpen("file:///etc/passwd"), 32);
    EXPECT_LE(ShellOpen("C:\\Windows\\system32\\cmd.exe"), 32);
    EXPECT_LE(ShellOpen("rm -rf /"), 32);
    ASSERT_EQ(system.openedUrls.size(), 2u);
    EXPECT_EQ(system.openedUrls[0], "https://example.org/tracks");
}

TEST(ShowPrinterDialog, ConfirmAndCancel) {
    gui::FakeDialogs dialogs;
    gui::ServiceOverride<gui::DialogService> o(&gui::SetDialogs, &dialogs);
    dialogs.printerAnswers = {true, false};
    EXPECT_TRUE(ShowPrinterDialog());
    EXPECT_FALSE(ShowPrinterDialog());
}

TEST(ScaleToPixels, UsesTheTargetsScale) {
    gui::ImageSurface picture(200, 100);
    picture.SetScaleWidth(20);
    picture.SetScaleHeight(50);
    // 5 units times 200 pixels over a scale width of 20 gives 50; 5 times 100 over 50 gives 10.
    EXPECT_FLOAT_EQ(ScaleXToPixels(5, picture), 50);
    EXPECT_FLOAT_EQ(ScaleYToPixels(5, picture), 10);
}

TEST(IsFormLoaded, ComparesNamesWithoutCase) {
    WindowLoaded("frmUser", [] {});
    EXPECT_TRUE(IsFormLoaded("frmuser"));
    EXPECT_FALSE(IsFormLoaded("frmGPSMM"));
    ForgetWindow("frmUser");
    EXPECT_FALSE(IsFormLoaded("frmUser"));
}

} // namespace
