/*
 * Converts between calendar dates and OLE automation dates, a double counting days from 1899-12-30
 * with the time of day as its fraction, and formats such values as text. DateSerial and TimeSerial
 * build the two parts, ToOleDate joins them, and FromOleDate splits a value back into DateParts
 * through the day-count helpers. FormatDate, and DateText and TimeText on top of it, go through
 * FromOleDate first, so an out-of-range or non-finite value raises overflow before any text is
 * built.
 */
#include "platform/rt/dates.h"

#include <cmath>
#include <cstdio>

#include "platform/rt/error.h"

namespace rt {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, int m, int d) {
    // Counts years from March, so January and February belong to the year before and a leap day
    // falls last in its year.
    y -= m <= 2;
    // Floors toward minus infinity for negative years, so era is the 400-year cycle that holds y.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil: splits a day count into 400-year eras of 146097 days and a March-based
// day of the year, then maps that back to month and day.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long long kOleEpochDays = -25569; // 1899-12-30 from 1970-01-01

// The calendar a date can hold: 0100-01-01 to 9999-12-31, any time of those days.
constexpr double kFirstOleDay = -657434, kLastOleDay = 2958465;

// Pads to at least two digits; a wider value keeps all its digits.
std::string Two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

} // namespace

double DateSerial(int year, int month, int day) {
    long long m0 = static_cast<long long>(month) - 1;
    // Moves an out-of-range month into the year: month 14 of 2020 gives year 2021, month 2; month
    // 0 gives month 12 of the year before.
    long long y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = static_cast<int>(m0 - (y - year) * 12) + 1;
    // Day overflow is plain addition from the month's first day, so day 0 is the last day of the
    // month before; 1970-01-01 gives 0 + 0 + 25569 = 25569.
    return static_cast<double>(DaysFromCivil(y, m, 1) + (day - 1) - kOleEpochDays);
}

double TimeSerial(int hour, int minute, int second) {
    return (static_cast<double>(hour) * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double ToOleDate(const DateParts& p) {
    const double days = DateSerial(p.year, p.month, p.day);
    const double time = TimeSerial(p.hour, p.minute, p.second);
    // Before the epoch the fraction still counts forward from the (negative) day.
    return days >= 0 ? days + time : days - time;
}

DateParts FromOleDate(double oleDate) {
    // A stored number outside the calendar (or no number at all) is no date.
    if (!(oleDate > kFirstOleDay - 1 && oleDate < kLastOleDay + 1)) Raise(kErrOverflow, "date");
    // Truncates toward zero and rounds the fraction's size to seconds; a fraction that rounds up
    // to a whole day carries one day away from zero, so 0.9999999 gives 1899-12-31 00:00:00 and
    // -1.5 gives 1899-12-29 12:00:00.
    const double dayPart = std::trunc(oleDate);
    long long days = static_cast<long long>(dayPart);
    long long secs = std::llround(std::fabs(oleDate - dayPart) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        days += oleDate >= 0 ? 1 : -1;
    }
    DateParts p;
    CivilFromDays(days + kOleEpochDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

double NowFromEpochMs(long long msSinceUnixEpoch, int utcOffsetSeconds) {
    const long long localMs = msSinceUnixEpoch + static_cast<long long>(utcOffsetSeconds) * 1000;
    // Shifts Unix milliseconds by the offset and by the 25569 days between the two epochs: 0 ms
    // with offset 3600 gives 25569.0416...
    return static_cast<double>(-kOleEpochDays) + static_cast<double>(localMs) / 86400000.0;
}

std::string DateText(double oleDate) {
    return FormatDate(oleDate, "yyyy-mm-dd");
}
std::string TimeText(double oleDate) {
    return FormatDate(oleDate, "hh:nn:ss");
}

std::string FormatDate(double oleDate, std::string_view mask) {
    const DateParts p = FromOleDate(oleDate);
    std::string out;
    size_t i = 0;
    // Counts how many of the same letter follow from i, in either case, since setting the 0x20 bit
    // lowers an ASCII capital.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < mask.size() && (mask[i + n] | 0x20) == c)
            ++n;
        return n;
    };
    while (i < mask.size()) {
        const char c = static_cast<char>(mask[i] | 0x20);
        size_t n = (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') ? run(c) : 0;
        if (n == 0) {
            out += mask[i++];
            continue;
        }
        if (c == 'y') {
            // Four or more y's print the full year and consume four; fewer print two digits and
            // consume two, and any letters left in the run are read again as a new run.
            if (n >= 4) {
                char b[16];
                std::snprintf(b, sizeof b, "%04d", p.year);
                out += b;
                n = 4;
            } else {
                out += Two(((p.year % 100) + 100) % 100);
                n = 2;
            }
        } else {
            // Other letters consume at most two: a pair zero-pads, a single one prints the bare
            // number, so "d.m.yy" for 2024-03-05 gives "5.3.24".
            n = n >= 2 ? 2 : 1;
            int v = c == 'd'   ? p.day
                    : c == 'm' ? p.month
                    : c == 'h' ? p.hour
                    : c == 'n' ? p.minute
                               : p.second;
            out += n == 2 ? Two(v) : std::to_string(v);
        }
        i += n;
    }
    return out;
}

} // namespace rt
