// Magnetic variation from the installed whole-degree grid (magvar09.swf for FS2004, magvar10.swf
// for FSX, in the program folder). GetMagVar opens and closes the grid per call and serves the
// windows while NVX runs; GetMagVarOpen reads the grid that the database loader keeps open, so the
// tens of thousands of records read at start-up cost one lookup each and no file open.
#pragma once

#include <cstdint>
#include <string>

// Handle of the grid while the database loader keeps it open; 0 when closed.
extern int16_t MagVarFileNo;

// Grid file of the active simulator: program folder & "\magvar10.swf" when SimIsFsx, else
// "\magvar09.swf".
std::string MagVarGridPath();

// Variation in degrees (east positive) of the whole-degree cell; latitude -90..90, longitude
// -180..359. Any failure (no grid, short file, cell outside the file) gives 0.0, never an error.
double GetMagVar(double latitudeDeg, double longitudeDeg);
double GetMagVarOpen(double latitudeDeg, double longitudeDeg);

// The loader's side: opens the grid of the active simulator under MagVarFileNo (a missing grid
// leaves MagVarFileNo 0, so every lookup gives 0) and closes it again.
void OpenMagVarGrid();
void CloseMagVarGrid();
