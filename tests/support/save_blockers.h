// The three ways a save of the user's file fails in the field, laid on one file for a test: its
// folder read-only, a full file system (a file-size limit, so that a write fails part-way as on a
// full disk), and a folder standing at the file's name. During() runs the save as the process
// meets the cause; Lift() takes the cause away, so that the test can try again.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace testsupport {

enum class SaveBlock { kReadOnlyFolder, kFullDisk, kFolderAtName };

struct SaveBlockRow {
    const char* name;
    SaveBlock block;
    int err; // the errno the save meets
};

inline constexpr SaveBlockRow kSaveBlocks[] = {
    {"read-only folder", SaveBlock::kReadOnlyFolder, EACCES},
    {"full file system", SaveBlock::kFullDisk, EFBIG},
    {"folder at the file's name", SaveBlock::kFolderAtName, EISDIR},
};

class SaveBlocker {
  public:
    // file: the host path of the file the save writes. For a folder at its name, a file there is
    // moved aside first (Lift puts it back).
    SaveBlocker(SaveBlock block, std::string file) : block_(block), file_(std::move(file)) {
        const QFileInfo info(QString::fromStdString(file_));
        folder_ = info.path().toStdString();
        if (block_ == SaveBlock::kReadOnlyFolder) {
            EXPECT_EQ(::chmod(folder_.c_str(), 0555), 0) << folder_;
        } else if (block_ == SaveBlock::kFolderAtName) {
            if (info.exists()) EXPECT_EQ(::rename(file_.c_str(), (file_ + ".aside").c_str()), 0) << file_;
            EXPECT_TRUE(QDir().mkpath(QString::fromStdString(file_ + "/kept")));
        }
        lifted_ = false;
    }
    ~SaveBlocker() { Lift(); }
    SaveBlocker(const SaveBlocker&) = delete;
    SaveBlocker& operator=(const SaveBlocker&) = delete;

    // Runs the save under the cause: as an ordinary user when the test runs as root (root writes
    // into a read-only folder), under a file-size limit for the full file system. A Lift() inside
    // the save (a message box that waits while the user frees space) ends these at once.
    template <class F> void During(F&& save) {
        if (!lifted_) Apply();
        struct Back {
            SaveBlocker* b;
            ~Back() { b->Restore(); }
        } back{this};
        save();
    }

    void Lift() {
        Restore();
        if (lifted_) return;
        lifted_ = true;
        if (block_ == SaveBlock::kReadOnlyFolder) {
            ::chmod(folder_.c_str(), 0755);
        } else if (block_ == SaveBlock::kFolderAtName) {
            QDir(QString::fromStdString(file_)).removeRecursively();
            ::rename((file_ + ".aside").c_str(), file_.c_str());
        }
    }

  private:
    void Apply() {
        if (block_ == SaveBlock::kReadOnlyFolder && ::geteuid() == 0) {
            OpenPathToFolder();
            ASSERT_EQ(::seteuid(65534), 0);
            asUser_ = true;
        } else if (block_ == SaveBlock::kFullDisk) {
            ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
            previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = savedLimit_;
            small.rlim_cur = 8;
            ::setrlimit(RLIMIT_FSIZE, &small);
            limited_ = true;
        }
    }
    void Restore() {
        if (asUser_) {
            EXPECT_EQ(::seteuid(0), 0);
            asUser_ = false;
        }
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
            std::signal(SIGXFSZ, previousHandler_);
            limited_ = false;
        }
    }
    // An ordinary user must reach the folder: every folder above it opened for passing through.
    void OpenPathToFolder() const {
        QDir d(QString::fromStdString(folder_));
        while (d.cdUp() && d.path() != QDir::tempPath() && d.path() != "/") {
            struct stat st {};
            const std::string p = d.path().toStdString();
            if (::stat(p.c_str(), &st) == 0) ::chmod(p.c_str(), st.st_mode | 0555);
        }
    }

    SaveBlock block_;
    std::string file_, folder_;
    bool lifted_ = true;
    bool asUser_ = false, limited_ = false;
    rlimit savedLimit_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace testsupport
