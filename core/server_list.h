// The IVAO data server list: URLIVAO.INI in the program folder, read at start-up into IvaoUrlList
// (entries 1..IvaoUrlCount; entry 0 stays empty). The online download picks its server from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rt/table.h"

extern rt::Table<std::string> IvaoUrlList;
extern int16_t IvaoUrlCount;

// The built-in addresses, in the order the file is created with; the first is the fallback.
extern const std::array<const char*, 3> kIvaoBuiltInUrls;

// Creates URLIVAO.INI with the built-in addresses when missing, then reads its non-empty trimmed
// lines. The list never ends up empty.
void LoadIvaoUrlList();
