// Numbers as the stand-in reads and writes them as text: a period before the decimals, in any
// locale. A program that links Qt (the tests) runs in the user's locale, where the C library's
// conversions may take a comma instead: a scenario or a `state` line must not change with it.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace simpeer {

// The whole text as a finite decimal number, a sign before it allowed ("+5.5", "-2").
inline bool ParseNumber(std::string_view text, double& value) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The whole text as a whole number from 0 to max: decimal digits or, where hex is allowed,
// hexadecimal ones after 0x. No sign.
inline bool ParseWhole(std::string_view text, uint64_t max, bool hex, uint64_t& value) {
    int base = 10;
    if (hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v > max) return false;
    value = v;
    return true;
}

// value with this many decimals, as printf's %.Nf in the C locale gives it.
inline std::string FixedText(double value, int decimals) {
    char text[400]; // the widest double in full, and its decimals
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return ec == std::errc{} ? std::string(text, end) : std::string("?");
}

} // namespace simpeer
