/*
 * Angle helpers for the database manager: degrees to radians, a floored modulo and a full-circle
 * arctangent.
 */
#include "dbmanager/angle_functions.h"

#include <cmath>

#include "platform/rt/error.h"

namespace dbm {

namespace {

double Div(double a, double b) {
    if (b == 0) rt::Raise(a == 0 ? rt::kErrOverflow : rt::kErrDivisionByZero);
    return a / b;
}

} // namespace

double DegToRad(double x) {
    return x * (kPi / 180);
}

double FlooredMod(double y, double x) {
    if (y >= 0) return y - x * std::floor(Div(y, x));
    // Negative y counts up from below: FlooredMod(-30, 360) gives -30 + 360 × (0 + 1) = 330.
    return y + x * (std::floor(Div(-y, x)) + 1);
}

double Atan2(double y, double x) {
    // The quadrants are set by hand: Atan2(1, -1) is atan(-1) + π = 3π/4, and Atan2(-1, 1) is
    // 7π/4.
    if (x == 0) return y > 0 ? kPi / 2 : kThreePi / 2;
    if (x < 0) return std::atan(y / x) + kPi;
    if (y > 0) return std::atan(y / x);
    return std::atan(y / x) + kTwoPi;
}

} // namespace dbm
