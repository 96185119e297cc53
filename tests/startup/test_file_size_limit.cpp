// The programs of this build under a file-size limit (ulimit -f), set in the child alone: each one
// meets a write past the limit as a failed write ("File too large"), names the file, keeps what it
// was to replace and ends with its own exit code, never by SIGXFSZ. The test program leaves the
// signal as the programs find it when a shell starts them. nvx-import and nvx-sampleworld are run
// under a limit by their own tests (tests/dbimport, tests/fixtures).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/sample_world_tools.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A message box breaks a word longer than its width (a path) across lines.
std::string WithoutLineBreaks(std::string text) {
    std::erase(text, '\n');
    return text;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Outcome {
    bool ended = false; // within the time a test may wait
    bool signalled = false;
    int exitCode = -1;
    std::string err;
};

// Runs a program of this build with NVX_HOME = home, its standard output into outFile (a file
// under the limit) or a pipe, under a file-size limit of `limit` bytes set in the child.
Outcome RunLimited(const std::string& program, const QStringList& args, const QString& home, rlim_t limit,
                   const QString& outFile = {}, const QStringList& env = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("NVX_HOME", home);
    e.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& kv : env)
        e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(e);
    if (!outFile.isEmpty()) p.setStandardOutputFile(outFile);
    p.setChildProcessModifier([limit] {
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
    });
    p.start(QString::fromStdString(testsupport::BinDir() + "/" + program), args);
    Outcome o;
    o.ended = p.waitForFinished(300000);
    if (!o.ended) {
        p.kill();
        p.waitForFinished();
    }
    o.signalled = p.exitStatus() == QProcess::CrashExit;
    o.exitCode = p.exitCode();
    o.err = p.readAllStandardError().toStdString();
    return o;
}

// The stand-in simulator on a socket of its own, as the run command starts it beside nvx: with
// DIRCON=1 nvx connects to it at start, and without it stops on the message that it cannot.
class StandIn {
  public:
    explicit StandIn(const std::string& socket) {
        const char* source = std::getenv("NVX_SOURCE_DIR");
        const std::string scenario =
            std::string(source ? source : ".") + "/tools/simpeer/scenarios/sample.scn";
        peer_.setProcessChannelMode(QProcess::MergedChannels);
        peer_.start(
            QString::fromStdString(testsupport::BinDir() + "/nvx-simpeer"),
            {"--socket", QString::fromStdString(socket), "--scenario", QString::fromStdString(scenario)});
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!output_.contains("serving on") && peer_.state() != QProcess::NotRunning &&
               std::chrono::steady_clock::now() < giveUp) {
            peer_.waitForReadyRead(1000);
            output_ += peer_.readAll();
        }
    }
    ~StandIn() {
        peer_.kill();
        peer_.waitForFinished();
    }
    bool Serving() const { return output_.contains("serving on"); }
    std::string Output() const { return output_.toStdString(); }

  private:
    QProcess peer_;
    QByteArray output_;
};

class FileSizeLimit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_file_size_limit";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    // A tiny sample world with its airport database (once for the suite); false when the tools
    // are not built.
    static bool SampleWorld() {
        static std::unique_ptr<QTemporaryDir> world;
        static bool made = false;
        if (!world) {
            world = std::make_unique<QTemporaryDir>();
            made = testsupport::ToolBuilt("nvx-sampleworld") && testsupport::ToolBuilt("nvx-import") &&
                   testsupport::GenerateSampleWorld("tiny", world->path()) &&
                   testsupport::ImportSampleWorld(world->path());
        }
        if (made) program_ = (world->path() + "/program").toStdString();
        return made;
    }
    static std::string Program(const std::string& relative) { return program_ + "/" + relative; }
    static inline std::string program_;
};

// nvx on the sample world: its start-up cannot write NVX_Info.LOG, or its end cannot write the
// larger nvx.ini. Either way the message names the file and the reason (the quit hook tells a
// message on standard error and ends with 3), nvx.ini stays as it was, and nothing is left
// behind; a temporary file that a killed nvx left is gone with the start.
TEST_F(FileSizeLimit, NvxNamesTheFileItCouldNotWriteAndKeepsTheOldOne) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld or nvx-import not built";
    if (!testsupport::ToolBuilt("nvx") || !testsupport::ToolBuilt("nvx-simpeer"))
        GTEST_SKIP() << "nvx or nvx-simpeer not built";
    const std::string socket = program_ + "/../nvx-sim.sock";
    const StandIn simulator(socket);
    ASSERT_TRUE(simulator.Serving()) << simulator.Output();
    // A settings file larger than anything the start-up writes, and the map window that writes it
    // at the end opened at once.
    const std::string ini = Read(Program("nvx.ini")) + "DIRCON=1\r\nWXURL=http://weather.example/" +
                            std::string(40000, 'a') + "\r\n";
    Write(Program("nvx.ini"), ini);
    const struct {
        const char* name;
        rlim_t limit;
        std::vector<std::string> says;
    } rows[] = {
        {"the start-up log",
         0,
         {"nvx: stopped on a message: Error 57: " + Program("NVX_Info.LOG") + ": File too large\n"}},
        {"the settings at the end",
         32768,
         {"nvx: stopped on a message: ", Program("nvx.ini") + ": File too large\n\n",
          "\n\nRetry: Norvane stays open while you raise the limit on the size of the files it may write, "
          "then saves again.\n"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string left =
            Program("database/nvx_metar.old.tmp-" + std::to_string(testsupport::EndedProcess()) + "-0");
        Write(left, "METAR EDDF 0514");
        const Outcome run =
            RunLimited("nvx", {}, QString::fromStdString(program_), row.limit, {},
                       {"NVX_QUIT_AFTER_MS=1", QString::fromStdString("NVX_SIM_SOCKET=" + socket)});
        ASSERT_TRUE(run.ended) << "nvx did not end\n" << run.err;
        EXPECT_FALSE(run.signalled) << run.err;
        EXPECT_EQ(run.exitCode, 3) << run.err;
        for (const std::string& part : row.says)
            EXPECT_NE(WithoutLineBreaks(run.err).find(WithoutLineBreaks(part)), std::string::npos)
                << "wanted: " << part << "\n"
                << run.err;
        EXPECT_TRUE(Read(Program("nvx.ini")) == ini)
            << "nvx.ini is " << Read(Program("nvx.ini")).size() << " bytes";
        EXPECT_FALSE(QFile::exists(QString::fromStdString(left))) << "left by an nvx that was killed";
        for (const QString& folder : {QString(), QString("/database")})
            EXPECT_TRUE(QDir(QString::fromStdString(program_) + folder)
                            .entryList({"*.tmp-*"}, QDir::Files)
                            .isEmpty());
    }
}

// nvx-dbinfo cannot write its report, nvx-simpeer its help, into the file that stands for the
// output: each says so with the reason and exits 1.
TEST_F(FileSizeLimit, ToolsNameWhatTheyCouldNotWrite) {
    if (!SampleWorld()) GTEST_SKIP() << "nvx-sampleworld or nvx-import not built";
    const QString out = QString::fromStdString(program_ + "/../help.txt");
    const struct {
        const char* program;
        QStringList args;
        QString outFile;
        std::string says;
    } rows[] = {
        {"nvx-dbinfo", {}, out, "nvx-dbinfo: cannot write the output: File too large\n"},
        {"nvx-simpeer", {"--help"}, out, "nvx-simpeer: cannot write the output: File too large\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        if (!testsupport::ToolBuilt(row.program)) continue;
        const Outcome run =
            RunLimited(row.program, row.args, QString::fromStdString(program_), 0, row.outFile);
        ASSERT_TRUE(run.ended) << run.err;
        EXPECT_FALSE(run.signalled) << run.err;
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
    }
}

// The database manager has no unattended end to write at; what it does at start is seen from
// outside: once it runs, SIGXFSZ is among the signals it catches.
TEST_F(FileSizeLimit, DatabaseManagerTakesTheSignalFromItsStart) {
    if (!testsupport::ToolBuilt("nvxdbmanager")) GTEST_SKIP() << "nvxdbmanager not built";
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("NVX_HOME", home.path());
    e.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(e);
    p.start(QString::fromStdString(testsupport::BinDir() + "/nvxdbmanager"), {});
    ASSERT_TRUE(p.waitForStarted());
    const std::string status = "/proc/" + std::to_string(p.processId()) + "/status";
    const unsigned long long bit = 1ull << (SIGXFSZ - 1);
    bool caught = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!caught && p.state() == QProcess::Running && std::chrono::steady_clock::now() < giveUp) {
        std::istringstream lines(Read(status));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("SigCgt:", 0) == 0) caught = (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
        if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    p.kill();
    p.waitForFinished();
    EXPECT_TRUE(caught);
}

} // namespace
