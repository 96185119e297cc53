/*
 * Text and number helpers over byte strings, built on the rt layer: runway and compass
 * reciprocals, casing, clock and magnetic-variation text, character stripping, random whole
 * numbers and colour inversion. The only shared state is a call counter used by the random pair,
 * whose generator is seeded again on every call.
 */
#include "core/text_utils.h"

#include <chrono>
#include <cmath>
#include <random>

#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

std::string ReciprocalDirection(std::string& designator) {
    // A designator whose first two characters read as a positive number is a runway. Anything else
    // is looked up, untrimmed, as a compass point.
    if (rt::Val(rt::Left(designator, 2)) > 0) {
        designator = rt::Trim(designator);
        std::string last = rt::Right(designator, 1);
        std::string side;
        double n;
        // A side letter swaps L and R and keeps C. The number then comes from the first two
        // characters only, so '09L' gives 9 + 18 = 27, which becomes '27R'.
        if (last == "L" || last == "R" || last == "C") {
            side = last == "L" ? "R" : last == "R" ? "L" : "C";
            n = rt::Val(rt::Left(designator, 2));
        } else {
            side = " ";
            n = rt::Val(designator);
        }
        // Adding 18 and wrapping above 36 gives the opposite end: 36 becomes 54 - 36 = 18, while
        // 18 becomes exactly 36 and stays.
        n += 18;
        if (n > 36) n -= 36;
        return rt::CStr(n) + side;
    }
    static const char* const kPoints[][2] = {{"N", "S"}, {"NE", "SW"}, {"E", "W"}, {"SE", "NW"},
                                             {"S", "N"}, {"SW", "NE"}, {"W", "E"}, {"NW", "SE"}};
    // Only the first two characters are matched, so 'NNE' reads as 'NN', finds no point and yields
    // a single blank.
    std::string key = rt::Trim(rt::Left(designator, 2));
    for (const auto& p : kPoints)
        if (key == p[0]) return std::string(p[1]) + " ";
    return " ";
}

std::string ProperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view c = text.substr(i, 1);
        // Any byte below 65 ('A') starts a word, so 'NEW YORK' gives 'New York' and '1ST' gives
        // '1St'.
        bool upper = i == 0 || static_cast<unsigned char>(text[i - 1]) < 65;
        out += upper ? rt::UCase(c) : rt::LCase(c);
    }
    return out;
}

std::string FormatClockTime(double minutes) {
    int16_t m = rt::CInt(minutes);
    int hours = static_cast<int>(std::floor(m / 60.0));
    // Only one day is removed: 1500 minutes gives 25 - 24 = 1 hour, shown as '01:00'.
    if (hours > 23) hours -= 24;
    int mins = m % 60;
    return rt::Format(hours, "00") + ":" + rt::Format(mins, "00");
}

std::string FormatMagVar(double magVar) {
    if (magVar < 0) return "W " + rt::Format(std::fabs(magVar), "00") + "\xB0";
    return "E " + rt::Format(magVar, "00") + "\xB0";
}

std::string StripLeadingChars(std::string_view ch, std::string& text) {
    text = rt::Trim(text);
    std::string s = text;
    // Left(s, 1) is a single character, so only a one-character ch can match. '  007' with '0'
    // gives '7'.
    while (!s.empty() && rt::Left(s, 1) == ch)
        s = rt::Mid(s, 2);
    return s;
}

std::string ToPointDecimal(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == ',') c = '.';
    return out;
}

std::string StripNulls(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\0') out += c;
    return rt::Trim(out);
}

std::string StripArrowMarks(std::string_view text) {
    std::string out(text);
    if (rt::Left(text, 2) == "<<") out = rt::Mid(text, 3);
    if (rt::Right(text, 2) == ">>") out = rt::Left(text, text.size() - 2);
    return out;
}

bool IsAlphaNumeric(int32_t code) {
    return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

namespace {

// Randomize then Rnd: a fresh seed from the clock on every call.
double ClockSeededRandom() {
    static uint64_t calls = 0;
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The call count is mixed into the clock value, so two calls within one clock tick still get
    // different seeds.
    std::mt19937_64 engine(static_cast<uint64_t>(now) ^ (++calls * 0x9E3779B97F4A7C15ull));
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

} // namespace

int32_t RandomInRange(double low, double high) {
    // The draw lies in [0, 1), so low 1 and high 6 floor values in [1, 7), giving 1 to 6.
    return rt::CLng(std::floor(low + ClockSeededRandom() * (high - low + 1)));
}

double RandomIndex(double low, double high) {
    return std::floor((high - low + 1) * ClockSeededRandom() + low);
}

int32_t InvertColor(int32_t color) {
    return 16777215 - color;
}

} // namespace nvx
