// The hooks by which the lower layers reach the windows above them, all installed at once before
// the start-up: the program's main and the tests that run the whole program call it.
#pragma once

void InstallProgramHooks();
