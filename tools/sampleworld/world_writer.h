// Writes a sample world to disk: <out>/program (the program folder with every installed file NVX
// reads at start-up, and for region and world a ready nvx.ini), <out>/fs9 and <out>/fsx (simulator folders
// with scenery.cfg and compiled scenery files; the FSX one with the fsx.exe marker and the FSX record kinds),
// and the list of every file written with its size and checksum (manifest.h).
#pragma once

#include <filesystem>

#include "tools/sampleworld/manifest.h"
#include "tools/sampleworld/world_model.h"

namespace sampleworld {

void WriteProgramFolder(const WorldModel& world, WorldFiles& files, const std::filesystem::path& program,
                        const std::filesystem::path& fs9, const std::filesystem::path& fsx);
void WriteSimFolder(const WorldModel& world, WorldFiles& files, const std::filesystem::path& sim, bool fsx);
void WriteWorld(const WorldModel& world, const std::filesystem::path& out);

// Generates and writes in one call (what the program does).
void GenerateWorld(const WorldOptions& options, const std::filesystem::path& out);

} // namespace sampleworld
