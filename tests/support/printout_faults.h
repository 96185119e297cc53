// Ways a printout's file fails to be written, provoked without special rights: a read-only folder,
// a full file system (a file-size limit) and a folder at the file's name. Used by the tests of
// printing to a PDF file, in the platform and through the print commands.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStringList>

#include <csignal>
#include <functional>
#include <string>

namespace testsupport {

// Runs its function when the scope ends.
class Restore {
  public:
    explicit Restore(std::function<void()> f) : f_(std::move(f)) {}
    ~Restore() { f_(); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

  private:
    std::function<void()> f_;
};

enum class PrintoutFault { None, ReadOnlyFolder, FullFileSystem, FolderAtName };

// The system's reason the fault gives, as the message shows it.
inline const char* PrintoutFaultReason(PrintoutFault fault) {
    switch (fault) {
    case PrintoutFault::ReadOnlyFolder:
        return "Permission denied";
    case PrintoutFault::FullFileSystem:
        return "File too large"; // a file-size limit: the write stops part way as on a full disk
    case PrintoutFault::FolderAtName:
        return "Is a directory";
    case PrintoutFault::None:
        break;
    }
    return "";
}

// Runs f with the fault in place for file, a file in folder; afterwards (however f ends) the
// fault is taken away again, except a folder made at the file's name. The folder's parents must
// let any user pass (mode 0755). Root writes into any folder: for a read-only folder f runs with
// the effective user "nobody", as the settings tests do.
template <class F>
void WithPrintoutFault(PrintoutFault fault, const std::string& folder, const std::string& file, F&& f) {
    switch (fault) {
    case PrintoutFault::None:
        f();
        return;
    case PrintoutFault::ReadOnlyFolder: {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        const Restore restore([&] {
            if (root) {
                EXPECT_EQ(::seteuid(0), 0);
            }
            ::chmod(folder.c_str(), 0755);
        });
        f();
        return;
    }
    case PrintoutFault::FullFileSystem: {
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const Restore restore([&] {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        });
        f();
        return;
    }
    case PrintoutFault::FolderAtName:
        ASSERT_TRUE(QDir().mkdir(QString::fromStdString(file)));
        f();
        return;
    }
}

// The names in a folder, hidden ones included: a temporary file left behind shows here.
inline QStringList FolderEntries(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace testsupport
