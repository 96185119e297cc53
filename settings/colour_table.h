// The 40 colour settings as the options window numbers them (codes 1..40): each with its
// nvx.ini key, its colour box, frame and caption, whether colour schemes may set it and whether
// Restore brings it back. Read by the options window and the colour scheme reader.
#pragma once

#include <array>
#include <cstdint>

namespace nvx {

struct ColourCode {
    int code;
    int32_t* setting;
    const char* key; // with its equals sign
    const char* box;
    const char* frame;
    const char* caption;
    bool inSchemes;
    bool restored;
};

inline constexpr int kColourCodes = 40;
inline constexpr int kRestoredCodes = 39;
// Index 0 is code 1.
const std::array<ColourCode, kColourCodes>& ColourCodes();
// The entry of code 1..40.
const ColourCode& ColourOf(int code);

} // namespace nvx
