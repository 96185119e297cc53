// Helpers shared by the three source files of clsNavaid; not for other callers.
#pragma once

#include <cstdint>

namespace gui {
class Surface;
}

namespace nvx::navaid_detail {

// The target, or rt::Error 91 (object variable not set) when there is none.
gui::Surface& Require(gui::Surface* target);
// To the nearest whole unit, halves to even; beyond a Long is error 6.
float RoundUnit(double v);

} // namespace nvx::navaid_detail
