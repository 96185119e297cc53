// The database manager's own copies of four shared angle functions, used by its rhumb-line
// distance. They compute as the main program's do but with the manager's pi literals.
#pragma once

namespace dbm {

inline constexpr double kPi = 3.1415926;
inline constexpr double kThreePi = 9.4247778;
inline constexpr double kTwoPi = 6.2831852;

double DegToRad(double x);
// Floored modulo; a negative exact multiple of x gives x.
double FlooredMod(double y, double x);
// Angle of (x, y) from the x axis in 0..2pi; y = 0 with x > 0 gives 2pi.
double Atan2(double y, double x);

template <class T> T MinOf(T a, T b) {
    return a > b ? b : a;
}

} // namespace dbm
