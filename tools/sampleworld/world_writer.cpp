/*
 * Turns a built WorldModel into files on disk through one shared WorldFiles, which records every
 * write, copy and created folder until Finish is called. WriteWorld fills the two simulator
 * folders with scenery.cfg and compiled scenery files, then the program folder with the database
 * files, map shapes, magnetic variation grids and settings. Finish has to come after all three
 * writers have run. The program folder needs the absolute paths of both simulator folders for its
 * database manager settings. GenerateWorld chooses the sources, builds the model and writes it in
 * a single call.
 */
#include "tools/sampleworld/world_writer.h"

#include <algorithm>
#include <string>

#include "tests/support/le_bytes.h"
#include "tools/sampleworld/manifest.h"
#include "tools/sampleworld/nvx_ini.h"
#include "tools/sampleworld/online_samples.h"

namespace sampleworld {

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// A Windows-form relative folder ("Scenery\World") as host path components.
fs::path hostRelative(const std::string& windowsPath) {
    // A trailing backslash is appended so the last component is flushed too; empty components are
    // skipped, so "Scenery\World" gives Scenery/World and "\Scenery\\" gives just Scenery.
    fs::path p;
    std::string part;
    for (char c : windowsPath + "\\") {
        if (c == '\\') {
            if (!part.empty()) p /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    return p;
}

// Folder values in nvxdbmanager.ini end in the separator.
std::string folderValue(const fs::path& p) {
    // The folder is made absolute and normalised so the settings file points at it from any
    // working directory; the separator is appended only when it is missing.
    std::string s = fs::absolute(p).lexically_normal().string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

} // namespace

void WriteProgramFolder(const WorldModel& w, WorldFiles& files, const fs::path& program, const fs::path& fs9,
                        const fs::path& fsx) {
    const fs::path db = program / "database";
    files.Write(db / "vor.nvx", VorFile(w.vors));
    files.Write(db / "ndb.nvx", NdbFile(w.ndbs));
    files.Write(db / "dijinter.nvx", IntersectionFile(w.intersections));
    files.Write(db / "vicways.nvx", AirwayFile(w.victorSegments));
    files.Write(db / "jetways.nvx", AirwayFile(w.jetSegments));
    files.Write(db / "fixes.nvx", FixFile(w.fixes));
    files.Write(db / "airspace.nvx", AirspaceFile(w.airspaces));
    files.Write(db / "msa.nvx", MsaFile(w.msas));
    files.Write(db / "sid.nvx", ProcedureFile(w.sids));
    files.Write(db / "star.nvx", ProcedureFile(w.stars));
    files.Write(db / "userwp.udb", UserWaypointFile(w.userWaypoints));
    files.Write(db / "nvx_Ivao.dat",
                FirBoundaryText(w.ivaoSectors, " IVAO sector boundaries of the sample world"));
    files.Write(db / "nvx_Vatsim.dat",
                FirBoundaryText(w.vatsimSectors, " VATSIM sector boundaries of the sample world"));
    files.Write(db / "userObj.txt", UserObjectsText(w.userObjects, " user map objects of the sample world"));
    files.Write(db / "WxStation.txt", WxStationText(w.wxStations));
    // The online samples write into the program folder themselves, using the same WorldFiles so
    // their files are recorded along with the rest.
    WriteOnlineSamples(w, files, program);
    files.Write(db / "AIRAC.INI", LinesText(w.airacLines));
    files.Write(program / "map" / "worldpolygon.bin", ShapeFile(w.sources.polygons));
    files.Write(program / "map" / "worldline.bin", ShapeFile(w.sources.lines));
    files.Write(program / "magvar09.swf", MagVarFile(w.sources.magvar09));
    files.Write(program / "magvar10.swf", MagVarFile(w.sources.magvar10));
    files.Write(program / "user" / "aircraft.nvx", AircraftFileText(w.aircraft));
    files.Write(program / "URLIVAO.INI", LinesText(w.ivaoUrls));
    // Both simulator folders are written as absolute, separator-terminated values; the last
    // argument is passed as 0.
    files.Write(program / "nvxdbmanager.ini", DbManagerIniText(folderValue(fs9), folderValue(fsx), 0));
    // The help pages the Help commands open and the colour schemes of the options window.
    for (const char* name : {"nvx.html", "nvxdb.html", "nvxcolor.ini"})
        files.Copy(fs::path(NVX_PROGRAM_FILES_DIR) / name, program / name);
    // The plan folder, with the folders the online exports write into when their settings are empty.
    for (const char* folder : {"dadadu/SquawkBox", "dadadu/Ivao"})
        files.Folder(program / folder);
    // The real-geography worlds are ready to run; the tiny one leaves the settings to its tests.
    if (w.options.size != WorldSize::Tiny) files.Write(program / "nvx.ini", SampleNvxIniText());
}

void WriteSimFolder(const WorldModel& w, WorldFiles& files, const fs::path& sim, bool fsx) {
    SceneryCfg cfg;
    cfg.title = fsx ? "FSX Scenery" : "FS9 World Scenery";
    // scenery.cfg entries are numbered from 1 in the order of w.areas.
    int number = 1;
    for (const auto& area : w.areas) {
        cfg.areas.push_back({number++, area.title, area.local, "", area.layer, area.active, area.isDefault});
        const fs::path folder = sim / hostRelative(area.local) / "scenery";
        // Also for an area without files (the base area): it stays empty.
        files.Folder(folder);
        bool first = true;
        for (const auto& file : area.files) {
            BglFile bgl;
            std::vector<BglAirportNames> names;
            // The name list is built in the same order as the airports, one entry per index listed
            // in the file.
            for (size_t i : file.airports) {
                const ModelAirport& a = w.airports[i];
                names.push_back(
                    {a.site.ident, a.site.region, a.site.country, a.site.state, a.site.city, a.site.name});
                BglAirport ap = a.bgl;
                // The model keeps one copy of each airport for both simulators, so the simulator
                // flag is set on a copy for each file.
                ap.fsx = fsx;
                bgl.airports.push_back(std::move(ap));
                for (const auto& n : a.ils)
                    bgl.navaids.push_back(n);
                for (const auto& n : a.vorStations)
                    bgl.navaids.push_back(n);
                for (const auto& m : a.markers)
                    bgl.markers.push_back(m);
            }
            bgl.nameList = MakeNameList(names);
            // The first file of each area lists its airports before its name list; the builder
            // still reads the name list first.
            bgl.airportSectionFirst = first && area.files.size() > 1;
            // Airports are grouped 16 to a subsection only for the World size; 0 is passed
            // otherwise.
            bgl.airportsPerSubsection = w.options.size == WorldSize::World ? 16 : 0;
            first = false;
            files.Write(folder / file.name, BuildBgl(bgl));
        }
    }
    files.Write(sim / "scenery.cfg", SceneryCfgText(cfg));
    // Only the folder written with fsx set gets this two-byte file, whose content is the "MZ"
    // executable signature.
    if (fsx) files.Write(sim / "fsx.exe", "MZ");
}

void WriteWorld(const WorldModel& w, const fs::path& out) {
    WorldFiles files(out);
    WriteSimFolder(w, files, out / "fs9", false);
    WriteSimFolder(w, files, out / "fsx", true);
    WriteProgramFolder(w, files, out / "program", out / "fs9", out / "fsx");
    files.Finish();
}

void GenerateWorld(const WorldOptions& options, const fs::path& out) {
    WriteWorld(BuildWorld(options, SourcesFor(options)), out);
}

} // namespace sampleworld
