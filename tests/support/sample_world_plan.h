// A plan filed over the sample world the way a user files it: the world made and imported by the
// tools, its database loaded, departure and destination set and the VOR nearest to the departure
// inserted between them. The test links the core loader and planning.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/database_loader.h"
#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/plan_table.h"
#include "planning/departure.h"
#include "planning/plan_model.h"
#include "planning/waypoint_entry.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "tests/support/sample_world_tools.h"

namespace testsupport {

struct ThrowingLoadFailure : nvx::LoadFailure {
    void missingFile(const std::string& message) override { throw nvx::DatabaseLoadFailed(message); }
};

// Generates the world of that size into `world`, imports its FS2004 folder and loads the
// database. The program folder stays world/program until the caller resets it.
inline ::testing::AssertionResult LoadSampleWorld(const char* size, const QString& world) {
    if (!GenerateSampleWorld(size, world)) return ::testing::AssertionFailure() << "nvx-sampleworld failed";
    if (!ImportSampleWorld(world)) return ::testing::AssertionFailure() << "nvx-import failed";
    rt::SetAppPathForTesting((world + "/program").toStdString());
    ::DatabaseFolder = "\\database\\FS09\\";
    nvx::SilentProgress progress;
    ThrowingLoadFailure failure;
    try {
        nvx::LoadDatabase(progress, failure);
    } catch (const std::exception& e) {
        rt::CloseAll();
        return ::testing::AssertionFailure() << "the database did not load: " << e.what();
    }
    rt::CloseAll();
    return ::testing::AssertionSuccess();
}

// The table indexes of the filed plan: departure, its nearest VOR, destination.
struct SampleWorldPlan {
    int32_t departure = -1, vor = -1, destination = -1;
};

// Files departure - nearest VOR - destination over the loaded tables, with the first two
// airports that have runways as departure and destination. The plan view must be installed.
inline ::testing::AssertionResult FileSampleWorldPlan(SampleWorldPlan& plan) {
    plan = {};
    for (int32_t i = 0; i <= nvx::AirportCount && plan.destination < 0; ++i)
        if (nvx::AirportTable[i].RunwayCount > 0) (plan.departure < 0 ? plan.departure : plan.destination) = i;
    if (plan.destination < 0) return ::testing::AssertionFailure() << "fewer than two airports with runways";
    if (nvx::VorCount < 0) return ::testing::AssertionFailure() << "the world has no VOR";

    nvx::DepartureAirportIndex = plan.departure;
    nvx::SetDeparture();
    nvx::DestinationAirportIndex = plan.destination;
    nvx::SetDestination();
    double best = 1e9;
    for (int32_t i = 0; i <= nvx::VorCount; ++i) {
        const double d = std::hypot(nvx::VorTable[i].Latitude - nvx::DepartureLat,
                                    nvx::VorTable[i].Longitude - nvx::DepartureLon);
        if (d < best) best = d, plan.vor = i;
    }
    nvx::PlanWaypoint vor;
    if (!nvx::BuildTableWaypoint("Vor", plan.vor, vor)) return ::testing::AssertionFailure() << "no VOR waypoint";
    int32_t after = 0;
    if (!nvx::InsertWaypoint(after, vor, true)) return ::testing::AssertionFailure() << "the VOR was not inserted";
    if (nvx::PlanLastIndex != 2) return ::testing::AssertionFailure() << "plan of " << nvx::PlanLastIndex + 1 << " points";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
