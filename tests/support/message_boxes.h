// Reads of the message boxes a test's FakeMessageBoxes recorded. A box the code did not show is
// a test failure and an empty record, never a read past the end: the code under test may show
// fewer boxes than the test expects.
#pragma once

#include <gtest/gtest.h>

#include <source_location>
#include <string>

#include "platform/gui/test_doubles.h"

// The i-th box shown, counted from the last when i is negative (-1 is the last one).
inline const gui::FakeMessageBoxes::Shown&
ShownBox(const gui::FakeMessageBoxes& boxes, int i = 0,
         std::source_location where = std::source_location::current()) {
    const int count = static_cast<int>(boxes.shown.size());
    const int at = i < 0 ? count + i : i;
    if (at >= 0 && at < count) return boxes.shown[static_cast<size_t>(at)];
    std::string texts;
    for (const auto& s : boxes.shown)
        texts += "\n  \"" + s.text + "\"";
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "message box " << i << " was not shown; " << count << " shown" << texts;
    static const gui::FakeMessageBoxes::Shown kNone{"<no message box>", -1, "<no message box>"};
    return kNone;
}

namespace testsupport {

// The message box, system and dialog doubles in place for a fixture's life; a fixture that
// derives from it reads `boxes`, `system` and `dialogs` as its own.
struct FakeGuiServices {
    gui::FakeMessageBoxes boxes;
    gui::FakeSystem system;
    gui::FakeDialogs dialogs;
    gui::ServiceOverride<gui::MessageBoxService> boxesOverride{&gui::SetMessageBoxes, &boxes};
    gui::ServiceOverride<gui::SystemService> systemOverride{&gui::SetSystem, &system};
    gui::ServiceOverride<gui::DialogService> dialogsOverride{&gui::SetDialogs, &dialogs};
};

} // namespace testsupport
