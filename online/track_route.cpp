/*
 * Turns a North Atlantic or Pacific oceanic track into flight plan waypoints and inserts them into
 * the plan. TrackWaypoints copies the track's points into plan waypoints, and InsertTrack checks
 * that the plan has room for all of them before inserting them one by one at a moving row.
 * NatTrackToRoute and PacotTrackToRoute check the track index against their own table and pass the
 * track on, with a flag that picks the Pacific field layout.
 */
#include <string>
#include <vector>

#include "online/oceanic_tracks.h"
#include "online/track_layers.h"
#include "planning/plan_model.h"
#include "platform/gui/services.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

// The track's points as plan waypoints; the buffer grows with the track (no 21-point limit).
std::vector<PlanWaypoint> TrackWaypoints(const OceanicTrack& t, bool pacific) {
    std::vector<PlanWaypoint> buffer;
    // Both bounds hold: points past LastPoint are skipped, and so is a LastPoint beyond the stored
    // points, so a track with no points gives an empty buffer.
    for (int16_t j = 0; j <= t.LastPoint && j < static_cast<int16_t>(t.Points.size()); ++j) {
        const TrackPoint& p = t.Points[static_cast<size_t>(j)];
        PlanWaypoint w;
        w.Kind = "Int";
        if (pacific) {
            // Pacific point names are cut to 10 characters for the ident, but the full name is
            // kept in Name; the airway label is cut the same way.
            w.Ident = rt::Left(p.Name.str(), 10);
            w.Name = p.Name.str();
            w.Airway = rt::Left("PTrack " + t.Name, 10);
            w.UpperLimit = -1;
            w.LowerLimit = -1;
        } else {
            w.Ident = p.Ident.str();
            w.Name = p.Ident.str();
            w.Airway = t.Name;
            // Atlantic points carry the track's level band, while Pacific points get -1 for both
            // limits.
            w.UpperLimit = t.HighestLevel;
            w.LowerLimit = t.LowestLevel;
        }
        w.Latitude = p.Lat;
        w.Longitude = p.Lon;
        w.Frequency = 0;
        w.MagVar = p.MagVar;
        w.Role = kRoleEnroute;
        w.TableIndex = kTrackPointIndex;
        buffer.push_back(w);
    }
    return buffer;
}

bool InsertTrack(const OceanicTrack& t, bool pacific, int32_t& insertAt) {
    const std::vector<PlanWaypoint> buffer = TrackWaypoints(t, pacific);
    // An empty track inserts nothing and shows no message.
    if (buffer.empty()) return false;
    // All or nothing: a plan that cannot take the whole track is left as it was.
    if (static_cast<int32_t>(PlanLastIndex) + static_cast<int32_t>(buffer.size()) > kPlanLastSlot) {
        gui::MsgBox("The flight plan has no room for the " + rt::CStr(static_cast<int32_t>(buffer.size())) +
                        " points of " + (pacific ? "Track " + t.Name : t.Name) + "!",
                    gui::vbOKOnly, "Norvane");
        return false;
    }
    const int32_t from = insertAt;
    for (const PlanWaypoint& w : buffer) {
        // A refused insertion stops the loop, leaving insertAt just after the last point that went
        // in; the result is still true.
        if (!InsertWaypoint(insertAt, w, false)) break;
        ++insertAt;
    }
    // Rows are refreshed from the first inserted row, and the plan is recalculated once after all
    // points are in.
    RefreshPlanRows(from);
    RecalcAndRedraw();
    return true;
}

} // namespace

bool NatTrackToRoute(int16_t track, int32_t& insertAt) {
    if (track < 0 || track > NatTrackLast) return false;
    return InsertTrack(NatTracks[track], false, insertAt);
}

bool PacotTrackToRoute(int16_t track, int32_t& insertAt) {
    if (track < 0 || track > PacotTrackLast) return false;
    return InsertTrack(PacotTracks[track], true, insertAt);
}

} // namespace nvx
