/*
 * Holds the plane and spherical navigation formulas built on the program's own single-precision
 * trig helpers, rounding most intermediate values to 32-bit floats. Course and distance functions
 * share one pipeline: nudge equal coordinates, convert to radians, then take either rhumb-line
 * terms or the central-angle cosine. Position steps use either a flat-earth approximation or
 * interpolation along a great circle, and GreatCircle caches the sines and cosines so that At only
 * interpolates.
 */
#include "core/geodesy.h"

#include <cmath>

#include "core/vb_math.h"
#include "platform/rt/error.h"

namespace nvx {

using vbmath::Atn;
using vbmath::Cos;
using vbmath::Div;
using vbmath::Log;
using vbmath::Sin;
using vbmath::Sng;
using vbmath::Sqr;

double DegToRad(double x) {
    return x * (kPi / 180);
}

double RadToDeg(double x) {
    return x / (kPi / 180);
}

// Example: 350 and 10 give 340, folded to 20.
float AngleDifference(double a, double b) {
    float d = Sng(std::fabs(a - b));
    if (d > 180) return Sng(360 - static_cast<double>(d));
    return d;
}

// Example: y = -30, x = 360: floor(30/360) = 0, so -30 + 360 = 330.
double FlooredMod(double y, double x) {
    if (y >= 0) return y - x * std::floor(Div(y, x));
    return y + x * (std::floor(Div(-y, x)) + 1);
}

// x = 0 with y = 0 also gives 3pi/2. For x > 0 and y < 0, for example y = -1 and x = 1, the result
// is -pi/4 + 2pi = 7pi/4.
double Atan2(double y, double x) {
    if (x == 0) return y > 0 ? kPi / 2 : kThreePi / 2;
    if (x < 0) return Atn(y / x) + kPi;
    if (y > 0) return Atn(y / x);
    return Atn(y / x) + kTwoPi;
}

double ArcCos(double& x) {
    if (x > 1) x = 0.99999;
    if (x < -1) x = -0.99999;
    if (x == 0) return kPi / 2;
    // Uses acos(x) = pi/2 - atan(x / sqrt(1 - x^2)), where 2*Atn(1) is pi/2. Example: x = 0.5
    // gives -pi/6 + pi/2 = pi/3.
    return Atn(Div(-x, Sqr(1 - x * x))) + 2 * Atn(1.0);
}

double ArcSinDeg(double x) {
    return Atn(Div(x, Sqr(1 - x * x))) / (kPi / 180);
}

// Example: 45 gives 45, 180 gives -90 and then 270 after normalizing, and 300 gives 150.
float CourseToMathAngle(double course) {
    float c = Sng(course);
    float v = 0;
    if (c >= 0 && c < 90)
        v = 90 - c;
    else if (c >= 90 && c < 270)
        v = 90 - c;
    else if (c >= 270 && c < 360)
        v = 450 - c;
    return NormalizeHeading(v);
}

double ArcAngleOfBearing(double bearing) {
    return DegToRad(CourseToMathAngle(bearing >= 360 ? bearing - 360.0 : bearing));
}

namespace {

// The four coordinates as 32-bit floats, nudged where both longitudes (then both latitudes)
// are equal; the nudge survives the store only where it is large enough for the value.
struct Coords {
    float lat1, lon1, lat2, lon2;
};

Coords Nudged(double lat1, double lon1, double lat2, double lon2, double nudge) {
    Coords c{Sng(lat1), Sng(lon1), Sng(lat2), Sng(lon2)};
    // Near 10 degrees a float step is about 1e-6, so a 1e-9 nudge is lost there while a 1e-5 nudge
    // is kept.
    if (c.lon1 == c.lon2) c.lon2 = Sng(c.lon2 + nudge);
    if (c.lat1 == c.lat2) c.lat2 = Sng(c.lat2 + nudge);
    return c;
}

Coords ToRadians(const Coords& c) {
    return {Sng(DegToRad(c.lat1)), Sng(DegToRad(c.lon1)), Sng(DegToRad(c.lat2)), Sng(DegToRad(c.lon2))};
}

// Rhumb-line terms shared by course and distance (radians, 32-bit).
struct Rhumb {
    float dE, dW, dPhi, tc;
};

// dE and dW are the eastward and westward longitude gaps in 0..2pi, so 350 to 10 degrees gives dE
// of 20 degrees and dW of 340. dPhi is the difference of the Mercator latitudes ln((1 + sin)/cos).
// tc is left at 0 here.
Rhumb RhumbTerms(const Coords& r) {
    Rhumb h{};
    h.dE = Sng(FlooredMod(static_cast<float>(r.lon2 - r.lon1), kTwoPi));
    h.dW = Sng(FlooredMod(static_cast<float>(r.lon1 - r.lon2), kTwoPi));
    h.dPhi = Sng(Log(Div(1 + Sin(r.lat2), Cos(r.lat2))) - Log(Div(1 + Sin(r.lat1), Cos(r.lat1))));
    return h;
}

double CentralCos(const Coords& r) {
    return Sin(r.lat1) * Sin(r.lat2) + Cos(r.lat1) * Cos(r.lat2) * Cos(static_cast<float>(r.lon1 - r.lon2));
}

} // namespace

float RhumbCourse(double lat1, double lon1, double lat2, double lon2) {
    try {
        Coords r = ToRadians(Nudged(lat1, lon1, lat2, lon2, 1e-9));
        Rhumb h = RhumbTerms(r);
        float tc;
        // Takes the shorter way round: westward gives a negative east component. Atan2 is given
        // (east, north), so the angle runs clockwise from north.
        if (h.dW < h.dE)
            tc = Sng(FlooredMod(Atan2(-h.dW, h.dPhi), kTwoPi));
        else
            tc = Sng(FlooredMod(Atan2(h.dE, h.dPhi), kTwoPi));
        return Sng(NormalizeHeading((180 / kPi) * tc));
    } catch (const std::exception&) {
        return 0;
    }
}

float GreatCircleCourse(double lat1, double lon1, double lat2, double lon2) {
    try {
        Coords r = ToRadians(Nudged(lat1, lon1, lat2, lon2, 1e-5));
        double d = CentralCos(r);
        // ArcCos clamps d in place, which is why it is a local variable. A zero angle between
        // identical points becomes tiny so that Sin(c) in the next divisor is not zero.
        float c = Sng(ArcCos(d));
        if (c == 0) c = 0.000001f;
        double q = Div(Sin(r.lat2) - Sin(r.lat1) * Cos(c), Sin(c) * Cos(r.lat1));
        float tc;
        // The sign of sin(delta lon) decides east, where acos is used, or west, where 2pi minus
        // acos is used.
        if (Sin(static_cast<float>(r.lon2 - r.lon1)) > 0)
            tc = Sng(ArcCos(q));
        else
            tc = Sng(kTwoPi - ArcCos(q));
        return Sng(NormalizeHeading((180 / kPi) * tc));
    } catch (const std::exception&) {
        return 0;
    }
}

double RhumbDistance(double lat1, double lon1, double lat2, double lon2) {
    Coords r = ToRadians(Nudged(lat1, lon1, lat2, lon2, 1e-5));
    Rhumb h = RhumbTerms(r);
    if (h.dW < h.dE)
        h.tc = Sng(FlooredMod(Atan2(-h.dW, h.dPhi), kTwoPi));
    else
        h.tc = Sng(FlooredMod(Atan2(h.dE, h.dPhi), kTwoPi));
    float d;
    // The threshold is about 3.2e-8 rad. Along a parallel the distance is the smaller longitude
    // gap times cos(lat); otherwise it is delta lat / cos(course).
    if (std::fabs(static_cast<float>(r.lat1 - r.lat2)) < static_cast<float>(std::sqrt(1e-15)))
        d = Sng(MinOf(h.dE, h.dW) * Cos(r.lat1));
    else
        d = Sng(std::fabs(Div(static_cast<float>(r.lat2 - r.lat1), Cos(h.tc))));
    // Radians to NM at 60 per degree: 1 rad gives about 3437.7 NM.
    return d / kPi * 180 * 60;
}

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
    Coords r = ToRadians(Nudged(lat1, lon1, lat2, lon2, 1e-5));
    double d = CentralCos(r);
    float c = Sng(ArcCos(d));
    return c / kPi * 180 * 60;
}

namespace {

// Steps 2 to 5 of the flat-earth step; each step that fails keeps its value and the next runs.
GeoPoint FlatStep(double lat, double lon, double course, double distance, double k) {
    GeoPoint p;
    float e = 0, m = 0;
    rt::SkipOnError([&] { p.Lat = Sng(lat + distance * Cos(k * course) / 60); });
    rt::SkipOnError([&] { e = Sng(distance * Sin(k * course)); });
    rt::SkipOnError([&] { m = Sng((lat + p.Lat) / 2); });
    rt::SkipOnError([&] { p.Lon = Sng(lon + Div(e / 60.0, Cos(m * k))); });
    return p;
}

} // namespace

GeoPoint ProjectPosition(double lat, double lon, double course, double distance) {
    return FlatStep(lat, lon, course, distance, 0.017453);
}

GeoPoint ProjectPositionBack(double lat, double lon, double heading, double distance) {
    float c = Sng(NormalizeHeading(heading - 180));
    // Atn(1) is pi/4, so k is pi/180 per degree, held as a float.
    float k = static_cast<float>(Atn(1.0) / 45);
    // The back step has no handling of its own: a failure goes to the caller.
    GeoPoint p;
    p.Lat = Sng(lat + distance * Cos(k * static_cast<double>(c)) / 60);
    float e = Sng(distance * Sin(k * static_cast<double>(c)));
    float m = Sng((lat + p.Lat) / 2);
    p.Lon = Sng(lon + Div(e / 60.0, Cos(m * static_cast<double>(k))));
    return p;
}

// delta_ is the central angle in radians, since 10800 = 180 * 60 NM per radian. Unlike the course
// functions, these coordinates are not nudged.
GreatCircle::GreatCircle(double lat1, double lon1, double lat2, double lon2) {
    D_ = Sng(GreatCircleDistance(lat1, lon1, lat2, lon2));
    const Coords r = ToRadians({Sng(lat1), Sng(lon1), Sng(lat2), Sng(lon2)});
    delta_ = Sng(D_ / (10800 / kPi));
    sinDelta_ = Sin(delta_);
    cosLat1_ = Cos(r.lat1);
    sinLat1_ = Sin(r.lat1);
    cosLon1_ = Cos(r.lon1);
    sinLon1_ = Sin(r.lon1);
    cosLat2_ = Cos(r.lat2);
    sinLat2_ = Sin(r.lat2);
    cosLon2_ = Cos(r.lon2);
    sinLon2_ = Sin(r.lon2);
}

GeoPoint GreatCircle::At(double distance) const {
    float f = Sng(Div(distance, D_));
    if (f > 1) f = 1;
    // Spherical interpolation weights for fraction f of the arc, combined below into a Cartesian
    // point.
    float A = Sng(Div(Sin((1 - f) * static_cast<double>(delta_)), sinDelta_));
    float B = Sng(Div(Sin(f * static_cast<double>(delta_)), sinDelta_));
    float x = Sng(A * cosLat1_ * cosLon1_ + B * cosLat2_ * cosLon2_);
    float y = Sng(A * cosLat1_ * sinLon1_ + B * cosLat2_ * sinLon2_);
    float z = Sng(A * sinLat1_ + B * sinLat2_);
    GeoPoint p;
    p.Lat = Sng(RadToDeg(Atan2(z, std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y))));
    // Atan2 returns a southern latitude in 270..360 degrees: 350 becomes -10.
    if (p.Lat > 90) p.Lat -= 360;
    p.Lon = Sng(RadToDeg(Atan2(y, x)));
    return p;
}

GeoPoint GreatCirclePoint(double lat1, double lon1, double lat2, double lon2, double distance) {
    return GreatCircle(lat1, lon1, lat2, lon2).At(distance);
}

} // namespace nvx
