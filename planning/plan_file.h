// The plan file: the simulator's [Flightplan] section followed by our own [NVX] section, which
// alone is read back (planning/plan_reader.h).
#pragma once

#include <functional>
#include <string>

namespace nvx {

// The "Radar Contact" box of the open-and-save window; false while that window is closed.
extern bool PlanRadarContact;

// The whole file for the current plan, lines ending in CR LF. Sets RouteType to 0 for a
// two-point plan and a blank DepartureType to "Rwy".
std::string PlanFileText();

// The file the plan in the table was opened from or last saved to (a host path); empty for a plan
// that has neither, as NewPlan leaves it. Save as replaces any other plan file only when asked.
extern std::string PlanOwnFile;
// True when path (a plan path as the windows build it) names PlanOwnFile.
bool IsPlanOwnFile(const std::string& path);
// True when path may be written: no file is there, it is PlanOwnFile, or the user answered Yes to
// "<name> already exists. Replace it?" (Yes and No, No the default).
bool MayReplacePlanFile(const std::string& path);

// Writes the text that text() builds to path through a temporary file, so a failed write keeps
// the old file: "" when written, else failure, CR, the file and the system's reason. The text is
// built inside the guard: a bad plan index fails the write, not the program.
std::string WritePlanText(const std::string& path, const std::function<std::string()>& text,
                          const char* failure);
// Writes PlanFolder & PlanFileName through a temporary file, so a failed write keeps the old
// file. Returns "Error in writing NVX plan!", CR, the file and the system's reason on failure;
// empty when written (the file then becomes PlanOwnFile).
std::string WritePlanFile();
// WritePlanFile with its failure shown in a message box; false on failure.
bool SavePlanFile();

// An item for the comma-separated [NVX] lines: quoted when it holds a comma or a double quote
// (inner double quotes become single ones, as the reader has no escape for them).
std::string PlanItem(std::string_view text);

} // namespace nvx
