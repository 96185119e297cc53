// What the tests of the airport windows share: the toolkit's stand-ins, the start window's
// stand-in that keeps the program alive while windows unload, and an ILS added to an airport.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "airports/apprev.h"
#include "airports/frm_sel_parking.h"
#include "airports/nvxlay.h"
#include "core/db_tables.h"
#include "core/loaded_windows.h"
#include "platform/gui/printer_surface.h"
#include "platform/gui/test_doubles.h"
#include "tests/support/message_boxes.h"

inline void AddIls(nvx::AirportEntry& a, const char* ident, float mhz, float glideSlope) {
    a.IlsEntries.redimPreserve(a.IlsCount);
    nvx::IlsEntry& e = a.IlsEntries[a.IlsCount++];
    e.Ident = ident;
    e.MHz = mhz;
    e.GsPitch = glideSlope;
}

// Every airport window still open goes at the end of each test, and the printer is the default again.
class AirportWindowsTest : public ::testing::Test, protected testsupport::FakeGuiServices {
  protected:
    void SetUp() override { WindowLoaded("NvxIntro", [] { WindowUnloaded("NvxIntro"); }); }
    void TearDown() override {
        gui::SetPrinter(nullptr);
        UnloadAPPrev();
        UnloadNvxLay();
        UnloadFrmSelParking();
        ForgetWindow("NvxIntro");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

};
