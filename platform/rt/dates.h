// Dates as the original keeps them: OLE automation dates, days since 1899-12-30 as a double,
// the fraction being the time of day.
#pragma once

#include <string>
#include <string_view>

namespace rt {

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

double DateSerial(int year, int month, int day); // month/day may overflow as in the original
double TimeSerial(int hour, int minute, int second);
double ToOleDate(const DateParts& p);
// Rounded to the nearest second. A value outside 0100-01-01 to 9999-12-31, or not finite,
// raises overflow (6); so do the text forms below.
DateParts FromOleDate(double oleDate);

// Local date and time now, from the clock the caller passes (tests use a fixed one).
double NowFromEpochMs(long long msSinceUnixEpoch, int utcOffsetSeconds);

// Text forms. Short date "dd.mm.yyyy"-style system formats are not available here: the program
// writes dates as "yyyy-mm-dd" and times as "hh:mm:ss" where the original used the system's form.
std::string DateText(double oleDate);
std::string TimeText(double oleDate);
// Masks built from d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss and literal characters.
std::string FormatDate(double oleDate, std::string_view mask);

} // namespace rt
