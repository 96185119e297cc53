/*
 * Wires flight-progress, autopilot, logbook and map-click functions into the function hooks of the
 * live link, the plan model and the map window. Those modules reach flight code only through these
 * hooks. Each hook is a lambda that forwards to a flight or simlink function, or reads or writes a
 * flag. Until this runs, the live link's two hooks stay empty, and ShowFSPosition skips them.
 */
#include "simlink/progress_hooks.h"

#include <QAction>

#include "mapwindow/map_hooks.h"
#include "mapwindow/nvxmap.h"
#include "planning/plan_model.h"
#include "platform/gui/services.h"
#include "settings/logbook.h"
#include "simlink/autopilot.h"
#include "simlink/flight_progress.h"
#include "simlink/gps_window.h"
#include "simlink/live_link.h"
#include "simlink/sim_values.h"

namespace simlink {

using namespace flight;

void InstallProgressHooks() {
  simlink::UpdateFlightProgress = [] { flight::UpdateFlightProgress(); };
  simlink::ShowTargetWaypoint = [] { flight::ShowTargetWaypoint(); };

  nvx::PlanLiveLinks& links = nvx::LiveLinks();
  links.ClearPlanTimesReady = [] { PlanTimesReady = false; };
  // Resetting progress also empties the logbook point list.
  links.ResetFlightProgress = [] {
    ResetFlightProgress();
    nvx::CurrentFlight.Points.clear();
  };
  links.FuelAtTakeoff = [] { return FuelAtTakeoff; };

  AutologChecked = [] {
    NvxMap* map = MapIfLoaded();
    return map && map->menuAutolog->isChecked();
  };
  // A one-shot flag: it returns true once and clears itself, so each setting skips a single
  // autopilot tick.
  ConsumeSkipAutopilotTick = [] {
    NvxMap* map = MapIfLoaded();
    if (!map || !map->SkipAutopilotTick) return false;
    map->SkipAutopilotTick = false;
    return true;
  };
  // Fills the flight-end record from the progress globals. It rebuilds CurrentFlight.Points from
  // PassedWaypoints, clearing the list first so repeated calls do not duplicate points.
  flight::WriteLogbookEntry = [] {
    nvx::FlightEndState end;
    end.DistanceFlownNm = DistanceFlown;
    end.TakeoffTime = TakeoffTime;
    end.SimUtcMinutes = nvx::SimUtcMinutes;
    end.MaxAltitudeFt = MaxAltitude;
    end.FuelAtTakeoffGal = FuelAtTakeoff;
    end.FuelTotalGal = nvx::FuelTotal;
    const AtcIdentity id = GetAtcIdentity();
    end.Identity = {id.FlightNumber, id.TailNumber, id.Airline, id.Aircraft};
    end.LocalNow = gui::System().Now();
    nvx::CurrentFlight.Points.clear();
    for (const PassedWaypoint& p : PassedWaypoints) {
      nvx::LogbookPoint lp;
      lp.Kind = p.Kind;
      lp.Ident = p.Ident;
      lp.PassedMinute = p.Ata;
      nvx::CurrentFlight.Points.push_back(lp);
    }
    nvx::WriteLogbookEntry(end);
  };

  nvx::MapHooks& h = nvx::Hooks();
  h.tmAutoPilot_Timer = [] { tmAutoPilot_Timer(); };
  h.frmGPSMM = [](bool visible) { simlink::ShowGpsWindow(visible); };
  h.GpsWindowOnTop = [] { simlink::GpsWindowOnTop(); };
  h.PlanTimesReady = [](bool ready) { PlanTimesReady = ready; };
  h.TuneRadioFromMap = [](float x, float y) { TuneRadioFromMap(x, y); };
  h.MoveSimAircraft = [](float x, float y) { MoveSimAircraftTo(x, y); };
}

}  // namespace simlink
