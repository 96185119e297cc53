// The plan as files for the online networks' pilot clients and for add-on aircraft route
// pages. Each writer replaces its file whole (a failed write keeps the old one) and reports a
// failure in a message box; none changes the plan.
#pragma once

#include <string>

namespace nvx {

// Online networks: ExportFileNames 0 (.sbp), 1 (.sfp), 2 (.fpl).
void ExportSquawkBoxOld();
void ExportSquawkBox();
void ExportIvao();
// Add-on aircraft: ExportFileNames 3 (Level-D .rte), 4 (PMDG 737 .rte), 5 (PMDG 747 .rt2).
void ExportLevelD();
void ExportPmdg737();
void ExportPmdg747();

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
