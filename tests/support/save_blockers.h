// The three ways a save of the user's file fails in the field, laid on one file for a test: its
// folder read-only, a full file system (a file-size limit, so that a write fails part-way as on a
// full disk), and a folder standing at the file's name. During() runs the save as the process
// meets the cause; Lift() takes the cause away, so that the test can try again. FileSizeLimit and
// OrdinaryUser are the scoped pieces of the causes, for a test that needs one alone.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

namespace testsupport {

// While in scope a write that takes a file past `bytes` fails, as a write stops part-way on a full
// disk. SIGXFSZ stays as the program set it: the test program's main made the programs' start
// (rt::StartProgram), and a child about to exec a program keeps the limit alone, so that the
// program must take the signal itself or die of it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
};

// While in scope a test that runs as root runs as the ordinary user "nobody", for whom the
// permissions of files and folders hold (root reads and writes any of them).
class OrdinaryUser {
  public:
    OrdinaryUser() : switched_(::geteuid() == 0) {
        if (switched_) {
            switched_ = ::seteuid(65534) == 0;
            EXPECT_TRUE(switched_) << "seteuid(65534): " << errno;
        }
    }
    ~OrdinaryUser() {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  private:
    bool switched_;
};

// kNone lays nothing in the way: a table's row where the save goes through.
enum class SaveBlock { kNone, kReadOnlyFolder, kFullDisk, kFolderAtName };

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

// The errno a save meets under the block; 0 for none.
inline int SaveBlockErrno(SaveBlock block) {
    for (const SaveBlockRow& r : kSaveBlocks)
        if (r.block == block) return r.err;
    return 0;
}

struct SaveBlockOptions {
    rlim_t fileSizeLimit = 8; // kFullDisk: how far a file may grow
    bool emptyFolder = false; // kFolderAtName: a bare folder, without the file "kept" in it
};

class SaveBlocker {
  public:
    // file: the host path of the file the save writes. For a folder at its name, a file there is
    // moved aside first (Lift puts it back); the folder holds a file "kept" (text "kept") of the
    // user's unless options.emptyFolder.
    SaveBlocker(SaveBlock block, std::string file, SaveBlockOptions options = {})
        : block_(block), file_(std::move(file)), options_(options) {
        const QFileInfo info(QString::fromStdString(file_));
        folder_ = info.path().toStdString();
        if (block_ == SaveBlock::kReadOnlyFolder) {
            EXPECT_EQ(::chmod(folder_.c_str(), 0555), 0) << folder_;
        } else if (block_ == SaveBlock::kFolderAtName) {
            if (info.exists()) {
                EXPECT_EQ(::rename(file_.c_str(), (file_ + ".aside").c_str()), 0) << file_;
            }
            EXPECT_TRUE(QDir().mkpath(QString::fromStdString(file_)));
            if (!options_.emptyFolder) {
                QFile kept(QString::fromStdString(file_ + "/kept"));
                EXPECT_TRUE(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4) << file_;
            }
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
        if (block_ == SaveBlock::kReadOnlyFolder) {
            if (::geteuid() == 0) OpenPathToFolder();
            user_.emplace();
        } else if (block_ == SaveBlock::kFullDisk) {
            limit_.emplace(options_.fileSizeLimit);
        }
    }
    void Restore() {
        user_.reset();
        limit_.reset();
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
    SaveBlockOptions options_;
    bool lifted_ = true;
    std::optional<OrdinaryUser> user_;
    std::optional<FileSizeLimit> limit_;
};

// The names in a folder, hidden ones included: a temporary file a failed save left behind shows
// here.
inline QStringList FolderEntries(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace testsupport
