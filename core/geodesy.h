// Navigation mathematics shared by the map, planning, briefing and live flight code: angle
// conversion and folding, a full-circle arctangent, rhumb-line and great-circle courses and
// distances, and positions along a course or a great circle. Stateless.
// Positions in degrees (north and east positive), courses in degrees true, distances in NM on a
// sphere of 60 NM per degree. The program's own pi literals are used throughout, not M_PI.
// Failures go to the caller as rt::Error unless a function says otherwise.
#pragma once

#include <cstdint>

namespace nvx {

inline constexpr double kPi = 3.14159265;
inline constexpr double kThreePi = 9.42477795;
inline constexpr double kTwoPi = 6.2831853;

struct GeoPoint {
    float Lat = 0;
    float Lon = 0;
};

double DegToRad(double x);
double RadToDeg(double x);

// One step into 0..360: 360 stays 360, 725 gives 365; the result keeps the argument's type.
template <class T> T NormalizeHeading(T a) {
    if (a > 360) return static_cast<T>(a - 360);
    if (a < 0) return static_cast<T>(a + 360);
    return a;
}

// |a - b| folded to 0..180.
float AngleDifference(double a, double b);
// Floored modulo; a negative exact multiple of x gives x (-360 mod 360 = 360).
double FlooredMod(double y, double x);
// Angle of the vector (x, y) from the x axis in 0..2pi; y = 0 with x > 0 gives 2pi.
double Atan2(double y, double x);
// Brings x into range in the caller's variable (beyond +-1 it becomes +-0.99999) first;
// exactly +-1 raises error 11.
double ArcCos(double& x);
// Degrees; exactly +-1 raises error 11, beyond raises error 5.
double ArcSinDeg(double x);

template <class T> T MinOf(T a, T b) {
    return a > b ? b : a;
}

// Compass course to degrees counter-clockwise from east (0..360); outside 0..360 gives 0.
float CourseToMathAngle(double course);

// Drawing angle (radians, counter-clockwise from east) of a bearing seen from an arc's centre.
// Bearings of 360 (due north, as the turn geometry gives them) count as 0, not as east.
double ArcAngleOfBearing(double bearing);

// Course from point 1 to point 2; every failure inside (a pole) gives 0.
float RhumbCourse(double lat1, double lon1, double lat2, double lon2);
float GreatCircleCourse(double lat1, double lon1, double lat2, double lon2);
// NM; a pole raises error 5.
double RhumbDistance(double lat1, double lon1, double lat2, double lon2);
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);

// Flat-earth step along a course; a failing step keeps its value and the next one runs.
GeoPoint ProjectPosition(double lat, double lon, double course, double distance);
// The same step along the reciprocal of heading.
GeoPoint ProjectPositionBack(double lat, double lon, double heading, double distance);
// The point at distance NM from point 1 toward point 2 (point 2 beyond the leg); its longitude
// comes back in the form above 0 up to 360.
GeoPoint GreatCirclePoint(double lat1, double lon1, double lat2, double lon2, double distance);

// The same points along one great circle, solved once for many distances (a route line drawn in
// pieces); a failure of the solution goes to the caller at construction or at the first point.
class GreatCircle {
  public:
    GreatCircle(double lat1, double lon1, double lat2, double lon2);
    GeoPoint At(double distance) const;

  private:
    float D_ = 0, delta_ = 0;
    double sinDelta_ = 0;
    double cosLat1_ = 0, sinLat1_ = 0, cosLon1_ = 0, sinLon1_ = 0;
    double cosLat2_ = 0, sinLat2_ = 0, cosLon2_ = 0, sinLon2_ = 0;
};

} // namespace nvx
