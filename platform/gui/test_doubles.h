// Test doubles of the services in services.h, for the tests of every folder. Each records what
// the program asked and answers from a script. ServiceOverride<> puts a double in place for the
// length of a scope.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/services.h"

namespace gui {

class FakeMessageBoxes : public MessageBoxService {
  public:
    struct Shown {
        std::string text;
        int style = 0;
        std::string title;
    };
    // Answers in order; when the script is used up, the style's default button answers.
    void Script(std::initializer_list<int> answers) { answers_.insert(answers_.end(), answers); }
    int Show(std::string_view text, int style, std::string_view title) override;

    std::vector<Shown> shown;

  private:
    std::deque<int> answers_;
};

class FakeDialogs : public DialogService {
  public:
    // Each queue answers in order; empty means the user cancelled.
    std::deque<std::optional<std::string>> openAnswers, saveAnswers, folderAnswers;
    std::deque<std::optional<Color>> colorAnswers;
    std::deque<bool> printerAnswers;

    std::vector<FileDialogRequest> openRequests, saveRequests;
    std::vector<Color> colorRequests;
    int printerSetups = 0;

    std::optional<std::string> OpenFile(const FileDialogRequest& r) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& r) override;
    std::optional<std::string> ChooseFolder(std::string_view title, std::string_view initialDir) override;
    std::optional<Color> ChooseColor(Color initial) override;
    bool PrinterSetup() override;
};

class FakeHttp : public HttpService {
  public:
    std::map<std::string, HttpResult> answers; // by url; others fail with status 404
    std::vector<std::string> requested;
    HttpResult Get(std::string_view url, int timeoutMs, const HttpProgress& progress) override;
};

// Thrown by FakeSystem::EndProgram so that the code after End does not run in a test. Not a
// std::exception, so that "skip on error" guards do not swallow it.
struct ProgramEnded {};

class FakeSystem : public SystemService {
  public:
    std::vector<std::string> openedUrls, helpShown;
    int beeps = 0;
    int busyChanges = 0;
    bool busy = false;
    BusyShape busyShape = BusyShape::Hourglass; // of the last busy pointer shown
    std::string clipboard;
    double now = 0; // OLE date the clock reports
    int doEvents = 0;
    int ended = 0;

    bool OpenUrl(std::string_view url) override;
    void ShowHelp(std::string_view helpFile) override { helpShown.emplace_back(helpFile); }
    void Beep() override { ++beeps; }
    void SetBusyCursor(bool b, BusyShape shape) override {
        busy = b;
        if (b) busyShape = shape;
        ++busyChanges;
    }
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }
    double Now() override { return now; }
    void DoEvents() override { ++doEvents; }
    void EndProgram() override {
        ++ended;
        throw ProgramEnded{};
    }
};

// Installs a double for the scope: ServiceOverride o(&SetMessageBoxes, &fake);
template <class T> class ServiceOverride {
  public:
    ServiceOverride(T* (*setter)(T*), T* replacement) : setter_(setter), old_(setter(replacement)) {}
    ~ServiceOverride() { setter_(old_); }
    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

  private:
    T* (*setter_)(T*);
    T* old_;
};

// Other bounds for the real downloads in the scope, so that a test of them stays small and short.
class HttpLimitsOverride {
  public:
    explicit HttpLimitsOverride(HttpLimits limits) : old_(SetHttpLimits(limits)) {}
    ~HttpLimitsOverride() { SetHttpLimits(old_); }
    HttpLimitsOverride(const HttpLimitsOverride&) = delete;
    HttpLimitsOverride& operator=(const HttpLimitsOverride&) = delete;

  private:
    HttpLimits old_;
};

} // namespace gui
