// The built programs a test runs to make a sample world: where they are and how they are run.
#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

namespace testsupport {

// The programs' folder: NVX_BIN_DIR, else bin/ beside the test program's folder of the build.
inline std::string BinDir() {
    const char* dir = std::getenv("NVX_BIN_DIR");
    if (dir && *dir) return dir;
    return (QCoreApplication::applicationDirPath() + "/../bin").toStdString();
}

// True when the program of that name is built.
inline bool ToolBuilt(const char* name) {
    return QFileInfo::exists(QString::fromStdString(BinDir()) + "/" + name);
}

// Runs a built program; home, when given, is its NVX_HOME. True when it ran to the end with exit
// code 0. Waits as long as a test may last: a world takes minutes on a busy machine.
inline bool RunTool(const char* name, const QStringList& args, const QString& home = {}) {
    QProcess p;
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NVX_HOME", home);
        p.setProcessEnvironment(env);
    }
    p.start(QString::fromStdString(BinDir()) + "/" + name, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// nvx-sampleworld of that size ("tiny", "region", ...) into world.
inline bool GenerateSampleWorld(const char* size, const QString& world) {
    return RunTool("nvx-sampleworld", {"--size", size, "--out", world});
}

// nvx-import of the world's FS2004 folder into the program folder world/program.
inline bool ImportSampleWorld(const QString& world) {
    return RunTool("nvx-import", {"--sim", world + "/fs9"}, world + "/program");
}

} // namespace testsupport
