// The drive, folder and file lists of the original's file windows, on host folders. Paths are
// host paths (UTF-8) without a trailing separator except the root; a setter also takes a path as
// the program writes it ("...\dadadu\"). Setting a path from code raises Change as a user's pick
// does, and only when it differs. Item texts are Windows-1252 bytes.
// Callers: windows that pick folders and files in place (the plan file window).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/controls.h"

namespace gui {

// The drives: a host has one file tree, so a drive is the root of a path ("/").
class DriveListBox : public ComboBox {
  public:
    explicit DriveListBox(QWidget* parent = nullptr);
    const std::string& Drive() const { return drive_; }
    // The drive that holds path; error 76 when the path has none.
    void SetDrive(std::string_view path);
    std::function<void()> Change;

  private:
    std::string drive_;
};

// The sub-folders of Path with ".." first; a double click opens the folder.
// Starts at the current folder, as the original's list did.
class DirListBox : public ListBox {
  public:
    explicit DirListBox(QWidget* parent = nullptr);
    const std::string& Path() const { return path_; }
    void SetPath(std::string_view path); // error 76 when it names no folder; the list stays
    std::function<void()> Change;

  private:
    void Fill();
    std::string path_;
};

// The files of Path that match Pattern ("*.pln;*.rte": several patterns, any case), sorted.
class FileListBox : public ListBox {
  public:
    explicit FileListBox(QWidget* parent = nullptr);
    const std::string& Path() const { return path_; }
    void SetPath(std::string_view path); // error 76 when it names no folder
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(std::string_view pattern);
    void Refresh();
    // The chosen file's name, "" when none is chosen.
    std::string FileName() const;

  private:
    std::string path_;
    std::string pattern_ = "*.*";
};

// The folder a path names, as a host path without a trailing separator (the root stays "/");
// error 76 when there is none.
std::string HostFolder(std::string_view path);

} // namespace gui
