/*
 * Reads and writes the aircraft type file and makes one of its entries the current aircraft.
 * ReadAircraftFile fills AircraftTable record by record, keeping AircraftLastIndex equal to the
 * last filled index. WriteAircraftFile writes every entry as one comma-separated line numbered by
 * its table position, then refreshes CurrentAircraft from the entry with the same Id.
 * SelectAircraft copies an entry into CurrentAircraft and, when a plan is filed, re-times each leg
 * at the new cruise speed.
 */
#include "planning/aircraft_file.h"

#include <optional>

#include "core/aircraft_list.h"
#include "core/text_utils.h"
#include "planning/plan_model.h"
#include "planning/plan_rows.h"
#include "planning/plan_view.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/numbers.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace nvx {

rt::Table<AircraftType> AircraftTable;
int16_t AircraftLastIndex = -1;

namespace {

// The reader takes a quoted value to its closing quote, so a quoted name keeps its commas and line
// breaks; a double quote inside a name cannot be stored and is dropped.
std::string NameField(const std::string& name) {
    std::string n = rt::Trim(name);
    std::erase(n, '"');
    // For example, a name of " A,B " becomes "A,B" in quotes, while a name without commas or line
    // breaks is written bare.
    if (n.find_first_of(",\r\n") != std::string::npos) return "\"" + n + "\"";
    return n;
}

} // namespace

std::string AircraftFilePath() {
    return rt::AppFile("\\user\\aircraft.nvx");
}

bool ReadAircraftFile() {
    AircraftTable.clear();
    AircraftLastIndex = -1;
    const std::string path = AircraftFilePath();
    if (!rt::FileExists(path)) return true;
    int fileNo = 0;
    bool ok = true;
    try {
        fileNo = rt::FreeFile();
        rt::File& f = rt::Open(fileNo, path, rt::OpenMode::Input);
        while (!f.Eof()) {
            std::optional<AircraftType> a = ReadAircraftRecord(f);
            // The first record that cannot be read ends the loop without an error, so the entries
            // before it stay and the result is still true.
            if (!a) break;
            AircraftTable.push_back(*a);
            ++AircraftLastIndex;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    // The file is closed on both the normal and the exception path.
    if (fileNo != 0 && rt::IsOpen(fileNo)) rt::Close(fileNo);
    return ok;
}

std::string AircraftFileLine(int32_t position, const AircraftType& a) {
    // The line holds the position, the name, thirteen whole numbers in this order, and MaxRange
    // last with no trailing comma.
    std::string line = std::to_string(position) + "," + NameField(a.Name) + ",";
    for (int32_t v : {a.MaxFuel, a.Ceiling, a.MaxWeight, a.EmptyWeight, a.Load, a.ClimbRate, a.ClimbSpeed, a.DescentRate,
                      a.DescentSpeed, a.CruiseSpeed, a.CruiseFL, a.ApproachSpeed, a.MinRunway})
        line += std::to_string(v) + ",";
    return line + rt::PrintNumber(a.MaxRange) + "\r\n";
}

bool WriteAircraftFile() {
    std::string bytes;
    // Each line is numbered by its table index, so the file positions run 0 to AircraftLastIndex
    // with no gaps.
    for (int32_t i = 0; i <= AircraftLastIndex; ++i) bytes += AircraftFileLine(i, AircraftTable[i]);
    try {
        rt::WriteFileAtomic(AircraftFilePath(), bytes);
    } catch (const std::exception& e) {
        gui::MsgBox(std::string("Error in writing aircraft properties: ") + e.what(), gui::vbCritical, "Norvane");
        return false;
    }
    for (int32_t i = 0; i <= AircraftLastIndex; ++i)
        if (AircraftTable[i].Id == CurrentAircraft.Id) CurrentAircraft = AircraftTable[i];
    return true;
}

void SelectAircraft(int32_t index) {
    CurrentAircraft = AircraftTable[index];
    // MinRunway is not taken from the entry; it is recalculated from the approach speed each time
    // a type is selected.
    CurrentAircraft.MinRunway = MinRunwayForApproach(CurrentAircraft.ApproachSpeed);
    PlanWindowView& v = PlanView();
    if (FlightPlanFiled) {
        PlanGrid& g = v.WPTable();
        for (int32_t i = 1; i <= PlanLastIndex; ++i) {
            PlanWaypoint& w = PlanWaypoints[i];
            // A speed of 0 (an emptied box) leaves no time rather than an infinite one.
            w.LegTime = CurrentAircraft.CruiseSpeed > 0 ? static_cast<float>(w.LegDistance / CurrentAircraft.CruiseSpeed * 60) : 0.0f;
            // Plan row i is shown in grid row i+1, column 6. The check skips rows the grid does
            // not have.
            if (i + 1 < g.Rows()) g.SetTextMatrix(i + 1, 6, FormatClockTime(w.LegTime));
        }
        RecalcAndRedraw();
    }
    v.SetAircraftStatus(CurrentAircraft.Name);
    v.SetCaption(PlanControl::CrSpeedBox, std::to_string(CurrentAircraft.CruiseSpeed));
}

} // namespace nvx
