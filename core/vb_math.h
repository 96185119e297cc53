// Checked arithmetic with the original's run-time errors, for the navigation functions whose
// failures go to the caller: division by zero (11), 0/0 and overflow (6), square root or
// logarithm outside their domain (5). Internal to the core.
#pragma once

#include <cmath>

#include "platform/rt/error.h"

namespace nvx::vbmath {

inline double Div(double a, double b) {
    if (b == 0) rt::Raise(a == 0 ? rt::kErrOverflow : rt::kErrDivisionByZero);
    double r = a / b;
    if (!std::isfinite(r)) rt::Raise(rt::kErrOverflow);
    return r;
}

inline double Sqr(double x) {
    if (x < 0) rt::Raise(rt::kErrInvalidCall);
    return std::sqrt(x);
}

inline double Log(double x) {
    if (!(x > 0)) rt::Raise(rt::kErrInvalidCall);
    return std::log(x);
}

// Always in 64-bit: std::sin of a float argument would pick the 32-bit overload.
inline double Sin(double x) {
    return std::sin(x);
}
inline double Cos(double x) {
    return std::cos(x);
}
inline double Atn(double x) {
    return std::atan(x);
}

// A Single store: round to nearest, overflow is error 6.
inline float Sng(double x) {
    if (!std::isfinite(x) || std::fabs(x) > 3.4028234663852886e38) rt::Raise(rt::kErrOverflow);
    return static_cast<float>(x);
}

} // namespace nvx::vbmath
