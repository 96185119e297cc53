/*
 * Gives the fake services their behaviour. Each call first records what was asked in a public list
 * or counter, then answers from the front of a queue the test filled beforehand. When the queue is
 * empty it answers as a cancel would (an empty optional, or false), or with the style's default
 * button for message boxes. FakeHttp answers from a map keyed by the exact url.
 */
#include "platform/gui/test_doubles.h"

namespace gui {

namespace {
// Pops the front answer, or returns none when the script is used up, so an unscripted dialog reads
// as cancelled.
template <class T> T Next(std::deque<T>& q, T none) {
    if (q.empty()) return none;
    T v = std::move(q.front());
    q.pop_front();
    return v;
}
} // namespace

int FakeMessageBoxes::Show(std::string_view text, int style, std::string_view title) {
    shown.push_back({std::string(text), style, std::string(title)});
    if (answers_.empty()) return DefaultAnswer(style);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<std::string> FakeDialogs::OpenFile(const FileDialogRequest& r) {
    openRequests.push_back(r);
    return Next(openAnswers, std::optional<std::string>());
}
std::optional<std::string> FakeDialogs::SaveFile(const FileDialogRequest& r) {
    saveRequests.push_back(r);
    return Next(saveAnswers, std::optional<std::string>());
}
// Only answers: the title and folder asked for are not recorded.
std::optional<std::string> FakeDialogs::ChooseFolder(std::string_view, std::string_view) {
    return Next(folderAnswers, std::optional<std::string>());
}
std::optional<Color> FakeDialogs::ChooseColor(Color initial) {
    colorRequests.push_back(initial);
    return Next(colorAnswers, std::optional<Color>());
}
bool FakeDialogs::PrinterSetup() {
    ++printerSetups;
    return Next(printerAnswers, false);
}

HttpResult FakeHttp::Get(std::string_view url, int, const HttpProgress& progress) {
    requested.emplace_back(url);
    auto it = answers.find(std::string(url));
    // A url with no scripted answer gets status 404 with error text, and the progress callback is
    // not called.
    if (it == answers.end()) {
        HttpResult r;
        r.status = 404;
        r.error = "HTTP status 404";
        return r;
    }
    // Called once, with the whole body size as both arguments.
    if (progress) progress(int64_t(it->second.body.size()), int64_t(it->second.body.size()));
    return it->second;
}

bool FakeSystem::OpenUrl(std::string_view url) {
    // A text that IsWebAddress rejects returns false and is not added to openedUrls.
    if (!IsWebAddress(url)) return false;
    openedUrls.emplace_back(url);
    return true;
}

} // namespace gui
