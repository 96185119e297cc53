// Shared set-up of the hover tests: a TestMapView with 1000 map units per degree centred on 0/0,
// empty tables, and a text measure of 10 units per character of the widest line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db_tables.h"
#include "core/projection.h"
#include "core/state/map_view.h"
#include "mapwindow/hover_describe.h"
#include "render/map_target.h"

namespace nvx::test {

// Splits the text at each '\r' and returns 10 units for each character of the longest piece, so
// "ab\rcdef" measures pieces of 2 and 4 and returns 40; an empty text returns 0.
inline float TenPerChar(std::string_view text) {
    size_t widest = 0, start = 0;
    while (true) {
        const size_t cr = text.find('\r', start);
        widest = std::max(widest, (cr == std::string_view::npos ? text.size() : cr) - start);
        if (cr == std::string_view::npos) break;
        start = cr + 1;
    }
    return 10.0f * static_cast<float>(widest);
}

// A count of -1 means no entries, so a test that adds with ++Count fills index 0 first. Only the
// counts of the intersection, airspace and FIR tables are reset, so tests that write those entries
// clear them themselves.
inline void EmptyTables() {
    AirportTable.redim(-1);
    AirportCount = -1;
    VorTable.redim(-1);
    VorCount = -1;
    NdbTable.redim(-1);
    NdbCount = -1;
    FixTable.redim(-1);
    FixCount = -1;
    UserWaypointTable.redim(-1);
    UserWaypointCount = -1;
    IntersectionCount = -1;
    AirspaceCount = -1;
    IvaoFirLast = -1;
    VatsimFirLast = -1;
}

class HoverFixture : public ::testing::Test {
  protected:
    // The centre and scale are set before the mouse point is projected, and StartHoverRun comes
    // last, after the callbacks are in place.
    void SetUp() override {
        MapCenterLat = 0;
        MapCenterLon = 0;
        MapScale = 1000;
        menuRoundWorldChecked = false;
        EmptyTables();
        HoverLines.clear();
        run.textWidth = TenPerChar;
        // Each sector draw is recorded as (index, network) so tests can compare the calls in
        // order.
        run.drawSector = [this](int32_t i, int16_t net) { sectorsDrawn.push_back({i, net}); };
        // The mouse on the map point of 0/0.
        run.mouseX = static_cast<int32_t>(LonToMapX(0, 0));
        run.mouseY = static_cast<int32_t>(LatToMapY(0));
        StartHoverRun(run);
    }
    void TearDown() override { EmptyTables(); }

    // HoverLineCount decides the length and missing strings come back as "", so a count larger
    // than HoverLines still shows up; a count of 0 or below gives an empty list.
    std::vector<std::string> Stored() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < HoverLineCount; ++i) out.push_back(i < (int32_t)HoverLines.size() ? HoverLines[i] : "");
        return out;
    }

    TestMapView view;
    HoverRun run;
    std::vector<std::pair<int32_t, int16_t>> sectorsDrawn;
};

} // namespace nvx::test
