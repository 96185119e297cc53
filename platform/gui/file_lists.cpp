/*
 * Lists the drive roots, the sub-folders of a folder, and the files of a folder that match a set
 * of patterns. HostFolder turns any path into the absolute, normalised form the lists store, so
 * comparing with the stored path decides whether a setter refills the list and raises Change. A
 * double click in the folder list goes through SetPath, so it refills and notifies the same way as
 * a setter called from code.
 */
#include "platform/gui/file_lists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace gui {

namespace fs = std::filesystem;

// A blank path raises before any resolving, so whitespace never turns into the current folder.
std::string HostFolder(std::string_view path) {
    if (rt::Trim(path).empty()) rt::Raise(rt::kErrPathNotFound, std::string(path));
    fs::path p = fs::path(rt::ResolvePath(path)).lexically_normal();
    std::error_code ec;
    p = fs::absolute(p, ec);
    if (ec || !fs::is_directory(p, ec)) rt::Raise(rt::kErrPathNotFound, std::string(path));
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

DriveListBox::DriveListBox(QWidget* parent) : ComboBox(parent) {
    AddItem("/");
    drive_ = "/";
    SetListIndex(0);
    Click = [this] {
        const std::string picked = Text();
        if (!picked.empty() && picked != drive_) {
            drive_ = picked;
            if (Change) Change();
        }
    };
}

void DriveListBox::SetDrive(std::string_view path) {
    const std::string root = fs::path(rt::ResolvePath(path)).root_path().string();
    if (root.empty()) rt::Raise(rt::kErrPathNotFound, std::string(path));
    int index = -1;
    // The scan keeps the last matching row; a root not yet listed is appended.
    for (int i = 0; i < ListCount(); ++i)
        if (List(i) == root) index = i;
    if (index < 0) {
        AddItem(root);
        index = NewIndex();
    }
    // A newly found root is added even when it is the current drive, but then neither the
    // selection nor Change happens.
    if (root == drive_) return;
    drive_ = root;
    SetListIndex(index);
    if (Change) Change();
}

DirListBox::DirListBox(QWidget* parent) : ListBox(parent) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // When the current folder cannot be read, path_ stays empty and Fill leaves the list empty.
    if (!ec) rt::SkipOnError([&] { path_ = HostFolder(cwd.string()); });
    Fill();
    DblClick = [this] {
        const int row = ListIndex();
        if (row < 0) return;
        // Items are program text, so the picked name is turned back into host bytes before
        // joining; ".." normalises to the parent, and a failing SetPath leaves the list as it was.
        const fs::path next = fs::path(path_) / rt::ToHostBytes(List(row));
        rt::SkipOnError([&] { SetPath(next.lexically_normal().string()); });
    };
}

void DirListBox::SetPath(std::string_view path) {
    const std::string host = HostFolder(path);
    if (host == path_) return;
    path_ = host;
    Fill();
    if (Change) Change();
}

void DirListBox::Fill() {
    Clear();
    setToolTip(rt::PathToUnicode(path_));
    if (path_.empty()) return;
    if (path_ != "/") AddItem("..");
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code form, an unreadable folder ends the scan without raising, leaving only
    // "..".
    for (const auto& e : fs::directory_iterator(path_, ec))
        if (e.is_directory(ec)) names.push_back(rt::FromHostBytes(e.path().filename().string()));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return rt::UCase(a) < rt::UCase(b);
    });
    for (const std::string& n : names) AddItem(n);
}

FileListBox::FileListBox(QWidget* parent) : ListBox(parent) {}

void FileListBox::SetPath(std::string_view path) {
    const std::string host = HostFolder(path);
    if (host == path_) return;
    path_ = host;
    Refresh();
}

void FileListBox::SetPattern(std::string_view pattern) {
    pattern_ = std::string(pattern);
    Refresh();
}

void FileListBox::Refresh() {
    Clear();
    if (path_.empty()) return;
    std::vector<std::string> names;
    size_t start = 0;
    // Using <= lets the loop reach the last part; "*.pln; *.rte" yields "*.pln" and "*.rte", and
    // each empty part is skipped.
    while (start <= pattern_.size()) {
        size_t end = pattern_.find(';', start);
        if (end == std::string::npos) end = pattern_.size();
        const std::string one = rt::Trim(pattern_.substr(start, end - start));
        if (!one.empty())
            rt::SkipOnError([&] {
                for (std::string& n : rt::DirList(path_ + "/" + one)) names.push_back(std::move(n));
            });
        start = end + 1;
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return rt::UCase(a) < rt::UCase(b);
    });
    // Drops repeats that sit next to each other after the sort, such as one file matched by two
    // patterns.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& n : names) AddItem(n);
}

std::string FileListBox::FileName() const {
    const int row = ListIndex();
    // ListIndex is below zero when no row is chosen.
    return row < 0 ? std::string() : List(row);
}

} // namespace gui
