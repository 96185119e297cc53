// Small shared text and number helpers: runway reciprocals, name casing, clock and magnetic
// variation text, stripping helpers, random picks and colour inversion. Stateless.
// Text is Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nvx {

// Opposite runway end ("09L" -> "27R", "36" -> "18 ") or compass point ("NE" -> "SW ").
// A runway number is trimmed in the caller's variable.
std::string ReciprocalDirection(std::string& designator);
// First character and every character after one below "A" upper-cased, the rest lower-cased.
std::string ProperCase(std::string_view text);
// Minutes as "hh:mm"; hours above 23 lose one day.
std::string FormatClockTime(double minutes);
// "E 05°" / "W 03°" (degree sign in Windows-1252).
std::string FormatMagVar(double magVar);
// Trims the caller's text, then removes the leading run of ch.
std::string StripLeadingChars(std::string_view ch, std::string& text);
// Every "," becomes ".".
std::string ToPointDecimal(std::string_view text);
// NULs removed, then blanks trimmed.
std::string StripNulls(std::string_view text);
// A leading "<<" or (looking at the text as passed) a trailing ">>" removed.
std::string StripArrowMarks(std::string_view text);
bool IsAlphaNumeric(int32_t code);
// A whole number from low to high inclusive, the generator seeded from the clock.
int32_t RandomInRange(double low, double high);
double RandomIndex(double low, double high);
// 0xFFFFFF minus the colour.
int32_t InvertColor(int32_t color);

} // namespace nvx
