/*
 * Turns float latitudes and longitudes into the program's text forms. Display and PlanFile both
 * start from Split, which truncates toward zero and leaves the minutes and seconds carrying the
 * value's sign, so both print absolute parts after a hemisphere letter. Editor instead splits the
 * absolute value. Only the display form swaps in the locale's decimal separator; the plan file and
 * editor forms pass through ToPointDecimal. FormatLatText and FormatLonText write their result
 * into the shared frmUserBoxes record rather than returning it.
 */
#include "core/coord_text.h"

#include <cmath>

#include <QLocale>

#include "core/globals.h"
#include "core/state/user_wp_boxes.h"
#include "core/text_utils.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"

namespace nvx {

namespace {

constexpr const char* kDegree = "\xB0";

// Number text from a point-decimal Format result, with the user's locale separator.
std::string WithLocaleSeparator(std::string text) {
    QString sep = QLocale().decimalPoint();
    std::string s = rt::FromUnicode(sep);
    // An empty conversion or a point separator leaves the text as Format produced it; under a
    // decimal comma, "15.50" becomes "15,50".
    if (s.empty() || s == ".") return text;
    std::string out;
    for (char c : text) {
        if (c == '.')
            out += s;
        else
            out += c;
    }
    return out;
}

// Whole degrees (toward zero), minutes and seconds as the display and plan forms split them.
struct Dms {
    int16_t deg;
    float mins;
    float secs;
};

// For example, -8.5 gives deg -8, mins -30 and secs 0; the sign stays on every part.
Dms Split(float value) {
    Dms d{};
    d.deg = rt::CInt(rt::Fix(value));
    d.mins = static_cast<float>((static_cast<double>(value) - d.deg) * 60);
    d.secs = static_cast<float>((static_cast<double>(d.mins) - rt::Fix(d.mins)) * 60);
    return d;
}

std::string Display(float value, const char* positive, const char* negative, const char* degMask) {
    Dms d = Split(value);
    std::string s = value < 0 ? negative : positive;
    s += rt::Format(std::abs(d.deg), degMask);
    s += kDegree;
    // Zero chooses truncated minutes and seconds, so -8.5 as a longitude is W008°30'00"; otherwise
    // the form uses decimal minutes, W008°30.00'.
    if (DecimalMinutes == 0) {
        s += rt::Format(rt::Fix(std::fabs(d.mins)), "00") + "'";
        s += rt::Format(rt::Fix(std::fabs(d.secs)), "00") + "\"";
    } else {
        s += WithLocaleSeparator(rt::Format(std::fabs(d.mins), "00.00")) + "'";
    }
    return s;
}

std::string PlanFile(float value, const char* positive, const char* negative, const char* degMask) {
    Dms d = Split(value);
    std::string s = value < 0 ? negative : positive;
    s += rt::Format(std::abs(d.deg), degMask);
    s += "* ";
    // "*" takes the place of the degree sign. -8.5 as a longitude gives "W008* 30.00', ", and the
    // trailing comma and blank are part of the form.
    s += ToPointDecimal(rt::Format(std::fabs(d.mins), "00.00"));
    s += "', ";
    return s;
}

struct EditorFields {
    std::string letter, deg, min, frac;
};

EditorFields Editor(float value, const char* positive, const char* negative, const char* degMask) {
    EditorFields f;
    f.letter = value < 0 ? negative : positive;
    float a = std::fabs(value);
    double whole = rt::Int(a);
    f.deg = rt::Format(whole, degMask);
    // Worked example: 45.1875 gives whole 45 and m 11.25, so the boxes get N, 45, 11 and .25.
    float m = static_cast<float>((a - whole) * 60);
    f.min = rt::Format(rt::Int(m), "00");
    f.frac = ToPointDecimal(rt::Format(m - rt::Int(m), ".00"));
    return f;
}

} // namespace

std::string FormatLatitude(float lat) {
    // As the longitude: a value no position holds (a damaged recording's) shows nothing, never
    // ends the caller.
    try {
        return Display(lat, "N", "S", "00");
    } catch (const std::exception&) {
        return {};
    }
}

std::string FormatLongitude(float lon) {
    try {
        return Display(lon, "E", "W", "000");
    } catch (const std::exception&) {
        return {};
    }
}

std::string FormatPlnLatitude(float lat) {
    return PlanFile(lat, "N", "S", "00");
}

std::string FormatPlnLongitude(float lon) {
    return PlanFile(lon, "E", "W", "000");
}

std::string FormatGridLat(float& lat) {
    // One fold across the pole, written back to the caller. 100 becomes 80 and is labelled N80;
    // -95 becomes -85, labelled S85.
    if (lat > 90) lat = 180 - lat;
    if (lat < -90) lat = -lat - 180;
    if (lat > 0) return "N" + rt::Format(lat, "00");
    if (lat == 0) return " " + rt::Format(lat, "00");
    return "S" + rt::Format(std::fabs(lat), "00");
}

std::string FormatGridLon(float lon) {
    float v = lon;
    // 190 becomes -170, labelled W170. An exact 0 gets a blank where the letter goes, so " 000"
    // has the same width as the lettered labels.
    if (v > 180) v -= 360;
    if (v < -180) v += 360;
    if (v > 0) return "E" + rt::Format(v, "000");
    if (v == 0) return " " + rt::Format(v, "000");
    return "W" + rt::Format(std::fabs(v), "000");
}

void FormatLatText(float lat) {
    EditorFields f = Editor(lat, "N", "S", "00");
    UserWpCoordinateBoxes& boxes = frmUserBoxes();
    boxes.txtLatNS = f.letter;
    boxes.txtLatDeg = f.deg;
    boxes.txtLatMin = f.min;
    boxes.txtLatSec = f.frac;
}

void FormatLonText(float lon) {
    EditorFields f = Editor(lon, "E", "W", "000");
    UserWpCoordinateBoxes& boxes = frmUserBoxes();
    boxes.txtLonEW = f.letter;
    boxes.txtLonDeg = f.deg;
    boxes.txtLonMin = f.min;
    boxes.txtLonSec = f.frac;
}

} // namespace nvx
