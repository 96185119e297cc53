// Seeds of a fuzz target: the standalone driver replays and mutates them, and writes them as the
// starting corpus of a libFuzzer run. Each fuzz source defines this beside LLVMFuzzerTestOneInput.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> NvxFuzzSeeds();
