// What every program of the project (and every test program, which runs the programs' code)
// does first thing in main, before anything is written.
#pragma once

namespace rt {

// A write past the file-size limit (ulimit -f) then fails with EFBIG, "File too large", and goes
// the way of a full disk (file and reason named, the old file kept) instead of ending the program
// by SIGXFSZ. The signal is caught, not ignored, so that the programs started from here get it
// back as it was. Then the temporary files that a process which died left in the program folder
// and the two levels of folders below it are removed (RemoveDeadTemporaryFiles).
void StartProgram();

} // namespace rt
