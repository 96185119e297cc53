// A loaded, shown NvxMap over an empty database, with scripted message boxes and system services.
// The map sits at 47.5 N 8.5 E, level 8, with the window factor 1 (MapScale 5600).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "core/db_tables.h"
#include "core/settings.h"
#include "core/state/sim_state.h"
#include "mapwindow/nvxmap.h"
#include "platform/gui/test_doubles.h"
#include "render/redraw_map.h"
#include "tests/support/settle.h"

class MapWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ZoomLevel = 8;
        DirectMapStart = 0;
        MouseZoomMode = 0;
        nvx::SimConnected = false;
        nvx::DirectToMode = false;
        nvx::ReplayMode = false;
        nvx::IgnoreNextMapMouseUp = false;
        nvx::IntersectionPickOnly = false;
        nvx::AirspaceCount = -1;
        nvx::MapCenterLat = 47.5f;
        nvx::MapCenterLon = 8.5f;
        nvx::AircraftLat = 47.5f;
        nvx::AircraftLon = 8.5f;
        OpenMap();
    }
    // A fresh map window, shown at 800 x 600 and zoom level 8, with no message boxes counted yet.
    void OpenMap() {
        map = std::make_unique<NvxMap>();
        map->Form_Load();
        map->resize(800, 600);
        map->show();
        ASSERT_TRUE(testsupport::Settle());
        map->MapWidthFactor = 1.0f;
        map->SetZoom(8, /*manual=*/true);
        boxes.shown.clear();
    }
    void TearDown() override {
        map.reset();
        nvx::DirectToMode = false;
        nvx::AirspaceCount = -1;
    }

    // A sentinel that only a repaint overwrites.
    static void ForgetRepaint() { nvx::ViewNorth = -999; }
    static bool Repainted() { return nvx::ViewNorth != -999; }

    gui::FakeMessageBoxes boxes;
    gui::FakeSystem system;
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
    std::unique_ptr<NvxMap> map;
};
