// The plan as files for the online networks' pilot clients and for add-on aircraft route
// pages. Each writer replaces its file whole (a failed write keeps the old one) and returns its
// failure: the format's "Error in writing ... plan!", CR, the file and the system's reason; empty
// when written. The plan file window shows the failures of one save together. None changes the
// plan.
#pragma once

#include <string>

namespace nvx {

// Online networks: ExportFileNames 0 (.sbp), 1 (.sfp), 2 (.fpl).
std::string ExportSquawkBoxOld();
std::string ExportSquawkBox();
std::string ExportIvao();
// Add-on aircraft: ExportFileNames 3 (Level-D .rte), 4 (PMDG 737 .rte), 5 (PMDG 747 .rt2).
std::string ExportLevelD();
std::string ExportPmdg737();
std::string ExportPmdg747();

// The file contents, for the writers above and their tests.
std::string SquawkBoxOldText();
std::string RouteText(bool ivao);
std::string SquawkBoxText();
std::string IvaoText();
std::string LevelDText(bool withProcedures);
std::string Pmdg737Text(bool withProcedures);
std::string Pmdg747Text(bool withProcedures);

// Points of the SID and STAR in the plan: the applied procedure's count, or for a plan read
// from a file (which has no applied procedure) the points carrying the role.
int32_t PlanSidPoints();
int32_t PlanStarPoints();

} // namespace nvx
