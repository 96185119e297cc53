#include "dbmanager/dbm_settings.h"

#include <cmath>

#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace dbm {

namespace {

// Host folders use '/'; the simulator folder keeps the separator the check appended, so a root
// folder gives "//" as the original's D:\\ does.
constexpr char kSep = '/';

std::string Join(std::string_view folder, std::string_view name) {
    std::string p(folder);
    p += kSep;
    p += name;
    return p;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// FSLAST= takes the leading number of its value. Values the byte cannot hold count as FS2004,
// the simulator of an empty file, rather than failing the start.
uint8_t FsLastFromText(std::string_view rest) {
    const double v = rt::Val(rest);
    if (!(v > -0.5 && v < 255.5)) return 0;
    return rt::CByte(v);
}

std::string SettingsLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += value;
    // The reader ends an unquoted value at a comma; a quoted one runs to its closing quote.
    if (value.find(',') != std::string_view::npos) line = "\"" + line + "\"";
    return line;
}

} // namespace

SimSettings& Sim() {
    static SimSettings s;
    return s;
}

SimKind ClassifySimFolder(std::string_view folder) {
    if (!rt::FileExists(Join(folder, "scenery.cfg"))) return SimKind::Invalid;
    return rt::FileExists(Join(folder, "fsx.exe")) ? SimKind::Fsx : SimKind::Fs2004;
}

SimKind ApplySimFolder(SimSettings& s, std::string_view folder) {
    const SimKind kind = ClassifySimFolder(folder);
    if (kind == SimKind::Invalid) {
        s.DatabaseFolder.clear();
        return kind;
    }
    const std::string withSep = std::string(folder) + kSep;
    if (kind == SimKind::Fsx) {
        s.DatabaseFolder = "\\database\\FS10\\";
        s.FsPath10 = withSep;
        s.FsLast = 1;
    } else {
        s.DatabaseFolder = "\\database\\FS09\\";
        s.FsPath09 = withSep;
        s.FsLast = 0;
    }
    s.SimFolder = withSep;
    s.DefaultSceneryMarker = rt::UCase(s.SimFolder + "Scenery");
    return kind;
}

std::string SettingsFilePath() {
    return rt::AppFile("\\nvxdbmanager.ini");
}

std::string ReadSettingsFile(SimSettings& s) {
    const std::string path = SettingsFilePath();
    int fileNo = 0;
    try {
        if (!rt::FileExists(path)) rt::WriteFileAtomic(path, "");
        fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, path, rt::OpenMode::Input);
        while (!f.Eof()) {
            const std::string value = f.InputValue();
            if (StartsWith(value, "FSPATH09=")) s.FsPath09 = value.substr(9);
            if (StartsWith(value, "FSPATH10=")) s.FsPath10 = value.substr(9);
            if (StartsWith(value, "FSLAST=")) s.FsLast = FsLastFromText(std::string_view(value).substr(7));
        }
        rt::Close(fileNo);
    } catch (const std::exception&) {
        if (fileNo != 0 && rt::IsOpen(fileNo)) rt::Close(fileNo);
        s.FsPath09.clear();
        s.FsPath10.clear();
        s.FsLast = 0;
    }
    if (!s.FsPath09.empty() && !rt::FileExists(s.FsPath09 + "scenery.cfg")) s.FsPath09.clear();
    if (!s.FsPath10.empty() && !rt::FileExists(s.FsPath10 + "scenery.cfg")) s.FsPath10.clear();
    // Only the simulator chosen last is selected, even when the other one's path is valid.
    if (s.FsLast == 0) return s.FsPath09;
    return s.FsPath10;
}

std::string SettingsFileText(const SimSettings& s) {
    const std::string line09 = SettingsLine("FSPATH09=", s.FsPath09);
    const std::string line10 = SettingsLine("FSPATH10=", s.FsPath10);
    std::string text;
    if (s.FsLast == 0)
        text = line09 + "\r\n" + line10 + "\r\n";
    else
        text = line10 + "\r\n" + line09 + "\r\n";
    text += "FSLAST=" + std::to_string(s.FsLast) + "\r\n";
    return text;
}

bool WriteSettingsFile(const SimSettings& s) {
    return rt::SkipOnError([&] { rt::WriteFileAtomic(SettingsFilePath(), SettingsFileText(s)); });
}

} // namespace dbm
